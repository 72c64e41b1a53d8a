// Whether a status filter holds exactly the statuses wanted, from what it shows.

#include <gtest/gtest.h>

#include "modules/status_choice.h"

namespace pellum::modules {
namespace {

TEST(StatusChoice, OnlyTheWantedStatusesAndNoOtherPass) {
    struct Case {
        const char* shown;
        std::vector<std::string> wanted;
        bool exact;
    };
    // "NOT APPROVED" contains the wanted word, so a plain text search would wrongly pass it.
    // Order, case and repeats do not count: "REJECTED,approved" matches both wanted statuses. A
    // summary such as "2 items selected" names no status and fails.
    const Case cases[] = {
        {"APPROVED", {"APPROVED"}, true},
        {"  approved ", {"APPROVED"}, true},
        {"APPROVED, CANCELLED", {"APPROVED"}, false},
        {"CANCELLED, APPROVED", {"APPROVED"}, false},
        {"NOT APPROVED", {"APPROVED"}, false},
        {"APPROVED, APPROVED", {"APPROVED"}, true},
        {"REJECTED,approved", {"APPROVED", "REJECTED"}, true},
        {"APPROVED", {"APPROVED", "REJECTED"}, false},
        {"2 items selected", {"APPROVED", "REJECTED"}, false},
        {"", {"APPROVED"}, false},
        {" , ", {"APPROVED"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(shows_exactly(c.shown, c.wanted), c.exact) << '"' << c.shown << '"';
}

// The same rule for a list already split up: blank entries do not count, and a filter that shows
// nothing is no match.
TEST(StatusChoice, ChipsReadOneByOneCountTheSameWay) {
    EXPECT_TRUE(same_statuses({"Approved", " APPROVED "}, {"APPROVED"}));
    EXPECT_FALSE(same_statuses({"APPROVED", "CANCELLED"}, {"APPROVED"}));
    EXPECT_FALSE(same_statuses({"", " "}, {"APPROVED"}));
    EXPECT_FALSE(same_statuses({}, {"APPROVED"}));
}

// Two blanks or a tab become one blank, while the comma still separates the names.
TEST(StatusChoice, RepeatedBlanksInsideANameCountAsOne) {
    EXPECT_EQ(statuses_shown("WAITING  FOR\tAPPROVAL, APPROVED"), (std::vector<std::string>{"WAITING FOR APPROVAL", "APPROVED"}));
}

}  // namespace
}  // namespace pellum::modules
