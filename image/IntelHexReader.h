#pragma once
// Intel HEX records: ":" then pairs of hex digits: byte count, 16-bit offset, record
// type, data, checksum (the two's complement of the sum of the bytes before it).
// 00 data; 01 end of file; 02 extended segment address (base = value * 16, the offset
// wraps inside the 64 KiB segment); 03 and 05 start addresses; 04 extended linear
// address (base = value << 16). Until a 02 or 04 record the base is 0 and offsets wrap
// at 64 KiB, as in a segment.

#include "image/RecordReader.h"

namespace image {

class IntelHexReader final : public RecordReader {
public:
    using RecordReader::RecordReader;
    bool ReadLine(std::string_view text, std::uint64_t line) override;
    bool ScanLine(std::string_view text, std::uint64_t line) override;

private:
    bool ReadAnyRecord(std::string_view text);

    std::uint32_t base_ = 0;
    bool segmented_ = true;
};

}  // namespace image
