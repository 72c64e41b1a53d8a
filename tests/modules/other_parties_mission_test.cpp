// The download of slips from other parties against the fake portal in a real
// Chromium, through to the withholding-slip recap.

#include <chrono>
#include <thread>

#include "config/progress_text.h"
#include "modules/bupot_pihak_lain.h"
#include "platform/processes.h"
#include "portal/every_build.h"
#include "read_back.h"
#include "slip_mission_fixture.h"

namespace pellum::modules {
namespace {

using nlohmann::json;

// A row of the taxpayer's own slips: period, number, status, withholder's NPWP, object code, name;
// its slip type BPPU unless `type` says another.
json slip(const std::string& period, const std::string& number, const std::string& name, const std::string& served_as,
          const std::string& type = "") {
    json row = {{"cells", {period, number, "NORMAL", "0123456789012345", "24-100-01", name}}, {"pdf", served_as}};
    if (!type.empty()) row["type"] = type;
    return row;
}

// March holds one slip of each type: a list read without the type chosen has all three.
json slips_of_every_type() {
    return {{"2025",
             {{"Maret", {slip("03-2025", "2100", "PT Gaji", "srv-bp21.pdf", "BP21"), slip("03-2025", "0001", "PT Satu", "srv-1.pdf"),
                         slip("03-2025", "9900", "LUAR NEGERI LTD", "srv-bpnr.pdf", "BPNR")}}}}};
}

class OtherPartiesMissionFixture : public testing::SlipMission {
protected:
    using SlipMission::SlipMission;
    void run(const std::vector<std::string>& months, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        SlipMission::run(bupot_pihak_lain::jalankan_download_bupot_pihak_lain, months, answer);
    }
    // How often the page reported `type` for the field `id`.
    long events_of(const std::string& type, const std::string& id) {
        const auto events = portal_.events(type);
        return std::count_if(events.begin(), events.end(), [&](const json& e) {
            const auto field = e.find("id");  // null for an element without an id
            return field != e.end() && *field == id;
        });
    }
    std::vector<std::string> searches() {
        std::vector<std::string> out;
        for (const auto& e : portal_.events("search"))
            out.push_back(e.value("slip_type", "") + "|" + e.value("year", "") + "|" + e.value("month", ""));
        return out;
    }
};

class OtherPartiesMission : public fakes::OnEveryBuild<OtherPartiesMissionFixture> {};

TEST_P(OtherPartiesMission, SetsUpOnceDownloadsTwoMonthsAndHandsOverToTheRecap) {
    test::write_file(output_.path() / "03-2025 - 0003 - NORMAL - PT Tiga.pdf", "kept");
    // The first row has no PDF button until the second row's PDF is clicked.
    auto late = slip("03-2025", "0001", "PT Satu", "srv-1.pdf");
    late["late_button"] = true;
    auto icon_only = slip("04-2025", "0004", "PT Ikon/Cabang", "srv-4.pdf");
    icon_only["icon_only"] = true;
    portal_.set_state({{"pihak_lain",
                        {{"page_size", 2},
                         {"data",
                          {{"2025",
                            {{"Maret", {late, slip("03-2025", "0002", "PT Dua", "srv-2.pdf"), slip("03-2025", "0003", "PT Tiga", "srv-3.pdf")}},
                             {"April", {icon_only}}}},
                           {"2026", {{"Maret", {slip("03-2026", "9999", "PT Salah Tahun", "srv-9.pdf")}}}}}}}}});
    run({"Maret", "April"});

    const std::vector<std::string> pdfs{"03-2025 - 0001 - NORMAL - PT Satu.pdf", "03-2025 - 0002 - NORMAL - PT Dua.pdf",
                                        "03-2025 - 0003 - NORMAL - PT Tiga.pdf",
                                        "04-2025 - 0004 - NORMAL - PT Ikon-Cabang.pdf"};
    EXPECT_EQ(files_in_output(".pdf"), pdfs);
    EXPECT_EQ(test::read_file(output_.path() / "03-2025 - 0003 - NORMAL - PT Tiga.pdf"), "kept");
    EXPECT_EQ(served_downloads(), (std::vector<std::string>{"srv-2.pdf", "srv-1.pdf", "srv-4.pdf"}));
    // The year reached the list through its events, and each month was searched with it.
    EXPECT_EQ(searches(), (std::vector<std::string>{"BPPU - Bukti Potong Unifikasi|2025|Maret",
                                                    "BPPU - Bukti Potong Unifikasi|2025|April"}));
    EXPECT_EQ(count_of("Set Filter Jenis Withholding..."), 1);
    EXPECT_LT(position_of("Tahun Pajak 2025 Berhasil Terkunci."), position_of("=== Proses Masa: Maret 2025 ==="));
    EXPECT_GE(position_of("[1] OK: File sudah ada (Skip)"), 0);

    const auto warnings = lines_at("WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[1] Gagal: ", 0), 0u) << warnings[0];
    const int failed = position_of(warnings[0]);
    const int announced = position_of("Retry 1 item...");
    const int done = position_of("Selesai Semua. Total PDF didownload: 4");
    const int hand_over = position_of("Memulai proses Auto-Rekap PDF ke Excel...");
    EXPECT_GE(failed, 0);
    EXPECT_GT(announced, failed);
    EXPECT_GT(done, announced);
    EXPECT_GT(hand_over, done);
    EXPECT_EQ(count_of("Retry Baris 1..."), 0);  // this mission retries without a line per row

