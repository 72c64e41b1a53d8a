/*
 * Checks for a newer version, opens the download page and carries out the automatic update. A
 * check stores its outcome in the bridge's `update_info`, which the other operations read for link
 * and version. `start_auto_update` claims `is_updating` and hands over to a background thread,
 * which resolves the link, downloads to a ".part" file, checks it, renames it, launches it and
 * ends the process. A failure on that thread gives the flag back and tells the page; success keeps
 * the flag until the process exits.
 */
#include "shell/updates/update_flow.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "net/network_error_text.h"
#include "net/publisher_service_client.h"
#include "net/service_endpoints.h"
#include "net/stream_download.h"
#include "net/trusted_update_url.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/processes.h"
#include "platform/seam.h"
#include "services/log.h"
#include "services/sleep_control.h"
#include "shell/common/shell_constants.h"
#include "shell/updates/download_progress_reporter.h"
#include "shell/updates/installer_file.h"
#include "shell/updates/installer_source.h"
#include "shell/updates/update_progress.h"
#include "text/whitespace.h"

namespace pellum::shell {
namespace {

// A member of an update record as text: empty when absent or null.
std::string text_of(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return {};
    // A value of another type is written out as JSON, so a number 2 reads as "2" instead of
    // throwing.
    return found->is_string() ? found->get<std::string>() : found->dump();
}

std::string trimmed_text_of(const Json& record, const char* key) {
    return std::string(text::trim(text_of(record, key)));
}

bool flag_of(const Json& record, const char* key) {
    if (!record.is_object()) return false;
    const auto found = record.find(key);
    // Nothing but a JSON true counts: a missing member, the text "true" and the number 1 all give
    // false.
    return found != record.end() && found->is_boolean() && found->get<bool>();
}

// The record kept when no update is available: no `success`, no `message`.
Json not_available_record(const Json& result) {
    const std::string latest = text_of(result, "latest_version");
    return Json{{"available", false},
                {"current_version", VERSION()},
                {"latest_version", latest.empty() ? VERSION() : latest},
                {"min_required_version", text_of(result, "min_required_version")},
                {"mandatory", false},
                {"download_url", text_of(result, "download_url")},
                {"release_date", text_of(result, "release_date")},
                {"release_notes", text_of(result, "release_notes")}};
}

long long unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The platform layer takes paths as UTF-8 text; a user name in the temporary
// folder's path may hold any character.
std::string utf8_text(const std::filesystem::path& path) {
    // `u8string` may hold a character type of its own, depending on the language standard; copying
    // by iterators works for either.
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The installer's own program first; failing that, the file started directly.
void launch_installer(const std::filesystem::path& installer) {
    const std::string path = utf8_text(installer);
    try {
        // Both a false answer and an exception lead on to the direct start. If that fails too, the
        // error goes to the download's own handler, which shows it to the user.
        if (platform::use<platform::Desktop>().open_path(path)) return;
    } catch (...) {
    }
    try {
        platform::use<platform::Processes>().start(platform::ProcessSpec{{path}, {}, "installer"});
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Gagal menjalankan installer secara otomatis: ") + e.what());
    }
}

}  // namespace

Json UpdateFlow::check_for_update(bool manual) {
    const Json result = net::to_json(net::PublisherServiceClient().cek_update_detail());
    const std::string latest = text_of(result, "latest_version");
    // An offered version counts only with a trusted link; otherwise it is stored as "not
    // available" and the page is not notified.
    if (flag_of(result, "available") && net::is_trusted_update_url(text_of(result, "download_url"))) {
        // Swapping in one step hands each old record to one caller, so two checks at the same time
        // do not both log the same new version. A repeated automatic check that finds that version
        // again stays out of the log but still notifies the page.
        const Json previous = bridge_.update_info.exchange(result);
        if (!flag_of(previous, "available") || text_of(previous, "latest_version") != latest || manual)
            services::catat_log("[UPDATE] Versi baru v" + latest + " tersedia di Dravo Server (Versi terpasang: v" +
                                    VERSION() + "). Klik tombol Update di atas untuk memperbarui aplikasi.",
                                "INFO");
        bridge_._eval_js(push_script("onUpdateAvailable", {result}));
    } else {
        bridge_.update_info.set(not_available_record(result));
        // An automatic check stays silent here, and so does a manual one whose request did not
        // succeed, since that says nothing about being up to date.
        if (manual && flag_of(result, "success"))
            services::catat_log("[UPDATE] Aplikasi Anda sudah menggunakan versi terbaru (v" + VERSION() + ").", "INFO");
    }
    // This is the service's own answer, not the stored record, so `available` may be true here
    // even when the link was refused.
    return result;
}

Json UpdateFlow::open_update_url(const std::string& custom_url) {
    try {
        const std::string given = custom_url.empty() ? text_of(bridge_.update_info.get(), "download_url") : custom_url;
        std::string target(text::trim(given));
        // An empty or untrusted address, including one passed in by the page, is replaced by the
        // download page instead of being refused.
        if (target.empty() || !net::is_trusted_update_url(target)) target = UPDATE_DOWNLOAD_PAGE_URL();
        if (!platform::use<platform::Desktop>().open_path(target))
            return Json{{"success", false}, {"message", "Browser tidak dapat dibuka untuk " + target + "."}};
        return Json{{"success", true}, {"url", target}};
    } catch (const std::exception& e) {
        return Json{{"success", false}, {"message", e.what()}};
    } catch (...) {
        return Json{{"success", false}, {"message", "Browser tidak dapat dibuka."}};
    }
}

Json UpdateFlow::start_auto_update() {
    const auto refuse = [](const char* message) { return Json{{"success", false}, {"message", message}}; };
    if (bridge_.is_mission_running)
        return refuse(
            "Tidak dapat melakukan update saat robot sedang menjalankan misi. Tunggu misi selesai terlebih dahulu.");
    // An early answer that saves a request to the service; the flag is not claimed until further
    // down.
    if (bridge_.is_updating) return refuse("Proses pengunduhan update sedang berjalan...");

    const Json stored = bridge_.update_info.get();
    std::string link = trimmed_text_of(stored, "download_url");
    std::string version = trimmed_text_of(stored, "latest_version");
    // Without a usable stored link the service is asked now, on the calling thread, as a manual
    // check so that the log shows the outcome.
    if (link.empty() || !net::is_trusted_update_url(link)) {
        const Json result = check_for_update(true);
        link = trimmed_text_of(result, "download_url");
        version = trimmed_text_of(result, "latest_version");
        // Both tests are needed, because `check_for_update` returns the raw answer.
        if (!flag_of(result, "available") || !net::is_trusted_update_url(link))
            return refuse("Link installer pembaruan tidak ditemukan atau aplikasi sudah versi terbaru.");
    }

    // Two calls at once start one download: the second finds the flag taken.
    bool idle = false;
    if (!bridge_.is_updating.compare_exchange_strong(idle, true))
        return refuse("Proses pengunduhan update sedang berjalan...");
    try {
        // Link and version are captured by value, since this function returns while the download
        // is still running.
        bridge_.run_in_background([this, link, version] { download_and_install_update(link, version); });
    } catch (...) {
        // No thread means nobody would clear the flag later, and further attempts would be refused
        // until a restart.
        bridge_.is_updating = false;
        throw;
    }
    return Json{{"success", true}, {"started", true}, {"latest_version", version}};
}

void UpdateFlow::emit_update_progress(const Json& payload) {
    bridge_._eval_js(push_script("onUpdateDownloadProgress", {payload}));
}

// A failed download leaves no partial file and lets the user try again.
void UpdateFlow::report_failed_download(const std::filesystem::path& part_path, const std::exception* failure) {
    // Deleted before the flag is released: a new attempt may use the same ".part" name, and its
    // file must not be removed from under it. An empty path means the failure came before the name
    // was known.
    if (!part_path.empty()) remove_if_present(part_path);
    bridge_.is_updating = false;
    const std::string err = "Gagal mengunduh update otomatis: " +
                            net::format_network_error(failure, net::service_endpoints().SERVICE_DOMAIN);
    services::catat_log("[UPDATE ERROR] " + err, "ERROR");
    emit_update_progress(error_progress(err));
}

void UpdateFlow::download_and_install_update(const std::string& dl_url, const std::string& latest_ver) {
    std::filesystem::path part_path;  // known once computed; what a failure deletes
    try {
        // The filtered version goes into file names; messages keep `latest_ver` as it was
        // received.
        const std::string version = safe_ver(latest_ver);
        const std::filesystem::path folder = platform::temporary_folder();
        const InstallerPaths paths = installer_paths(folder, version);
        part_path = paths.part_path;
        services::catat_log("[UPDATE] Mengunduh installer Pellum by Dravo v" + latest_ver + " dari server resmi...",
                            "INFO");
        emit_update_progress(connecting_progress(net::service_endpoints().SERVICE_DOMAIN, latest_ver));
        remove_if_present(paths.part_path);

        DownloadProgressReporter reporter(latest_ver,
                                          [this](const Json& progress) { emit_update_progress(progress); });
        const std::string source = trusted_installer_source(dl_url);
        // Writing under the ".part" name keeps an unfinished file from bearing the installer's
        // name. The second callback asks for a stop once the window has closed.
        const std::int64_t written = net::stream_download_to_file(
            source, paths.part_path,
            [&reporter](std::int64_t done, std::int64_t total) { reporter.report(done, total); },
            [this] { return !bridge_.app_alive; }, net::Timeout(15, 90), net::Redirects::refuse);

        // Checked before the rename and the launch, so a file that is too short or not a Windows
        // program gets no further than the ".part" name.
        check_installer_file(paths.part_path);
        std::filesystem::path installer = paths.final_path;
        if (!remove_if_present(installer)) installer = timestamped_installer_path(folder, version, unix_seconds());
        std::filesystem::rename(paths.part_path, installer);

        const double size = megabytes(written);
        services::catat_log("[UPDATE] Installer v" + latest_ver + " berhasil diunduh (" + Json(size).dump() +
                                " MB). Meluncurkan installer...",
                            "SUCCESS");
        emit_update_progress(launching_progress(size));
        platform::pause_seconds(0.8);
        // Still inside the try: a launch failure is reported like a failed download. The ".part"
        // file has been renamed by then, so the clean-up finds nothing and the finished installer
        // stays in the folder.
        launch_installer(installer);
    } catch (const std::exception& e) {
        report_failed_download(part_path, &e);
        // Without this return a failed update would run on into the exit below and close the
        // program.
        return;
    } catch (...) {
        report_failed_download(part_path, nullptr);
        return;
    }
    // The installer replaces this program: leave at once, without clean-up.
    platform::pause_seconds(1.1);
    // A hard exit runs no destructors, so sleep has to be allowed again explicitly before it;
    // clearing `app_alive` tells the workers to stop.
    services::izinkan_sleep();
    bridge_.app_alive = false;
    platform::use<platform::Desktop>().hard_exit(0);
}

}  // namespace pellum::shell
