// Checking a period's filters on the page, and the rows as the second witness of
// a label that cannot be read.

#include <gtest/gtest.h>

#include <mutex>

#include "modules/period_check.h"
#include "services/log.h"

namespace pellum::modules {
namespace {

using portal::FilterMatch;

// Collects the log lines of a test so that it can check what was said as well as what was
// returned. The callback holds a pointer to the fixture, so TearDown has to remove it before the
// fixture is destroyed.
class PeriodCheck : public testing::Test {
protected:
    void SetUp() override {
        services::set_log_stream_callback([this](const std::string& line, const std::string&) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    void TearDown() override { services::set_log_stream_callback({}); }
    // Finds the text anywhere in a line, so a prefix in front of the message does not matter.
    // Lines add up over the whole test.
    bool logged(const std::string& text) {
        std::lock_guard lock(mutex_);
        for (const auto& line : lines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A label showing another value earns one more choice, and an unreadable one earns none. For
// example lain then sesuai: the first check fails, the period is chosen again, the second check
// agrees, so choices is 2 and chosen is true.
TEST_F(PeriodCheck, AnotherValueIsRetriedThenSkippedAndAnUnreadLabelWaitsForTheRows) {
    struct Case {
        const char* name;
        std::vector<FilterMatch> reads;  // what the label reads, one per check
        bool chosen;
        std::string unread;
        int choices;
    };
    const Case cases[] = {
        {"shown at once", {FilterMatch::sesuai}, true, "", 1},
        {"shown on the retry", {FilterMatch::lain, FilterMatch::sesuai}, true, "", 2},
        {"another value twice", {FilterMatch::lain, FilterMatch::lain}, false, "", 2},
        {"nothing to read: no retry, the rows decide", {FilterMatch::tak_terbaca}, true, "Masa", 1},
        {"another value, then nothing to read", {FilterMatch::lain, FilterMatch::tak_terbaca}, true, "Masa", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t read = 0;
        int choices = 0;
        // Tahun agrees every time, so the outcome rests on Masa alone. The at() throws when the
        // label is read more often than the case lists, which fails the test.
        const std::vector<ShownFilter> filters{{"Tahun", [] { return FilterMatch::sesuai; }},
                                               {"Masa", [&] { return c.reads.at(read++); }}};
        const auto result = pilih_lalu_periksa("Maret 2025", [&] { return ++choices > 0; }, filters, {});
        EXPECT_EQ(result.chosen, c.chosen);
        EXPECT_EQ(result.unread, c.unread);
        EXPECT_EQ(choices, c.choices);
    }
    EXPECT_TRUE(logged("Filter Masa tidak terpasang untuk Maret 2025, masa dilewati."));
}

TEST_F(PeriodCheck, TheRowsDecideOnlyForALabelThatCouldNotBeRead) {
    int asked = 0;
    // Each callback would return the opposite of the expected result and would also raise asked,
    // so both the result and the count show that the rows were not consulted.
    EXPECT_TRUE(saksi_baris("Maret 2025", {true, ""}, [&] { return ++asked < 0; }));
    EXPECT_FALSE(saksi_baris("Maret 2025", {false, "Masa"}, [&] { return ++asked > 0; }));
    EXPECT_EQ(asked, 0);

    EXPECT_TRUE(saksi_baris("Maret 2025", {true, "Masa"}, [] { return true; }));
    EXPECT_TRUE(logged("Label filter Masa tidak terbaca untuk Maret 2025, baris tabel sesuai, masa diproses."));
    // Has to come before the April call, which logs this very text.
    EXPECT_FALSE(logged("masa dilewati"));
    EXPECT_FALSE(saksi_baris("April 2025", {true, "Masa"}, [] { return false; }));
    EXPECT_TRUE(logged("Filter Masa tidak terpasang untuk April 2025, masa dilewati."));
}

TEST(PeriodCells, ACellAgreesWhenItNamesThePeriodByNameOrNumber) {
    struct Case {
        const char* cell;
        const char* masa;
        bool agrees;
    };
    const Case cases[] = {
        {"03-2025", "Maret 2025", true},
        {"05/03/2025", "Maret 2025", true},
        {"Maret 2025", "maret 2025", true},
        {"MARET", "Maret", true},
        {"04-2025", "Maret 2025", false},
        {"03-2024", "Maret 2025", false},
        {"03-2024", "Maret", true},
        {"Maret", "Maret 2025", false},      // no year to agree with
        {"Mei 2025", "Maret 2025", false},
        {"Semester", "Mei", false},          // no month inside a longer word
        {"", "Maret 2025", false},
        {"03-2025", "", false},
    };
    // The two texts are printed on failure because the table's entries have no names of their own.
    for (const auto& c : cases) EXPECT_EQ(sel_sesuai_masa(c.cell, c.masa), c.agrees) << c.cell << " / " << c.masa;

    // An empty list and a missing column are different answers: no rows means nothing contradicts
    // the period, while nullopt means there is nothing to judge by. One row of another month is
    // enough to refuse.
    EXPECT_TRUE(baris_sesuai_masa(std::vector<std::string>{}, "Maret 2025"));  // an empty list agrees
    EXPECT_TRUE(baris_sesuai_masa(std::vector<std::string>{"03-2025", "Maret 2025"}, "Maret 2025"));
    EXPECT_FALSE(baris_sesuai_masa(std::vector<std::string>{"03-2025", "04-2025"}, "Maret 2025"));
    EXPECT_FALSE(baris_sesuai_masa(std::nullopt, "Maret 2025"));  // no such column
}

}  // namespace
}  // namespace pellum::modules
