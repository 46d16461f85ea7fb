#pragma once
// Motorola S-records: "S", the type digit, then pairs of hex digits: byte count (of the
// bytes after it), address, data, checksum (the ones' complement of the low byte of the
// sum of the bytes before it). S0 header; S1, S2, S3 data at 16-, 24- and 32-bit
// addresses; S5, S6 record counts; S7, S8, S9 end of the data with a start address.

#include "image/RecordReader.h"

namespace image {

class SRecordReader final : public RecordReader {
public:
    using RecordReader::RecordReader;
    bool ReadLine(std::string_view text, std::uint64_t line) override;
};

}  // namespace image
