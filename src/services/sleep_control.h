#pragma once
// Keeps the computer awake while the program runs its missions.

namespace pellum::services {

void cegah_sleep();
void izinkan_sleep();

}  // namespace pellum::services
