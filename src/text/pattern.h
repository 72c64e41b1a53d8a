#pragma once
// Regular expressions on document text (PCRE2, UTF-8 with Unicode classes):
// `\s` is any Unicode white space, `\d` any Unicode decimal digit, `.` anything
// but a line feed, `^`/`$` the start and the end of the searched text.
// Subjects that are not valid UTF-8 are searched too: a broken byte matches nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::text {

// A pattern that does not compile, or a search that ran out of its step or memory budget.
class PatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Case { sensitive, insensitive };

// One successful search: the whole match and its capture groups, as views into the subject.
class Match {
public:
    Match(std::string_view subject, std::vector<std::size_t> offsets);
    // Group 0 is the whole match; a group that took no part is empty.
    std::string_view group(std::size_t index) const;
    std::size_t begin() const { return offsets_[0]; }
    std::size_t end() const { return offsets_[1]; }

private:
    std::string_view subject_;
    std::vector<std::size_t> offsets_;  // begin, end per group; npos when unset
};

class Pattern {
public:
    explicit Pattern(std::string_view pattern, Case letter_case = Case::sensitive);
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    // The leftmost match at or after `start` (a byte offset).
    std::optional<Match> search(std::string_view subject, std::size_t start = 0) const;
    bool found_in(std::string_view subject) const { return search(subject).has_value(); }
    // The pieces between the matches, as Python's re.split without groups gives them;
    // an empty match does not split.
    std::vector<std::string_view> split(std::string_view subject) const;
    // Every match replaced by `replacement`, taken literally.
    std::string replace_all(std::string_view subject, std::string_view replacement) const;

private:
    struct Code;
    std::unique_ptr<Code> code_;
};

// The compiled pattern for this text and case rule, compiled once per process.
const Pattern& cached(std::string_view pattern, Case letter_case = Case::sensitive);

}  // namespace pellum::text
