#pragma once
// Where a record reader hands the data it reads: bytes at absolute addresses, in the
// order of the file's records.

#include <cstddef>
#include <cstdint>

namespace image {

class ImageSink {
public:
    // Bytes read past the data, so that sinks may read 16 bytes at a time.
    static constexpr std::size_t kSlack = 16;

    virtual ~ImageSink() = default;
    // `count` (at least 1) bytes at `address`, from the record on `line` (1-based). The
    // range never runs past 0xFFFFFFFF, and the kSlack bytes after it may be read.
    virtual void Data(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line) = 0;
};

}  // namespace image
