#pragma once
// Stored forms of a secret such as the bot token:
//   "DPAPI:" + Base64 of a blob protected for the current user (the only form written),
//   "SEAL:" + 64 lower-case hex HMAC-SHA-256 tag + ":" + Base64 of the text (read only),
//   any other text: the secret stored plainly (read only).

#include <string>
#include <string_view>

#include "settings/digest.h"

namespace pellum::settings {

// The protected form; empty for an empty text or when protection is not available.
std::string dpapi_encrypt_text(std::string_view plain_text);
// The secret of any stored form; empty when it cannot be turned back.
std::string dpapi_decrypt_text(std::string_view cipher_text);

// The key that verifies sealed values: SHA-256 over a label, this computer's
// identifier, its host name and the system's name. Never stored.
Digest _get_local_hmac_key();
// This computer's identifier: the installation's id, else the hardware address in
// decimal, else a fixed text. Never empty.
std::string _get_machine_registry_guid();

}  // namespace pellum::settings
