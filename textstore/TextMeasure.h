#pragma once
// How wide the text box's characters are. Most text (every listing) holds only "plain"
// characters, each one cell of a fixed-pitch font wide, so rows are laid out by counting.
// Everything else (tabs, wide East Asian characters, combining marks, surrogate pairs)
// is measured through this interface, which the window's platform layer implements with
// the font's real advances; CellMeasure is a font-free stand-in.

#include "textstore/LineText.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace textstore {

// A character one cell wide that forms a caret stop of its own: U+0020..U+007E and
// U+00A0..U+00FF except the soft hyphen.
constexpr bool IsPlain(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
}

// Whether every character of a line is plain, so that its rows can be counted.
bool IsPlain(std::u16string_view line);
bool IsPlain(std::string_view latin1);
inline bool IsPlain(LineText line)
{
    return line.Visit([](auto chars) { return IsPlain(chars); });
}

// The characters of `text` as UTF-16, copied into `buffer` only when kept one byte each.
inline std::u16string_view Utf16(LineText text, std::u16string& buffer)
{
    if (!text.IsLatin1())
        return text.Utf16();
    buffer = text.ToUtf16();
    return buffer;
}

class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    // The advance of every plain character.
    virtual double CellWidth() const = 0;

    // Lays `text` out as one row starting at x = 0 (tab stops count from there). Fills
    // `x` with text.size() + 1 entries and `stops` with as many flags: stops[i] says
    // whether the caret may stand before code unit i (a grapheme starts there, or i is
    // the end), and x[i] is then where it stands; between stops x repeats the last stop.
    virtual void Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const = 0;

    // The caret stop after `i` (i < text.size()) and before `i` (i > 0): one grapheme on.
    virtual std::size_t NextStop(std::u16string_view text, std::size_t i) const = 0;
    virtual std::size_t PreviousStop(std::u16string_view text, std::size_t i) const = 0;
};

}  // namespace textstore
