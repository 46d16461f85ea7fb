#pragma once
// Finds a text in the text box's text, as a find dialog asks: forward from a place or
// backward before it, with or without case, and optionally on from the other end of
// the text. Lines are joined with "\n", so a searched text holding line breaks matches
// across lines; a line that wraps into several rows is still one line here, so rows
// never stand in the way of a match. Without case, letters compare by their simple case
// folding (CaseFold.h).

#include "textstore/LineStore.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textstore {

// A match: from `start` up to `end`, end not included.
struct TextRange {
    TextPos start;
    TextPos end;

    friend bool operator==(const TextRange& a, const TextRange& b) { return a.start == b.start && a.end == b.end; }
};

class TextFinder {
public:
    TextFinder(std::u16string_view text, bool matchCase);

    // The first match that starts at or after `from`.
    std::optional<TextRange> Next(const LineStore& store, TextPos from) const;
    // The last match that starts before `before`.
    std::optional<TextRange> Previous(const LineStore& store, TextPos before) const;
    // Next from `from`, or Previous before it; with `wrapAround`, a search that reaches
    // an end of the text goes on from the other end.
    std::optional<TextRange> Find(const LineStore& store, TextPos from, bool forward, bool wrapAround) const;

private:
    // Where the match that starts at `at` ends, if one does.
    std::optional<TextPos> MatchAt(const LineStore& store, TextPos at) const;
    // The first or last place in [from, to) of `line` where a match starts.
    std::optional<std::size_t> ForwardInLine(const LineStore& store, std::size_t line, std::size_t from) const;
    std::optional<std::size_t> BackwardInLine(const LineStore& store, std::size_t line, std::size_t to) const;
    char16_t Compared(char16_t c) const;

    std::u16string text_;      // folded when case does not matter
    std::string latin1_;       // text_ one byte a character, when it can be: a fast path
    bool latin1Fits_ = false;
    bool oneLine_ = true;      // no line break in the text
    bool matchCase_ = true;
    std::array<char16_t, 256> byteAs_{}; // each Latin-1 character as compared
    std::array<bool, 256> startsAt_{};   // the Latin-1 characters a match can start with
};

}  // namespace textstore
