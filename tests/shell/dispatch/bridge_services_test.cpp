// The sidebar and header services: theme, workbook choice, templates, folders,
// support chat and user guide.

#include <algorithm>
#include <filesystem>

#include "dispatch_fixture.h"
#include "pdf/page_text.h"
#include "platform/folders.h"
#include "read_back.h"
#include "settings/user_settings.h"
#include "shell/dispatch/support_chat_link.h"

namespace pellum::test {
namespace {

using shell::Json;

using BridgeServices = DispatchTest;

// System toggles to Dark, as Light does, while nothing stored and the unknown Biru both toggle to
// Light, as Dark does.
TEST_F(BridgeServices, ThemeToggleStoresAndAnswersTheNewTheme) {
    const struct {
        std::optional<std::string> stored;
        const char* answer;
    } cases[] = {{"Dark", "Light"}, {"Light", "Dark"}, {"System", "Dark"}, {std::nullopt, "Light"}, {"Biru", "Light"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(nothing)"));
        // Clears what the previous round stored, so the case without a stored theme really starts
        // with none. Removing a file that does not exist is no error.
        std::filesystem::remove(shell.settings().APP_DATA_DIR / "user_settings.json");
        if (c.stored) {
            ASSERT_TRUE(settings::simpan_config_tema(*c.stored));
        }
        EXPECT_EQ(api().toggle_theme(), c.answer);
        // The fallback "none" is not a theme, so a match proves that the new theme was stored and
        // not just answered.
        EXPECT_EQ(settings::baca_config_tema("none"), c.answer);
    }
}

TEST_F(BridgeServices, PickingAWorkbookStoresItByKindAndLogsItsName) {
    // The workbook has headings but no rows, and that is enough to be accepted: picking checks the
    // columns, not whether there is work to do.
    const auto path = credit_workbook("Kredit Mei.xlsx", {});
    const struct {
        const char* kind;
        const char* field;
        const char* log;
    } cases[] = {{"faktur", "file_faktur_name", "Berkas Faktur Masukan dipilih: Kredit Mei.xlsx"},
                 {"dok", "file_dok_name", "Berkas Dokumen Lain dipilih: Kredit Mei.xlsx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto answer = pick(c.kind, path);
        EXPECT_EQ(answer["success"], true);
        EXPECT_EQ(answer["state"][c.field], "Kredit Mei.xlsx");
        EXPECT_TRUE(logged("[INFO] " + std::string(c.log)));
    }
    EXPECT_EQ(window->open_filters().front(), (std::vector<std::string>{"Excel Files (*.xlsx)", "All files (*.*)"}));
    // The bridge keeps the full path for later use, while the state for the page carries just the
    // file name.
    EXPECT_EQ(*api().file_faktur.get(), path.string());
}

// An unknown kind is not refused: it lands in the slot for other documents, so a misspelt "faktur"
// would replace that choice.
TEST_F(BridgeServices, AnyKindButFakturFillsTheOtherDocumentsWorkbook) {
    const auto path = credit_workbook("lain.xlsx", {});
    EXPECT_EQ(pick("sesuatu", path)["state"]["file_dok_name"], "lain.xlsx");
    EXPECT_FALSE(api().file_faktur.get());
}

TEST_F(BridgeServices, MissingColumnsAreNamedInTheirOrderAndLetterCaseCounts) {
    const auto kept = credit_workbook("lama.xlsx", {});
    ASSERT_EQ(pick("faktur", kept)["success"], true);

    const auto path = shell.root() / "kurang.xlsx";
    // Three headings come close but do not count: Aksi2 is not Aksi, nomorfaktur differs in case,
    // and MasaAsal is absent altogether. The error lists them in the order of the required
    // columns, not of the sheet, where Aksi2 stands before nomorfaktur.
    write_with_openpyxl(path, {"Catatan", "Aksi2", "TahunTujuan", "nomorfaktur", "MasaTujuan", "TahunAsal"}, {});
    const auto answer = pick("faktur", path);
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["error"], "Kolom wajib tidak ditemukan di file Excel:\nNomorFaktur, MasaAsal, Aksi");
    EXPECT_EQ(answer["state"]["file_faktur_name"], "lama.xlsx") << "the earlier choice stays";
}

TEST_F(BridgeServices, RequiredColumnsMayStandInAnyOrderBesideOthers) {
    const auto path = shell.root() / "acak.xlsx";
    // Written through openpyxl because credit_workbook can produce nothing but the required
    // columns in their configured order. Catatan in second place shows that neither an extra
    // column nor a shifted position matters.
    write_with_openpyxl(path, {"Aksi", "Catatan", "TahunTujuan", "NomorFaktur", "MasaTujuan", "TahunAsal", "MasaAsal"},
                        {{"Kredit", "x", "2025", "0101", "Mei", "2025", "Mei"}});
    EXPECT_EQ(pick("dok", path)["success"], true);
}

TEST_F(BridgeServices, AnUnreadableWorkbookGivesTheReadersMessageAndKeepsTheChoice) {
    const auto kept = credit_workbook("lama.xlsx", {});
    ASSERT_EQ(pick("dok", kept)["success"], true);
    const auto broken = shell.root() / "rusak.xlsx";
    // The text starts with the zip signature, as a real xlsx does, so the failure comes from
    // reading the archive and not from the first bytes. The space after \x04 is needed: without it
    // the b of bukan would be read as another hex digit.
    write_file(broken, "PK\x03\x04 bukan zip utuh");
    for (const auto& path : {broken, shell.root() / "tidak-ada.xlsx"}) {
        const auto answer = pick("dok", path);
        EXPECT_EQ(answer["success"], false);
        const auto error = answer["error"].get<std::string>();
        EXPECT_EQ(error.rfind("Gagal membaca file Excel:\n", 0), 0u) << error;
        // Something must follow the heading, but the reader's own wording is left open, since it
        // differs between a damaged file and an absent one.
        EXPECT_GT(error.size(), std::string("Gagal membaca file Excel:\n").size());
        EXPECT_EQ(answer["state"]["file_dok_name"], "lama.xlsx");
    }
    EXPECT_FALSE(logged("rusak.xlsx"));
}

TEST_F(BridgeServices, ACancelledDialogAnswersWithTheStateOnly) {
    const auto kept = credit_workbook("lama.xlsx", {});
    ASSERT_EQ(pick("faktur", kept)["success"], true);
    const auto answer = api().pick_excel_file("faktur");  // no answer queued: cancelled
    // Comparing the whole object also rules out an error field: cancelling is no failure the page
    // should report.
    EXPECT_EQ(answer, (Json{{"success", false}, {"state", api().get_dashboard_state()}}));
    EXPECT_EQ(answer["state"]["file_faktur_name"], "lama.xlsx");
}

TEST_F(BridgeServices, WithoutAWindowNoDialogIsShown) {
    // This bridge never gets bind_window, so it has no window to ask. The answer then carries no
    // state either, unlike a cancelled dialog. The fixture releases just its own api(), so this
    // one is closed at the end of the test.
    auto unbound = shell::PellumDesktopAPI::create(missions.entries());
    EXPECT_EQ(unbound->pick_excel_file("faktur"), (Json{{"success", false}}));
    EXPECT_EQ(unbound->download_template("faktur"), (Json{{"success", false}}));
    EXPECT_TRUE(window->open_filters().empty());
    EXPECT_TRUE(window->save_requests().empty());
    EXPECT_TRUE(OfflineShell::close_and_release(unbound));
}

TEST_F(BridgeServices, TemplatesAreWrittenByKindWithTheExtensionMadeSure) {
    // The ending is compared without regard to case, so LAIN.XLSX stays as typed. x.xls does not
    // end in .xlsx and has it appended, giving x.xls.xlsx. A kind other than faktur gets the
    // template for other documents.
    const struct {
        const char* kind;
        std::string typed;
        std::string written;
        const char* proposed;
        const char* sheet;
    } cases[] = {
        {"faktur", "kredit", "kredit.xlsx", "Template_Kredit_Faktur_Pellum.xlsx", "Data Kredit Faktur"},
        {"doklain", "LAIN.XLSX", "LAIN.XLSX", "Template_Kredit_DokLain_Pellum.xlsx", "Data Kredit Dokumen Lain"},
        {"apa saja", "x.xls", "x.xls.xlsx", "Template_Kredit_DokLain_Pellum.xlsx", "Data Kredit Dokumen Lain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto typed = (shell.root() / c.typed).string();
        const auto written = (shell.root() / c.written).string();
        window->answer_save_dialog(typed);
        const auto answer = api().download_template(c.kind);
        // The message and the log line name the file as written, not as typed, so the user can
        // find it when an ending was added.
        EXPECT_EQ(answer, (Json{{"success", true}, {"message", "Template Excel berhasil disimpan ke:\n" + written}}));
        EXPECT_EQ(window->save_requests().back().proposed_name, c.proposed);
        EXPECT_EQ(window->save_requests().back().filters, (std::vector<std::string>{"Excel Files (*.xlsx)"}));
        // Reading back with openpyxl checks the file with a reader independent of the program's
        // own writer.
        const auto book = read_back_with_openpyxl(written);
        EXPECT_EQ(book[0]["title"], c.sheet);
        EXPECT_EQ(book[0]["cells"]["A1"]["value"], "NomorFaktur");
        EXPECT_EQ(book[0]["cells"]["F1"]["value"], "Aksi");
        EXPECT_TRUE(logged("[SUCCESS] Template Excel berhasil dibuat: " + written));
    }
}

TEST_F(BridgeServices, ACancelledSaveWritesNothing) {
    EXPECT_EQ(api().download_template("faktur"), (Json{{"success", false}}));
}

TEST_F(BridgeServices, ATemplateThatCannotBeWrittenSaysWhy) {
    // Two parent folders do not exist and are not created for a template, so the write has to
    // fail; the output folder below is treated differently.
    const auto target = shell.root() / "tidak-ada" / "folder" / "t.xlsx";
    window->answer_save_dialog(target.string());
    const auto answer = api().download_template("faktur");
    EXPECT_EQ(answer["success"], false);
    const auto message = answer["message"].get<std::string>();
    EXPECT_EQ(message.rfind("Gagal menyimpan template Excel:\n", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Gagal menyimpan template Excel:\n").size());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(BridgeServices, TheOutputFolderIsMadeAgainBeforeItIsOpened) {
    const auto folder = shell.settings().FOLDER_DOWNLOAD;
    std::filesystem::remove_all(folder);
    EXPECT_EQ(api().open_output_folder(), (Json{{"success", true}}));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(desktop->opened(), (std::vector<std::string>{folder.string()}));

    desktop->opener_works = false;
    const auto failed = api().open_output_folder();
    EXPECT_EQ(failed["success"], false);
    EXPECT_EQ(failed["message"], "Folder hasil tidak dapat dibuka: " + folder.string());
    EXPECT_TRUE(logged("[ERR] Folder hasil tidak dapat dibuka: " + folder.string()));
}

TEST_F(BridgeServices, AnOutputFolderThatCannotBeMadeSaysWhy) {
    // A regular file stands where a parent folder is needed, so creating Hasil fails whatever
    // rights the test runs with; a folder without write permission would not stop root.
    const auto blocker = shell.root() / "berkas";
    write_file(blocker, "bukan folder");
    auto s = shell.settings();
    s.FOLDER_DOWNLOAD = blocker / "Hasil";
    config::install_settings(s);
    const auto answer = api().open_output_folder();
    EXPECT_EQ(answer["success"], false);
    EXPECT_FALSE(answer["message"].get<std::string>().empty());
    EXPECT_TRUE(desktop->opened().empty());
}

TEST_F(BridgeServices, TheSupportChatOpensWithTheGreetingEncoded) {
    EXPECT_EQ(api().open_whatsapp(), (Json{{"success", true}}));
    const auto& s = shell.settings();
    EXPECT_EQ(desktop->opened(),
              (std::vector<std::string>{s.SUPPORT_CHAT_URL + "/" + s.WA_ADMIN +
                                        "?text=Halo%20Admin%20Dravo%2C%20saya%20butuh%20bantuan%20terkait%20Pellum%20by%"
                                        "20Dravo."}));
    desktop->opener_works = false;
    const auto failed = api().open_whatsapp();
    EXPECT_EQ(failed["success"], false);
    EXPECT_EQ(failed["message"], "Chat CS WhatsApp tidak dapat dibuka: " + desktop->opened().at(0));
    EXPECT_TRUE(logged("[ERR] Chat CS WhatsApp tidak dapat dibuka: "));
}

TEST_F(BridgeServices, WithoutASupportTextTheShortGreetingIsSent) {
    auto s = shell.settings();
    s.WA_PESAN_DEFAULT = "";
    config::install_settings(s);
    api().open_whatsapp();
    EXPECT_EQ(desktop->opened().at(0), s.SUPPORT_CHAT_URL + "/" + s.WA_ADMIN +
                                           "?text=Halo%20Admin%2C%20butuh%20bantuan%20Pellum%20by%20Dravo.");
}

// Encoding works on UTF-8 bytes, so the one character ✅ becomes three groups, %E2%9C%85. The
// percent sign is encoded too, so text that is already encoded would be encoded a second time: %20
// would become %2520.
TEST(SupportChatText, PercentEncodingKeepsOnlyTheUnreservedCharactersAndSlash) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"aZ09_.-~/", "aZ09_.-~/"},
        {"a b", "a%20b"},
        {"?&=#+%", "%3F%26%3D%23%2B%25"},
        {"Pajak ✅", "Pajak%20%E2%9C%85"},
        {"baris\nbaru", "baris%0Abaru"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::percent_encode_chat_text(c.text), c.encoded) << c.text;
    EXPECT_EQ(shell::support_chat_link("https://chat.example", "62811", "Halo?"), "https://chat.example/62811?text=Halo%3F");
}

// The bridge looks for the guide beside the running program, which here is the test program, so
// the tests put it there. That folder outlives each test, hence the removal in the destructor.
class UserGuide : public DispatchTest {
protected:
    ~UserGuide() override { std::filesystem::remove(guide_); }
    std::filesystem::path guide_ = platform::program_file()->parent_path() / "BUKU PANDUAN PENGGUNA.pdf";
};

TEST_F(UserGuide, AMissingGuideIsNamed) {
    // An aborted earlier run may have left a copy behind, which would make this test find a guide.
    std::filesystem::remove(guide_);
    EXPECT_EQ(api().open_pdf_guide(),
              (Json{{"success", false},
                    {"message", "File 'BUKU PANDUAN PENGGUNA.pdf' tidak ditemukan di direktori aplikasi."}}));
    EXPECT_TRUE(desktop->opened().empty());
}

TEST_F(UserGuide, TheGuideOpensWithItsViewerOrSaysItCouldNot) {
    // A bare header line is enough, because the bridge hands the file to a viewer without checking
    // its content.
    write_file(guide_, "%PDF-1.4\n");
    EXPECT_EQ(api().open_pdf_guide(), (Json{{"success", true}}));
    EXPECT_EQ(desktop->opened(), (std::vector<std::string>{guide_.string()}));

    desktop->opener_works = false;
    const auto answer = api().open_pdf_guide();
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["message"].get<std::string>().rfind("Gagal membuka PDF: ", 0), 0u) << answer;
}

// The guide the build renders: the one the program opens, and its text readable.
TEST_F(UserGuide, TheShippedGuideIsFoundAndReadsAsTheUserGuide) {
    // copy_file reports an error if the target exists, so overwriting is asked for in case a guide
    // was left there.
    std::filesystem::copy_file(PELLUM_BUILT_GUIDE, guide_, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(api().open_pdf_guide(), (Json{{"success", true}}));
    EXPECT_EQ(desktop->opened(), (std::vector<std::string>{guide_.string()}));

    // Printed lines wrap anywhere: the text as one run of words.
    std::string text;
    // The line break after each page keeps its last word apart from the first word of the next; it
    // becomes a space below, like the breaks inside a page.
    for (const auto& page : pdf::read_page_texts(guide_)) text += page + "\n";
    std::replace(text.begin(), text.end(), '\n', ' ');
    // These words tie the guide to the program: the column headings, template names and the start
    // of the missing-column error also appear in the tests above. Renaming one in the code means
    // changing the guide as well.
    for (const char* wanted :
         {"BUKU PANDUAN PENGGUNA", "Misi 1", "Misi 2", "Misi 3", "Misi 4", "Misi 5", "Misi 6", "Misi 7", "Misi 8",
          "NomorFaktur", "MasaAsal", "TahunAsal", "MasaTujuan", "TahunTujuan", "Aksi",
          "Template_Kredit_Faktur_Pellum.xlsx", "Template_Kredit_DokLain_Pellum.xlsx", "Pellum_by_Dravo_Hasil",
          "REKAP_DATA_", "REKAP_BUPOT_PDF_", "REKAP_1721_A1_", "/status", "/stop", "Bot Token", "Chat ID",
          "Unduh & Pasang Otomatis", "Kolom wajib tidak ditemukan di file", "API Telegram menolak: HTTP 401"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
}

}  // namespace
}  // namespace pellum::test
