#pragma once
// Blocking Yes/No confirmations and notices that any thread may ask.

#include <string_view>

namespace pellum::services {

// True only when the user confirmed.
bool konfirmasi_aplikasi(std::string_view pesan, std::string_view judul = "Konfirmasi Pellum by Dravo");

}  // namespace pellum::services
