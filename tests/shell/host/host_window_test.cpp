// The real window with the real page: the page reaches the bridge object through
// the web channel, pushes arrive in the page, and the window keeps its own rules.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "fake_bot_api.h"
#include "portal/browser_test_run.h"
#include "temp_folder.h"
#include "webdriver/driver_process.h"
#include "webdriver/host_switches.h"
#include "webdriver/session.h"
#include "host_window_fixture.h"
#include "services/log.h"
#include "shell/bridge_methods.h"

namespace pellum::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives the script that reads the element's text, not the text; page_value has to run it.
QString text_of(const char* id) {
    return QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id));
}

TEST_F(HostWindowTest, ThePageStartsThroughTheBridgeAndShowsTheVersion) {
    // The hidden splash screen marks the end of the page's start, so the texts below are final by
    // then.
    ASSERT_TRUE(page_until(QStringLiteral("document.getElementById('splash-screen').style.display === 'none'")));
    // The failsafe would have said "Menampilkan antarmuka utama...": init_app answered.
    EXPECT_EQ(page_value(text_of("splash-status-text")).toString(), QStringLiteral("Sistem siap digunakan!"));
    EXPECT_EQ(page_value(text_of("sidebar-version")).toString(), QStringLiteral("v9.8.7 • Enterprise RPA"));
    EXPECT_EQ(page_value(text_of("splash-version-label")).toString(), QStringLiteral("v9.8.7"));
    EXPECT_EQ(page_value(QStringLiteral("document.title")).toString().isEmpty(), false);
    EXPECT_EQ(page_value(QStringLiteral("location.href")).toString(), QStringLiteral("pellum://app/index.html"));

    EXPECT_EQ(main_window().windowTitle(), QStringLiteral("Pellum by Dravo - Pajak Coretax RPA Automation Suite"));
    EXPECT_EQ(main_window().minimumSize(), QSize(1040, 680));
    EXPECT_EQ(main_window().view()->page()->backgroundColor(), QColor(QStringLiteral("#0b1120")));
}

TEST_F(HostWindowTest, ThePageSeesExactlyThePageCallableOperations) {
    ASSERT_TRUE(bridge_ready());
    QStringList expected;
    for (const auto& name : shell::bridge_method_names()) expected << QString::fromStdString(name);
    // The keys are compared as one joined string, so an operation too many, one missing or a
    // different order fails alike.
    EXPECT_EQ(page_value(QStringLiteral("Object.keys(window.PellumDesktopAPI).join(',')")).toString(),
              expected.join(QLatin1Char(',')));
    // An operation of the program itself: the page must not be able to reach it by name.
    EXPECT_EQ(page_value(QStringLiteral("typeof window.PellumDesktopAPI.force_shutdown")).toString(),
              QStringLiteral("undefined"));
}

TEST_F(HostWindowTest, ALogLineArrivesInTheConsoleUnchanged) {
    ASSERT_TRUE(page_until(QStringLiteral("typeof window.onLogLine === 'function'")));
    const std::string message =
        "Kutip \"dua\" dan 'satu', miring \\ terbalik\\n bukan baris,\nbaris baru, emoji 🚀 ✅ dan </script>";
    std::thread([&] { services::catat_log(message, "warning"); }).join();

    const QString lines = QStringLiteral(
        "Array.from(document.querySelectorAll('#console-output .log-line.WARNING')).map(e => e.textContent)");
    const QString wanted = QString::fromStdString(services::one_log_line(message));  // the line break as its picture
    ASSERT_TRUE(wait_until([&] {
        for (const auto& line : page_value(lines).toStringList())
            if (line.endsWith(wanted)) return true;
        return false;
    })) << page_value(lines).toStringList().join(QLatin1Char('|')).toStdString();
}

TEST_F(HostWindowTest, AFailedCallRejectsThePromiseWithItsMessage) {
    ASSERT_TRUE(bridge_ready());
    // A number where text is expected: the call is refused with an Error object, hence the "true"
    // in the middle, and the message counts arguments from 1.
    EXPECT_EQ(settle(QStringLiteral("window.PellumDesktopAPI.prepare_mission(42)")).toStdString(),
              "rejected:true:Panggilan prepare_mission ditolak: argumen ke-1 harus berupa teks.");
    // A valid call afterwards shows that the refusal left the bridge working.
    EXPECT_EQ(settle(QStringLiteral("window.PellumDesktopAPI.toggle_theme()")).toStdString(), "resolved:\"Light\"");
}

