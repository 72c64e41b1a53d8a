#pragma once
// The two bulk crediting missions: input-tax invoices and other input-tax
// documents listed in a credit workbook are credited or un-credited one by one
// in the portal, in a browser the user signs in to by hand.

#include <string>

#include "modules/download_mission_frame.h"

namespace pellum::modules::credit_process {

// Invoices on the input-tax page. Runs the whole mission on the calling thread,
// never raises and calls `callback_finish` (when given) exactly once.
void jalankan_faktur_pajak_credit(const std::string& file_path, const CallbackFinish& callback_finish);

// Other documents on the special input-tax page; as above.
void jalankan_dokumen_lain_credit(const std::string& file_path, const CallbackFinish& callback_finish);

}  // namespace pellum::modules::credit_process
