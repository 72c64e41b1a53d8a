// Routing of confirmations and warnings with a desktop application running:
// no root, a dead root, a live root asked from the GUI thread and from a
// worker, and the failure paths with their WARN lines.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <thread>

#include "dialogs/confirmations.h"
#include "platform/seam.h"
#include "qt_app.h"
#include "recording_box.h"
#include "scripted_answers.h"
#include "test_settings.h"

namespace pellum::dialogs {
namespace {

using platform::BoxAnswer;
using platform::BoxKind;

// The scripted steps hand these captions to click_button, so they have to match the dialog's own
// button texts, emoji included.
const QString kLanjutkan = QStringLiteral("✅ Lanjutkan");
const QString kBatal = QStringLiteral("❌ Batal");

// Puts a RecordingBox in place of the platform box for each test. It answers yes, so a true result
// with no scripted dialog means the platform box decided. The root window is created and shown but
// not registered: a test that wants a live root calls set_active_app_root itself.
class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensure_qt_app();
        root_ = std::make_unique<QWidget>();
        root_->resize(400, 300);
        root_->show();
    }
    void TearDown() override {
        // The registered root is state outside the fixture. It is cleared while root_ still
        // exists, so that the next test starts without one, as the tests without a root need.
        set_active_app_root(nullptr);
        EXPECT_EQ(script_.answers->unexpected, 0);
    }

    // Asks on a worker thread while this (the GUI) thread runs the event loop.
    bool ask_from_worker(std::atomic<bool>& returned, std::thread::id& worker_id) {
        // A plain bool is enough here: the worker writes it before it ends, and this thread reads
        // it only after join().
        bool answer = false;
        std::thread worker([&] {
            worker_id = std::this_thread::get_id();
            answer = konfirmasi_aplikasi("Profil sudah benar?", "Konfirmasi Profil");
            returned = true;
        });
        // Events must run before the join, because a call handed to the GUI thread can only run in
        // this loop; joining first would leave both threads waiting for each other. The check is
        // EXPECT, not ASSERT, so that join() is reached even when it fails: destroying a joinable
        // std::thread ends the program.
        EXPECT_TRUE(test::process_events_until([&] { return returned.load(); }));
        worker.join();
        return answer;
    }

    test::TestSettings settings_;
    test::LogLines log_;
    test::ScriptedScope script_;
    std::shared_ptr<test::RecordingBox> box_ = std::make_shared<test::RecordingBox>(BoxAnswer::yes);
    // Members are built in the order they are declared, so box_ has to stand above the override
    // that takes it. The fixture keeps its own shared pointer to read the recorded calls.
    platform::Override<platform::MessageBox> use_box_{box_};
    std::unique_ptr<QWidget> root_;
};

TEST_F(Routing, WithoutRootThePlatformBoxAsksOnTheCallingThread) {
    std::thread::id asked_on;
    std::thread worker([&] {
        EXPECT_TRUE(konfirmasi_aplikasi("Lanjut?"));
        asked_on = std::this_thread::get_id();
    });
    // No event loop runs here, so the question has to be settled wholly on the worker; a hand-over
    // to this thread would block the join.
    worker.join();
    ASSERT_EQ(box_->calls().size(), 1u);
    EXPECT_EQ(box_->calls()[0].thread, asked_on);
    EXPECT_TRUE(script_.answers->titles.empty());
}

TEST_F(Routing, ADestroyedRootCountsAsNone) {
    set_active_app_root(root_.get());
    EXPECT_EQ(get_active_app_root(), root_.get());
    // The widget goes without set_active_app_root(nullptr) being called, so the lookup itself has
    // to notice that it is gone and give null, not the old address.
    root_.reset();
    EXPECT_EQ(get_active_app_root(), nullptr);
    EXPECT_TRUE(konfirmasi_aplikasi("Lanjut?"));
    EXPECT_EQ(box_->calls().size(), 1u);
    EXPECT_TRUE(script_.answers->titles.empty());
}