// A call that waits long (here for a Telegram that does not answer) leaves the
// page and the other calls free.
TEST_F(HostWindowTest, ALongCallDoesNotHoldUpOtherCalls) {
    // Held by pointer so that the test can destroy it while the call is still waiting.
    auto telegram = std::make_unique<FakeBotApi>();
    telegram->never_answer(true);
    auto s = shell.settings();
    s.TELEGRAM_API_BASE = telegram->base_url();
    config::install_settings(s);
    ASSERT_TRUE(bridge_ready());

    start_call(QStringLiteral("held"),
               QStringLiteral("window.PellumDesktopAPI.test_telegram('%1', '42')")
                   .arg(QString::fromStdString(telegram->token())));
    // Makes sure the request has really gone out; without this wait the toggle below might be
    // answered before the long call had begun.
    ASSERT_TRUE(telegram->wait_until([](const auto& requests) { return !requests.empty(); }));

    EXPECT_EQ(settle(QStringLiteral("window.PellumDesktopAPI.toggle_theme()")).toStdString(), "resolved:\"Light\"");
    EXPECT_EQ(page_value(QStringLiteral("window.__held")), QVariant());  // still waiting: null

    telegram.reset();  // lets the held request go
    // Either outcome is accepted, since what counts is that the promise settles once the server is
    // gone.
    EXPECT_THAT(settled(QStringLiteral("held")).toStdString(), StartsWith("resolved:{\"success\":"));
}

TEST_F(HostWindowTest, TheOpenDialogOffersBothFiltersAndACancelChangesNothing) {
    ASSERT_TRUE(bridge_ready());
    QStringList filters;
    // Has to exist before the call: settle() runs the event loop in which the dialog opens, and
    // returns after it has closed.
    FileDialogWatcher watcher(&main_window(), [&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        dialog.reject();
    });
    const auto picked = settle(QStringLiteral("window.PellumDesktopAPI.pick_excel_file('faktur')")).toStdString();

    ASSERT_TRUE(watcher.seen());
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Excel Files (*.xlsx)"), QStringLiteral("All files (*)")}));
    // Cancelled: no choice, no error, the state to render.
    EXPECT_THAT(picked, StartsWith("resolved:{\"success\":false"));
    EXPECT_THAT(picked, HasSubstr("\"state\":"));
    EXPECT_THAT(picked, ::testing::Not(HasSubstr("\"error\"")));
    // The bridge object itself must hold no chosen file either, not just the answer to the page.
    EXPECT_FALSE(api->file_faktur.get());
}

TEST_F(HostWindowTest, TheSaveDialogProposesTheNameAndWritesWhereTheUserChose) {
    ASSERT_TRUE(bridge_ready());
    const auto target = shell.root() / "chosen" / "Kredit.xlsx";
    // The folder must exist, or the dialog would not accept a file name inside it.
    std::filesystem::create_directories(target.parent_path());
    QString proposed;
    QStringList filters;
    FileDialogWatcher watcher(&main_window(), [&](QFileDialog& dialog) {
        // Read before the test selects its own file, so this is the name the program proposed.
        // value(0) gives an empty string, not an assertion, if the list is empty.
        proposed = dialog.selectedFiles().value(0);
        filters = dialog.nameFilters();
        dialog.selectFile(QString::fromStdString(target.string()));
        // selectFile leaves the name field alone while it has the focus: type the name as a user would.
        if (auto* name_field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name_field->setText(QString::fromStdString(target.filename().string()));
        // QFileDialog makes accept() protected; through the base class it is public, and as a
        // virtual call it still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();  // as the OK button does
    });
    const auto answer = settle(QStringLiteral("window.PellumDesktopAPI.download_template('faktur')")).toStdString();

    ASSERT_TRUE(watcher.seen());
    // The leading slash shows that the name is complete and not just the end of a longer one; the
    // folder before it is left open.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Template_Kredit_Faktur_Pellum.xlsx"))) << proposed.toStdString();
    EXPECT_EQ(filters, QStringList{QStringLiteral("Excel Files (*.xlsx)")});
    EXPECT_THAT(answer, StartsWith("resolved:{\"success\":true"));
    EXPECT_TRUE(std::filesystem::exists(target));
}

// What a file dialog shows in words: its labels, buttons and list headings.
QStringList words_of(QFileDialog& dialog) {
    // Hidden widgets are left out, so a word that is set but not shown does not count. The column
    // headings come from the list's model, where they are stored as data and not as widgets.
    QStringList words;
    for (auto* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) words << label->text();
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible()) words << button->text();
    if (auto* list = dialog.findChild<QTreeView*>())
        for (int column = 0; column < list->model()->columnCount(); ++column)
            words << list->model()->headerData(column, Qt::Horizontal).toString();
    return words;
}

