/*
 * Decodes the hex digits of a record into a buffer shared with the derived readers, and builds the
 * messages that name file and line. A reader must set line_ first, since errors, warnings and the
 * sink all take it from there. Malformed digits raise, while a wrong checksum only warns and
 * reading goes on.
 */
#include "image/RecordReader.h"

#include "image/HexBytes.h"
#include "image/ImageError.h"
#include "rtl/DisplayName.h"

#include <cstring>
#include <utility>

namespace image {

RecordReader::RecordReader(std::string fileName, ImageSink& sink, WarningSink* warnings)
    : fileName_(std::move(fileName)), sink_(sink), warnings_(warnings)
{
}

void RecordReader::Fail(const std::string& what) const
{
    throw EImageError(fileName_, line_, what);
}

std::size_t RecordReader::DecodeRecord(std::string_view text)
{
    // The byte count field limits a record to 255 data bytes and at most 5 more.
    const std::size_t pairs = text.size() / 2;
    if (pairs > kMaxRecord)
        Fail("record is longer than its byte count allows");
    if (!DecodeHexBytes(text.data(), pairs, bytes_) || text.size() % 2 != 0)
        FailDigits(text);
    // StringFinder loads 16 bytes at a time, so its last load can run up to 15 bytes past the
    // data; this tail keeps that inside bytes_.
    std::memset(bytes_ + pairs, 0, 16);
    return pairs;
}

void RecordReader::FailDigits(std::string_view text) const
{
    const std::size_t bad = FirstNonHex(text);
    if (bad < text.size())
        Fail(CharacterName(text[bad]) + " is not a hex digit");
    Fail("record has an odd number of hex digits");
}

void RecordReader::CheckSum(unsigned given, unsigned expected)
{
    if (given != expected && warnings_)
        warnings_->Warning(rtl::DisplayName(fileName_) + ":" + std::to_string(line_) + ": checksum is " + HexByte(given) +
                           ", the record's bytes give " + HexByte(expected));
}

void RecordReader::EmitWrapping(std::uint32_t address, const std::uint8_t* bytes, std::size_t count)
{
    // Emit comes here only when count exceeds `left`, so neither part is empty: 32 bytes at
    // 0xFFFFFFF0 become 16 there and 16 at 0.
    const std::size_t left = static_cast<std::size_t>((std::uint64_t{1} << 32) - address);
    sink_.Data(address, bytes, left, line_);
    sink_.Data(0, bytes + left, count - left, line_);
}

}  // namespace image
