/*
 * Obtains the PDF of one table row: tidies the download folder, names the row from its cells,
 * skips it when that name is already on disk, and otherwise clicks and waits for the file. The
 * folder snapshot has to come before the click, because the wait is given it as the state to
 * compare with. Each try block catches SessionGoneError ahead of std::exception, so a lost browser
 * is not taken for a failed row.
 */
#include "modules/slip_row_download.h"

#include <filesystem>

#include "config/settings.h"
#include "platform/clock.h"
#include "portal/downloaded_files.h"
#include "portal/file_name_fit.h"
#include "webdriver/errors.h"

namespace pellum::modules {
namespace {

constexpr const char* kScrollToCentre = "arguments[0].scrollIntoView({block: 'center', inline: 'nearest'});";
constexpr const char* kScriptClick = "arguments[0].click();";

// Blank text gives an empty string; without the early return substr would throw on npos. For "  A
// 1 " first is 2 and the last kept index 4, so 3 characters remain.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

struct RowName {
    std::string stem;
    std::string record;  // the row's record number as the cell shows it; empty for a fallback stem
};

RowName name_of(const webdriver::Element& row, int index_baris, const std::string& masa_str, const std::string& tahun,
                const SlipDownloadProfile& profile) {
    try {
        std::vector<std::string> texts;
        for (const auto& cell : profile.cells) texts.push_back(trimmed(row.find(webdriver::By::xpath(cell)).text()));
        // at() throws when record_cell lies outside the cells read, which leads to the fallback
        // name just as an unreadable cell does.
        return {profile.stem(masa_str, tahun, texts), texts.at(profile.record_cell)};
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        // The 0-based index becomes a row number from 1. The empty record tells the caller that
        // there is no number to preserve or look for.
        return {profile.fallback_stem(masa_str, tahun, index_baris + 1), {}};
    }
}

webdriver::Element pdf_button(const webdriver::Element& row, const SlipDownloadProfile& profile) {
    try {
        return row.find(webdriver::By::xpath(".//button[.//span[contains(@class, 'pi-file-pdf')]]"));
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception&) {
        if (!profile.icon_fallback) throw;
        // The scripted click bubbles up from the span, so a handler on an enclosing element still
        // receives it.
        return row.find(webdriver::By::xpath(".//span[contains(@class, 'pi-file-pdf')]"));
    }
}

void click_pdf_button(webdriver::Session& driver, const webdriver::Element& row, const SlipDownloadProfile& profile) {
    try {
        const auto button = pdf_button(row, profile);
        driver.execute(kScrollToCentre, {button});
        platform::pause_seconds(0.5);
        // A click made by script reaches the element even when something lies over it.
        driver.execute(kScriptClick, {button});
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception& e) {
        // Without a prefix the original exception goes on unchanged; with one, only its text
        // survives. Either way proses_satu_baris turns it into the row's failure text.
        if (profile.button_failure_prefix.empty()) throw;
        throw std::runtime_error(profile.button_failure_prefix + e.what());
    }
}

}  // namespace

std::pair<bool, std::string> proses_satu_baris(webdriver::Session& driver, webdriver::BrowserWait& wait,
                                               int index_baris, const std::string& masa_str, const std::string& tahun,
                                               const SlipDownloadProfile& profile) {
    try {
        const auto& folder = config::settings().FOLDER_DOWNLOAD;
        portal::hapus_file_sampah(folder);
        // A retried row finds its late PDF under its name, and is not clicked again.
        portal::beri_nama_unduhan_terlambat(folder);
        // Taken after late files have received their names, so those count as already present and
        // not as this row's download.
        const auto files_before = portal::ambil_snapshot_folder(folder);
        // XPath positions start at 1, so index 0 is tr[1].
        const auto row =
            wait.until_present(webdriver::By::xpath("//tbody/tr[" + std::to_string(index_baris + 1) + "]"));
        const RowName name = name_of(row, index_baris, masa_str, tahun, profile);
        // fit_stem gets the record in its cleaned, file-name form, while the wait below gets it as
        // the cell shows it.
        const std::string final_filename = portal::fit_stem(
            folder, name.stem, name.record.empty() ? "" : portal::bersihkan_nama_file(std::string_view(name.record)),
            ".pdf");

        std::error_code ec;
        // With the error_code overload a failed check gives false instead of throwing, and the row
        // goes on to the click.
        if (std::filesystem::exists(folder / (final_filename + ".pdf"), ec)) return {true, profile.skip_text(final_filename)};

        click_pdf_button(driver, row, profile);
        auto [ok, msg] = portal::tunggu_file_baru_dan_rename(folder, files_before, final_filename,
                                                             profile.file_wait_seconds, name.record);
        if (ok) return {true, msg};
        // A new file that may be an earlier row's is left alone: the row fails instead.
        if (msg == portal::kFileTidakPasti) return {false, msg};
        // Other failures of the wait are reported with the profile's text; msg is not passed on.
        return {false, profile.timeout_failure(profile.file_timeout_text, final_filename)};
    } catch (const webdriver::SessionGoneError&) {
        throw;
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

}  // namespace pellum::modules
