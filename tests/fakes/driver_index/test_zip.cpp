/*
 * Builds an archive on disk with libzip, then reads the file back so that a test can serve its
 * bytes.
 */
#include "test_zip.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pellum::fakes {

std::string write_zip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("zip_open failed: " + std::to_string(error));
    for (const auto& e : entries) {
        // libzip does not copy the content here; it reads it in zip_close, so the entries must
        // stay alive until then.
        zip_source_t* source = zip_source_buffer(zip, e.content.data(), e.content.size(), 0);
        if (!source || zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes the source over only on success.
            if (source) zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("zip entry " + e.name + " could not be added");
        }
    }
    if (zip_close(zip) != 0) {
        // A failed close leaves the archive open.
        zip_discard(zip);
        throw std::runtime_error("zip could not be written");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace pellum::fakes
