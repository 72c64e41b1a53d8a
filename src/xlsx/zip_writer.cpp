/*
 * Builds a zip archive through libzip, which only collects sources while parts are added and reads
 * them when close() writes the file. Fixed parts are buffers that stay with the caller; streamed
 * ones go through stream_command, a callback that drives a PartStream with the library's commands.
 * Each streamed part has a Streamed record for its error, its size and any exception, and the
 * library holds a pointer to it until the archive is closed or discarded. Exceptions are parked
 * there and thrown again by close().
 */
#include "xlsx/zip_writer.h"

#include <zip.h>

#include <exception>
#include <optional>
#include <vector>

#include "xlsx/write_error.h"

namespace pellum::xlsx {

namespace {

// Deflate's fastest level: a sheet of texts packs almost as small, in half the time.
constexpr zip_uint32_t kCompressionLevel = 1;

const char* const kCreateFailed = "Error creating output xlsx file. Usually a permissions error.";
const char* const kCloseFailed = "Unknown zip error when closing xlsx file.";
const char* const kOutOfMemory = "Memory error, failed to malloc() required memory.";

}  // namespace

// Held by unique_ptr in streams_, so its address stays the same when that vector grows; the
// library keeps the bare pointer.
struct ZipWriter::Streamed {
    PartStream& stream;
    zip_error_t error;
    std::exception_ptr failure;
    std::optional<zip_uint64_t> size;
};

namespace {

// The part is made once just to count its bytes: with its size unknown the
// library marks the entry for 64-bit sizes, which not every reader takes well.
zip_uint64_t measured_size(PartStream& stream) {
    std::vector<char> scratch(1 << 16);
    zip_uint64_t size = 0;
    // Rewinds before counting and again after, so the stream is at its first byte whatever was
    // read earlier. The stream must give the same number of bytes on every pass, as the counted
    // size is what the library is told.
    stream.restart();
    while (const std::size_t n = stream.read(scratch.data(), scratch.size())) size += n;
    stream.restart();
    return size;
}

zip_int64_t stream_command(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& part = *static_cast<ZipWriter::Streamed*>(state);
    try {
        switch (command) {
            case ZIP_SOURCE_OPEN: part.stream.restart(); return 0;
            case ZIP_SOURCE_READ: return static_cast<zip_int64_t>(part.stream.read(static_cast<char*>(data), length));
            case ZIP_SOURCE_CLOSE: return 0;
            case ZIP_SOURCE_STAT: {
                // The library may ask for the size more than once; keeping it saves making the
                // whole part again.
                if (!part.size) part.size = measured_size(part.stream);
                auto* stat = static_cast<zip_stat_t*>(data);
                zip_stat_init(stat);
                stat->size = *part.size;
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(*stat);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&part.error, data, length);
            // Nothing to release: the ZipWriter owns the Streamed record and the caller owns the
            // stream.
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default: zip_error_set(&part.error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    } catch (...) {
        // nothing may unwind through the library
        part.failure = std::current_exception();
        // Makes the library give up, so zip_close fails and close() can find the stored exception.
        zip_error_set(&part.error, ZIP_ER_INTERNAL, 0);
        return -1;
    }
}

}  // namespace

ZipWriter::ZipWriter(const std::filesystem::path& file) {
    // the library takes UTF-8 file names on every system
    const std::u8string name = file.u8string();
    int error = 0;
    archive_ = zip_open(reinterpret_cast<const char*>(name.c_str()), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) throw WriteError(error == ZIP_ER_MEMORY ? kOutOfMemory : kCreateFailed);
}

ZipWriter::~ZipWriter() {
    // Must come before the records are finished, because discarding the archive frees its sources
    // and that calls stream_command with pointers to them.
    if (archive_) zip_discard(archive_);
    for (auto& part : streams_) zip_error_fini(&part->error);
}

void ZipWriter::add(const char* part_name, std::string_view content) {
    add_source(part_name, zip_source_buffer(archive_, content.data(), content.size(), 0));
}

void ZipWriter::add(const char* part_name, PartStream& stream) {
    auto& part = streams_.emplace_back(new Streamed{stream, {}, nullptr, std::nullopt});
    zip_error_init(&part->error);
    add_source(part_name, zip_source_function(archive_, stream_command, part.get()));
}

void ZipWriter::add_source(const char* part_name, zip_source_t* source) {
    if (!source) throw WriteError(kOutOfMemory);
    const zip_int64_t index = zip_file_add(archive_, part_name, source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds.
        zip_source_free(source);
        throw WriteError(kOutOfMemory);
    }
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kCompressionLevel) != 0) {
        throw WriteError(kCloseFailed);
    }
}

void ZipWriter::close() {
    if (zip_close(archive_) == 0) {
        // A successful zip_close has freed the archive, so the destructor must not discard it.
        // After a failure the pointer stays and the destructor does.
        archive_ = nullptr;
        return;
    }
    for (const auto& part : streams_) {
        // Comes before the library's code, which for a failed stream says no more than "internal
        // error".
        if (part->failure) std::rethrow_exception(part->failure);
    }
    switch (zip_error_code_zip(zip_get_error(archive_))) {
        case ZIP_ER_MEMORY: throw WriteError(kOutOfMemory);
        case ZIP_ER_OPEN:
        case ZIP_ER_TMPOPEN: throw WriteError(kCreateFailed);
        default: throw WriteError(kCloseFailed);
    }
}

}  // namespace pellum::xlsx
