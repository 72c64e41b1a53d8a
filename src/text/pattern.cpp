/*
 * Compiles PCRE2 patterns and searches by byte offset; split and replace_all are loops over
 * search. A search allocates its own match data, while the match context and JIT stack are kept
 * per thread, so searches on different threads share only the compiled code. Matches and split
 * pieces are views, so the subject must outlive them.
 */
#include "text/pattern.h"

#include <pcre2.h>

#include <map>
#include <mutex>
#include <utility>

namespace pellum::text {
namespace {

std::string error_text(int code) {
    PCRE2_UCHAR buffer[256];
    // A negative result means an unknown code or a buffer too small; the bare number is reported
    // then.
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "PCRE2 error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

// Per-thread match state: a JIT stack large enough for long document lines.
struct MatchResources {
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    // The stack starts at 32 KiB and may grow to 4 MiB; a match that needs more fails, and search
    // throws PatternError.
    pcre2_jit_stack* jit_stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    MatchResources() {
        // If either allocation failed, matching goes on with PCRE2's defaults.
        if (context && jit_stack) pcre2_jit_stack_assign(context, nullptr, jit_stack);
    }
    ~MatchResources() {
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_context_free(context);
    }
    MatchResources(const MatchResources&) = delete;
    MatchResources& operator=(const MatchResources&) = delete;
};

MatchResources& resources() {
    // Two matches running at once must not share a JIT stack. This one is made at a thread's first
    // search and freed when the thread ends.
    thread_local MatchResources r;
    return r;
}

struct MatchData {
    pcre2_match_data* data;
    // Sized from the pattern, so there is an offset pair for each capture group plus the whole
    // match.
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data) throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
};

// Length of the UTF-8 character that starts at `at`; 1 for a broken byte.
std::size_t char_length(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

struct Pattern::Code {
    pcre2_code* code = nullptr;
    // The pointer is still null when compiling failed and the constructor throws; pcre2_code_free
    // accepts that.
    ~Code() { pcre2_code_free(code); }
};

Match::Match(std::string_view subject, std::vector<std::size_t> offsets)
    : subject_(subject), offsets_(std::move(offsets)) {}

std::string_view Match::group(std::size_t index) const {
    // With 4 offsets, group 1 reads entries 2 and 3, while group 2 fails this test (5 >= 4) and
    // comes back empty.
    if (2 * index + 1 >= offsets_.size()) return {};
    const std::size_t b = offsets_[2 * index], e = offsets_[2 * index + 1];
    if (b == std::string_view::npos || e < b) return {};
    return subject_.substr(b, e - b);
}

Pattern::Pattern(std::string_view pattern, Case letter_case) : code_(std::make_unique<Code>()) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (!context) throw std::bad_alloc();
    // PCRE2's default newline is chosen when the library is built; fixing it keeps the meaning of
    // `.` the same everywhere.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    // Without PCRE2_MATCH_INVALID_UTF, a broken byte in the subject would end the search with an
    // error instead of being passed over.
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (letter_case == Case::insensitive) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                                &error_offset, context);
    // Freed before the check below, so the throw cannot leak it.
    pcre2_compile_context_free(context);
    if (!code_->code)
        throw PatternError("pola \"" + std::string(pattern) + "\" tidak valid pada posisi " +
                           std::to_string(error_offset) + ": " + error_text(error));
    // Without JIT the interpreter serves; only speed differs.
    pcre2_jit_compile(code_->code, PCRE2_JIT_COMPLETE);
}

// Defaulted here because unique_ptr needs the complete Code to delete it. A moved-from Pattern
// holds no code and may only be assigned to or destroyed.
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

std::optional<Match> Pattern::search(std::string_view subject, std::size_t start) const {
    // A start equal to the size is still searched, since an empty match can lie at the very end.
    if (start > subject.size()) return std::nullopt;
    static const char empty[] = "";
    const char* data = subject.data() ? subject.data() : empty;
    MatchData match(code_->code);
    // The whole subject goes in with an offset, not a shortened view, so `^` and lookbehind still
    // see the text before start.
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(data), subject.size(), start, 0,
                               match.data, resources().context);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) throw PatternError("pencarian pola gagal: " + error_text(rc));
    const uint32_t pairs = pcre2_get_ovector_count(match.data);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
    std::vector<std::size_t> offsets(2 * static_cast<std::size_t>(pairs));
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = ovector[i] == PCRE2_UNSET ? std::string_view::npos : ovector[i];
    return Match(subject, std::move(offsets));
}

// Splitting "a,,b" at "," gives "a", "" and "b"; without a match the whole subject is the single
// piece.
std::vector<std::string_view> Pattern::split(std::string_view subject) const {
    std::vector<std::string_view> pieces;
    std::size_t piece_start = 0, at = 0;
    while (at <= subject.size()) {
        auto m = search(subject, at);
        if (!m) break;
        if (m->end() == m->begin()) {
            if (m->begin() >= subject.size()) break;
            // Step over a whole character: searching again from the same offset would find the
            // same empty match forever. piece_start stays, so the character remains in the current
            // piece.
            at = m->begin() + char_length(subject, m->begin());
            continue;
        }
        pieces.push_back(subject.substr(piece_start, m->begin() - piece_start));
        piece_start = at = m->end();
    }
    pieces.push_back(subject.substr(piece_start));
    return pieces;
}

// An empty match inserts the replacement and then copies one character to move on: "x*" replaced
// by "-" in "ab" gives "-a-b-".
std::string Pattern::replace_all(std::string_view subject, std::string_view replacement) const {
    std::string out;
    out.reserve(subject.size());
    std::size_t copied = 0, at = 0;
    while (at <= subject.size()) {
        auto m = search(subject, at);
        if (!m) break;
        out.append(subject.substr(copied, m->begin() - copied)).append(replacement);
        copied = m->end();
        if (m->end() == m->begin()) {
            if (m->begin() >= subject.size()) break;
            const std::size_t n = char_length(subject, m->begin());
            out.append(subject.substr(m->begin(), n));
            copied = at = m->begin() + n;
        } else {
            at = m->end();
        }
    }
    if (copied < subject.size()) out.append(subject.substr(copied));
    return out;
}

// The returned reference stays valid because entries are never removed or replaced. The lock is
// held while compiling, so two threads asking for the same new pattern compile it once. A pattern
// that fails to compile throws before anything is stored.
const Pattern& cached(std::string_view pattern, Case letter_case) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, Case>, std::unique_ptr<Pattern>, std::less<>> patterns;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(std::string(pattern), letter_case);
    auto it = patterns.find(key);
    if (it == patterns.end())
        it = patterns.emplace(std::move(key), std::make_unique<Pattern>(pattern, letter_case)).first;
    return *it->second;
}

}  // namespace pellum::text
