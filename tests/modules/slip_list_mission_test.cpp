// What the unified e-Bupot and the 1721-A1 downloads share on their slip lists,
// against the fake portal in a real Chromium: a period click that does not take,
// and a slow table load after Next.

#include "modules/pdf_a1.h"
#include "modules/pdf_ebupot.h"
#include "slip_mission_fixture.h"

namespace pellum::modules {
namespace {

using nlohmann::json;
using Entry = void (*)(const std::string&, const std::vector<std::string>&, const CallbackFinish&);

struct SlipList {
    const char* name;
    Entry entry;
    const char* state_key;
    json (*slip)(const std::string& number, const std::string& name, const std::string& served_as);
    double wait_seconds;  // the mission's element wait, which bounds one overlay wait
    const char* done_prefix;
};

// The number in the fourth cell, the name in the eleventh.
json ebupot_slip(const std::string& number, const std::string& name, const std::string& served_as) {
    return {{"cells", {"0123456789012345", "03-2025", number, "NORMAL", "24-100-01", "1000000", "2", "20000",
                       "0123456789012345000000", name}},
            {"pdf", served_as}};
}

// The number in the fifth cell, the name in the twelfth.
json a1_slip(const std::string& number, const std::string& name, const std::string& served_as) {
    return {{"cells", {"0123456789012345", "01-2025", "12-2025", number, "NORMAL", "21-100-01", "120000000",
                       "3000000", "3171000000000001", "0987654321098765", name}},
            {"pdf", served_as}};
}

void PrintTo(const SlipList& list, std::ostream* os) { *os << list.name; }

const SlipList kEbupot{"Ebupot", pdf_ebupot::jalankan_download_pdf_ebupot, "ebupot", ebupot_slip, 15,
                       "Selesai Semua. Total PDF Berhasil: "};
const SlipList kA1{"A1", pdf_a1::jalankan_download_pdf_a1, "a1", a1_slip, 20, "Selesai Semua. Total PDF: "};

// The clock of the fixture runs this much faster than real time.
constexpr double kTimeScale = 0.2;

class SlipListBase : public testing::SlipMission {
protected:
    using SlipMission::SlipMission;
    void run_mission(const SlipList& list, const std::vector<std::string>& months) { run(list.entry, months); }
    std::vector<std::string> served_sorted() {
        auto served = served_downloads();
        std::sort(served.begin(), served.end());
        return served;
    }
};

// How long the table loads after Next, in overlay waits of the mission.
struct SlowPageTurn {
    const char* name;
    double waits;
};

void PrintTo(const SlowPageTurn& c, std::ostream* os) { *os << c.name; }

const SlowPageTurn kSlowPageTurns[] = {
    // Ends during the table's own overlay wait after the pause that follows Next.
    {"OutlastsTheWaitAfterNext", 1.5},
    // Outlasts that one too: the rows under the overlay are still the first page's.
    {"OutlastsBothOverlayWaits", 2.5},
};

class SlipListOverlay
    : public fakes::OnEveryBuild<SlipListBase, std::tuple<SlipList, SlowPageTurn, fakes::PortalBuild>> {};

TEST_P(SlipListOverlay, ASlowLoadAfterNextEndsNeitherThePeriodNorReadsAPageTwice) {
    const auto& list = std::get<0>(GetParam());
    const auto& turn = std::get<1>(GetParam());
    const int overlay_ms = static_cast<int>(list.wait_seconds * turn.waits * kTimeScale * 1000);
    portal_.set_state({{"slow", {{"next_page_ms", overlay_ms}}},
                       {list.state_key,
                        {{"page_size", 2},
                         {"data",
                          {{"Maret 2025", {list.slip("0001", "PT A", "srv-1.pdf"), list.slip("0002", "PT B", "srv-2.pdf"),
                                           list.slip("0003", "PT C", "srv-3.pdf")}}}}}}});
    run_mission(list, {"Maret"});

    EXPECT_EQ(files_in_output(".pdf"),
              (std::vector<std::string>{"Maret 2025 - 0001 - PT A.pdf", "Maret 2025 - 0002 - PT B.pdf",
                                        "Maret 2025 - 0003 - PT C.pdf"}));
    EXPECT_EQ(count_of("Single page."), 0);
    for (const auto& line : all_lines()) EXPECT_EQ(line.find("File sudah ada"), std::string::npos) << "read again: " << line;
    const int moved = position_of("Pindah halaman...");
    EXPECT_GE(moved, 0);
    EXPECT_GT(position_of("[1/1] OK: Maret 2025 - 0003 - PT C.pdf"), moved);
    EXPECT_GT(position_of("Halaman terakhir."), moved);
    EXPECT_EQ(lines_at("DONE").front(), list.done_prefix + std::string("3"));
    EXPECT_EQ(callbacks_, 1);
}

INSTANTIATE_TEST_SUITE_P(Missions, SlipListOverlay,
                         ::testing::Combine(::testing::Values(kEbupot, kA1), ::testing::ValuesIn(kSlowPageTurns),
                                            fakes::every_portal_build()),
                         [](const auto& info) {
                             return fakes::case_on_build(
                                 std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name,
                                 info.param);
                         });

struct LostClicks {
    const char* name;
    json lost;  // period label -> how many clicks on its option do not take
    std::vector<std::string> files;
    std::vector<std::string> served;
    std::vector<std::string> skips;
};

void PrintTo(const LostClicks& c, std::ostream* os) { *os << c.name; }

const std::string kMarchSkipped = "Filter Masa tidak terpasang untuk Maret 2025, masa dilewati.";
const std::string kAprilSkipped = "Filter Masa tidak terpasang untuk April 2025, masa dilewati.";

const LostClicks kLostClicks[] = {
    {"OneLostClickIsRetriedAndTheMonthKeepsItsName",
     {{"Maret 2025", 1}},
     {"April 2025 - 0004 - PT D.pdf", "Maret 2025 - 0001 - PT A.pdf", "Maret 2025 - 0002 - PT B.pdf"},
     {"srv-1.pdf", "srv-2.pdf", "srv-4.pdf"},
     {}},
    // The list still shows every period's slips: none is taken for March.
    {"AFirstMonthThatNeverTakesIsSkippedNotReadUnfiltered",
     {{"Maret 2025", 2}},
     {"April 2025 - 0004 - PT D.pdf"},
     {"srv-4.pdf"},
     {kMarchSkipped}},
    // The list still shows March: none of its slips is taken for April.
    {"ALaterMonthThatNeverTakesIsSkippedNotReadFromTheMonthBefore",
     {{"April 2025", 2}},
     {"Maret 2025 - 0001 - PT A.pdf", "Maret 2025 - 0002 - PT B.pdf"},
     {"srv-1.pdf", "srv-2.pdf"},
     {kAprilSkipped}},
};

class SlipListLostClick
    : public fakes::OnEveryBuild<SlipListBase, std::tuple<SlipList, LostClicks, fakes::PortalBuild>> {};

TEST_P(SlipListLostClick, APeriodIsReadOnlyOnceThePageShowsIt) {
    const auto& list = std::get<0>(GetParam());
    const auto& c = std::get<1>(GetParam());
    portal_.set_state({{list.state_key,
                        {{"period_clicks_lost", c.lost},
                         {"data",
                          {{"Maret 2025", {list.slip("0001", "PT A", "srv-1.pdf"), list.slip("0002", "PT B", "srv-2.pdf")}},
                           {"April 2025", {list.slip("0004", "PT D", "srv-4.pdf")}}}}}}});
    run_mission(list, {"Maret", "April"});

    const auto& [period, lost] = *c.lost.items().begin();
    EXPECT_EQ(portal_.events("click-lost").size(), lost.get<std::size_t>()) << "the page lost the clicks asked";
    EXPECT_EQ(files_in_output(".pdf"), c.files);
    EXPECT_EQ(served_sorted(), c.served) << "nothing is downloaded under a period the page did not show";
    EXPECT_EQ(lines_at("SKIP"), c.skips);
    EXPECT_EQ(count_of("Filter Masa belum terpasang untuk " + period + ", dicoba sekali lagi."), 1);
    EXPECT_EQ(lines_at("DONE").front(), list.done_prefix + std::to_string(c.files.size()));
    EXPECT_EQ(callbacks_, 1);
}

INSTANTIATE_TEST_SUITE_P(Missions, SlipListLostClick,
                         ::testing::Combine(::testing::Values(kEbupot, kA1), ::testing::ValuesIn(kLostClicks),
                                            fakes::every_portal_build()),
                         [](const auto& info) {
                             return fakes::case_on_build(
                                 std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name,
                                 info.param);
                         });

}  // namespace
}  // namespace pellum::modules
