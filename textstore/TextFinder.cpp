/*
 * Searches the store line by line for a text prepared once in the constructor. Next and Previous
 * walk the lines and hand them to ForwardInLine or BackwardInLine, which pick candidate columns by
 * the first character and let MatchAt confirm them across line breaks; a plain byte search
 * replaces this where it can. Find adds a second pass from the other end. Both sides of a
 * comparison have to go through the same folding, which the constructor's tables hold for Latin-1.
 */
#include "textstore/TextFinder.h"

#include "textstore/CaseFold.h"

#include <algorithm>

namespace textstore {

TextFinder::TextFinder(std::u16string_view text, bool matchCase) : matchCase_(matchCase)
{
    // Filled first, since Compared() reads this table for the searched text below.
    for (std::size_t i = 0; i < byteAs_.size(); ++i)
        byteAs_[i] = matchCase ? static_cast<char16_t>(i) : FoldCase(static_cast<char16_t>(i));
    text_.reserve(text.size());
    for (char16_t c : text)
        text_ += Compared(c);
    oneLine_ = text_.find(u'\n') == std::u16string::npos;
    for (std::size_t i = 0; i < startsAt_.size(); ++i)
        startsAt_[i] = !text_.empty() && byteAs_[i] == text_[0];
    // The byte search compares raw bytes, so it is kept to searches that match case and to texts
    // without a character above U+00FF.
    latin1Fits_ = matchCase && std::all_of(text_.begin(), text_.end(), [](char16_t c) { return c <= 0xFF; });
    if (latin1Fits_) {
        for (char16_t c : text_)
            latin1_ += static_cast<char>(c);
    }
}

char16_t TextFinder::Compared(char16_t c) const
{
    return matchCase_ ? c : (c <= 0xFF ? byteAs_[c] : FoldCase(c));
}

// Walks the store and the searched text together, moving `at` along, so that `at` is the match's
// end once the text runs out. With lines "ab" and "cd", the text "b\nc" from {0, 1} goes through
// {0, 2} and {1, 0} to {1, 1}.
std::optional<TextPos> TextFinder::MatchAt(const LineStore& store, TextPos at) const
{
    LineText line = store.Line(at.line);
    for (char16_t wanted : text_) {
        if (at.col < line.size()) {
            if (Compared(line[at.col]) != wanted)
                return std::nullopt;
            ++at.col;
        } else {
            // At the end of a line only a line break matches, and only before another line.
            if (wanted != u'\n' || at.line + 1 >= store.LineCount())
                return std::nullopt;
            ++at.line;
            at.col = 0;
            line = store.Line(at.line);
        }
    }
    return at;
}

std::optional<std::size_t> TextFinder::ForwardInLine(const LineStore& store, std::size_t lineIndex,
                                                    std::size_t from) const
{
    const LineText line = store.Line(lineIndex);
    // Keeps the subtraction below from wrapping round. A `from` equal to the size goes on, since
    // the line's break may still start a match.
    if (from > line.size())
        return std::nullopt;
    if (oneLine_) {
        if (text_.size() > line.size() - from)
            return std::nullopt;
        if (latin1Fits_ && line.IsLatin1()) {
            const std::size_t at = line.Latin1().find(latin1_, from);
            return at == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(at);
        }
    }
    if (line.IsLatin1()) {
        // One table look-up a character finds where a match may start.
        const std::string_view chars = line.Latin1();
        for (std::size_t col = from; col < chars.size(); ++col) {
            if (startsAt_[static_cast<unsigned char>(chars[col])] && MatchAt(store, {lineIndex, col}))
                return col;
        }
    } else {
        const std::u16string_view chars = line.Utf16();
        for (std::size_t col = from; col < chars.size(); ++col) {
            if (Compared(chars[col]) == text_[0] && MatchAt(store, {lineIndex, col}))
                return col;
        }
    }
    // A match may start with the line's break.
    if (text_[0] == u'\n' && MatchAt(store, {lineIndex, line.size()}))
        return line.size();
    return std::nullopt;
}

std::optional<std::size_t> TextFinder::BackwardInLine(const LineStore& store, std::size_t lineIndex,
                                                     std::size_t to) const
{
    const LineText line = store.Line(lineIndex);
    // Column line.size() stands for the line's break, so the exclusive bound may reach one past
    // it: for "abc" a bound of 4 takes in the break at 3, a bound of 3 does not.
    to = std::min(to, line.size() + 1);
    if (to == line.size() + 1 && text_[0] == u'\n' && MatchAt(store, {lineIndex, line.size()}))
        return line.size();
    to = std::min(to, line.size());
    if (line.IsLatin1()) {
        const std::string_view chars = line.Latin1();
        for (std::size_t col = to; col-- > 0;) {
            if (startsAt_[static_cast<unsigned char>(chars[col])] && MatchAt(store, {lineIndex, col}))
                return col;
        }
    } else {
        const std::u16string_view chars = line.Utf16();
        for (std::size_t col = to; col-- > 0;) {
            if (Compared(chars[col]) == text_[0] && MatchAt(store, {lineIndex, col}))
                return col;
        }
    }
    return std::nullopt;
}

std::optional<TextRange> TextFinder::Next(const LineStore& store, TextPos from) const
{
    if (text_.empty() || from.line >= store.LineCount())
        return std::nullopt;
    for (std::size_t line = from.line; line < store.LineCount(); ++line) {
        if (const auto col = ForwardInLine(store, line, line == from.line ? from.col : 0)) {
            const TextPos start{line, *col};
            // The column was just found to start a match, so MatchAt() has a value here; it is
            // asked again for the end.
            return TextRange{start, *MatchAt(store, start)};
        }
    }
    return std::nullopt;
}

std::optional<TextRange> TextFinder::Previous(const LineStore& store, TextPos before) const
{
    if (text_.empty() || store.LineCount() == 0)
        return std::nullopt;
    // A place beyond the last line means the whole text. BackwardInLine() cuts the huge column to
    // the line's length.
    if (before.line >= store.LineCount())
        before = {store.LineCount() - 1, static_cast<std::size_t>(-1)};
    for (std::size_t line = before.line + 1; line-- > 0;) {
        const std::size_t to = line == before.line ? before.col : static_cast<std::size_t>(-1);
        if (const auto col = BackwardInLine(store, line, to)) {
            const TextPos start{line, *col};
            return TextRange{start, *MatchAt(store, start)};
        }
    }
    return std::nullopt;
}

std::optional<TextRange> TextFinder::Find(const LineStore& store, TextPos from, bool forward, bool wrapAround) const
{
    auto found = forward ? Next(store, from) : Previous(store, from);
    // Going forward, the second pass also finds a match that starts before `from` and runs across
    // it.
    if (!found && wrapAround) // the part searched first holds none, so any match will do
        found = forward ? Next(store, TextPos{}) : Previous(store, TextPos{store.LineCount(), 0});
    return found;
}

}  // namespace textstore
