#pragma once
// Template and header-check services for a front end built on the desktop
// toolkit; they show the toolkit's own boxes and save dialog. The web front end
// does both through the shell instead.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

class QWidget;

namespace pellum::dialogs {

// What a header check has to tell the user.
struct ColumnCheckProblem {
    platform::BoxKind kind;
    std::string title;
    std::string text;
};

// Reads the first sheet of `filepath`; none when every name of `required_cols`
// is a column name (exact comparison), else the "Format Salah" warning listing
// the missing names, or the "Error File" error when the file cannot be read.
std::optional<ColumnCheckProblem> periksa_kolom(const std::filesystem::path& filepath,
                                                const std::vector<std::string>& required_cols);

// periksa_kolom, its box shown on the GUI thread; true when all columns are there.
bool validate_columns(const std::filesystem::path& filepath, const std::vector<std::string>& required_cols);

// The save dialog's suggestion and title for a template kind: "faktur" the
// invoice template, any other text the other-documents one.
struct TemplateChoice {
    bool invoice;
    std::string suggested_name;
    std::string dialog_title;
};
TemplateChoice pilihan_template(const std::string& jenis);

// Asks where to save the template of `jenis` and writes it there; cancelling
// writes and shows nothing. Success and failure are told in a box owned by `parent`.
void unduh_template_excel_dialog(const std::string& jenis = "faktur", QWidget* parent = nullptr);

}  // namespace pellum::dialogs
