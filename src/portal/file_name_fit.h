#pragma once
// Names built from portal text can be longer than a file system takes. A name
// that would not fit is shortened where it says least: its longest part (the
// counterparty's name, as a rule), never the record number or the start.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pellum::portal {

// `stem` (parts joined by " - ") shortened so that `folder`/`stem``tail` fits
// `limits`: the longest part other than `record` loses characters from its end,
// whole UTF-8 characters at a time, until the path fits; a part cut to nothing
// goes with its separator. `tail` is what follows the stem (".pdf", or a clash
// suffix and ".pdf"). A stem that fits is returned as it is.
std::string fit_stem(const std::filesystem::path& folder, const std::string& stem, std::string_view record,
                     std::string_view tail, const platform::PathLimits& limits);

// The same with this system's limits.
std::string fit_stem(const std::filesystem::path& folder, const std::string& stem, std::string_view record,
                     std::string_view tail);

}  // namespace pellum::portal
