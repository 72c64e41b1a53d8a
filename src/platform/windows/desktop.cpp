/*
 * Opens a path or URL with whatever the Windows shell associates with it, and ends the process
 * abruptly on request. Text that to_wide rejects, and empty text, come back as false without
 * reaching the shell.
 */
#include "platform/desktop.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/windows/wide_text.h"

namespace pellum::platform {
namespace {

class ShellDesktop final : public Desktop {
public:
    bool open_path(const std::string& path_or_url) override {
        std::wstring target;
        try {
            target = win::to_wide(path_or_url);
        } catch (const std::invalid_argument&) {
            return false;
        }
        if (target.empty()) return false;
        // Some shell extensions need COM on the calling thread.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // S_FALSE, COM already initialised on this thread, counts as success and needs this
        // matching call; a failed initialisation must not be balanced.
        if (SUCCEEDED(com)) CoUninitialize();
        // The returned handle is really a number: above 32 means success, anything lower is an
        // error code.
        return result > 32;
    }

    void hard_exit(int code) override {
        // Ends the process without running destructors or atexit handlers; _Exit covers a return
        // from a failed call.
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
        std::_Exit(code);
    }
};

}  // namespace

std::shared_ptr<Desktop> Desktop::system() { return std::make_shared<ShellDesktop>(); }

}  // namespace pellum::platform
