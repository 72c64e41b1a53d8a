/*
 * Passes sleep prevention and its release to the platform, logs when prevention is unavailable and
 * drops every exception, so neither call can fail its caller.
 */
#include "services/sleep_control.h"

#include "platform/power.h"
#include "platform/seam.h"
#include "services/log.h"

namespace pellum::services {

void cegah_sleep() {
    try {
        if (!platform::use<platform::Power>().keep_awake())
            catat_log("Pencegah sleep tidak tersedia di sistem ini; komputer mengikuti pengaturan dayanya.", "SYS");
    } catch (...) {
    }
}

void izinkan_sleep() {
    try {
        platform::use<platform::Power>().allow_sleep();
    } catch (...) {
    }
}

}  // namespace pellum::services
