#pragma once

#include <memory>
#include <string>

namespace pellum::platform {

enum class BoxKind { question, info, warning, error };

// yes: the user said Yes (or OK); declined: No, or the box was closed;
// unavailable: no box could be shown at all (the caller may try another way).
enum class BoxAnswer { yes, declined, unavailable };

// A blocking box that stands above every other window, the browser in full screen
// included. Blocks only the calling thread; any thread may call it. A question
// shows Yes and No, a notice one OK button. Flags of the Windows box:
// platform/message_box_flags.h. On Linux the box is a Qt box run on the GUI
// thread (dialogs/system_message_box.cpp), the caller waiting for its answer.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual BoxAnswer show(BoxKind kind, const std::string& title, const std::string& text) = 0;

    static std::shared_ptr<MessageBox> system();
};

}  // namespace pellum::platform