    const auto workbooks = files_in_output(".xlsx");
    ASSERT_EQ(workbooks.size(), 1u);
    EXPECT_EQ(workbooks[0].rfind("REKAP_BUPOT_PDF_", 0), 0u);
    const auto sheets = test::read_back_with_openpyxl(output_.path() / workbooks[0]);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]["max_row"], 4);  // the three PDFs downloaded; the one kept is no PDF
    EXPECT_EQ(callbacks_, 1);
    EXPECT_GT(callback_log_size_, static_cast<std::size_t>(position_of("BERHASIL! Disimpan ke: " + workbooks[0])));

    ASSERT_TRUE(telegram_.wait_for_messages(4));
    const auto texts = telegram_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nDownload PDF Bupot Pihak Lain (Tahun 2025)."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "🤖 *PELLUM OPS*\n\n✅ *DOWNLOAD SELESAI*\nBerhasil mengunduh 4 PDF Bupot.\n\n"
                        "Memulai proses pemindaian (ekstraksi) ke Excel..."),
              texts.end());
}

// A tax year the set-up cannot write: the set-up counts as done and does not run
// again, and no month is read under the year the field holds instead.
struct YearCase {
    const char* name;
    const char* fault;  // the switch of the list page that keeps the year out
};

class OtherPartiesYear
    : public fakes::OnEveryBuild<OtherPartiesMissionFixture, std::tuple<YearCase, fakes::PortalBuild>> {};

TEST_P(OtherPartiesYear, ThatCannotBeWrittenSkipsEveryMonthWithoutRerunningTheSetUp) {
    portal_.set_state({{"pihak_lain",
                        {{std::get<0>(GetParam()).fault, true},
                         {"year_shown", 2026},
                         {"data", {{"2026", {{"Maret", {slip("03-2026", "9999", "PT Salah Tahun", "srv-9.pdf")}}}}}}}}});
    run({"Maret", "April"});

    const auto warnings = lines_at("WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Gagal bypass input Tahun Pajak: ", 0), 0u) << warnings[0];
    EXPECT_EQ(count_of("Set Filter Jenis Withholding..."), 1) << "the set-up counts as done";
    EXPECT_EQ(count_of("Setup Awal: Tembak Tahun Pajak -> 2025"), 1) << "nor is the year tried again each month";
    EXPECT_EQ(count_of("Tahun Pajak 2025 Berhasil Terkunci."), 0);
    EXPECT_EQ(lines_at("ERR"), std::vector<std::string>{"Tidak ada hasil: 0 PDF didownload, terlewat 2 masa."});
    EXPECT_EQ(lines_at("RETRY"), (std::vector<std::string>{"Filter Tahun belum terpasang untuk Maret 2025, dicoba sekali lagi.",
                                                           "Filter Tahun belum terpasang untuk April 2025, dicoba sekali lagi."}));
    EXPECT_EQ(lines_at("SKIP"), (std::vector<std::string>{"Filter Tahun tidak terpasang untuk Maret 2025, masa dilewati.",
                                                          "Filter Tahun tidak terpasang untuk April 2025, masa dilewati."}));
    EXPECT_TRUE(searches().empty());
    EXPECT_TRUE(served_downloads().empty());
    EXPECT_TRUE(lines_at("DONE").empty());
    EXPECT_EQ(config::progress_text(), "Misi PDF Bupot Pihak Lain Gagal: 0 PDF didownload, terlewat 2 masa.");
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
    EXPECT_EQ(callbacks_, 1);
}

