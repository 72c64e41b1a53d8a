/*
 * Checks a workbook's header against the required columns, and saves an empty-handed user a
 * template to fill in. periksa_kolom and pilihan_template only work out results, without showing
 * anything; validate_columns and unduh_template_excel_dialog put those results into toolkit boxes
 * and the save dialog.
 */
#include "dialogs/credit_template_dialogs.h"

#include <QFileDialog>
#include <QString>

#include "dialogs/dialog_texts.h"
#include "dialogs/standard_boxes.h"
#include "services/credit_templates.h"
#include "xlsx/workbook_reader.h"

namespace pellum::dialogs {

std::optional<ColumnCheckProblem> periksa_kolom(const std::filesystem::path& filepath,
                                                const std::vector<std::string>& required_cols) {
    xlsx::Table table;
    try {
        table = xlsx::read_first_sheet(filepath);
    } catch (const std::exception& e) {
        // A read failure is returned as a problem rather than thrown, with the reader's own
        // message as the text.
        return ColumnCheckProblem{platform::BoxKind::error, "Error File", e.what()};
    }
    // Names are joined in the order of required_cols: if A, B and C are required and only B
    // exists, the text ends in "A, C". An empty list of required names passes for any readable
    // file.
    std::string missing;
    for (const auto& name : required_cols) {
        if (table.find_column(name)) continue;
        if (!missing.empty()) missing += ", ";
        missing += name;
    }
    if (missing.empty()) return std::nullopt;
    return ColumnCheckProblem{platform::BoxKind::warning, "Format Salah", "Kolom hilang: " + missing};
}

bool validate_columns(const std::filesystem::path& filepath, const std::vector<std::string>& required_cols) {
    const auto problem = periksa_kolom(filepath, required_cols);
    if (!problem) return true;
    tampilkan_kotak_standar(nullptr, problem->kind, QString::fromStdString(problem->title),
                            QString::fromStdString(problem->text));
    return false;
}

TemplateChoice pilihan_template(const std::string& jenis) {
    // Exact, case-sensitive comparison: "Faktur" gets the other-documents template.
    if (jenis == "faktur") {
        return {true, "Template_Kredit_Faktur_Pellum.xlsx", "Simpan Template Excel (Faktur Pajak)"};
    }
    return {false, "Template_Kredit_DokLain_Pellum.xlsx", "Simpan Template Excel (Dokumen Lain)"};
}

void unduh_template_excel_dialog(const std::string& jenis, QWidget* parent) {
    const TemplateChoice choice = pilihan_template(jenis);
    use_indonesian_dialog_texts();  // before the dialog exists: it reads them when made
    QFileDialog dialog(parent, QString::fromStdString(choice.dialog_title));
    label_in_indonesian(dialog, QStringLiteral("Simpan"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix when the typed name has none, so "data" is saved as "data.xlsx".
    dialog.setDefaultSuffix("xlsx");
    dialog.setNameFilter("Excel Files (*.xlsx)");
    dialog.selectFile(QString::fromStdString(choice.suggested_name));
    // Leaves before any generator runs, so a cancelled dialog creates no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // The generators report failure by throwing; the success box comes after them inside the try,
    // so it appears only once the chosen one has returned.
    try {
        const std::filesystem::path target(path.toStdString());
        if (choice.invoice) {
            services::generate_template_excel_faktur(target);
        } else {
            services::generate_template_excel_doklain(target);
        }
        tampilkan_kotak_standar(parent, platform::BoxKind::info, "Berhasil",
                                "Template Excel berhasil disimpan ke:\n" + path);
    } catch (const std::exception& e) {
        tampilkan_kotak_standar(parent, platform::BoxKind::error, "Error",
                                "Gagal membuat template Excel:\n" + QString::fromUtf8(e.what()));
    }
}

}  // namespace pellum::dialogs
