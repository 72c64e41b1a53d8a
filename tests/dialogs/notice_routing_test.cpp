// Routing without any desktop application: every question and notice goes to
// the platform box on the calling thread.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>

#include "dialogs/confirmations.h"
#include "platform/seam.h"
#include "recording_box.h"
#include "test_settings.h"

namespace pellum::dialogs {
namespace {

using platform::BoxAnswer;
using platform::BoxKind;

// Needs a process in which no Qt application object exists. If one is there, the ASSERT in SetUp
// fails and the test body is skipped, since the routing would no longer be the one meant here.
class NoDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(QCoreApplication::instance(), nullptr); }
    test::TestSettings settings_;
    test::LogLines log_;
};

TEST_F(NoDesktop, QuestionAnswersYesOrNoOnTheCallingThread) {
    // Each pass makes a new box, so the count of one call holds for that answer alone. The
    // override ends with the pass.
    for (auto [answer, expected] : {std::pair{BoxAnswer::yes, true}, std::pair{BoxAnswer::declined, false}}) {
        auto box = std::make_shared<test::RecordingBox>(answer);
        platform::Override<platform::MessageBox> use_box(box);
        EXPECT_EQ(konfirmasi_aplikasi("Profil sudah benar?"), expected);
        ASSERT_EQ(box->calls().size(), 1u);
        const auto call = box->calls().front();
        EXPECT_EQ(call.kind, BoxKind::question);
        // No title was passed, so this is the default for questions.
        EXPECT_EQ(call.title, "Konfirmasi Pellum by Dravo");
        EXPECT_EQ(call.text, "Profil sudah benar?");
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(NoDesktop, QuestionKeepsItsOwnTitle) {
    auto box = std::make_shared<test::RecordingBox>(BoxAnswer::yes);
    platform::Override<platform::MessageBox> use_box(box);
    EXPECT_TRUE(konfirmasi_aplikasi("Lanjut?\nBaris dua", "Login Coretax"));
    EXPECT_EQ(box->calls().at(0).title, "Login Coretax");
    // The line break reaches the box unchanged.
    EXPECT_EQ(box->calls().at(0).text, "Lanjut?\nBaris dua");
}

TEST_F(NoDesktop, NoBoxAtAllIsARefusalWithOneWarning) {
    auto box = std::make_shared<test::RecordingBox>(BoxAnswer::unavailable);
    platform::Override<platform::MessageBox> use_box(box);
    // With no application there is no toolkit box to turn to either, so the question ends as a
    // refusal: a caller never gets a yes that nobody gave.
    EXPECT_FALSE(konfirmasi_aplikasi("Lanjut?"));
    const auto warnings = log_.messages("WARN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Win32 MessageBox fallback error: the system message box could not be shown");
}

// Stands for a box that throws, as opposed to one that reports unavailable.
class ThrowingBox final : public platform::MessageBox {
public:
    BoxAnswer show(BoxKind, const std::string&, const std::string&) override {
        throw std::runtime_error("user32.dll missing");
    }
};

TEST_F(NoDesktop, ABoxThatFailsIsNamedInTheWarning) {
    platform::Override<platform::MessageBox> use_box(std::make_shared<ThrowingBox>());
    EXPECT_FALSE(konfirmasi_aplikasi("Lanjut?"));
    // The exception does not reach the caller; its text takes the place of the general reason in
    // the same WARN line.
    EXPECT_EQ(log_.messages("WARN"), std::vector<std::string>{"Win32 MessageBox fallback error: user32.dll missing"});
    tampilkan_pesan_aplikasi("Selesai");  // dropped, without a word
    // Still the one line from the question: the failing notice neither throws nor logs.
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(NoDesktop, NoticeKindFollowsTipe) {
    struct Case {
        const char* tipe;
        BoxKind kind;
    };
    // The words are matched exactly. "Info" with a capital is unknown, and unknown words such as
    // "sukses" are shown as an error.
    for (const auto& c : {Case{"info", BoxKind::info}, Case{"warning", BoxKind::warning}, Case{"error", BoxKind::error},
                          Case{"Info", BoxKind::error}, Case{"sukses", BoxKind::error}}) {
        auto box = std::make_shared<test::RecordingBox>(BoxAnswer::yes);
        platform::Override<platform::MessageBox> use_box(box);
        tampilkan_pesan_aplikasi("Pesan", "Judul", c.tipe);
        ASSERT_EQ(box->calls().size(), 1u) << c.tipe;
        EXPECT_EQ(box->calls()[0].kind, c.kind) << c.tipe;
        EXPECT_EQ(box->calls()[0].title, "Judul");
    }
    EXPECT_TRUE(log_.lines().empty());
}

// Leaves out both title and tipe. The default title differs from the one used for questions.
TEST_F(NoDesktop, NoticeDefaultsToInfoUnderTheProgramName) {
    auto box = std::make_shared<test::RecordingBox>(BoxAnswer::yes);
    platform::Override<platform::MessageBox> use_box(box);
    tampilkan_pesan_aplikasi("Selesai");
    EXPECT_EQ(box->calls().at(0).kind, BoxKind::info);
    EXPECT_EQ(box->calls().at(0).title, "Pellum by Dravo");
}

TEST_F(NoDesktop, FallbackNoticeKindFollowsTipe) {
    EXPECT_EQ(fallback_notice_box_kind("info"), BoxKind::info);
    EXPECT_EQ(fallback_notice_box_kind("warning"), BoxKind::warning);
    EXPECT_EQ(fallback_notice_box_kind("error"), BoxKind::error);
    // The fallback treats an unknown word as info, the opposite of the platform box, which makes
    // it an error. The two mappings have to be kept apart.
    EXPECT_EQ(fallback_notice_box_kind("lain"), BoxKind::info);
}

TEST_F(NoDesktop, WarningTakesItsTitleFirst) {
    auto box = std::make_shared<test::RecordingBox>(BoxAnswer::yes);
    platform::Override<platform::MessageBox> use_box(box);
    // Title first, then text, whereas konfirmasi_aplikasi and tampilkan_pesan_aplikasi take the
    // text first. All of them are strings, so swapped arguments would compile.
    peringatan_dialog("Judul Peringatan", "Isi peringatan");
    ASSERT_EQ(box->calls().size(), 1u);
    EXPECT_EQ(box->calls()[0].kind, BoxKind::warning);
    EXPECT_EQ(box->calls()[0].title, "Judul Peringatan");
    EXPECT_EQ(box->calls()[0].text, "Isi peringatan");
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(NoDesktop, TheSystemBoxCannotShowWithoutADesktop) {
    // The real box has to report unavailable here and not fail, because that value is what lets
    // the callers go on to their fallback.
    EXPECT_EQ(platform::MessageBox::system()->show(BoxKind::question, "Judul", "Isi"), BoxAnswer::unavailable);
}

TEST_F(NoDesktop, NoRootIsRegisteredAtStart) { EXPECT_EQ(get_active_app_root(), nullptr); }

}  // namespace
}  // namespace pellum::dialogs
