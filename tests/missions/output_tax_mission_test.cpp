// The output-tax invoice download against the fake portal in a real Chromium,
// with the clock scaled so that the mission's fixed pauses take a tenth.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "config/progress_text.h"
#include "config/settings.h"
#include "fake_bot_api.h"
#include "modules/pdf_faktur_keluaran.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "portal/browser_options.h"
#include "portal/browser_test_run.h"
#include "portal/fake_portal.h"
#include "services/log.h"
#include "services/user_settings.h"
#include "temp_folder.h"
#include "test_settings.h"

namespace pellum::modules {
namespace {

using nlohmann::json;

// Answers at once with the value given at construction, so that no person is needed, and records
// the title. The lock covers titles only inside show(); a test reads the list after run() has
// returned.
class AnsweringBox : public platform::MessageBox {
public:
    explicit AnsweringBox(platform::BoxAnswer answer) : answer_(answer) {}
    platform::BoxAnswer show(platform::BoxKind, const std::string& title, const std::string&) override {
        std::lock_guard lock(mutex_);
        titles.push_back(title);
        return answer_;
    }
    std::vector<std::string> titles;

private:
    std::mutex mutex_;
    platform::BoxAnswer answer_;
};

struct LogEntry {
    std::string line;
    std::string level;
};

// The saved file is named from month, year, name and number, joined by " - ". served_as is the
// portal's own name for the PDF, by which a test sees in the events what was fetched.
json row(const std::string& name, const std::string& number, const std::string& served_as) {
    return {{"cells", {"0123456789012345", "05/03/2025", name, "APPROVED", number}}, {"pdf", served_as}};
}

class OutputTaxMission : public ::testing::Test {
protected:
    // XDG_CONFIG_HOME has to point into profile_ before simpan_config_telegram() stores the token,
    // and the fake servers' addresses must be installed before a mission starts. A failed ASSERT
    // here makes GoogleTest skip the test body.
    void SetUp() override {
        auto s = config::settings();
        s.PORTAL_BASE_URL = portal_.base_url();
        s.URL_LOGIN = portal_.url("/identityproviderportal/Account/Login");
        s.FOLDER_DOWNLOAD = output_.path();
        s.TELEGRAM_API_BASE = telegram_.base_url();
        s.CHROMIUM_PATH = fakes::test_chromium();
        s.CHROMEDRIVER_PATH = fakes::test_chromedriver();
        config::install_settings(s);
        // The token's key lives in the user's configuration folder: keep it in the test's own.
        ::setenv("XDG_CONFIG_HOME", (profile_.path() / "config").c_str(), 1);
        ASSERT_TRUE(services::simpan_config_telegram(telegram_.token(), "4242"));
        portal::set_test_run_switches(fakes::browser_test_switches(profile_.path()));
        services::set_log_stream_callback([this](const std::string& line, const std::string& level) {
            std::lock_guard lock(log_mutex_);
            log_.push_back({line, level});
        });
        portal_.set_state({{"login", {{"redirect_after_ms", 100}}}});
    }
    // The callback captures this, so it is taken out before the members are destroyed; a line
    // logged later would otherwise reach a dead mutex and vector.
    void TearDown() override { services::set_log_stream_callback(nullptr); }

    // The box stays in box_ so that a test can look at its titles afterwards. The tests examine
    // folder and log straight after run(), so they depend on the mission having ended when the
    // call returns.
    void run(const std::vector<std::string>& months, platform::BoxAnswer answer = platform::BoxAnswer::yes) {
        box_ = std::make_shared<AnsweringBox>(answer);
        platform::Override<platform::MessageBox> boxes(box_);
        pdf_faktur_keluaran::jalankan_download_pdf_faktur_keluaran("2025", months, [this] { ++callbacks_; });
    }

