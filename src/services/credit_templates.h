#pragma once
// The two blank credit workbooks the user fills in: one for input-tax invoices,
// one for other input-tax documents.

#include <filesystem>
#include <string>

namespace pellum::services {

// Write the template to `filepath`, replacing a file of that name whole, and
// return `filepath`. A failure reaches the caller as xlsx::WriteError with the
// writer's message; nothing is logged here.
std::filesystem::path generate_template_excel_faktur(const std::filesystem::path& filepath);
std::filesystem::path generate_template_excel_doklain(const std::filesystem::path& filepath);

}  // namespace pellum::services
