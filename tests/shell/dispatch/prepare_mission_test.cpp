// What the dashboard answers before a mission: the mandatory-update refusal, the
// period question, and the preview of a credit workbook.

#include <filesystem>

#include "dispatch_fixture.h"
#include "shell/common/shell_constants.h"

namespace pellum::test {
namespace {

using shell::Json;

// Checks the answer the dashboard gets before it starts a mission, which is a refusal with title
// and message, a request for a period, or a preview of the credit workbook. A mandatory update is
// tested before everything else, then the code decides between period and workbook. Choosing a
// workbook stores its path in the bridge, and the file is read again when a mission is prepared.
// Several tests therefore choose a good file first and then delete or overwrite it.
const char* const kAllCodes[] = {
    "1. DOWNLOAD PREPOP FAKTUR (EXCEL)", "2. DOWNLOAD PREPOP DOKUMEN LAIN", "3. KREDIT FAKTUR (BULK)",
    "4. KREDIT DOK. LAIN (BULK)",        "5. DOWNLOAD PDF EBUPOT UNIFIKASI", "6. DOWNLOAD PDF FAKTUR KELUARAN",
    "7. DOWNLOAD PDF 1721-A1",           "8. DOWNLOAD BUPOT PIHAK LAIN",
};

class PrepareMission : public DispatchTest {
protected:
    // Stores an available update in the bridge and returns the same record, so a test can compare
    // it with what is pushed to the page.
    Json pending_update(bool mandatory) {
        Json info = shell::initial_update_info();
        info["available"] = true;
        info["latest_version"] = "27.1.0";
        info["mandatory"] = mandatory;
        info["download_url"] = "https://publisher.example/Setup.exe";
        api().update_info.set(info);
        return info;
    }
    // The column names come from the settings in their order, so the cells of a test row belong to
    // them by position.
    std::vector<std::string> header() const {
        const auto& r = shell.settings().REQUIRED_COLUMNS;
        return {r.begin(), r.end()};
    }
};

// No workbook has been chosen here, yet codes 3 and 4 get the update refusal and not the one about
// a missing file, which shows the order of the tests.
TEST_F(PrepareMission, AMandatoryUpdateRefusesEveryCodeBeforeAnyWorkbookTest) {
    const auto info = pending_update(true);
    std::size_t n = 0;
    for (const char* code : kAllCodes) {
        SCOPED_TRACE(code);
        const auto answer = api().prepare_mission(code);
        EXPECT_EQ(answer, (Json{{"allowed", false},
                                {"update_required", true},
                                {"title", "⚠️ Pembaruan Aplikasi Wajib"},
                                {"message", "Versi aplikasi Anda (v" + shell::VERSION() +
                                                ") sudah tidak didukung untuk menjalankan misi robot.\n\n"
                                                "Silakan perbarui ke Pellum by Dravo v27.1.0 terlebih dahulu "
                                                "melalui jendela Pembaruan Otomatis."}}));
        const auto notices = window->scripts_calling("onUpdateAvailable");
        // Each refusal pushes one more notice, so after the third code there are 3. A page that
        // closed the update window is shown it again.
        ASSERT_EQ(notices.size(), ++n);
        EXPECT_EQ(arguments_of(notices.back())[0], info);
    }
}

TEST_F(PrepareMission, AnOptionalUpdateLetsTheMissionProceed) {
    pending_update(false);
    const auto answer = api().prepare_mission("5. DOWNLOAD PDF EBUPOT UNIFIKASI");
    EXPECT_EQ(answer["allowed"], true);
    EXPECT_EQ(answer["mode"], "period");
    EXPECT_EQ(answer["state"], api().get_dashboard_state());
    // An optional update is not announced from here; only the mandatory one interrupts the
    // preparation.
    EXPECT_TRUE(window->scripts_calling("onUpdateAvailable").empty());
}

// An unknown code is not refused at this stage: "9. SESUATU" is answered like a period code.
TEST_F(PrepareMission, PeriodCodesAndUnknownCodesAskForAPeriod) {
    for (const char* code : {"1. DOWNLOAD PREPOP FAKTUR (EXCEL)", "2. DOWNLOAD PREPOP DOKUMEN LAIN",
                             "8. DOWNLOAD BUPOT PIHAK LAIN", "9. SESUATU"}) {
        const auto answer = api().prepare_mission(code);
        std::vector<std::string> keys;
        // Items come in stored order, so comparing the list checks the order of the keys as well
        // as their names.
        for (const auto& item : answer.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"allowed", "mode", "state"})) << code;
        EXPECT_EQ(answer["mode"], "period") << code;
    }
}