    // The message begins after the first "] " found from index 11 on. Starting there passes over a
    // bracket that closes earlier in the prefix, and stopping at the first hit keeps brackets
    // inside the message.
    std::vector<std::string> lines_at(const std::string& level) {
        std::lock_guard lock(log_mutex_);
        std::vector<std::string> out;
        for (const auto& e : log_)
            if (e.level == level) out.push_back(e.line.substr(e.line.find("] ", 11) + 2));
        return out;
    }
    // Position of the first log message equal to `message`, or -1.
    int position_of(const std::string& message) {
        std::lock_guard lock(log_mutex_);
        // Only the end of the line is compared, so the prefix need not be known. A longer message
        // ending in the same words matches too.
        for (std::size_t i = 0; i < log_.size(); ++i)
            if (log_[i].line.size() >= message.size() &&
                log_[i].line.compare(log_[i].line.size() - message.size(), message.size(), message) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Lists every entry whatever its extension, so a leftover partial download would break a
    // comparison. Sorting is needed because directory_iterator gives no fixed order.
    std::vector<std::string> pdfs_in_output() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(output_.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> telegram_texts() {
        std::vector<std::string> texts;
        for (const auto& request : telegram_.requests_of("sendMessage"))
            texts.push_back(json::parse(request.body).value("text", ""));
        return texts;
    }
    // A message can reach the fake API after run() has returned, so tests wait for the expected
    // number before comparing texts.
    bool wait_for_messages(std::size_t count) {
        return telegram_.wait_until([&](const auto& requests) {
            return std::count_if(requests.begin(), requests.end(),
                                 [](const auto& r) { return r.bot_method == "sendMessage"; }) >= static_cast<long>(count);
        });
    }

    test::TestSettings settings_;
    test::TempFolder output_;
    test::TempFolder profile_;
    fakes::FakePortal portal_;
    test::FakeBotApi telegram_;
    platform::Override<platform::Clock> clock_{std::make_shared<platform::ScaledClock>(0.1)};
    std::shared_ptr<AnsweringBox> box_;
    // Counts completion callbacks: success, refusal and system error must each give exactly 1.
    // Atomic, so that the callback may come from another thread.
    std::atomic<int> callbacks_{0};
    std::mutex log_mutex_;
    std::vector<LogEntry> log_;
};

// Three rows at two per page give two pages a month, and the failing row stands alone on the
// second page of Maret. Its first attempt times out, the retry obtains it, and the total of 6
// counts it once.
TEST_F(OutputTaxMission, DownloadsTwoMonthsOfTwoPagesAndRetriesAFailedRow) {
    auto failing = row("PT Retry", "0003", "srv-m3.pdf");
    failing["fail_first"] = true;
    portal_.set_state({{"output_tax",
                        {{"page_size", 2},
                         {"data",
                          {{"2025",
                            {{"Maret", {row("CV A/B: Sentosa", "0001", "srv-m1.pdf"), row("PT Dua", "0002", "srv-m2.pdf"),
                                        failing}},
                             {"April", {row("PT Empat", "0004", "srv-a1.pdf"), row("PT Lima", "0005", "srv-a2.pdf"),
                                        row("PT Enam", "0006", "srv-a3.pdf")}}}}}}}}});
    run({"Maret", "April"});

    // In "CV A/B: Sentosa" the slash becomes a hyphen and the colon disappears. April leads only
    // through sorting; Maret was requested first.
    EXPECT_EQ(pdfs_in_output(), (std::vector<std::string>{
                                    "April - 2025 - PT Empat - 0004.pdf", "April - 2025 - PT Enam - 0006.pdf",
                                    "April - 2025 - PT Lima - 0005.pdf", "Maret - 2025 - CV A-B Sentosa - 0001.pdf",
                                    "Maret - 2025 - PT Dua - 0002.pdf", "Maret - 2025 - PT Retry - 0003.pdf"}));
    // The failing row is third in its month but first on its page, and so it is logged as [1].
    const int failed = position_of("[1] Gagal: Gagal: Timeout: File tidak muncul");
    const int retry = position_of("Retry 1 item...");
    const int done = position_of("Selesai Semua. Total PDF: 6");
    // A missing message gives -1, which any found position exceeds, so the order checks below mean
    // nothing until this one holds.
    EXPECT_GE(failed, 0);
    EXPECT_GT(retry, failed);
    EXPECT_GT(done, retry);
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 6"});
    EXPECT_EQ(config::progress_text(), "Misi Faktur Keluaran Selesai.");
    EXPECT_EQ(callbacks_, 1);
    ASSERT_TRUE(wait_for_messages(2));
    EXPECT_EQ(telegram_texts(), (std::vector<std::string>{
                                    "🤖 *PELLUM OPS*\n\n🚀 *MISI DIMULAI*\nDownload PDF Faktur Keluaran (Tahun 2025).",
                                    "🤖 *PELLUM OPS*\n\n✅ *MISI SELESAI*\nDownload PDF Faktur Keluaran telah rampung! "
                                    "(6 file berhasil diunduh)."}));
    EXPECT_EQ(box_->titles, std::vector<std::string>{"Konfirmasi Profil Coretax"});
}

TEST_F(OutputTaxMission, APdfAlreadyPresentIsNotRequestedAgain) {
    // The name must equal the one the mission builds for the row, or the file would not be
    // recognised as present.
    test::write_file(output_.path() / "Maret - 2025 - PT Ada - 0001.pdf", "kept");
    portal_.set_state({{"output_tax",
                        {{"data", {{"2025", {{"Maret", {row("PT Ada", "0001", "srv-1.pdf"), row("PT Baru", "0002", "srv-2.pdf")}}}}}}}}});
    run({"Maret"});

    EXPECT_EQ(test::read_file(output_.path() / "Maret - 2025 - PT Ada - 0001.pdf"), "kept");
    EXPECT_TRUE(std::filesystem::exists(output_.path() / "Maret - 2025 - PT Baru - 0002.pdf"));
    std::vector<std::string> served;
    for (const auto& e : portal_.events("download")) served.push_back(e.value("name", ""));
    EXPECT_EQ(served, std::vector<std::string>{"srv-2.pdf"});
    EXPECT_GE(position_of("[1] OK: File sudah ada (Skip)"), 0);
    // A file found in place counts towards the total: one skipped and one downloaded make 2.
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 2"});
}

TEST_F(OutputTaxMission, ARefusedProfileStopsWithoutTelegramOrDownloads) {
    run({"Maret"}, platform::BoxAnswer::declined);

    EXPECT_EQ(lines_at("STOP"), (std::vector<std::string>{"Dibatalkan oleh Pengguna.", "Misi dibatalkan."}));
    EXPECT_EQ(config::progress_text(), "Dibatalkan User.");
    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(lines_at("DONE").empty());
    EXPECT_TRUE(portal_.events("download").empty());
    // The absence of a second message cannot be waited for, so a late one gets 300 ms of real
    // time, untouched by the scaled clock, to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(telegram_texts().size(), 1u);  // the start notice only
}

TEST_F(OutputTaxMission, ABrowserClosedMidMissionIsASystemError) {
    portal_.set_state({{"output_tax", {{"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf"), row("PT B", "2", "srv-2.pdf")}}}}}}}}});
    // run() blocks this thread, so a second one waits for the portal's first "pdf" event and then
    // ends chromedriver under the running mission. Without that event within 60 seconds nothing is
    // ended.
    std::thread closer([this] {
        if (portal_.wait_for_events("pdf", 1, std::chrono::seconds(60)))
            platform::use<platform::Processes>().end_all_started("chromedriver");
    });
    run({"Maret", "April"});
    closer.join();

    EXPECT_EQ(callbacks_, 1);
    EXPECT_TRUE(lines_at("DONE").empty());
    const auto errors = lines_at("ERR");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().rfind("System Error: ", 0), 0u) << errors.back();
    EXPECT_EQ(config::progress_text().rfind("Error Sistem: ", 0), 0u);
    ASSERT_TRUE(wait_for_messages(2));
    EXPECT_EQ(telegram_texts().back().rfind("🤖 *PELLUM OPS*\n\n❌ *SISTEM ERROR*\nMisi Faktur Keluaran terhenti karena:\n", 0), 0u);
}

