// Being written: sidebar and header services.
#include "shell/pellum_desktop_api.h"

namespace pellum::shell {
// Each method gives a fixed answer: toggle_theme the text "Dark", the others an empty JSON object.
// Arguments are ignored and no state is read or changed, so a call from the page that passes the
// argument checks gets the same answer whatever it sent.
std::string PellumDesktopAPI::toggle_theme() { return "Dark"; }
Json PellumDesktopAPI::pick_excel_file(const std::string&) { return Json::object(); }
Json PellumDesktopAPI::download_template(const std::string&) { return Json::object(); }
Json PellumDesktopAPI::open_output_folder() { return Json::object(); }
Json PellumDesktopAPI::open_whatsapp() { return Json::object(); }
Json PellumDesktopAPI::open_pdf_guide() { return Json::object(); }
Json PellumDesktopAPI::get_telegram_settings() { return Json::object(); }
Json PellumDesktopAPI::test_telegram(const std::optional<std::string>&, const std::optional<std::string>&) {
    return Json::object();
}
Json PellumDesktopAPI::save_telegram(const std::optional<std::string>&, const std::optional<std::string>&) {
    return Json::object();
}
}  // namespace pellum::shell
