#pragma once
// What every dialog test needs: the application, a shown parent window, answers
// scripted in place of a person, and both appearances for the screenshots.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "dialogs/dialog_style.h"
#include "qt_app.h"
#include "scripted_answers.h"

namespace pellum::test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_qt_app();
        parent_ = std::make_unique<QWidget>();
        parent_->setGeometry(100, 100, 500, 400);
        parent_->show();
    }
    void TearDown() override {
        dialogs::set_dialog_appearance(std::nullopt);
        EXPECT_EQ(script_.answers->unexpected, 0);
    }

    ScriptedScope script_;
    std::unique_ptr<QWidget> parent_;
};

inline const char* appearance_name(dialogs::Appearance a) {
    return a == dialogs::Appearance::dark ? "dark" : "light";
}

inline QSize screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

// True when `window` shows a label holding a picture (the logo).
inline bool shows_logo(QWidget& window) {
    for (auto* label : window.findChildren<QLabel*>())
        if (!label->pixmap().isNull()) return true;
    return false;
}

}  // namespace pellum::test