TEST_F(Routing, LiveRootOnTheGuiThreadShowsTheDialog) {
    set_active_app_root(root_.get());
    // The step is queued first because konfirmasi_aplikasi returns only once its dialog is
    // answered. Each of the three questions takes one step.
    script_.answers->then([](QWidget& w) { test::click_button(w, kLanjutkan); });
    EXPECT_TRUE(konfirmasi_aplikasi("Lanjut?", "Judul Dialog"));
    script_.answers->then([](QWidget& w) { test::click_button(w, kBatal); });
    EXPECT_FALSE(konfirmasi_aplikasi("Lanjut?", "Judul Dialog"));
    // Closing the window counts as a refusal, the same as the Batal button.
    script_.answers->then([](QWidget& w) { test::press_close(w); });
    EXPECT_FALSE(konfirmasi_aplikasi("Lanjut?", "Judul Dialog"));
    EXPECT_EQ(script_.answers->titles, std::vector<QString>(3, QStringLiteral("Judul Dialog")));
    EXPECT_TRUE(box_->calls().empty());
}

TEST_F(Routing, AWorkerWaitsForTheDialogOnTheGuiThread) {
    struct Case {
        test::ScriptedAnswers::Step step;
        bool expected;
    };
    // Elements of a braced list are const, so auto& binds to a const Case. Each round registers
    // the root again and queues one step, and the titles add up to three after the loop.
    for (auto& c : {Case{[](QWidget& w) { test::click_button(w, kLanjutkan); }, true},
                    Case{[](QWidget& w) { test::click_button(w, kBatal); }, false},
                    Case{[](QWidget& w) { test::press_close(w); }, false}}) {
        set_active_app_root(root_.get());
        std::atomic<bool> returned{false};
        bool open_while_waiting = false;
        bool shown_on_gui_thread = false;
        // The step captures locals of this round by reference. That holds because the worker
        // returns only after its dialog was answered, and ask_from_worker only after the worker.
        script_.answers->then([&](QWidget& w) {
            // Taken while the dialog is open: returned still being false shows that the worker is
            // blocked in its question and has not gone on without an answer.
            open_while_waiting = !returned.load();
            // Two separate facts: the widget belongs to the GUI thread, and the code driving it
            // runs there too.
            shown_on_gui_thread = w.thread() == QApplication::instance()->thread() &&
                                  QThread::currentThread() == QApplication::instance()->thread();
            c.step(w);
        });
        std::thread::id worker_id;
        EXPECT_EQ(ask_from_worker(returned, worker_id), c.expected);
        EXPECT_TRUE(open_while_waiting);
        EXPECT_TRUE(shown_on_gui_thread);
    }
    EXPECT_EQ(script_.answers->titles.size(), 3u);
    EXPECT_TRUE(box_->calls().empty());
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(Routing, ADialogFailingOnTheGuiThreadLetsThePlatformBoxDecide) {
    set_active_app_root(root_.get());
    // The dialog fails with this text, which comes back after the "Dialog error: " prefix in the
    // WARN line. The true result is then the yes of box_.
    script_.answers->then_fail("no window system");
    EXPECT_TRUE(konfirmasi_aplikasi("Lanjut?", "Judul"));
    EXPECT_EQ(log_.messages("WARN"), std::vector<std::string>{"Dialog error: no window system"});
    ASSERT_EQ(box_->calls().size(), 1u);
    EXPECT_EQ(box_->calls()[0].title, "Judul");
    // The root belongs to the application, so a failed dialog must leave it in place.
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(root_.get()));
}

TEST_F(Routing, ADialogFailingForAWorkerLetsThePlatformBoxDecide) {
    set_active_app_root(root_.get());
    script_.answers->then_fail("no window system");
    std::atomic<bool> returned{false};
    std::thread::id worker_id;
    EXPECT_TRUE(ask_from_worker(returned, worker_id));
    // The prefix differs from that of a failure asked from the GUI thread, so the log tells the
    // two paths apart.
    EXPECT_EQ(log_.messages("WARN"), std::vector<std::string>{"Dialog main-thread error: no window system"});
    ASSERT_EQ(box_->calls().size(), 1u);
    EXPECT_EQ(box_->calls()[0].thread, std::this_thread::get_id());  // asked on the GUI thread
}

// Drops every call handed to the GUI thread, as an event loop that ends before running them would.
class DropHandedCalls final : public QObject {
protected:
    // Queued calls arrive as MetaCall events. Returning true from a filter on the application
    // object stops the event before its receiver sees it, so the call is discarded without
    // running.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MetaCall; }
};

