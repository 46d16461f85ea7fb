#pragma once
// UTF-8 and UTF-16, for names handed to and taken from systems whose calls take UTF-16.

#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// Strict UTF-8 to UTF-16: no overlong forms, no surrogate code points, nothing above
// U+10FFFF, no cut-off sequence. Nothing when `utf8` is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// UTF-8 to UTF-16 for showing a text, which must show whatever it holds: a surrogate in
// the three-byte form that Utf16ToUtf8 writes becomes that code unit again, and every
// byte that is not part of a character becomes U+FFFD.
std::u16string Utf8ToUtf16ForDisplay(std::string_view utf8);

// Appends the UTF-8 form of one code point (a lone surrogate too, in its three bytes).
void AppendUtf8(std::string& out, char32_t codePoint);

// UTF-16 to UTF-8. A surrogate without its partner (a name on Windows may hold one) is
// written in the three-byte form of its code point, which Utf8ToUtf16 refuses, so such
// a name fails cleanly instead of turning into another name.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace rtl
