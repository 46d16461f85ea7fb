#pragma once
// What the readers of the three formats share: the file's name for messages, the line
// being read, decoding of hex digits with errors that name the place, checksum warnings,
// and handing data to the sink. One reader per file; the caller skips blank lines.

#include "image/ImageSink.h"
#include "image/WarningSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace image {

class RecordReader {
public:
    RecordReader(std::string fileName, ImageSink& sink, WarningSink* warnings);
    virtual ~RecordReader() = default;
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads one non-blank line, its number `line` (1-based). Returns false after the
    // record that ends the data: nothing after it is read. Raises EImageError for a
    // malformed record.
    virtual bool ReadLine(std::string_view text, std::uint64_t line) = 0;
    // As ReadLine, but only the addresses count: the data bytes handed to the sink may be
    // anything, and neither they nor the checksum need to be checked. For the look at a
    // file's order before it is read.
    virtual bool ScanLine(std::string_view text, std::uint64_t line) { return ReadLine(text, line); }

protected:
    // Raises EImageError "FILE:LINE: what" for the current line.
    [[noreturn]] void Fail(const std::string& what) const;
    // Decodes `text`, pairs of hex digits, into bytes_ and returns how many; raises for
    // a character that is not a hex digit or an odd count of digits. The 16 bytes after
    // them are zero.
    std::size_t DecodeRecord(std::string_view text);
    // Raises for the first character of `text` that is not a hex digit, else for an odd
    // count of digits.
    [[noreturn]] void FailDigits(std::string_view text) const;
    // Warns when the record's checksum is not the one its bytes give.
    void CheckSum(unsigned given, unsigned expected);
    // Hands `count` bytes at `address` to the sink; the part past 0xFFFFFFFF goes on at 0.
    void Emit(std::uint32_t address, const std::uint8_t* bytes, std::size_t count)
    {
        if (count != 0 && count <= (std::uint64_t{1} << 32) - address)
            sink_.Data(address, bytes, count, line_);
        else if (count != 0)
            EmitWrapping(address, bytes, count);
    }

    // The longest record: an Intel HEX one of 255 data bytes and 5 others.
    static constexpr std::size_t kMaxRecord = 260;
    // Decoded bytes of the current record, and room for the zeros DecodeRecord writes
    // after them.
    std::uint8_t bytes_[kMaxRecord + 16] = {};
    std::uint64_t line_ = 0;

    ImageSink& Sink() const { return sink_; }

private:
    void EmitWrapping(std::uint32_t address, const std::uint8_t* bytes, std::size_t count);

    std::string fileName_;
    ImageSink& sink_;
    WarningSink* warnings_; // none: warnings are not wanted
};

}  // namespace image