TEST_F(PrepareMission, NoWorkbookOrADeletedOneIsRefusedByKind) {
    const Json faktur_refusal{
        {"allowed", false},
        {"title", "Berkas Excel Belum Dipilih"},
        {"message", "Silakan pilih file Excel Faktur Masukan terlebih dahulu di bagian kiri (Sidebar)!"}};
    // The two refusals differ only in the workbook they name, so the page can show the message as
    // it is.
    const Json dok_refusal{
        {"allowed", false},
        {"title", "Berkas Excel Belum Dipilih"},
        {"message", "Silakan pilih file Excel Dokumen Lain terlebih dahulu di bagian kiri (Sidebar)!"}};
    EXPECT_EQ(api().prepare_mission("3. KREDIT FAKTUR (BULK)"), faktur_refusal);
    EXPECT_EQ(api().prepare_mission("4. KREDIT DOK. LAIN (BULK)"), dok_refusal);

    const auto faktur = credit_workbook("faktur.xlsx", {{"0100", "Januari", "2025", "Januari", "2025", "Kredit"}});
    ASSERT_EQ(pick("faktur", faktur)["success"], true);
    // This has to succeed first. It shows that the refusal after the removal comes from the
    // missing file and not from the workbook's content.
    ASSERT_EQ(api().prepare_mission("3. KREDIT FAKTUR (BULK)")["allowed"], true);
    std::filesystem::remove(faktur);
    // The file is looked for at each preparation, so a path that was good a moment ago gives the
    // same refusal as no choice at all.
    EXPECT_EQ(api().prepare_mission("3. KREDIT FAKTUR (BULK)"), faktur_refusal);
    EXPECT_EQ(api().get_dashboard_state()["file_faktur_name"], "faktur.xlsx") << "the choice itself stays";
}

TEST_F(PrepareMission, AWorkbookThatTurnedUnreadableIsRefusedWithTheReadersMessage) {
    const auto dok = credit_workbook("dok.xlsx", {{"0200", "Maret", "2025", "Maret", "2025", "Kredit"}});
    ASSERT_EQ(pick("dok", dok)["success"], true);
    // Overwriting after the choice is needed, because this test is about a file that was readable
    // when it was picked.
    write_file(dok, "ini bukan file excel");

    const auto answer = api().prepare_mission("4. KREDIT DOK. LAIN (BULK)");
    EXPECT_EQ(answer["allowed"], false);
    EXPECT_EQ(answer["title"], "Gagal Membaca File Excel");
    const auto message = answer["message"].get<std::string>();
    // A search that may match only at position 0 is a prefix test.
    EXPECT_EQ(message.rfind("Terjadi kesalahan saat membaca file Excel:\n", 0), 0u) << message;
    // Something must follow the fixed first line, namely the reader's own reason.
    EXPECT_GT(message.size(), std::string("Terjadi kesalahan saat membaca file Excel:\n").size());
    EXPECT_FALSE(answer.contains("state"));
}

TEST_F(PrepareMission, ThePreviewCountsCreditAndUncreditAsTheMissionsDo) {
    // An action that contains "tidak" anywhere, in any letter case, is an uncredit: rows 2, 3 and
    // 4. Everything else credits, including "Batal" and the empty cell, so rows 1, 5 and 6 give
    // the other 3 of the 6.
    const auto path = credit_workbook("kredit.xlsx", {
                                                         {"0101", "Januari", "2025", "Februari", "2025", "Kredit"},
                                                         {"0102", "Januari", "2025", "Februari", "2025", "Tidak"},
                                                         {"0103", "Januari", "2025", "Februari", "2025", "TIDAK KREDIT"},
                                                         {"0104", "Januari", "2025", "Februari", "2025", "jangan, tIdAk"},
                                                         {"0105", "Januari", "2025", "Februari", "2025", "Batal"},
                                                         {"0106", "", "", "", "", ""},
                                                     });
    ASSERT_EQ(pick("faktur", path)["success"], true);
    const auto answer = api().prepare_mission("3. KREDIT FAKTUR (BULK)");
    EXPECT_EQ(answer["allowed"], true);
    EXPECT_EQ(answer["mode"], "preview_credit");
    EXPECT_EQ(answer["credit_kind"], "faktur");
    EXPECT_EQ(answer["file_name"], "kredit.xlsx");
    EXPECT_EQ(answer["total_rows"], 6);
    EXPECT_EQ(answer["total_kredit"], 3);
    EXPECT_EQ(answer["total_uncredit"], 3);
    ASSERT_EQ(answer["rows"].size(), 6u);
    EXPECT_EQ(answer["rows"][0], (Json{{"no", 1},
                                       {"nofa", "0101"},
                                       {"masal", "Januari"},
                                       {"thnasal", "2025"},
                                       {"mtujuan", "Februari"},
                                       {"thntujuan", "2025"},
                                       {"aksi", "Kredit"}}));
    // Empty cells are shown as read, and an empty Aksi credits.
    EXPECT_EQ(answer["rows"][5], (Json{{"no", 6},
                                       {"nofa", "0106"},
                                       {"masal", "nan"},
                                       {"thnasal", "nan"},
                                       {"mtujuan", "nan"},
                                       {"thntujuan", "nan"},
                                       {"aksi", "nan"}}));
    // The preview carries the state too, unlike the refusals.
    EXPECT_EQ(answer["state"], api().get_dashboard_state());
}

