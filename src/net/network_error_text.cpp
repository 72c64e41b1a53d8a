/*
 * Turns the text of a failure into one Indonesian sentence. The text is trimmed, a lower-cased
 * copy is searched for the keywords of each cause, and the first group with a match picks the
 * wording. The detail at the end of the sentence is cut from the trimmed text in its original
 * letter case. The host only fills the wording and has no influence on the cause.
 */
#include "net/network_error_text.h"

#include <array>
#include <cctype>

#include "net/service_endpoints.h"
#include "text/whitespace.h"

namespace pellum::net {
namespace {

constexpr std::size_t kDetailCharacters = 180;

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values, which the bytes of UTF-8
    // text can be where char is signed.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first 180 characters (not bytes: a UTF-8 sequence stays whole), and "..." when cut.
std::string detail_of(std::string_view raw) {
    auto head = text::first_chars(raw, kDetailCharacters);
    return head.size() < raw.size() ? std::string(head) + "..." : std::string(head);
}

// Besides the keywords of the usual HTTP stacks, the phrases libcurl itself uses:
// "Could not resolve host", "Failed to connect to ... Couldn't connect to server",
// "CONNECT tunnel failed", "Received HTTP code 407 from proxy".
enum class CauseKind { tls, proxy, name_resolution, time_out, refused, other };

struct KeywordGroup {
    CauseKind kind;
    // A group with more than ten keywords does not compile until this size is raised.
    std::array<std::string_view, 10> keywords;  // unused entries stay empty
};

// The order of the groups is the priority when a text fits several: "SSL connection timeout" holds
// both "ssl" and "timeout" and is reported as tls, which stands first. Keywords must be written in
// lower case, since they are searched in lower-cased text.
constexpr std::array<KeywordGroup, 5> kGroups{{
    {CauseKind::tls,
     {"ssl", "certificate", "cert_verify", "unable to get local issuer", "self signed", "tlsv1"}},
    {CauseKind::proxy,
     {"407", "proxy authentication", "proxyerror", "cannot connect to proxy", "tunnel connection failed",
      "connect tunnel failed", "could not resolve proxy"}},
    {CauseKind::name_resolution,
     {"getaddrinfo failed", "nameresolutionerror", "failed to resolve", "nodename nor servname",
      "could not resolve host"}},
    {CauseKind::time_out, {"timed out", "timeout", "connecttimeout", "readtimeout"}},
    {CauseKind::refused,
     {"connection refused", "connection reset", "connection aborted", "winerror 10054", "winerror 10061",
      "winerror 12002", "winerror 12029", "couldn't connect to server"}},
}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A keyword made of digits ("407") counts only as a number of its own, so that a
// port such as 40712 or "after 4071 ms" is not read as a proxy's 407 answer.
bool contains_keyword(const std::string& lowered, std::string_view keyword) {
    // Only the two end characters are tested. "winerror 10054" begins with a letter and is
    // therefore matched as a plain substring.
    const bool numeric = is_digit(keyword.front()) && is_digit(keyword.back());
    // A rejected hit does not end the search. In "port 40712, code 407" the first 407 is followed
    // by a 1 and is passed over, then the second one stands alone and counts.
    for (auto at = lowered.find(keyword); at != std::string::npos; at = lowered.find(keyword, at + 1)) {
        if (!numeric) return true;
        const auto end = at + keyword.size();
        const bool digit_before = at > 0 && is_digit(lowered[at - 1]);
        const bool digit_after = end < lowered.size() && is_digit(lowered[end]);
        if (!digit_before && !digit_after) return true;
    }
    return false;
}

CauseKind cause_of(const std::string& lowered) {
    for (const auto& group : kGroups) {
        for (auto keyword : group.keywords) {
            // The empty check must come first, because contains_keyword reads the keyword's front
            // and back characters.
            if (!keyword.empty() && contains_keyword(lowered, keyword)) return group.kind;
        }
    }
    return CauseKind::other;
}

std::string sentence(CauseKind kind, std::string_view host, std::string_view detail) {
    const std::string h(host);
    const std::string d = "[Detail: " + std::string(detail) + "]";
    switch (kind) {
        case CauseKind::tls:
            return "Koneksi aman (HTTPS) ke " + h +
                   " ditolak oleh sertifikat keamanan jaringan/antivirus kantor. Pastikan jam & tanggal Windows "
                   "sudah benar, coba uji sementara dengan hotspot HP, atau minta IT kantor mengizinkan domain " +
                   h + " (bypass SSL inspection). " + d;
        case CauseKind::proxy:
            return "Jaringan WiFi kantor menggunakan Proxy yang memblokir atau meminta autentikasi untuk " + h +
                   ". Coba sementara menggunakan hotspot HP atau minta IT kantor menambahkan " + h +
                   " ke daftar pengecualian proxy. " + d;
        // Two names can appear here: the host that failed, and the service's own domain as the one
        // the office DNS should let through, whatever host was passed.
        case CauseKind::name_resolution:
            return "Domain " + h +
                   " tidak dapat ditemukan (DNS tidak merespons). Pastikan koneksi internet aktif dan DNS WiFi "
                   "kantor tidak memblokir " +
                   service_endpoints().SERVICE_DOMAIN + ". " + d;
        case CauseKind::time_out:
            return "Koneksi ke " + h +
                   " habis waktu (timeout). Kemungkinan Firewall WiFi kantor atau antivirus memblokir aplikasi "
                   "Pellum_by_Dravo.exe mengakses port 443. Coba uji dengan hotspot HP atau minta IT kantor "
                   "whitelist " +
                   h + " dan Pellum_by_Dravo.exe. " + d;
        case CauseKind::refused:
            return "Koneksi ke " + h +
                   " diputus/diblokir oleh jaringan atau Firewall lokal. Coba uji menggunakan hotspot HP atau "
                   "minta IT kantor membuka akses HTTPS ke " +
                   h + ". " + d;
        // Leaves the switch for the general sentence below it.
        case CauseKind::other:
            break;
    }
    return "Tidak dapat terhubung ke " + h + ". Periksa koneksi internet atau jaringan kantor Anda. " + d;
}

}  // namespace

std::string format_network_error_text(std::string_view failure_text, std::string_view target_host) {
    // Trimming comes before the cut, so that leading blanks do not use up the 180 characters of
    // detail.
    auto raw = text::trim(failure_text);
    return sentence(cause_of(lower_ascii(raw)), target_host, detail_of(raw));
}

std::string format_network_error(const std::exception* exc, std::string_view target_host) {
    // A null `exc` becomes an empty text, which matches no keyword and so ends in the general
    // sentence.
    return format_network_error_text(exc ? std::string_view(exc->what()) : std::string_view(), target_host);
}

std::string format_network_error(const std::exception* exc) {
    return format_network_error(exc, service_endpoints().SERVICE_API_HOST);
}

}  // namespace pellum::net
