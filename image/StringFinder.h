#pragma once
// Finds the strings in data given in ascending address order: maximal runs of bytes
// 32..126 at consecutive addresses. A run of at least the minimum length is handed on as
// "AAAAAAAA  text", the address of its first byte in 8 upper-case hex digits.

#include "image/ImageSink.h"
#include "image/StringsListing.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace image {

class StringFinder final : public ImageSink {
public:
    StringFinder(std::size_t minLength, const LineSink& out);

    // Data must come in ascending order of addresses, never overlapping what came before.
    void Data(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line) override;
    // Ends the last run: no more data follows.
    void Finish() { End(); }

private:
    static constexpr std::size_t kPrefix = 10; // "AAAAAAAA  "

    // Ends the open run, handing it on when it is long enough.
    void End()
    {
        if (size_ != kPrefix)
            EndOpenRun();
    }
    // Adds `count` (at most 16) bytes to the open run; 16 bytes at `bytes` may be read.
    void Append(const std::uint8_t* bytes, std::size_t count)
    {
        if (size_ + 16 > capacity_)
            Grow();
        Copy16(bytes, text_.get() + size_);
        size_ += count;
    }
    static void Copy16(const std::uint8_t* from, char* to);
    void Grow();
    void EndOpenRun();
    // Hands on the string of `count` bytes at `address`.
    void Put(std::uint32_t address, const std::uint8_t* bytes, std::size_t count);

    std::size_t minLength_;
    const LineSink& out_;
    std::uint64_t next_ = ~std::uint64_t{0}; // the address right after the data so far
    std::uint32_t runStart_ = 0; // of the open run
    // The prefix, then the open run's text; only the prefix when no run is open.
    std::unique_ptr<char[]> text_;
    std::size_t size_ = kPrefix;
    std::size_t capacity_ = 0;
};

}  // namespace image