// Cells are trimmed, lose the run of "=", "+" and "@" at their start, and are trimmed again, while
// control characters vanish wherever they stand. Signs inside a value stay.
TEST_F(PrepareMission, PreviewCellsLoseFormulaSignsControlCharactersAndOuterBlanks) {
    const auto path = shell.root() / "aneh.xlsx";
    write_with_openpyxl(path, header(),
                        {
                            {"=+@0400250001", "  Maret\t", "20\n25", "@ @x", "2025\x7f", "=Kredit"},
                            {"01-02=03", "Ju+ni", " +=  Juli", "a@b", "=", std::nullopt},
                        });
    ASSERT_EQ(pick("dok", path)["success"], true);
    const auto answer = api().prepare_mission("4. KREDIT DOK. LAIN (BULK)");
    ASSERT_EQ(answer["allowed"], true) << answer;
    EXPECT_EQ(answer["credit_kind"], "dok");
    // "=+@0400250001" loses all three signs, and "20\n25" closes up to "2025" without a blank. "@
    // @x" becomes "@x": the blank ends the run of signs, so the second one survives.
    EXPECT_EQ(answer["rows"][0], (Json{{"no", 1},
                                       {"nofa", "0400250001"},
                                       {"masal", "Maret"},
                                       {"thnasal", "2025"},
                                       {"mtujuan", "@x"},
                                       {"thntujuan", "2025"},
                                       {"aksi", "Kredit"}}));
    // " +=  Juli" needs both trims, one to reach the signs and one after them. A cell of just "="
    // ends up as empty text, whereas a cell that was empty from the start reads as "nan".
    EXPECT_EQ(answer["rows"][1], (Json{{"no", 2},
                                       {"nofa", "01-02=03"},
                                       {"masal", "Ju+ni"},
                                       {"thnasal", "Juli"},
                                       {"mtujuan", "a@b"},
                                       {"thntujuan", ""},
                                       {"aksi", "nan"}}));
}

TEST_F(PrepareMission, TwoHundredFiftyRowsArePreviewedInSheetOrder) {
    std::vector<std::vector<std::optional<std::string>>> rows;
    for (int i = 1; i <= 250; ++i) {
        const auto n = std::to_string(i);
        // Even rows have no origin month and the target month is empty throughout, so gaps must
        // not shift or drop rows. The explicit optional gives both branches of the conditional a
        // common type. Rows divisible by 5 are uncredits: 250 / 5 = 50, which leaves 200 credits.
        rows.push_back({"NF" + n, i % 2 ? "Januari" : std::optional<std::string>(), "2025", std::nullopt, "2025",
                        i % 5 == 0 ? "Tidak" : "Kredit"});
    }
    const auto path = shell.root() / "besar.xlsx";
    write_with_openpyxl(path, header(), rows);
    ASSERT_EQ(pick("faktur", path)["success"], true);

    const auto answer = api().prepare_mission("3. KREDIT FAKTUR (BULK)");
    ASSERT_EQ(answer["total_rows"], 250);
    EXPECT_EQ(answer["total_kredit"], 200);
    EXPECT_EQ(answer["total_uncredit"], 50);
    ASSERT_EQ(answer["rows"].size(), 250u);
    // Checking each row shows that the preview is neither shortened nor sorted: as text, "NF10"
    // would come before "NF2".
    for (int i = 0; i < 250; ++i) {
        EXPECT_EQ(answer["rows"][i]["no"], i + 1);
        EXPECT_EQ(answer["rows"][i]["nofa"], "NF" + std::to_string(i + 1));
    }
}

TEST_F(PrepareMission, AColumnTheSheetLacksShowsAsEmptyText) {
    // Columns are tested when the workbook is chosen; a workbook changed since is previewed as it is.
    const auto path = credit_workbook("kredit.xlsx", {{"0101", "Januari", "2025", "Februari", "2025", "Tidak"}});
    ASSERT_EQ(pick("faktur", path)["success"], true);
    // The new sheet has two of the required columns, so the other four have no cell to read at
    // all.
    write_with_openpyxl(path, {"NomorFaktur", "MasaAsal"}, {{"0101", "Januari"}});

    const auto answer = api().prepare_mission("3. KREDIT FAKTUR (BULK)");
    ASSERT_EQ(answer["allowed"], true) << answer;
    // A missing column gives empty text, while an empty cell in a present column gives "nan".
    EXPECT_EQ(answer["rows"][0]["thnasal"], "");
    EXPECT_EQ(answer["rows"][0]["aksi"], "");
    // The first workbook said "Tidak", so a count of 1 credit also proves that the changed file
    // was read. A row without an action credits, just like one with an empty action.
    EXPECT_EQ(answer["total_kredit"], 1);
}

}  // namespace
}  // namespace pellum::test
