#pragma once
// PROGRESS_TEXT: the one shared progress text. Writers replace it whole, readers
// get a whole copy, old or new.

#include <string>

namespace pellum::config {

std::string progress_text();
void set_progress_text(std::string text);

}  // namespace pellum::config
