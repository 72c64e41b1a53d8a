#include "shell/front_end_page.h"

#include "net/service_endpoints.h"
#include "shell/common/asset_path.h"
#include "shell/common/page_script.h"
#include "shell/common/shell_constants.h"
#include "web_ui/front_end_document.h"

namespace pellum::shell {
namespace {

// The search resumes behind the placeholder in the source text, so an inserted value is not
// searched again in the same pass. The placeholder must not be empty, or the position would never
// advance.
std::string replace_all(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
        result.append(text.substr(from, at - from)).append(value);
        from = at + placeholder.size();
    }
    result.append(text.substr(from));
    return result;
}

// `value` as the inside of a quoted script text: the domain comes from the
// environment, so no quote, line break or "</script>" of it may end that text.
std::string script_text(std::string_view value) {
    const auto json = ascii_json(Json(std::string(value)));
    const auto inside = json.substr(1, json.size() - 2);
    return replace_all(replace_all(inside, "'", "\\u0027"), "<", "\\u003c");
}

}  // namespace

std::string fill_front_end_placeholders(std::string_view document, std::string_view logo_data_uri,
                                        std::string_view version, std::string_view service_domain) {
    const auto with_logo = replace_all(document, "__DRAVO_LOGO_URI__", logo_data_uri);
    const auto with_version = replace_all(with_logo, "__DRAVO_APP_VERSION__", version);
    return replace_all(with_version, "__DRAVO_SERVICE_DOMAIN__", script_text(service_domain));
}

std::string front_end_page() {
    return fill_front_end_placeholders(web_ui::front_end_document(), get_image_data_uri("logo.png"), VERSION(),
                                       net::service_endpoints().SERVICE_DOMAIN);
}

}  // namespace pellum::shell
