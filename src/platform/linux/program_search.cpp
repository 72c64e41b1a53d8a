/*
 * Gives Linux's search path separator and its empty program suffix.
 */
#include "platform/program_search.h"

namespace pellum::platform {

char path_list_separator() { return ':'; }
std::string_view program_file_suffix() { return ""; }

}  // namespace pellum::platform
