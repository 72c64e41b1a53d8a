#include "platform/message_box.h"

namespace pellum::platform {
namespace {

// Placeholder until the desktop box is wired in: nothing can be shown.
class NoMessageBox final : public MessageBox {
public:
    BoxAnswer show(BoxKind, const std::string&, const std::string&) override { return BoxAnswer::unavailable; }
};

}  // namespace

std::shared_ptr<MessageBox> MessageBox::system() { return std::make_shared<NoMessageBox>(); }

}  // namespace pellum::platform
