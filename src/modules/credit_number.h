#pragma once
// Whether a number the portal shows is the record a credit workbook names. The
// portal and spreadsheets write the same number with blanks, ".", "-" or "/" in
// it and in either letter case; a prefix or a part of it is another record.

#include <string>
#include <string_view>

namespace pellum::modules::credit_process {

// The number without blanks and separators, letters in lower case.
std::string number_key(std::string_view number);

// True when both keys are equal and not empty.
bool same_number(std::string_view workbook_number, std::string_view shown_number);

// A table row one of whose cells holds `number` by the test above; none for
// a number without a key.
std::string xpath_row_with_number(std::string_view number);

}  // namespace pellum::modules::credit_process
