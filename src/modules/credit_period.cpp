/*
 * Compares month lists rather than raw text, so the wording around a month plays no part in the
 * verdict.
 */
#include "modules/credit_period.h"

#include <vector>

#include "modules/prepop_filter_check.h"

namespace pellum::modules::credit_process {
namespace {

std::string joined(const std::vector<std::string>& months) {
    std::string out;
    for (const auto& m : months) out += (out.empty() ? "" : ", ") + m;
    return out;
}

}  // namespace

std::string period_mismatch(std::string_view shown, std::string_view masa) {
    const auto wanted = excel_prepop::bulan_dalam_teks(masa);
    // A source text naming several months gives no verdict either: there is no single month to
    // hold the record to.
    if (wanted.size() != 1) return "";
    const auto months = excel_prepop::bulan_dalam_teks(shown);
    if (months == wanted) return "";
    if (months.empty()) return "tanpa masa, bukan " + wanted.front();
    return "bermasa " + joined(months) + ", bukan " + wanted.front();
}

}  // namespace pellum::modules::credit_process
