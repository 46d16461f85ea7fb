/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. Both UTF-8 readers step
 * through their input with DecodeAt, which checks the form of a sequence but lets surrogate code
 * points pass. The strict reader gives up at the first bad sequence or surrogate, while the
 * display reader puts in a substitute and goes on. The other way, Utf16ToUtf8 joins surrogate
 * pairs itself and leaves the bytes to AppendUtf8.
 */
#include "rtl/Utf16.h"

namespace rtl {

namespace {

struct Decoded {
    char32_t cp;
    std::size_t length; // in bytes
};

// The character that starts at utf8[i], or nothing when the bytes there are not one
// (overlong forms, cut-off sequences, values above U+10FFFF). A surrogate code point in
// three-byte form is decoded; the callers decide what it is worth.
std::optional<Decoded> DecodeAt(std::string_view utf8, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    std::size_t more;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // so it is refused as overlong.
    char32_t least;
    if (lead < 0x80)
        return Decoded{lead, 1};
    if ((lead & 0xE0) == 0xC0)
        cp = lead & 0x1F, more = 1, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        cp = lead & 0x0F, more = 2, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        cp = lead & 0x07, more = 3, least = 0x10000;
    else
        return std::nullopt;
    // Keeps the loop below inside the text: E2 82 at the very end has 2 bytes left and needs 3.
    if (utf8.size() - i <= more)
        return std::nullopt;
    for (std::size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF)
        return std::nullopt;
    return Decoded{cp, more + 1};
}

bool IsSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600 here: the upper ten bits are 0x3D and the lower ten 0x200, giving
        // D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, since no sequence gives more code units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<Decoded> c = DecodeAt(utf8, i);
        if (!c || IsSurrogate(c->cp))
            return std::nullopt;
        AppendUtf16(out, c->cp);
        i += c->length;
    }
    return out;
}

std::u16string Utf8ToUtf16ForDisplay(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<Decoded> c = DecodeAt(utf8, i);
        if (!c) {
            out.push_back(u'\uFFFD');
            // Moves on by one byte only, so a character right after a broken sequence is kept: E2
            // 82 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        AppendUtf16(out, c->cp); // a lone surrogate stays the code unit it was
        i += c->length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low surrogate is used up; without this step it would be written again by itself.
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace rtl