// With one row per page the second page is the last, yet its next button stays enabled, so the
// mission has to notice the end in another way. Files already present count towards the total, so
// going over a page again would raise it above 2.
TEST_F(OutputTaxMission, ANextButtonThatNeverDisablesEndsThePeriod) {
    portal_.set_state({{"output_tax",
                        {{"page_size", 1},
                         {"next_never_disables", true},
                         {"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf"), row("PT B", "2", "srv-2.pdf")}}}}}}}}});
    run({"Maret"});

    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 2"});
    EXPECT_EQ(pdfs_in_output().size(), 2u);
    EXPECT_EQ(callbacks_, 1);
}

// A plain click on a ticked box would clear it. The status list sent with the one refresh shows
// that APPROVED was still selected.
TEST_F(OutputTaxMission, AnApprovedBoxTickedAlreadyStaysTicked) {
    portal_.set_state({{"output_tax",
                        {{"approved_preticked", true},
                         {"data", {{"2025", {{"Maret", {row("PT A", "1", "srv-1.pdf")}}}}}}}}});
    run({"Maret"});

    EXPECT_EQ(pdfs_in_output(), std::vector<std::string>{"Maret - 2025 - PT A - 1.pdf"});
    const auto refreshes = portal_.events("refresh");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0]["status"], json::array({"APPROVED"}));
}

// Maret is not among the offered months, so the filter fails before a refresh: the period ends in
// one SKIP line and the mission still finishes, with a total of 0.
TEST_F(OutputTaxMission, AMonthThePortalDoesNotOfferIsSkippedWithoutAReload) {
    portal_.set_state({{"output_tax", {{"months", {"Januari", "Februari"}}}}});
    run({"Maret"});

    const auto skips = lines_at("SKIP");
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].rfind("Gagal set Bulan Maret: ", 0), 0u);
    EXPECT_TRUE(portal_.events("refresh").empty());
    EXPECT_EQ(lines_at("DONE"), std::vector<std::string>{"Selesai Semua. Total PDF: 0"});
    EXPECT_EQ(callbacks_, 1);
}

}  // namespace
}  // namespace pellum::modules
