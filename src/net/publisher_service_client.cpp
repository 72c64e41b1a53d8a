/*
 * Calls the publisher's service at one of two base addresses and turns its version answer into an
 * update verdict. cek_update_detail asks through _call_api, which moves to the second address only
 * when the first gave no response. The JSON fields are then read leniently by text_field and
 * flag_field, and the versions and the link decide the result. cek_update reduces that result to a
 * tuple. The addresses are fixed at construction, while the app version is read from the settings
 * on each call.
 */
#include "net/publisher_service_client.h"

#include <cctype>
#include <exception>
#include <stdexcept>
#include <vector>

#include "config/settings.h"
#include "net/network_error_text.h"
#include "net/resilient_request.h"
#include "net/service_endpoints.h"
#include "net/transport_error.h"
#include "net/url_parts.h"
#include "text/whitespace.h"

namespace pellum::net {
namespace {

constexpr const char* kVersionFallback = "26.12.0";
constexpr const char* kDefaultReleaseNotes =
    "Pembaruan fitur terbaru dan peningkatan stabilitas robot portal Coretax.";

std::string trimmed(std::string_view s) { return std::string(text::trim(s)); }

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A configured address wins; otherwise one is built from the service host, so replacing that
// endpoint moves the API calls too.
std::string primary_from_settings() {
    auto base = config::clean_base_address(config::settings().DRAVO_API_BASE_URL);
    if (!base.empty()) return base;
    return "https://" + service_endpoints().SERVICE_API_HOST + "/api/pellum";
}

std::string current_version() {
    auto version = trimmed(config::settings().APP_VERSION);
    return version.empty() ? kVersionFallback : version;
}

// A field of the answer as trimmed text; `fallback` when absent, null or blank.
std::string text_field(const nlohmann::json& answer, const char* key, const std::string& fallback) {
    auto it = answer.find(key);
    if (it == answer.end() || it->is_null()) return fallback;
    // A value that is not a string is taken as its JSON text, so a version sent as the number 27
    // reads "27".
    auto text = trimmed(it->is_string() ? it->get<std::string>() : it->dump());
    return text.empty() ? fallback : text;
}

// Any text counts as yes except a plain no, so that the text "false" does not block
// every mission while "ya" or "Ya, wajib" still does.
bool flag_field(const nlohmann::json& answer, const char* key) {
    auto it = answer.find(key);
    if (it == answer.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Numbers follow the C rule: 0 is no, 1 or -1 is yes.
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) {
        auto text = lower(trimmed(it->get<std::string>()));
        return !(text.empty() || text == "false" || text == "0" || text == "no" || text == "tidak");
    }
    // Null, arrays and objects count as no.
    return false;
}

// Compares in upper case, so "post" sends a body too; an empty method counts as GET.
bool sends_body(std::string_view method) {
    auto upper = std::string(method.empty() ? "GET" : method);
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "POST" || upper == "PUT" || upper == "PATCH";
}

// Used while a failure is already being reported, so an address that cannot be parsed must not
// raise an error of its own here.
std::string host_for_messages(const std::string& base) {
    try {
        auto host = parse_url(base).host;
        if (!host.empty()) return host;
    } catch (const std::exception&) {
        // fall through to the service host
    }
    return service_endpoints().SERVICE_API_HOST;
}

// The default result, with the reason the check could not be made.
UpdateInfo failed_check(const std::string& current, std::string_view reason) {
    UpdateInfo info;
    info.current_version = current;
    info.latest_version = current;
    info.message = "Gagal memeriksa pembaruan ke Dravo Server: " + std::string(reason);
    return info;
}

}  // namespace

PublisherServiceClient::PublisherServiceClient()
    : primary_api(primary_from_settings()),
      fallback_api(config::clean_base_address(config::settings().DRAVO_API_FALLBACK_URL)) {}

CompatResponse PublisherServiceClient::_call_api(const std::string& endpoint, std::string_view method,
                                                 const std::optional<nlohmann::ordered_json>& payload) const {
    std::vector<std::string> addresses{primary_api + endpoint};
    // An empty or identical second address is left out, so that a dead address is not waited for
    // twice.
    if (!fallback_api.empty() && fallback_api != primary_api) addresses.push_back(fallback_api + endpoint);

    const HeaderList headers{{"Content-Type", "application/json"},
                             {"Accept", "application/json"},
                             {"X-App-Version", config::settings().APP_VERSION}};
    // For other methods a given payload is dropped silently rather than rejected.
    const auto body = sends_body(method) ? payload : std::nullopt;

    std::optional<std::string> first_failure;
    for (const auto& address : addresses) {
        try {
            // Any response ends the loop, so a 500 from the primary address is returned and the
            // fallback is not asked; only an exception leads on to the next address.
            return resilient_request(method, address, headers, body, Timeout(12, 20));
        } catch (const std::exception& e) {
            // Keeps the earliest failure because the final message names the primary address's
            // host; the fallback's text would not belong to it.
            if (!first_failure) first_failure = e.what();
        } catch (...) {
            if (!first_failure) first_failure = std::string();
        }
    }
    throw ConnectionError(format_network_error_text(first_failure.value_or(""), host_for_messages(primary_api)));
}

UpdateInfo PublisherServiceClient::cek_update_detail() const {
    const auto current = current_version();
    UpdateInfo info;
    info.current_version = current;
    // Until a newer version is known, the latest is the running one, so the early return below
    // still carries usable versions.
    info.latest_version = current;
    try {
        auto response = _call_api("/system/version", "GET");
        if (response.status_code != 200) {
            info.message = "Server mengembalikan HTTP " + std::to_string(response.status_code) + ".";
            return info;
        }
        // An empty body with status 200 is read as an object without fields: latest falls back to
        // the current version, and the check succeeds with no update.
        const nlohmann::json answer = response.content.empty() ? nlohmann::json::object() : response.json();
        // Thrown only to reach the handler below, which turns it into a failed result.
        if (!answer.is_object()) throw std::runtime_error("jawaban server bukan objek JSON");

        const auto latest = text_field(answer, "latest_version", current);
        const auto minimum = text_field(answer, "min_required_version", "");
        const auto link = text_field(answer, "download_url", "");
        const auto current_t = parse_version_tuple(current);
        const auto latest_t = parse_version_tuple(latest);
        // The zero tuple only fills the place of a missing minimum; the mandatory test checks for
        // an empty minimum itself.
        const auto min_t = minimum.empty() ? VersionTuple{0, 0, 0} : parse_version_tuple(minimum);
        const bool trusted = is_trusted_update_url(link);
        // A newer version without a trusted installer link is no update at all.
        const bool has_update = latest_t > current_t && trusted;

        info.success = true;
        info.available = has_update;
        info.latest_version = latest;
        info.min_required_version = minimum;
        // Only an offered update can be mandatory, so nobody is forced to an update without a
        // link. With current 26.12.0, latest 27.0.0 and minimum 26.13.0 it is mandatory even when
        // the flag says no.
        info.mandatory =
            has_update && (flag_field(answer, "mandatory") || (!minimum.empty() && current_t < min_t));
        // An untrusted link is blanked here, so callers of either check never receive it.
        info.download_url = trusted ? link : "";
        info.release_date = text_field(answer, "release_date", "");
        info.release_notes = text_field(answer, "release_notes", kDefaultReleaseNotes);
        info.message = has_update ? "Versi baru v" + latest + " tersedia untuk diunduh."
                                  : "Aplikasi Anda sudah menggunakan versi terbaru (v" + current + ").";
        return info;
    } catch (const std::exception& e) {
        return failed_check(current, e.what());
    } catch (...) {
        // Catches what does not derive from std::exception, which keeps the promise not to throw.
        return failed_check(current, "");
    }
}

std::tuple<bool, std::string, std::string> PublisherServiceClient::cek_update() const {
    auto info = cek_update_detail();
    // A failed check and an up-to-date app look the same here; a caller that must tell them apart
    // needs cek_update_detail.
    if (!info.available) return {false, "", ""};
    return {true, info.latest_version, info.download_url};
}

}  // namespace pellum::net