TEST_F(Routing, AHandOverThatNeverRunsReleasesTheWorker) {
    set_active_app_root(root_.get());
    DropHandedCalls drop;
    QApplication::instance()->installEventFilter(&drop);
    std::atomic<bool> returned{false};
    std::thread::id worker_id;
    // The worker must be released although its call never ran; otherwise returned stays false and
    // the wait in ask_from_worker fails. The yes comes from the platform box.
    EXPECT_TRUE(ask_from_worker(returned, worker_id));
    QApplication::instance()->removeEventFilter(&drop);
    EXPECT_EQ(log_.messages("WARN"),
              std::vector<std::string>{"Worker thread bridge error: the desktop event loop ended before the call could run"});
    ASSERT_EQ(box_->calls().size(), 1u);
    // Nothing ran on the GUI thread, so the worker asks the box itself, unlike after a dialog that
    // failed over there.
    EXPECT_EQ(box_->calls()[0].thread, worker_id);
    EXPECT_TRUE(script_.answers->titles.empty());
}

// Closes the root window just before the handed-over call runs.
class CloseRootFirst final : public QObject {
public:
    explicit CloseRootFirst(std::unique_ptr<QWidget>& root) : root_(root) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Resetting through the reference empties the fixture's own pointer, so the window is not
        // deleted twice, and a second MetaCall finds it null and does nothing. Returning false
        // still lets the call through, to run with its root gone.
        if (event->type() == QEvent::MetaCall) root_.reset();
        return false;
    }

private:
    std::unique_ptr<QWidget>& root_;
};

// The root is alive when the worker asks and gone when the call runs, so it has to be looked at
// again on the GUI thread. The failure is logged as a main-thread error, not as a bridge error,
// because the call did run.
TEST_F(Routing, ARootClosedBeforeTheHandOverRunsLetsThePlatformBoxDecide) {
    set_active_app_root(root_.get());
    CloseRootFirst close_root(root_);
    QApplication::instance()->installEventFilter(&close_root);
    std::atomic<bool> returned{false};
    std::thread::id worker_id;
    EXPECT_TRUE(ask_from_worker(returned, worker_id));
    QApplication::instance()->removeEventFilter(&close_root);
    EXPECT_EQ(log_.messages("WARN"),
              std::vector<std::string>{
                  "Dialog main-thread error: the root window was closed before the dialog could be shown"});
    EXPECT_EQ(box_->calls().size(), 1u);
    EXPECT_TRUE(script_.answers->titles.empty());
}

TEST_F(Routing, TheLinuxSystemBoxAsksOnTheGuiThreadForAnyThread) {
    struct Case {
        platform::BoxKind kind;
        test::ScriptedAnswers::Step step;
        BoxAnswer expected;
    };
    const auto system_box = platform::MessageBox::system();
    // Yes and Ok both come back as BoxAnswer::yes, while No and closing the window both give
    // declined.
    for (const auto& c : {Case{BoxKind::question, [](QWidget& w) { test::click_box_button(w, QMessageBox::Yes); }, BoxAnswer::yes},
                          Case{BoxKind::question, [](QWidget& w) { test::click_box_button(w, QMessageBox::No); }, BoxAnswer::declined},
                          Case{BoxKind::question, [](QWidget& w) { test::press_close(w); }, BoxAnswer::declined},
                          Case{BoxKind::error, [](QWidget& w) { test::click_box_button(w, QMessageBox::Ok); }, BoxAnswer::yes}}) {
        // Declared inside the loop so that every case has to set them afresh.
        bool on_top = false, blocks_all = false, gui_thread = false;
        script_.answers->then([&](QWidget& w) {
            on_top = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            blocks_all = w.windowModality() == Qt::ApplicationModal;
            gui_thread = QThread::currentThread() == QApplication::instance()->thread();
            c.step(w);
        });
        std::atomic<bool> returned{false};
        // Starts at a value that no case expects, so an answer that was never written fails the
        // comparison.
        BoxAnswer answer = BoxAnswer::unavailable;
        std::thread worker([&] {
            answer = system_box->show(c.kind, "Judul", "Isi");
            returned = true;
        });
        EXPECT_TRUE(test::process_events_until([&] { return returned.load(); }));
        worker.join();
        EXPECT_EQ(answer, c.expected);
        EXPECT_TRUE(on_top);
        EXPECT_TRUE(blocks_all);
        EXPECT_TRUE(gui_thread);
    }
}

