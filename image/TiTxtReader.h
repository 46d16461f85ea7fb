#pragma once
// TI-TXT: a line "@ADDR" (up to 8 hex digits) sets the address, lines of hex bytes
// separated by spaces follow it and fill memory from there on, and a line "q" ends the
// data. There is no checksum.

#include "image/RecordReader.h"

namespace image {

class TiTxtReader final : public RecordReader {
public:
    using RecordReader::RecordReader;
    bool ReadLine(std::string_view text, std::uint64_t line) override;

private:
    std::uint32_t address_ = 0;
};

}  // namespace image
