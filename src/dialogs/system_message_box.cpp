// The platform message box of Linux: the toolkit's box, asked on the GUI thread.
// It lives here and not in platform/ because it needs Qt.
#ifndef _WIN32

#include "dialogs/standard_boxes.h"
#include "platform/message_box.h"

namespace pellum::platform {
namespace {

class QtMessageBox final : public MessageBox {
public:
    BoxAnswer show(BoxKind kind, const std::string& title, const std::string& text) override {
        return dialogs::tanya_kotak_standar(kind, title, text);
    }
};

}  // namespace

std::shared_ptr<MessageBox> MessageBox::system() { return std::make_shared<QtMessageBox>(); }

}  // namespace pellum::platform

#endif
