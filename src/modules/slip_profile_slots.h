#pragma once
// What the PDF slip download missions fill alike: the frame's slots taken from
// their profile, and the settings that several of them share to the letter.

#include <string>

#include "modules/download_mission_frame.h"
#include "modules/slip_download_profile.h"

namespace pellum::modules {

// Fills the frame's table wait and page pass with the shared ones of `profile`,
// which must live as long as the slots (the missions keep theirs static).
void gunakan_profil(DownloadMissionSlots& slots, const SlipDownloadProfile& profile, const std::string& tahun);

// The paging of the issued-slip lists (e-Bupot, 1721-A1): each page's log line
// "--- Halaman {hal} ({masa}) ---" and progress text, the paginator's Next, scrolled
// to and awaited, and the texts for an empty period and the list's end.
void use_issued_list_paging(DownloadMissionSlots& slots);

// The row lines of the issued-slip lists: "[{row}/{total}] OK: ..." and
// "[{row}/{total}] Gagal: ...", and the progress text of each row.
void use_issued_list_row_lines(SlipDownloadProfile& profile);

// The row download's results and lines of the other parties' slips and the output
// tax invoices: a skipped file, the PDF icon when the button is missing, a minute's
// wait for the file, "[{row}] OK: ..." and "[{row}] Gagal: ...", and the retry
// announced after the pause without naming the rows.
void use_short_row_lines(SlipDownloadProfile& profile);

// The hand-over of a finished e-Bupot or other parties' slip download to the
// bupot recap of the download folder, with its log line and Telegram notice.
void hand_over_to_bupot_recap(int sukses_total, const CallbackFinish& callback_finish);

}  // namespace pellum::modules
