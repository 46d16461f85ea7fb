#include "image/IntelHexReader.h"

#include "image/HexBytes.h"

#include <cstring>

namespace image {

namespace {

// Data bytes that each record type other than 00 must have; -1 for an unknown type.
int FixedDataSize(unsigned type)
{
    switch (type) {
    case 0x01: return 0;
    case 0x02:
    case 0x04: return 2;
    case 0x03:
    case 0x05: return 4;
    default: return -1;
    }
}

}  // namespace

bool IntelHexReader::ReadLine(std::string_view text, std::uint64_t line)
{
    line_ = line;
    // Nearly every line: a data record of 3 bytes or more, well formed, with its right
    // checksum, that does not wrap. Anything else takes the long way, which finds what
    // is wrong.
    const std::size_t size = text.size();
    if (size >= 17 && size <= 1 + 2 * kMaxRecord && (size & 1) != 0 && text[0] == ':') {
        const std::size_t pairs = (size - 1) / 2;
        if (DecodeHexBytes(text.data() + 1, pairs, bytes_) && bytes_[3] == 0x00 && bytes_[0] == pairs - 5) {
            std::memset(bytes_ + pairs, 0, 16);
            const unsigned offset = (unsigned{bytes_[1]} << 8) | bytes_[2];
            if ((SumBytes(bytes_, pairs) & 0xFF) == 0 && (!segmented_ || offset + bytes_[0] <= 0x10000)) {
                Emit(base_ + offset, bytes_ + 4, bytes_[0]);
                return true;
            }
        }
    }
    // Shuffled records need an extended linear address record nearly every other line.
    if (size == 15 && text[0] == ':') {
        std::uint8_t head[4];
        std::uint8_t tail[4]; // type, the two data bytes, checksum
        if (DecodeHexBytes4(text.data() + 1, head) && DecodeHexBytes4(text.data() + 7, tail) && head[0] == 2 &&
            head[3] == 0x04 && ((head[0] + head[1] + head[2] + head[3] + tail[1] + tail[2] + tail[3]) & 0xFF) == 0) {
            base_ = ((std::uint32_t{tail[1]} << 8) | tail[2]) << 16;
            segmented_ = false;
            return true;
        }
    }
    return ReadAnyRecord(text);
}

bool IntelHexReader::ReadAnyRecord(std::string_view text)
{
    if (text[0] != ':')
        Fail("a record starts with ':', this line with " + CharacterName(text[0]));
    const std::size_t size = DecodeRecord(text.substr(1));
    if (size < 5)
        Fail("record is too short: " + std::to_string(size) + " bytes, at least 5 needed");
    const unsigned count = bytes_[0];
    if (count != size - 5)
        Fail("byte count is " + HexByte(count) + ", the record holds " + std::to_string(size - 5) + " data bytes");
    const unsigned type = bytes_[3];
    if (type != 0x00) {
        const int needed = FixedDataSize(type);
        if (needed < 0)
            Fail("unknown record type " + HexByte(type));
        if (static_cast<int>(count) != needed)
            Fail("record type " + HexByte(type) + " has " + std::to_string(count) + " data bytes, not " +
                 std::to_string(needed));
    }

    // All bytes, the checksum too, add up to 0.
    const unsigned sum = SumBytes(bytes_, size);
    if ((sum & 0xFF) != 0)
        CheckSum(bytes_[size - 1], (0x100 - ((sum - bytes_[size - 1]) & 0xFF)) & 0xFF);

    const std::uint8_t* const data = bytes_ + 4;
    const unsigned offset = (unsigned{bytes_[1]} << 8) | bytes_[2];
    switch (type) {
    case 0x00:
        if (segmented_ && offset + count > 0x10000) {
            // The offset wraps inside the segment.
            const unsigned first = 0x10000 - offset;
            Emit(base_ + offset, data, first);
            Emit(base_, data + first, count - first);
        } else {
            Emit(base_ + offset, data, count);
        }
        return true;
    case 0x01:
        return false;
    case 0x02:
        base_ = ((unsigned{data[0]} << 8) | data[1]) << 4;
        segmented_ = true;
        return true;
    case 0x04:
        base_ = ((std::uint32_t{data[0]} << 8) | data[1]) << 16;
        segmented_ = false;
        return true;
    default: // 03, 05: start addresses, no data
        return true;
    }
}

bool IntelHexReader::ScanLine(std::string_view text, std::uint64_t line)
{
    // A data record whose fields fit: its address is all that counts. Anything else
    // is read in full.
    std::uint8_t head[4];
    if (text.size() >= 11 && text[0] == ':' && DecodeHexBytes4(text.data() + 1, head) && head[3] == 0x00 &&
        text.size() == 11 + 2 * std::size_t{head[0]}) {
        const unsigned offset = (unsigned{head[1]} << 8) | head[2];
        if (!segmented_ || offset + head[0] <= 0x10000) {
            line_ = line;
            Emit(base_ + offset, bytes_, head[0]);
            return true;
        }
    }
    return ReadLine(text, line);
}

}  // namespace image
