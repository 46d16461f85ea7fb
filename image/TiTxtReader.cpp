/*
 * Handles one TI-TXT line per call: an '@' line sets address_, a data line is decoded into bytes_
 * and emitted from there, and a 'q' line returns false to end the data. address_ lasts between
 * calls, so lines must come in file order, each data line going on where the last stopped. The
 * first character is read unchecked, so the text must not be empty.
 */
#include "image/TiTxtReader.h"

#include "image/HexBytes.h"

namespace image {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

bool TiTxtReader::ReadLine(std::string_view text, std::uint64_t line)
{
    line_ = line;
    if (text[0] == 'q' || text[0] == 'Q') {
        if (text.size() != 1)
            Fail("the end line holds more than 'q'");
        return false;
    }
    if (text[0] == '@') {
        const std::string_view digits = text.substr(1);
        if (digits.empty())
            Fail("'@' without an address");
        const std::size_t bad = FirstNonHex(digits);
        if (bad < digits.size())
            Fail(CharacterName(digits[bad]) + " is not a hex digit");
        // Eight digits fill the 32 bits; a ninth would shift the first one out of the address.
        if (digits.size() > 8)
            Fail("address has more than 8 hex digits");
        std::uint32_t address = 0;
        for (char c : digits)
            address = (address << 4) | conversion::kHexDigit[static_cast<unsigned char>(c)];
        address_ = address;
        return true;
    }
    // Bytes of two digits each, separated by spaces.
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        const std::size_t bad = FirstNonHex(word);
        if (bad < word.size())
            Fail(CharacterName(word[bad]) + " is not a hex digit");
        if (word.size() != 2)
            Fail("a data byte has two hex digits, \"" + std::string(word) + "\" has " + std::to_string(word.size()));
        // Tested before a byte is stored, so a line of exactly 256 bytes goes out once, after the
        // loop, while 257 bytes go out as 256 here and 1 there.
        if (count == 256) {
            // Long lines go out in parts.
            Emit(address_, bytes_, count);
            address_ += static_cast<std::uint32_t>(count);
            count = 0;
        }
        DecodeHexBytes(word.data(), 1, bytes_ + count++);
        i = end;
    }
    Emit(address_, bytes_, count);
    address_ += static_cast<std::uint32_t>(count);
    return true;
}

}  // namespace image