TEST_F(Routing, WhenThePlatformBoxCannotShowTheToolkitBoxAsks) {
    auto no_box = std::make_shared<test::RecordingBox>(BoxAnswer::unavailable);
    // Replaces the fixture's yes box for this test, so an answer can only come from the toolkit's
    // QMessageBox.
    platform::Override<platform::MessageBox> use_no_box(no_box);
    QString text;
    script_.answers->then([&](QWidget& w) {
        // Read while the box is open. For a window of another type the text stays empty and the
        // comparison with "Lanjut?" fails.
        text = qobject_cast<QMessageBox*>(&w) ? qobject_cast<QMessageBox*>(&w)->text() : QString();
        test::click_box_button(w, QMessageBox::Yes);
    });
    EXPECT_TRUE(konfirmasi_aplikasi("Lanjut?", "Judul"));
    EXPECT_EQ(script_.answers->titles, std::vector<QString>{QStringLiteral("Judul")});
    EXPECT_EQ(text, QStringLiteral("Lanjut?"));
    EXPECT_EQ(log_.messages("WARN"),
              std::vector<std::string>{"Win32 MessageBox fallback error: the system message box could not be shown"});

    script_.answers->then([](QWidget& w) { test::click_box_button(w, QMessageBox::No); });
    EXPECT_FALSE(konfirmasi_aplikasi("Lanjut?", "Judul"));
}

TEST_F(Routing, NoticeFallbackBoxesFollowTipe) {
    auto no_box = std::make_shared<test::RecordingBox>(BoxAnswer::unavailable);
    platform::Override<platform::MessageBox> use_no_box(no_box);
    struct Case {
        const char* tipe;
        QMessageBox::Icon icon;
    };
    // An unknown tipe such as "lain" gets the information icon here, whereas the platform box
    // shows unknown words as an error.
    for (const auto& c : {Case{"info", QMessageBox::Information}, Case{"warning", QMessageBox::Warning},
                          Case{"error", QMessageBox::Critical}, Case{"lain", QMessageBox::Information}}) {
        // NoIcon is expected by no case, so a box that never opened or is no QMessageBox is
        // caught.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        script_.answers->then([&](QWidget& w) {
            if (auto* box = qobject_cast<QMessageBox*>(&w)) shown = box->icon();
            test::click_box_button(w, QMessageBox::Ok);
        });
        tampilkan_pesan_aplikasi("Pesan", "Judul", c.tipe);
        EXPECT_EQ(shown, c.icon) << c.tipe;
    }
    // Notices reach the toolkit box without a WARN line, while a question taking the same way logs
    // one.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(Routing, TheWarningDialogShowsOverALiveRootFromAnyThread) {
    set_active_app_root(root_.get());
    script_.answers->then([](QWidget& w) { test::click_button(w, QStringLiteral("Mengerti")); });
    peringatan_dialog("Judul Peringatan", "Isi");

    std::atomic<bool> returned{false};
    // Asked from the GUI thread first, then from a worker, with this thread running events so that
    // the second dialog can open. Either the button or closing the window lets the caller go on.
    script_.answers->then([](QWidget& w) { test::press_close(w); });
    std::thread worker([&] {
        peringatan_dialog("Dari Worker", "Isi");
        returned = true;
    });
    EXPECT_TRUE(test::process_events_until([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(script_.answers->titles,
              (std::vector<QString>{QStringLiteral("Judul Peringatan"), QStringLiteral("Dari Worker")}));
    EXPECT_TRUE(box_->calls().empty());
}

TEST_F(Routing, AFailingWarningDialogFallsBackToTheWarningBoxSilently) {
    set_active_app_root(root_.get());
    script_.answers->then_fail("broken");
    peringatan_dialog("Judul", "Isi");
    ASSERT_EQ(box_->calls().size(), 1u);
    EXPECT_EQ(box_->calls()[0].kind, BoxKind::warning);
    EXPECT_EQ(box_->calls()[0].title, "Judul");
    EXPECT_EQ(box_->calls()[0].text, "Isi");
    // Unlike a failed question, a failed warning leaves no log line; the text "broken" is dropped.
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace pellum::dialogs