// Debian has no Indonesian translation of the toolkit: the words are our own.
TEST_F(HostWindowTest, TheFileDialogsAndTheirQuestionSpeakIndonesian) {
    ASSERT_TRUE(bridge_ready());
    QStringList open_words;
    FileDialogWatcher open_watcher(&main_window(), [&](QFileDialog& dialog) {
        open_words = words_of(dialog);
        dialog.reject();
    });
    settle(QStringLiteral("window.PellumDesktopAPI.pick_excel_file('faktur')"));
    ASSERT_TRUE(open_watcher.seen());
    for (const char* word : {"Lihat di:", "Nama berkas:", "Jenis berkas:", "Buka", "Batal", "Nama", "Ukuran", "Jenis",
                             "Tanggal Diubah"})
        EXPECT_TRUE(open_words.contains(QString::fromUtf8(word))) << word << " in " << open_words.join('|').toStdString();

    // Saving over an existing file asks first, in our words, and No keeps the dialog open.
    const auto existing = shell.root() / "ada" / "Kredit.xlsx";
    std::filesystem::create_directories(existing.parent_path());
    // Known content, so the last check of this test can tell whether the file was overwritten.
    write_file(existing, "lama");
    QStringList save_words;
    QString question;
    QStringList answers;
    FileDialogWatcher save_watcher(&main_window(), [&](QFileDialog& dialog) {
        save_words = words_of(dialog);
        dialog.setDirectory(QString::fromStdString(existing.parent_path().string()));
        if (auto* name_field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name_field->setText(QString::fromStdString(existing.filename().string()));
        // Queued before accept() is invoked, because accept() opens the question and does not
        // return until it is answered. The queued step then runs inside the question's own event
        // loop.
        QTimer::singleShot(0, &dialog, [&] {
            // Waits for the question to appear, for at most five seconds; if it never does, the
            // dialog is still rejected below, so the test fails on its checks and does not hang.
            wait_until([&] { return dialog.findChild<QMessageBox*>() != nullptr; }, std::chrono::seconds(5));
            if (auto* box = dialog.findChild<QMessageBox*>()) {
                question = box->text();
                for (auto* button : box->buttons()) answers << button->text();
                // No closes the question and leaves the file dialog open, so the reject() after it
                // is what ends the dialog.
                box->button(QMessageBox::No)->click();
            }
            dialog.reject();
        });
        // Called by name through the meta object, which reaches the protected slot. The dialog
        // lives in this thread, so the call runs directly and blocks until the question is
        // answered.
        QMetaObject::invokeMethod(&dialog, "accept");  // as the Simpan button does
    });
    const auto saved = settle(QStringLiteral("window.PellumDesktopAPI.download_template('faktur')")).toStdString();
    ASSERT_TRUE(save_watcher.seen());
    EXPECT_TRUE(save_words.contains(QStringLiteral("Simpan"))) << save_words.join('|').toStdString();
    EXPECT_TRUE(save_words.contains(QStringLiteral("Batal"))) << save_words.join('|').toStdString();
    EXPECT_EQ(question, QStringLiteral("Kredit.xlsx sudah ada.\nGanti berkas tersebut?"));
    // The order of the buttons depends on the platform's style, so it is taken out of the
    // comparison. The & marks the shortcut letter of a button.
    answers.sort();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("&Tidak"), QStringLiteral("&Ya")}));
    EXPECT_THAT(saved, StartsWith("resolved:{\"success\":false"));
    EXPECT_EQ(read_file(existing), "lama");
}

