#pragma once
// Downloads the approved pre-populated input-tax lists as the portal's own Excel
// exports, page by page, and merges this mission's exports into one workbook:
// the invoices two months per filter (on request with every invoice's PDF), the
// other documents one month per filter.

#include <functional>
#include <string>
#include <vector>

namespace pellum::modules::excel_prepop {

using CallbackFinish = std::function<void()>;

// The mission entries, as the shell starts them on a thread of their own. Never
// raise; call `callback_finish` exactly once, before the merge of the exports.
void jalankan_download_prepop_faktur(const std::string& tahun_target, const std::vector<std::string>& list_masa_user,
                                     const CallbackFinish& callback_finish, bool download_pdf = false);
void jalankan_download_prepop_doklain(const std::string& tahun_target, const std::vector<std::string>& list_masa_user,
                                      const CallbackFinish& callback_finish);

// The twelve months for exactly ["ALL"], else the user's months as given.
std::vector<std::string> target_bulan(const std::vector<std::string>& list_masa_user);

// Consecutive groups of two months (the portal's period filter takes at most
// two); an odd count leaves a last group of one.
std::vector<std::vector<std::string>> chunks_masa(const std::vector<std::string>& bulan);

// The months of a group joined by ", ".
std::string chunk_label(const std::vector<std::string>& chunk);

}  // namespace pellum::modules::excel_prepop
