// Which listed record a workbook number names: the check of the opened form's
// number, and the row locator, evaluated here on a table of the portal's shape.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "modules/credit_number.h"

namespace pellum::modules::credit_process {
namespace {

// The number cell of the first row the locator selects in a table listing
// `listed` in this order (each row also has a name cell and an empty action
// cell), or "" when it selects none.
std::string row_found(const std::vector<std::string>& listed, const std::string& number) {
    pugi::xml_document doc;
    auto body = doc.append_child("table").append_child("tbody");
    for (const auto& n : listed) {
        auto tr = body.append_child("tr");
        tr.append_child("td").text().set(n.c_str());
        tr.append_child("td").text().set("PT Penjual");
        tr.append_child("td").append_child("button");
    }
    const auto row = doc.select_node(xpath_row_with_number(number).c_str()).node();
    return row ? row.first_child().text().get() : "";
}

TEST(CreditNumber, OnlyTheSameNumberNamesTheRecord) {
    struct Case {
        const char* name;
        std::string workbook;
        std::vector<std::string> listed;
        std::string credited;  // "" for none
    };
    const Case cases[] = {
        {"exact", "04024030001009295", {"04024030001009295"}, "04024030001009295"},
        {"a prefix is another record", "04024030001", {"04024030001009295"}, ""},
        {"a part is another record", "PIB240300", {"PIB24030001335"}, ""},
        {"a longer number is another record", "DOK-10", {"DOK-1"}, ""},
        {"DOK-10 listed above DOK-1", "DOK-1", {"DOK-10", "DOK-1"}, "DOK-1"},
        {"separators the portal adds", "04024030001", {"040.240-30.001"}, "040.240-30.001"},
        {"separators the workbook adds", "010.000-25/00000001", {"0100002500000001"}, "0100002500000001"},
        {"blanks and letter case", " dok 1 ", {"DOK-10", "DOK/1"}, "DOK/1"},
        {"a quote stays text", "A'B-1", {"AB1", "A'B1"}, "A'B1"},
        {"blank", "   ", {"DOK-1", ""}, ""},
        {"separators only", "-./", {"DOK-1", ""}, ""},
        {"a letter is no digit", "O400250001", {"0400250001"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row_found(c.listed, c.workbook), c.credited);
        for (const auto& listed : c.listed) EXPECT_EQ(same_number(c.workbook, listed), !c.credited.empty() && listed == c.credited) << listed;
    }
}

TEST(CreditNumber, TheKeyDropsBlanksAndSeparatorsAndLowersLetters) {
    EXPECT_EQ(number_key(" PIB-2403.0001/335\t"), "pib24030001335");
    EXPECT_EQ(number_key(" .-/ "), "");
}

}  // namespace
}  // namespace pellum::modules::credit_process