TEST_F(HostWindowTest, LinksOpenInTheUsersBrowserAndNeverInTheWindow) {
    ASSERT_TRUE(bridge_ready());
    // Tries window.open and links with and without a target. The file: and plain http: links are
    // clicked as well, but must not appear among the opened addresses.
    page_value(QStringLiteral(R"JS(
        window.open('https://example.invalid/opened');
        for (const [href, target] of [['https://example.invalid/blank', '_blank'],
                                      ['https://example.invalid/same', ''],
                                      ['file:///etc/passwd', '_blank'],
                                      ['http://example.invalid/plain', '']]) {
          const a = document.createElement('a');
          a.href = href;
          if (target) a.target = target;
          document.body.appendChild(a);
          a.click();
        }
        true)JS"));
    // The page tries to replace itself, which must go to the user's browser too and leave the
    // window where it was.
    page_value(QStringLiteral("location.href = 'https://example.invalid/away'; true"));
    // Four https addresses are expected: one opened by script, two by links and one by changing
    // the location.
    ASSERT_TRUE(wait_until([&] { return desktop->opened().size() >= 4; })) << desktop->opened().size();

    auto opened = desktop->opened();
    // The addresses may arrive in another order than they were requested.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/away", "https://example.invalid/blank",
                                                "https://example.invalid/opened", "https://example.invalid/same"}));
    // The bridge still answers and the address is unchanged, so none of the attempts replaced the
    // page.
    EXPECT_TRUE(bridge_ready());
    EXPECT_EQ(page_value(QStringLiteral("location.href")).toString(), QStringLiteral("pellum://app/index.html"));
}

// The engine's own menu offers Reload and View source; a reload would wipe the
// console and set the page up again. Neither may happen.
TEST_F(HostWindowTest, TheWindowOffersNoMenuAndNeverLoadsItsPageAgain) {
    ASSERT_TRUE(page_until(QStringLiteral("document.getElementById('splash-screen').style.display === 'none'")));
    // A mark on the page's window object; a reload would make a new object without it.
    page_value(QStringLiteral("window.__same_page = true; true"));
    // A refused navigation still starts a load, which then finishes unsuccessfully.
    int loads = 0;
    // `ok` adds 0 or 1, so just the successful loads are counted.
    QObject::connect(main_window().view()->page(), &QWebEnginePage::loadFinished, [&](bool ok) { loads += ok; });

    // The web view passes its input to an inner widget, its focus proxy; a click sent to the view
    // itself would not reach the page.
    QWidget* surface = main_window().view()->focusProxy();
    ASSERT_NE(surface, nullptr);
    const QPoint middle(surface->width() / 2, surface->height() / 2);
    QTest::mouseClick(surface, Qt::RightButton, {}, middle);
    // Expecting the wait to fail means waiting the full two seconds, which gives a menu time to
    // show up.
    EXPECT_FALSE(wait_until([&] { return main_window().findChild<QMenu*>() != nullptr; }, std::chrono::seconds(2)))
        << "a context menu showed";

    // Three ways to load the page again: the engine's own action, a script's reload() and setting
    // the address to itself.
    main_window().view()->page()->triggerAction(QWebEnginePage::Reload);
    page_value(QStringLiteral("location.reload(); true"));
    page_value(QStringLiteral("location.href = location.href; true"));
    EXPECT_FALSE(wait_until([&] { return loads > 0; }, std::chrono::seconds(3))) << "the page loaded again";
    // Checked besides the count, so a page that was replaced without a reported load would be
    // noticed too.
    EXPECT_EQ(page_value(QStringLiteral("window.__same_page === true")), QVariant(true));
}

TEST_F(HostWindowTest, ClosingTheWindowEndsThePushesAndLetsTheComputerSleep) {
    ASSERT_TRUE(bridge_ready());
    main_window().close();
    // Checked without processing events in between, so the close itself has to have done this
    // before it returns.
    EXPECT_FALSE(api->app_alive);
    EXPECT_GE(power->allow_sleep_calls, 1);
    // A late push after the close is ignored quietly, since missions may still send some, while
    // asking the closed window to show itself is an error.
    EXPECT_NO_THROW(window->evaluate_script("document.title = 'after close';"));
    EXPECT_THROW(window->show(), std::exception);
    EXPECT_FALSE(main_window().isVisible());
}

