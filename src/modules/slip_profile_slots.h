#pragma once

#include <string>

#include "modules/download_mission_frame.h"
#include "modules/slip_download_profile.h"

namespace pellum::modules {

// Fills the frame's table wait and page pass with the shared ones of `profile`,
// which must live as long as the slots (the missions keep theirs static).
void gunakan_profil(DownloadMissionSlots& slots, const SlipDownloadProfile& profile, const std::string& tahun);

}  // namespace pellum::modules
