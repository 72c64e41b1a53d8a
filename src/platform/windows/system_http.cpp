/*
 * Sends one HTTP request through WinINet and streams the response body to a callback. request
 * converts the text and checks the port, then opens a session, a connection and a request handle,
 * each from the one before. After sending, it reads the status and headers into a head, passes
 * that head along with each chunk, and finally returns it. Failures to convert, connect, send or
 * read become SystemHttpError, while an HTTP error status such as 404 is an ordinary result.
 */
#include "platform/system_http.h"

// <wininet.h> and <winhttp.h> cannot share a source file: WinHTTP stays in proxy_discovery.cpp.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <vector>

#include "platform/windows/wide_text.h"

namespace pellum::platform {
namespace {

// Fetch from the server instead of the cache, store nothing in the cache, reuse connections and
// show no dialogs.
constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI;
// Counted in bytes, as HttpQueryInfoW does: room for 8192 UTF-16 units.
constexpr DWORD kHeaderBufferBytes = 16384;
constexpr std::size_t kDefaultChunk = 65536;

// Reads the thread's last error, so it must be reached before another Windows call can replace it.
[[noreturn]] void fail(const std::string& step) {
    throw SystemHttpError("WinINet " + step + " (WinError " + std::to_string(GetLastError()) + ")");
}

// Sole owner of a WinINet handle. Copying is disabled because a second owner would close the same
// handle again.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET h = nullptr) : h_(h) {}
    ~InternetHandle() {
        if (h_) InternetCloseHandle(h_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return h_; }

private:
    HINTERNET h_;
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // A non-blank character exists by now, so the second search cannot fail: for " a b " the
    // bounds are 1 and 3, giving three characters, "a b".
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::map<std::string, std::string> parse_raw_headers(const std::string& raw) {
    std::map<std::string, std::string> headers;
    std::size_t start = 0;
    while (start < raw.size()) {
        std::size_t end = raw.find("\r\n", start);
        // A last line without CRLF runs to the end of the text; `start` then lands past the end
        // and stops the loop.
        if (end == std::string::npos) end = raw.size();
        const std::string line = raw.substr(start, end - start);
        start = end + 2;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;  // the status line
        headers[trimmed(line.substr(0, colon))] = trimmed(line.substr(colon + 1));
    }
    return headers;
}

struct WideRequest {
    std::wstring agent, host, method, object_name, header_block;
};

WideRequest widen(const SystemHttpRequest& r) {
    try {
        std::string block;
        // Each header ends in CRLF, the form HttpSendRequestW expects; no headers give an empty
        // block.
        for (const auto& [name, value] : r.headers) block += name + ": " + value + "\r\n";
        // An empty method becomes GET and an empty object name becomes "/".
        return {win::to_wide(r.user_agent), win::to_wide(r.host), win::to_wide(r.method.empty() ? "GET" : r.method),
                win::to_wide(r.object_name.empty() ? "/" : r.object_name), win::to_wide(block)};
    } catch (const std::invalid_argument&) {
        throw SystemHttpError("WinINet: permintaan memuat teks yang bukan UTF-8");
    }
}

// WinINet brings the user's Internet settings: proxy, auto-proxy script, integrated
// proxy authentication and the Windows certificate store. `system_proxy` is not used.
class WinInetSystemHttp final : public SystemHttp {
public:
    SystemHttpHead request(const SystemHttpRequest& r, std::size_t chunk_size,
                           const SystemHttpChunkSink& sink) override {
        const WideRequest w = widen(r);
        // Checked before the narrowing to 16 bits below, where 65616 would silently turn into port
        // 80.
        if (r.port <= 0 || r.port > 65535) throw SystemHttpError("WinINet: port " + std::to_string(r.port) + " tidak sah");

        // The three handles are destroyed in reverse order of declaration, so the request closes
        // before its connection and the connection before its session.
        const InternetHandle session(
            InternetOpenW(w.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
        if (!session.get()) fail("InternetOpenW gagal");
        // Five seconds is the least allowed: 1000 becomes 5000, while 30000 stays. Set on the
        // session, the value is inherited by the handles opened from it.
        DWORD timeout = static_cast<DWORD>(std::max(5000, r.timeout_ms));
        for (const DWORD option :
             {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
            InternetSetOptionW(session.get(), option, &timeout, sizeof(timeout));

        // For HTTP this does not contact the server yet; network errors show up when the request
        // is sent.
        const InternetHandle connection(InternetConnectW(session.get(), w.host.c_str(),
                                                         static_cast<INTERNET_PORT>(r.port), nullptr, nullptr,
                                                         INTERNET_SERVICE_HTTP, 0, 0));
        if (!connection.get()) fail("InternetConnectW gagal ke " + r.host + ":" + std::to_string(r.port));

        const DWORD flags = kRequestFlags | (r.scheme == "https" ? INTERNET_FLAG_SECURE : 0) |
                            (r.follow_redirects ? 0 : INTERNET_FLAG_NO_AUTO_REDIRECT);
        const InternetHandle request(HttpOpenRequestW(connection.get(), w.method.c_str(), w.object_name.c_str(),
                                                      nullptr, nullptr, nullptr, flags, 0));
        if (!request.get()) fail("HttpOpenRequestW gagal");

        // The header length counts wchar_t units, the body length counts bytes. Empty parts are
        // passed as null with length 0.
        if (!HttpSendRequestW(request.get(), w.header_block.empty() ? nullptr : w.header_block.c_str(),
                              static_cast<DWORD>(w.header_block.size()),
                              r.body.empty() ? nullptr : const_cast<char*>(r.body.data()),
                              static_cast<DWORD>(r.body.size())))
            fail("HttpSendRequestW gagal ke " + r.host);

        SystemHttpHead head;
        DWORD status = 0;
        DWORD size = sizeof(status);
        DWORD index = 0;
        // The number flag makes WinINet write a DWORD instead of text. If the query fails, the
        // status keeps its initial value.
        if (HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index))
            head.status = static_cast<int>(status);
        // A header block longer than the buffer leaves the headers empty; the body still comes.
        std::vector<wchar_t> raw(kHeaderBufferBytes / sizeof(wchar_t));
        // Must be reset, since it still holds the size of the status number. On success it returns
        // the bytes written without the terminator, hence the division below.
        size = kHeaderBufferBytes;
        index = 0;
        if (HttpQueryInfoW(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, &index))
            head.headers = parse_raw_headers(win::to_utf8(std::wstring_view(raw.data(), size / sizeof(wchar_t))));

        std::vector<char> buffer(chunk_size == 0 ? kDefaultChunk : chunk_size);
        for (;;) {
            DWORD read = 0;
            // A read can fail after earlier chunks were delivered, so the sink may have seen part
            // of a body when this throws.
            if (!InternetReadFile(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read))
                fail("InternetReadFile terputus");
            // A successful read of zero bytes marks the end of the body; an empty body never calls
            // the sink.
            if (read == 0) break;
            // The view points into the buffer that the next read overwrites, so the sink must copy
            // what it wants to keep.
            sink(std::string_view(buffer.data(), read), head);
        }
        return head;
    }
};

}  // namespace

std::shared_ptr<SystemHttp> SystemHttp::system() { return std::make_shared<WinInetSystemHttp>(); }

}  // namespace pellum::platform
