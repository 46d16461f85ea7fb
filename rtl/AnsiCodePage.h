#pragma once
// Bytes of a text file become characters through Windows-1252, one byte one character,
// so positions in a line count bytes. Text is kept as those bytes and only turned into
// Unicode where it is shown.

#include <string>
#include <string_view>

namespace rtl {

// The Unicode code point of one Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code point of the same number.
char32_t AnsiToCodePoint(unsigned char byte);

// Windows-1252 bytes to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace rtl
