#include "xlsx/zip_package.h"

#include <zip.h>

#include <memory>

#include "xlsx/read_error.h"

namespace pellum::xlsx {

namespace {
// An .xlsx part that unpacks beyond this is taken for a damaged or hostile file.
constexpr zip_uint64_t kMaxPartBytes = 1024ull * 1024 * 1024;
}  // namespace

ZipPackage::ZipPackage(std::string bytes) : bytes_(std::move(bytes)) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive_) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!archive_) throw ReadError("Bukan file Excel .xlsx yang utuh (arsip zip tidak terbaca).");
}

ZipPackage::~ZipPackage() {
    if (archive_) zip_discard(archive_);
}

std::optional<std::string> ZipPackage::read(std::string_view part_name) const {
    const std::string name(part_name);
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0),
                                                             &zip_fclose);
    if (!file) throw ReadError("Workbook rusak: bagian " + name + " tidak bisa dibuka.");
    std::string out;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) throw ReadError("Workbook rusak: bagian " + name + " tidak utuh.");
        if (n == 0) break;
        if (out.size() + static_cast<zip_uint64_t>(n) > kMaxPartBytes) {
            throw ReadError("Workbook rusak: bagian " + name + " terlalu besar.");
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace pellum::xlsx
