/*
 * Opens the preview dialog with made-up credit rows and checks both what it shows and what it
 * answers. Each test queues a step on `script_.answers` first, because tanya() blocks until its
 * window is answered and the step is what ends it. Inside the step the widgets are copied into
 * plain values, and the expectations run on those copies after tanya() has returned. The approve
 * button must give true; the cancel button and the window's close button must give false.
 */
#include "dialogs/preview_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

#include "dialog_fixture.h"

namespace pellum::dialogs {
namespace {

using PreviewDialog = test::DialogTest;

CreditRow credit_row(long long index, const std::string& nomor, const std::string& aksi) {
    CreditRow row;
    row.index = index;
    row.cells = {{"NomorFaktur", nomor}, {"MasaAsal", "Juni"},      {"TahunAsal", "2026"},
                 {"MasaTujuan", "Juli"}, {"TahunTujuan", "2026"}, {"Aksi", aksi}};
    return row;
}

// Every third row, starting with the first, is "Tidak Kredit". With 20 rows those are 0, 3, 6, 9,
// 12, 15 and 18, so 7 are not credited and 13 are, which are the totals the caption is checked
// for.
std::vector<CreditRow> rows(int count) {
    std::vector<CreditRow> all;
    for (int i = 0; i < count; ++i)
        all.push_back(credit_row(i, "0100260000001" + std::to_string(1000 + i), i % 3 == 0 ? "Tidak Kredit" : "Kredit"));
    return all;
}

// Holds copies only, so it can be read after the dialog is gone.
struct Seen {
    QStringList labels;
    QStringList headings;
    std::vector<QStringList> lines;
    std::vector<int> widths;
    bool scrolls = false;
    QSize size, minimum;
};

// Needs a window with a table in which every column has a header item and every cell an item, as
// the pointers are used unchecked. A table without rows is fine and leaves `lines` empty.
Seen look_at(QWidget& w) {
    Seen seen;
    for (auto* label : w.findChildren<QLabel*>()) seen.labels << label->text();
    auto* table = w.findChild<QTableWidget*>();
    for (int c = 0; c < table->columnCount(); ++c) {
        seen.headings << table->horizontalHeaderItem(c)->text();
        seen.widths.push_back(table->columnWidth(c));
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList line;
        for (int c = 0; c < table->columnCount(); ++c) line << table->item(r, c)->text();
        seen.lines.push_back(line);
    }
    // A maximum above 0 means that the rows do not all fit into the visible area.
    seen.scrolls = table->verticalScrollBar()->maximum() > 0;
    seen.size = w.size();
    seen.minimum = w.minimumSize();
    return seen;
}

TEST_F(PreviewDialog, ShowsCountsAndEveryRowCleaned) {
    auto df = rows(20);
    // The dialog must drop the leading "=+@" and the tab inside the number, so that this cell
    // reads "010026".
    df[1].cells["NomorFaktur"] = "=+@0100\t26";
    Seen seen;
    script_.answers->then([&](QWidget& w) {
        seen = look_at(w);
        test::click_button(w, QStringLiteral("🚀 SETUJUI & EKSEKUSI RPA"));
    });
    EXPECT_TRUE(FakturPreviewDialog::tanya(parent_.get(), df, "kredit_juni.xlsx"));
    EXPECT_TRUE(seen.labels.contains(
        QStringLiteral("File: kredit_juni.xlsx  |  Total: 20 Baris  |  Dikreditkan: 13  |  Tidak Dikreditkan: 7")));
    EXPECT_TRUE(seen.labels.contains(QStringLiteral("📋 PREVIEW DATA FAKTUR SEBELUM EKSEKUSI")));
    EXPECT_EQ(seen.headings, (QStringList{"No", "Nomor Faktur", "Masa Asal", "Tahun Asal", "Masa Tujuan",
                                          "Tahun Tujuan", "Aksi"}));
    EXPECT_EQ(seen.widths, (std::vector<int>{50, 220, 100, 90, 100, 90, 140}));
    ASSERT_EQ(seen.lines.size(), 20u);
    // The index starts at 0 but the "No" column at 1. The number is the 13-character prefix
    // followed by 1000 + 0.
    EXPECT_EQ(seen.lines[0], (QStringList{"1", "01002600000011000", "Juni", "2026", "Juli", "2026", "Tidak Kredit"}));
    EXPECT_EQ(seen.lines[1][1], QStringLiteral("010026"));
    EXPECT_EQ(seen.lines[19][0], QStringLiteral("20"));
    EXPECT_TRUE(seen.scrolls);
    EXPECT_EQ(seen.size, QSize(900, 600));
    EXPECT_EQ(seen.minimum, QSize(750, 500));
}

TEST_F(PreviewDialog, CancelAndCloseRefuse) {
    const auto df = rows(2);
    script_.answers->then([](QWidget& w) { test::click_button(w, QStringLiteral("❌ BATAL / GANTI FILE")); });
    EXPECT_FALSE(FakturPreviewDialog::tanya(parent_.get(), df, "a.xlsx"));
    script_.answers->then([](QWidget& w) { test::press_close(w); });
    EXPECT_FALSE(FakturPreviewDialog::tanya(parent_.get(), df, "a.xlsx"));
}

// No rows must still give a caption with zero counts and an approve button that returns true.
TEST_F(PreviewDialog, AnEmptyTableStillAnswers) {
    Seen seen;
    script_.answers->then([&](QWidget& w) {
        seen = look_at(w);
        test::click_button(w, QStringLiteral("🚀 SETUJUI & EKSEKUSI RPA"));
    });
    EXPECT_TRUE(FakturPreviewDialog::tanya(parent_.get(), {}, "kosong.xlsx"));
    EXPECT_TRUE(seen.lines.empty());
    EXPECT_TRUE(seen.labels.contains(
        QStringLiteral("File: kosong.xlsx  |  Total: 0 Baris  |  Dikreditkan: 0  |  Tidak Dikreditkan: 0")));
}

TEST_F(PreviewDialog, Screenshots) {
    auto df = rows(18);
    // Replaces the "Kredit" of row 2 with a third wording, so the pictures also hold a row whose
    // action is neither of the two that rows() makes.
    df[2].cells["Aksi"] = "TIDAK";
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        set_dialog_appearance(appearance);
        script_.answers->then([appearance](QWidget& w) {
            test::save_screenshot(w, QStringLiteral("preview_%1").arg(test::appearance_name(appearance)));
            test::click_button(w, QStringLiteral("❌ BATAL / GANTI FILE"));
        });
        FakturPreviewDialog::tanya(parent_.get(), df, "Template_Kredit_Faktur_Pellum.xlsx");
    }
}

}  // namespace
}  // namespace pellum::dialogs