// Processes whose command line names `text`, left out the zombies nobody reaped.
std::vector<int> living_processes_naming(const std::string& text) {
    std::vector<int> found;
    // The folders in /proc whose names are all digits are processes; everything else there is
    // skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string args;
        try {
            // The arguments are separated by zero bytes, so the file is read as raw bytes into a
            // string that can hold them. `text` is therefore found within one argument, not across
            // two.
            std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
            args.assign(std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            continue;  // it ended while being read
        }
        if (args.find(text) == std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The line reads like "412 (chrome) S 1 ...": the state letter stands two characters after
        // the closing bracket, here S. If the process has gone and the line is empty, nothing is
        // found and it is not counted.
        const auto state = line.find(") ");
        if (state != std::string::npos && line[state + 2] != 'Z') found.push_back(std::stoi(name));
    }
    return found;
}

// The process ends at once after the close; the portal session must not outlive it.
TEST_F(HostWindowTest, ClosingTheWindowDuringAMissionLeavesNoDriverOrBrowserOfOurs) {
    ASSERT_TRUE(bridge_ready());
    // The browser gets this folder on its command line, and its path is unique to this test, so it
    // serves to find the processes that belong to it.
    TempFolder profile;
    webdriver::ChromeOptions options;
    options.binary = fakes::test_chromium();
    for (auto& s : webdriver::host_switches()) options.add_argument(s);
    for (auto& s : fakes::browser_test_switches(profile.path())) options.add_argument(s);
    auto driver = webdriver::DriverProcess::start(fakes::test_chromedriver());
    // Read now, because the driver is moved into the session below and can't be asked later.
    const int driver_pid = driver->pid();
    // Optional, so the test can choose when the session is destroyed; it must still exist when the
    // window closes.
    std::optional<webdriver::Session> mission_browser;
    mission_browser.emplace(webdriver::Session::start(std::move(driver), options));
    // Set by hand: no mission runs here, but the close has to behave as if one did.
    api->is_mission_running = true;
    // Without this check an empty list after the close would prove nothing.
    ASSERT_FALSE(living_processes_naming(profile.path().string()).empty()) << "the browser never started";

    main_window().close();
    // The processes end on their own time after the close, so they are given up to ten seconds;
    // the session object has not been destroyed yet, so its destructor can't be what ended them.
    EXPECT_TRUE(wait_until([&] { return living_processes_naming(profile.path().string()).empty(); },
                           std::chrono::seconds(10)))
        << "browser processes left: " << living_processes_naming(profile.path().string()).size();
    // Signal 0 is not delivered; it just asks whether the process exists. An ended driver that
    // nobody had waited for would still count as existing, so this also shows that it was reaped.
    EXPECT_NE(::kill(driver_pid, 0), 0) << "the driver still runs";
    // Reset before the fixture is torn down, so that teardown does not meet a mission that seems
    // to be running.
    api->is_mission_running = false;
    mission_browser.reset();
}

// A document of a few megabytes (a large logo makes one) is more than a web view
// takes as HTML text at once; the page must still show, from the same address.
class LargePageTest : public HostWindowTest {
protected:
    LargePageTest()
        : HostWindowTest([](shell::MainWindowSpec& spec) {
              // The last closing tag is taken, as the text may also occur earlier, for example
              // within a script.
              const auto end = spec.document.rfind("</body>");
              // Adds 3 * 1024 * 1024 = 3,145,728 characters as an HTML comment, which makes the
              // document long without changing what it shows or runs.
              spec.document.insert(end, "<!-- " + std::string(3 * 1024 * 1024, 'x') + " -->");
          }) {}
};

TEST_F(LargePageTest, ADocumentOverTwoMegabytesStillShowsAndStarts) {
    ASSERT_TRUE(page_until(QStringLiteral("document.getElementById('splash-screen').style.display === 'none'")));
    EXPECT_EQ(page_value(text_of("splash-status-text")).toString(), QStringLiteral("Sistem siap digunakan!"));
    EXPECT_EQ(page_value(QStringLiteral("location.href")).toString(), QStringLiteral("pellum://app/index.html"));
    // The page starts before the parser has reached the end of so long a document.
    ASSERT_TRUE(page_until(QStringLiteral("document.readyState === 'complete'")));
    // The added characters alone are this many, so a greater length shows that the document
    // arrived uncut.
    EXPECT_GT(page_value(QStringLiteral("document.documentElement.outerHTML.length")).toInt(), 3 * 1024 * 1024);
}

}  // namespace
}  // namespace pellum::test