const YearCase kYearCases[] = {
    YearCase{"NoYearField", "no_year"},
    YearCase{"YearFieldLocked", "year_disabled"},
};

INSTANTIATE_TEST_SUITE_P(Table, OtherPartiesYear,
                         ::testing::Combine(::testing::ValuesIn(kYearCases), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

// The slip type is chosen through its list's trigger and checked on the page: a
// click that missed its option is made once more; a type that still is not shown
// stops the months, as every type's slips would otherwise be read.
struct TypeCase {
    const char* name;
    const char* fault;  // JSON merged into the list page's state
    bool chosen;
};

class OtherPartiesSlipType
    : public fakes::OnEveryBuild<OtherPartiesMissionFixture, std::tuple<TypeCase, fakes::PortalBuild>> {};

TEST_P(OtherPartiesSlipType, IsChosenAndCheckedOrTheMonthsStop) {
    const auto& c = std::get<0>(GetParam());
    json state = {{"data", slips_of_every_type()}};
    state.update(json::parse(c.fault));
    portal_.set_state({{"pihak_lain", state}});
    run({"Maret", "April"});

    EXPECT_EQ(count_of("Set Filter Jenis Withholding..."), 1);
    if (c.chosen) {
        EXPECT_TRUE(lines_at("ERR").empty());
        EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"03-2025 - 0001 - NORMAL - PT Satu.pdf"});
        EXPECT_EQ(served_downloads(), std::vector<std::string>{"srv-1.pdf"});
        EXPECT_EQ(searches(), (std::vector<std::string>{"BPPU - Bukti Potong Unifikasi|2025|Maret",
                                                        "BPPU - Bukti Potong Unifikasi|2025|April"}));
        EXPECT_EQ(events_of("select", "JenisBuktiPotong"), 1);
        EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 1);
    } else {
        const auto errors = lines_at("ERR");
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].rfind("Gagal inisialisasi filter awal: ", 0), 0u) << errors[0];
        EXPECT_TRUE(errors[0].ends_with(". Jenis BPPU tidak terpilih, proses masa dihentikan.")) << errors[0];
        EXPECT_EQ(errors[1], "Berhenti di persiapan: 0 PDF didownload, terlewat 2 masa.");
        EXPECT_TRUE(lines_at("LOOP").empty()) << "no month is read with every slip type";
        EXPECT_TRUE(searches().empty());
        EXPECT_TRUE(served_downloads().empty());
        EXPECT_TRUE(files_in_output(".pdf").empty());
        EXPECT_TRUE(lines_at("DONE").empty()) << "a run stopped at its set-up is no \"Selesai\"";
        EXPECT_EQ(config::progress_text(),
                  "Misi PDF Bupot Pihak Lain Berhenti di Persiapan: 0 PDF didownload, terlewat 2 masa.");
        EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
        ASSERT_TRUE(telegram_.wait_for_messages(2));
        EXPECT_EQ(telegram_texts().front(), "🤖 *PELLUM OPS*\n\n❌ *MISI GAGAL*\nMisi PDF Bupot Pihak Lain berhenti di "
                                            "persiapan: 0 PDF didownload, terlewat 2 masa.");
    }
    EXPECT_EQ(callbacks_, 1);
}

const TypeCase kTypeCases[] = {
    TypeCase{"ChosenAtOnce", "{}", true},
    TypeCase{"FirstClickLost", R"({"type_clicks_lost": 1})", true},
    TypeCase{"EveryClickLost", R"({"type_clicks_lost": 99})", false},
    TypeCase{"BppuNotOffered", R"({"slip_types": ["BP21 - Bukti Potong PPh 21", "BPNR - Bukti Potong Non Residen"]})",
             false},
    TypeCase{"NoTypeList", R"({"no_slip_type": true})", false},
};

