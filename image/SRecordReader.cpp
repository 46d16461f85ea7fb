/*
 * Takes one S-record apart: type digit, decoded bytes, length checks, checksum, then data to the
 * sink. The length checks come before the address and data are picked out, so the sizes computed
 * there cannot go below zero. A checksum mismatch only warns, and the data is still handed on.
 */
#include "image/SRecordReader.h"

#include "image/HexBytes.h"

namespace image {

namespace {

// Address bytes of each record type S0..S9; 0 for the unknown S4.
constexpr unsigned kAddressSize[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

}  // namespace

bool SRecordReader::ReadLine(std::string_view text, std::uint64_t line)
{
    line_ = line;
    if (text[0] != 'S')
        Fail("a record starts with 'S', this line with " + CharacterName(text[0]));
    if (text.size() < 2)
        Fail("record is too short: no record type");
    // A character below '0' wraps to a huge unsigned value, so the one test against 9 rejects both
    // sides.
    const unsigned type = static_cast<unsigned char>(text[1]) - '0';
    if (type > 9 || kAddressSize[type] == 0)
        Fail("unknown record type S" + std::string(1, text[1]));
    const std::size_t size = DecodeRecord(text.substr(2));
    const unsigned addressSize = kAddressSize[type];
    if (size < 2 + addressSize)
        Fail("record is too short: " + std::to_string(size) + " bytes, at least " + std::to_string(2 + addressSize) +
             " needed");
    const unsigned count = bytes_[0];
    if (count != size - 1)
        Fail("byte count is " + HexByte(count) + ", the record holds " + std::to_string(size - 1) + " bytes after it");

    // All bytes, the checksum too, add up to 0xFF.
    const unsigned sum = SumBytes(bytes_, size);
    // For S9030000FC the sum is 03 + 00 + 00 + FC = FF.
    if ((sum & 0xFF) != 0xFF)
        CheckSum(bytes_[size - 1], ~(sum - bytes_[size - 1]) & 0xFF);

    if (type >= 7)
        return false;
    if (type >= 1 && type <= 3) {
        std::uint32_t address = 0;
        for (unsigned i = 0; i < addressSize; ++i)
            address = (address << 8) | bytes_[1 + i];
        // The 2 are the count and checksum bytes: an S1 record of 20 decoded bytes carries 20 - 2
        // - 2 = 16 of data.
        Emit(address, bytes_ + 1 + addressSize, size - 2 - addressSize);
    }
    return true;
}

}  // namespace image
