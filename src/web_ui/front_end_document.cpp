/*
 * Wraps the externally linked bytes and their explicit length in a view, so no copy is made.
 */
#include "web_ui/front_end_document.h"

#include <cstddef>

namespace web_ui::detail {
extern const char front_end_document_bytes[];
extern const std::size_t front_end_document_size;
}  // namespace web_ui::detail

namespace web_ui {

std::string_view front_end_document() {
    return {detail::front_end_document_bytes, detail::front_end_document_size};
}

}  // namespace web_ui
