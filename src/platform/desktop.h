#pragma once

#include <memory>
#include <string>

namespace pellum::platform {

// What the program asks of the user's desktop session.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens a file, folder or link with the program the user chose for it.
    // True only once the opener has said it succeeded; false when it could not be
    // started or reported a failure.
    virtual bool open_path(const std::string& path_or_url) = 0;
    // Ends the whole process at once, without unwinding or running exit handlers.
    virtual void hard_exit(int code) = 0;

    static std::shared_ptr<Desktop> system();
};

}  // namespace pellum::platform
