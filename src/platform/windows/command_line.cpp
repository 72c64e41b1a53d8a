#include "platform/windows/command_line.h"

#include <stdexcept>

namespace pellum::platform::win {
namespace {

bool needs_quotes(const std::wstring& arg) {
    return arg.empty() || arg.find_first_of(L" \t\n\v\"") != std::wstring::npos;
}

// Backslashes are literal except before a double quote, where each pair stands for
// one backslash and a lone one escapes the quote.
void append_quoted(std::wstring& out, const std::wstring& arg) {
    if (!needs_quotes(arg)) {
        out += arg;
        return;
    }
    out += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');  // the closing quote must stay a quote
    out += L'"';
}

}  // namespace

std::wstring command_line(const std::vector<std::wstring>& argv) {
    if (argv.empty() || argv[0].empty()) throw std::invalid_argument("no program");
    // The program name is read up to the next quote, without escapes.
    if (argv[0].find(L'"') != std::wstring::npos) throw std::invalid_argument("program name holds a quote");
    std::wstring line = needs_quotes(argv[0]) ? L"\"" + argv[0] + L"\"" : argv[0];
    for (std::size_t i = 1; i < argv.size(); ++i) {
        line += L' ';
        append_quoted(line, argv[i]);
    }
    return line;
}

}  // namespace pellum::platform::win
