/*
 * Turns a title and a text into one question box and waits for it; any answer other than yes
 * counts as a refusal.
 */
#include "services/confirmations.h"

#include <string>

#include "platform/message_box.h"
#include "platform/seam.h"

namespace pellum::services {

bool konfirmasi_aplikasi(std::string_view pesan, std::string_view judul) {
    return platform::use<platform::MessageBox>().show(platform::BoxKind::question, std::string(judul),
                                                      std::string(pesan)) == platform::BoxAnswer::yes;
}

}  // namespace pellum::services