INSTANTIATE_TEST_SUITE_P(Table, OtherPartiesSlipType,
                         ::testing::Combine(::testing::ValuesIn(kTypeCases), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

TEST_P(OtherPartiesMission, APreselectedTypeIsKeptWithoutOpeningItsListOrWaitingForIt) {
    // The set-up's length, from its first line to the first month's, in real time.
    std::chrono::steady_clock::time_point setup_started, first_month;
    on_log_ = [&](const std::string& message) {
        if (message == "Set Filter Jenis Withholding...") setup_started = std::chrono::steady_clock::now();
        if (message == "=== Proses Masa: Maret 2025 ===") first_month = std::chrono::steady_clock::now();
    };
    portal_.set_state({{"pihak_lain",
                        {{"type_preselected", "BPPU"},
                         {"data", {{"2025", {{"Maret", {slip("03-2025", "0001", "PT Satu", "srv-1.pdf")}},
                                             {"April", {slip("04-2025", "0004", "PT Empat", "srv-4.pdf")}}}}}}}}});
    run({"Maret", "April"});

    EXPECT_EQ(events_of("dropdown-open", "JenisBuktiPotong"), 0);
    EXPECT_EQ(events_of("click", "JenisBuktiPotong"), 0);
    EXPECT_EQ(count_of("Set Filter Jenis Withholding..."), 1);
    EXPECT_TRUE(lines_at("WARN").empty());
    EXPECT_TRUE(lines_at("ERR").empty());
    // The list's wait is 15 s, a fifth of it here: the set-up spends less than one.
    EXPECT_LT(first_month - setup_started, std::chrono::seconds(3));
    EXPECT_EQ(searches(), (std::vector<std::string>{"BPPU - Bukti Potong Unifikasi|2025|Maret",
                                                    "BPPU - Bukti Potong Unifikasi|2025|April"}));
    EXPECT_EQ(files_in_output(".pdf"), (std::vector<std::string>{"03-2025 - 0001 - NORMAL - PT Satu.pdf",
                                                                 "04-2025 - 0004 - NORMAL - PT Empat.pdf"}));
    EXPECT_EQ(callbacks_, 1);
}

// The slip type and the period are found where the page names them: ids on the
// hosts, on the focus inputs (`inputId`), or only a label before the type list;
// an editable type list. A type shown already is kept, whatever its id is on.
TEST_P(OtherPartiesMission, TheFiltersAreFoundAndReadWhereverThePageGivesTheirIds) {
    struct Case {
        const char* name;
        json markup;
        json page;
        long types_chosen;  // through the list
    };
    const Case cases[] = {
        {"ids through inputId", {{"input_id", true}}, json::object(), 1},
        {"a preselected type with its id through inputId", {{"input_id", true}}, {{"type_preselected", "BPPU"}}, 0},
        {"the type list named by its label alone", json::object(), {{"slip_type_no_id", true}}, 1},
        {"editable lists", {{"editable", true}}, json::object(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is patched: each case says every switch it may leave behind.
        json markup = {{"input_id", false}, {"editable", false}};
        markup.update(c.markup);
        json page = {{"type_preselected", nullptr}, {"slip_type_no_id", false}};
        page.update(c.page);
        page["data"] = {{"2025", {{"Maret", {slip("03-2025", "0001", "PT Satu", "srv-1.pdf")}},
                                  {"April", {slip("04-2025", "0004", "PT Empat", "srv-4.pdf")}}}}};
        portal_.set_state({{"markup", markup}, {"pihak_lain", page}});
        portal_.clear_events();
        run({"Maret", "April"});

        EXPECT_EQ(files_in_output(".pdf"), (std::vector<std::string>{"03-2025 - 0001 - NORMAL - PT Satu.pdf",
                                                                     "04-2025 - 0004 - NORMAL - PT Empat.pdf"}));
        EXPECT_EQ(searches(), (std::vector<std::string>{"BPPU - Bukti Potong Unifikasi|2025|Maret",
                                                        "BPPU - Bukti Potong Unifikasi|2025|April"}));
        EXPECT_EQ(events_of("select", "JenisBuktiPotong"), c.types_chosen);
        EXPECT_TRUE(lines_at("ERR").empty());
        EXPECT_TRUE(lines_at("SKIP").empty());
        for (const auto& f : std::filesystem::directory_iterator(output_.path())) std::filesystem::remove_all(f);
    }
}

// The period's label cannot be read (an icon alone): the rows the search loaded
// decide. March lists March's slips; April's list shows a March slip, so April is
// skipped and nothing of it is downloaded.
TEST_P(OtherPartiesMission, ALabelThatCannotBeReadLeavesTheMonthToItsRows) {
    portal_.set_state({{"markup", {{"label_template", "icon"}}},
                       {"pihak_lain",
                        {{"data", {{"2025", {{"Maret", {slip("03-2025", "0001", "PT Satu", "srv-1.pdf")}},
                                             {"April", {slip("03-2025", "0004", "PT Salah Masa", "srv-4.pdf")}},
                                             {"Mei", json::array()}}}}}}}});
    run({"Maret", "April", "Mei"});

    EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"03-2025 - 0001 - NORMAL - PT Satu.pdf"});
    EXPECT_EQ(served_downloads(), std::vector<std::string>{"srv-1.pdf"});
    EXPECT_GE(position_of("Label filter Masa tidak terbaca untuk Maret 2025, baris tabel sesuai, masa diproses."), 0);
    // An empty list agrees with any month.
    EXPECT_GE(position_of("Label filter Masa tidak terbaca untuk Mei 2025, baris tabel sesuai, masa diproses."), 0);
    EXPECT_EQ(lines_at("SKIP"), std::vector<std::string>{"Filter Masa tidak terpasang untuk April 2025, masa dilewati."});
    EXPECT_TRUE(lines_at("RETRY").empty());  // a label that cannot be read is not set again
    EXPECT_EQ(callbacks_, 1);
}

// The list keeps its page when a new month is searched: March ends on its second
// page, and April's first page must not be taken for its second.
TEST_P(OtherPartiesMission, AMonthAfterOneOfTwoPagesIsReadFromItsFirstPage) {
    auto month = [](const std::string& period, const std::string& first) {
        json rows = json::array();
        for (int i = 0; i < 3; ++i) {
            const auto number = first + std::to_string(i);
            rows.push_back(slip(period, number, "PT " + number, "srv-" + number + ".pdf"));
        }
        return rows;
    };
    const json year = {{"Maret", month("03-2025", "030")}, {"April", month("04-2025", "040")}};
    portal_.set_state({{"pihak_lain", {{"page_size", 2}, {"data", {{"2025", year}}}}}});
    run({"Maret", "April"});

    EXPECT_EQ(files_in_output(".pdf"),
              (std::vector<std::string>{"03-2025 - 0300 - NORMAL - PT 0300.pdf", "03-2025 - 0301 - NORMAL - PT 0301.pdf",
                                        "03-2025 - 0302 - NORMAL - PT 0302.pdf", "04-2025 - 0400 - NORMAL - PT 0400.pdf",
                                        "04-2025 - 0401 - NORMAL - PT 0401.pdf", "04-2025 - 0402 - NORMAL - PT 0402.pdf"}));
    EXPECT_EQ(served_downloads().size(), 6u) << "no row twice";
    EXPECT_EQ(count_of("Selesai Semua. Total PDF didownload: 6"), 1);
}

// A click on a month that lands but does not take leaves the list on what it
// showed before: every month's slips, or the month before. The month is read only
// once the period dropdown shows it.
struct LostPeriodClicks {
    const char* name;
    json lost;  // month -> how many clicks on its option do not take
    std::vector<std::string> searched;
    std::vector<std::string> served;
    std::vector<std::string> files;
    std::vector<std::string> skips;
};

void PrintTo(const LostPeriodClicks& c, std::ostream* os) { *os << c.name; }

const std::string kBppu = "BPPU - Bukti Potong Unifikasi|2025|";
const std::string kMarchA = "03-2025 - 0001 - NORMAL - PT A.pdf";
const std::string kMarchB = "03-2025 - 0002 - NORMAL - PT B.pdf";
const std::string kAprilD = "04-2025 - 0004 - NORMAL - PT D.pdf";

const LostPeriodClicks kLostPeriodClicks[] = {
    {"OneLostClickIsRetriedAndTheMonthIsRead",
     {{"Maret", 1}},
     {kBppu + "Maret", kBppu + "April"},
     {"srv-1.pdf", "srv-2.pdf", "srv-4.pdf"},
     {kMarchA, kMarchB, kAprilD},
     {}},
    // The list would show every month's slips: none is taken for March.
    {"AFirstMonthThatNeverTakesIsSkippedNotReadUnfiltered",
     {{"Maret", 2}},
     {kBppu + "April"},
     {"srv-4.pdf"},
     {kAprilD},
     {"Filter Masa tidak terpasang untuk Maret 2025, masa dilewati."}},
    // The list still shows March: none of its slips is taken again for April.
    {"ALaterMonthThatNeverTakesIsSkippedNotReadFromTheMonthBefore",
     {{"April", 2}},
     {kBppu + "Maret"},
     {"srv-1.pdf", "srv-2.pdf"},
     {kMarchA, kMarchB},
     {"Filter Masa tidak terpasang untuk April 2025, masa dilewati."}},
};

class OtherPartiesLostPeriodClick
    : public fakes::OnEveryBuild<OtherPartiesMissionFixture, std::tuple<LostPeriodClicks, fakes::PortalBuild>> {};

TEST_P(OtherPartiesLostPeriodClick, AMonthIsReadOnlyOnceThePageShowsIt) {
    const auto& c = std::get<0>(GetParam());
    const json march = {slip("03-2025", "0001", "PT A", "srv-1.pdf"), slip("03-2025", "0002", "PT B", "srv-2.pdf")};
    const json april = {slip("04-2025", "0004", "PT D", "srv-4.pdf")};
    portal_.set_state(
        {{"pihak_lain", {{"period_clicks_lost", c.lost}, {"data", {{"2025", {{"Maret", march}, {"April", april}}}}}}}});
    run({"Maret", "April"});

    const auto& [month, lost] = *c.lost.items().begin();
    EXPECT_EQ(portal_.events("click-lost").size(), lost.get<std::size_t>()) << "the page lost the clicks asked";
    EXPECT_EQ(count_of("Filter Masa belum terpasang untuk " + month + " 2025, dicoba sekali lagi."), 1);
    EXPECT_EQ(lines_at("SKIP"), c.skips);
    EXPECT_EQ(searches(), c.searched) << "a month is searched only once the page shows it";
    auto served = served_downloads();
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served, c.served) << "nothing is downloaded under a month the page did not show";
    EXPECT_EQ(files_in_output(".pdf"), c.files);
    const auto obtained = std::to_string(c.served.size());
    EXPECT_EQ(ending_line(), c.skips.empty() ? "DONE|Selesai Semua. Total PDF didownload: " + obtained
                                             : "WARN|Hasil sebagian: " + obtained + " PDF didownload, terlewat 1 masa.");
    EXPECT_EQ(callbacks_, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherPartiesLostPeriodClick,
                         ::testing::Combine(::testing::ValuesIn(kLostPeriodClicks), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

// The period list's search box and the search button are each under a handler of
// their own: a list without the box is searched unfiltered for the month, without a
// log line; a missing search button is logged for the month and the refresh and the
// table still follow, unless the refresh would load another month's search again.
struct PeriodControls {
    const char* name;
    json fault;  // merged into the list page's state
    std::vector<std::string> searched;
    std::vector<std::string> warning_prefixes;
    std::vector<std::string> served;
    std::vector<std::string> files;
    int empty_periods;  // months whose table showed no data
    std::vector<std::string> skips = {};
    std::vector<std::string> read = {"Maret 2025", "April 2025"};  // months whose table was read
};

void PrintTo(const PeriodControls& c, std::ostream* os) { *os << c.name; }

const PeriodControls kPeriodControls[] = {
    {"NoFilterBoxPicksTheMonthFromTheWholeList",
     {{"period_filter_box", false}},
     {kBppu + "Maret", kBppu + "April"},
     {},
     {"srv-1.pdf", "srv-2.pdf", "srv-4.pdf"},
     {kMarchA, kMarchB, kAprilD},
     0},
    // Without a search the list has nothing for its refresh to load again.
    {"NoSearchButtonIsLoggedAndNothingUnlistedIsDownloaded",
     {{"no_search", true}},
     {},
     {"Gagal Klik Tombol Cari pada Masa Maret 2025: ", "Gagal Klik Tombol Cari pada Masa April 2025: "},
     {},
     {},
     2},
    // The refresh would load March's search again: none of its slips is counted for April.
    {"NoSearchButtonForALaterMonthSkipsIt",
     {{"no_search", "April"}},
     {kBppu + "Maret"},
     {"Gagal Klik Tombol Cari pada Masa April 2025: "},
     {"srv-1.pdf", "srv-2.pdf"},
     {kMarchA, kMarchB},
     0,
     {"Tabel masih memuat pencarian masa sebelumnya untuk April 2025, masa dilewati."},
     {"Maret 2025"}},
};

class OtherPartiesPeriodControls
    : public fakes::OnEveryBuild<OtherPartiesMissionFixture, std::tuple<PeriodControls, fakes::PortalBuild>> {};

TEST_P(OtherPartiesPeriodControls, FailIntoTheNextStepOfTheMonth) {
    const auto& c = std::get<0>(GetParam());
    const json march = {slip("03-2025", "0001", "PT A", "srv-1.pdf"), slip("03-2025", "0002", "PT B", "srv-2.pdf")};
    const json april = {slip("04-2025", "0004", "PT D", "srv-4.pdf")};
    json state = {{"data", {{"2025", {{"Maret", march}, {"April", april}}}}}};
    state.update(c.fault);
    portal_.set_state({{"pihak_lain", state}});
    run({"Maret", "April"});

    for (const auto* level : {"RETRY", "ERR"}) EXPECT_TRUE(lines_at(level).empty()) << level;
    EXPECT_EQ(lines_at("SKIP"), c.skips);
    auto warnings = lines_at("WARN");
    std::erase_if(warnings, [](const std::string& line) { return line.starts_with("Hasil sebagian: "); });
    ASSERT_EQ(warnings.size(), c.warning_prefixes.size());
    for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_EQ(warnings[i].rfind(c.warning_prefixes[i], 0), 0u) << warnings[i];
    EXPECT_EQ(events_of("select", "TaxPeriod"), 2) << "each month is picked in the period list";
    EXPECT_EQ(searches(), c.searched);
    const auto read = static_cast<int>(c.read.size());
    EXPECT_EQ(count_of("Refresh Tabel..."), read);
    EXPECT_EQ(count_of("Menunggu Tabel Siap..."), read);
    std::vector<std::string> pages, expected_pages;
    for (const auto& line : lines_at("INFO"))
        if (line.starts_with("Hal ")) pages.push_back(line);
    for (const auto& month : c.read) expected_pages.push_back("Hal 1 (" + month + ")");
    EXPECT_EQ(pages, expected_pages) << "each month read under its own name";
    EXPECT_EQ(count_of("Data kosong/selesai."), c.empty_periods);
    auto served = served_downloads();
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served, c.served);
    EXPECT_EQ(files_in_output(".pdf"), c.files);
    const auto obtained = std::to_string(c.served.size());
    EXPECT_EQ(ending_line(), c.skips.empty() ? "DONE|Selesai Semua. Total PDF didownload: " + obtained
                                             : "WARN|Hasil sebagian: " + obtained + " PDF didownload, terlewat 1 masa.");
    // Only a complete run that obtained something goes on to the recap.
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), c.served.empty() || !c.skips.empty() ? 0 : 1);
    EXPECT_EQ(callbacks_, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherPartiesPeriodControls,
                         ::testing::Combine(::testing::ValuesIn(kPeriodControls), fakes::every_portal_build()),
                         fakes::CaseOnBuildName{});

TEST_P(OtherPartiesMission, AMonthTheDropdownDoesNotOfferIsSkippedWithoutSearchOrReload) {
    portal_.set_state({{"pihak_lain",
                        {{"months", {"April"}},
                         {"data", {{"2025", {{"April", {slip("04-2025", "0004", "PT Empat", "srv-4.pdf")}}}}}}}}});
    run({"Maret", "April"});

    const auto skips = lines_at("SKIP");
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].rfind("Gagal set Masa Maret 2025: ", 0), 0u) << skips[0];
    EXPECT_EQ(searches(), std::vector<std::string>{"BPPU - Bukti Potong Unifikasi|2025|April"});
    EXPECT_EQ(count_of("Set Filter Jenis Withholding..."), 1);
    EXPECT_EQ(loads_of("/withholding-slips-portal/id-ID/my-withholding-slips"), 1);
    EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"04-2025 - 0004 - NORMAL - PT Empat.pdf"});
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(OtherPartiesMission, AFailureInsideAMonthReloadsSetsTheFiltersUpAgainAndEndsPartial) {
    portal_.set_state({{"pihak_lain",
                        {{"break_reading_in", "Maret"},
                         {"data", {{"2025", {{"Maret", {slip("03-2025", "0001", "PT Satu", "srv-1.pdf")}},
                                             {"April", {slip("04-2025", "0004", "PT Empat", "srv-4.pdf")}}}}}}}}});
    run({"Maret", "April"});

    const auto errors = lines_at("ERR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Err Loop Masa Maret 2025: ", 0), 0u) << errors[0];
    EXPECT_EQ(loads_of("/withholding-slips-portal/id-ID/my-withholding-slips"), 2);
    EXPECT_EQ(count_of("Set Filter Jenis Withholding..."), 2);
    const auto all = all_lines();
    const auto second_setup = std::find(all.rbegin(), all.rend(), "INFO|Set Filter Jenis Withholding...");
    const auto april = std::find(all.begin(), all.end(), "LOOP|=== Proses Masa: April 2025 ===");
    ASSERT_NE(april, all.end());
    EXPECT_LT(std::distance(all.begin(), second_setup.base()) - 1, std::distance(all.begin(), april));
    EXPECT_EQ(searches(), (std::vector<std::string>{"BPPU - Bukti Potong Unifikasi|2025|Maret",
                                                    "BPPU - Bukti Potong Unifikasi|2025|April"}));
    EXPECT_EQ(files_in_output(".pdf"), std::vector<std::string>{"04-2025 - 0004 - NORMAL - PT Empat.pdf"});
    EXPECT_EQ(lines_at("WARN").back(), "Hasil sebagian: 1 PDF didownload, terlewat 1 masa.");
    EXPECT_EQ(config::progress_text(), "Misi PDF Bupot Pihak Lain Selesai Sebagian: 1 PDF didownload, terlewat 1 masa.");
    // The failure does not stop the months after it, but a recap of what is there would call it a success.
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    EXPECT_EQ(telegram_texts().front(), "🤖 *PELLUM OPS*\n\n⚠️ *MISI SELESAI SEBAGIAN*\nMisi PDF Bupot Pihak Lain: 1 PDF "
                                        "didownload, terlewat 1 masa.");
}

