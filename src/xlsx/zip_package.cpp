/*
 * Opens a zip archive held in memory and hands out its parts in pieces of at most 64 KiB. The
 * constructor keeps the bytes in the object, and the archive reads from them for as long as it is
 * open. Each call of stream looks up a part, works out how far it may unpack and counts the bytes
 * against that limit before passing them on.
 */
#include "xlsx/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "xlsx/read_error.h"

namespace pellum::xlsx {

namespace {

// A real sheet XML packs ten- to thirty-fold; a part that unpacks far beyond
// that, or beyond what a full sheet of a million rows needs, is taken for a
// damaged or hostile file before it can fill the memory.
constexpr zip_uint64_t kMaxPartBytes = 2ull << 30;
constexpr zip_uint64_t kMaxPackRatio = 100;
constexpr zip_uint64_t kRatioFreeBytes = 1u << 20;

zip_uint64_t allowed_size(zip_t* archive, zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)) return kRatioFreeBytes;
    // 5,000 packed bytes give 500,000, raised to the floor of 1,048,576; 1,000,000 give
    // 100,000,000; 30,000,000 would give 3,000,000,000 and are cut to 2,147,483,648.
    return std::min(kMaxPartBytes, std::max(kRatioFreeBytes, stat.comp_size * kMaxPackRatio));
}

}  // namespace

ZipPackage::ZipPackage(std::string bytes) : bytes_(std::move(bytes)) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer in the hands of bytes_, which therefore must not change while the
    // archive is open.
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        // An opened archive owns the source; only after a failed open is it still ours to free.
        if (!archive_) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!archive_) throw ReadError("Bukan file Excel .xlsx yang utuh (arsip zip tidak terbaca).");
}

ZipPackage::~ZipPackage() {
    if (archive_) zip_discard(archive_);
}

bool ZipPackage::stream(std::string_view part_name, const Consumer& consume) const {
    const std::string name(part_name);
    const zip_int64_t found = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    if (found < 0) return false;
    const auto index = static_cast<zip_uint64_t>(found);
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_, index, 0), &zip_fclose);
    if (!file) throw ReadError("Workbook rusak: bagian " + name + " tidak bisa dibuka.");
    const zip_uint64_t allowed = allowed_size(archive_, index);
    zip_uint64_t total = 0;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        // A wrong checksum shows only at the end of the part, so the consumer may already have
        // received all of its data when this throws.
        if (n < 0) throw ReadError("Workbook rusak: bagian " + name + " tidak utuh.");
        if (n == 0) break;
        total += static_cast<zip_uint64_t>(n);
        if (total > allowed) throw ReadError("Workbook rusak: bagian " + name + " terlalu besar.");
        consume(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return true;
}

}  // namespace pellum::xlsx
