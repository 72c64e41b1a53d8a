#pragma once

#include <QString>

#include <string>
#include <vector>

namespace pellum::shell::host {

// "Excel Files (*.xlsx)", "All files (*.*)" as one filter text of the file dialog.
// "*.*" becomes "*", so that a file without an extension is offered too.
QString dialog_filter(const std::vector<std::string>& filters);

}  // namespace pellum::shell::host
