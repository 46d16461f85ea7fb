#pragma once
// Words as a system text box has them: a word is a run of characters other than white
// space, so punctuation and dots belong to the word they stand in. Double-click,
// Ctrl+Left/Right, Ctrl+Backspace/Delete and assistive tools' words all use this one
// definition. Positions are UTF-16 code unit indexes within a line, 0-based; white
// space is never a surrogate, so no pair is ever split.

#include "textstore/LineText.h"

#include <cstddef>
#include <utility>

namespace textstore {

constexpr bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
           || c == 0x205F || c == 0x3000;
}

// The word around `i`, or the run of white space there, as [first, second). At the end
// of the line, the word that ends there (empty when none does).
std::pair<std::size_t, std::size_t> WordAt(LineText line, std::size_t i);
// Where the next word starts after `i`: past the rest of this word and the white space
// after it; the end of the line when no word follows.
std::size_t NextWordStart(LineText line, std::size_t i);
// Where the word before `i` starts: back over white space, then over the word; 0 when
// none comes before.
std::size_t PreviousWordStart(LineText line, std::size_t i);

}  // namespace textstore
