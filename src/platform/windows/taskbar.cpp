/*
 * Sets the process's explicit AppUserModelID, reporting false for an empty id, text that cannot be
 * converted or a failed Windows call.
 */
#include "platform/taskbar.h"

#include <windows.h>
#include <shobjidl.h>

#include <stdexcept>

#include "platform/windows/wide_text.h"

namespace pellum::platform {

bool set_taskbar_identity(const std::string& app_id) {
    try {
        const std::wstring id = win::to_wide(app_id);
        return !id.empty() && SUCCEEDED(SetCurrentProcessExplicitAppUserModelID(id.c_str()));
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace pellum::platform
