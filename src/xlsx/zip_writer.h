#pragma once
// An .xlsx package (a zip archive) being written: fixed parts from memory and
// big ones streamed, deflated fast, all written out by close(). Internal to xlsx.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

struct zip;
struct zip_source;

namespace pellum::xlsx {

// A part made piece by piece while the archive is written.
class PartStream {
public:
    virtual ~PartStream() = default;
    // Back to the part's first byte.
    virtual void restart() = 0;
    // Up to `size` bytes of the part into `out`; 0 once the part is complete.
    virtual std::size_t read(char* out, std::size_t size) = 0;
};

class ZipWriter {
public:
    // Nothing is created on disk before close(). Throws WriteError.
    explicit ZipWriter(const std::filesystem::path& file);
    ~ZipWriter();  // without close(): nothing is written
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // `content` must outlive close().
    void add(const char* part_name, std::string_view content);
    // `stream` must outlive close(); what it throws, close() throws.
    void add(const char* part_name, PartStream& stream);

    // Writes the archive. Throws WriteError with the texts the workbook writer
    // gives for the same failures.
    void close();

    struct Streamed;  // a stream as the archive reads it, in the .cpp

private:
    void add_source(const char* part_name, ::zip_source* source);

    ::zip* archive_ = nullptr;
    std::vector<std::unique_ptr<Streamed>> streams_;
};

}  // namespace pellum::xlsx