TEST_P(OtherPartiesMission, ARefusedProfileStopsWithoutRecap) {
    run({"Maret"}, platform::BoxAnswer::declined);

    EXPECT_EQ(lines_at("STOP"), (std::vector<std::string>{"Dibatalkan oleh Pengguna.", "Misi dibatalkan."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
    EXPECT_EQ(callbacks_, 1);
}

TEST_P(OtherPartiesMission, ABrowserClosedMidMissionIsASystemErrorWithoutRecap) {
    portal_.set_state({{"pihak_lain",
                        {{"data", {{"2025", {{"Maret", {slip("03-2025", "1", "PT A", "srv-1.pdf"),
                                                        slip("03-2025", "2", "PT B", "srv-2.pdf")}}}}}}}}});
    std::thread closer([this] {
        if (portal_.wait_for_events("pdf", 1, std::chrono::seconds(60)))
            platform::use<platform::Processes>().end_all_started("chromedriver");
    });
    run({"Maret", "April"});
    closer.join();

    EXPECT_TRUE(lines_at("DONE").empty());
    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("System Error: ", 0), 0u) << errors.back();
    EXPECT_EQ(count_of("Memulai proses Auto-Rekap PDF ke Excel..."), 0);
    EXPECT_TRUE(files_in_output(".xlsx").empty());
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(telegram_.wait_for_messages(2));
    const auto texts = telegram_texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi PDF Bupot Pihak Lain terhenti karena:\n", 0) == 0;
    }));
}

INSTANTIATE_TEST_SUITE_P(Builds, OtherPartiesMission, fakes::every_portal_build(), fakes::BuildTestName{});

}  // namespace
}  // namespace pellum::modules
