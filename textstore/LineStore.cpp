/*
 * Keeps lines as spans over two append-only character buffers and edits them by writing new
 * copies. An edit makes room first, takes views of the parts that stay, abandons the old spans,
 * stores the joined parts and points the spans at them. Compacting comes last, because it replaces
 * the buffers those views point into. Adding a line has a short path of its own that skips these
 * steps while 32-bit starts suffice.
 */
#include "textstore/LineStore.h"

#include <algorithm>
#include <stdexcept>

namespace textstore {

namespace {

constexpr std::uint64_t kShortLimit = 0xFFFFFFFFu;

bool PrintableAscii(std::string_view chars)
{
    bool printable = true;
    // One unsigned comparison tests both bounds: 0x1F wraps round to 0xFF and 0x7F gives 0x5F,
    // both above the limit of 0x5E.
    for (const char c : chars) // no early exit: the loop vectorises
        printable &= static_cast<unsigned char>(c - 0x20) <= 0x7E - 0x20;
    return printable;
}

bool PrintableAscii(LineText text)
{
    return text.Visit([](auto chars) {
        bool printable = true;
        for (const auto c : chars)
            printable &= c >= 0x20 && c <= 0x7E;
        return printable;
    });
}

bool FitsLatin1(LineText text)
{
    if (text.IsLatin1())
        return true;
    const std::u16string_view units = text.Utf16();
    return std::all_of(units.begin(), units.end(), [](char16_t c) { return c <= 0xFF; });
}

void CopyNarrow(LineText text, char* out)
{
    if (text.IsLatin1()) {
        std::copy(text.Latin1().begin(), text.Latin1().end(), out);
    } else {
        for (const char16_t c : text.Utf16())
            *out++ = static_cast<char>(c);
    }
}

void CopyWide(LineText text, char16_t* out)
{
    if (text.IsLatin1()) {
        // Going through unsigned char keeps the code: where char is signed, byte 0xE9 would
        // otherwise widen to 0xFFE9.
        for (const char c : text.Latin1())
            *out++ = static_cast<char16_t>(static_cast<unsigned char>(c));
    } else {
        std::copy(text.Utf16().begin(), text.Utf16().end(), out);
    }
}

}  // namespace

// There is at least one line from the start; End and AddLine rely on it when they take the last
// one.
LineStore::LineStore()
{
    short_.PushBack({0, kPrintable});
}

// ---- Spans ---------------------------------------------------------------------------

LineStore::Span LineStore::SpanOf(std::size_t i) const
{
    const auto decode = [](const auto& s) {
        return Span{s.start, s.form & kLength, (s.form & kUtf16) != 0, (s.form & kPrintable) != 0};
    };
    return longOffsets_ ? decode(long_[i]) : decode(short_[i]);
}

void LineStore::SetSpan(std::size_t i, const Span& span)
{
    const std::uint32_t form = Form(span);
    if (longOffsets_)
        long_[i] = {span.start, form};
    else
        short_[i] = {static_cast<std::uint32_t>(span.start), form};
}

void LineStore::InsertSpans(std::size_t at, const std::vector<Span>& spans)
{
    // Both layouts share this code. The spans are packed first so that the lines after `at` are
    // moved once, not once per added line.
    const auto insert = [&](auto& kept) {
        using Kept = std::remove_reference_t<decltype(kept[0])>;
        std::vector<Kept> packed;
        packed.reserve(spans.size());
        for (const Span& s : spans)
            packed.push_back({static_cast<decltype(Kept::start)>(s.start), Form(s)});
        kept.Insert(at, packed.data(), packed.size());
    };
    if (longOffsets_)
        insert(long_);
    else
        insert(short_);
}

void LineStore::EraseSpans(std::size_t from, std::size_t to)
{
    if (longOffsets_)
        long_.Erase(from, to);
    else
        short_.Erase(from, to);
}

void LineStore::PushSpan(const Span& span)
{
    const std::uint32_t form = Form(span);
    if (longOffsets_)
        long_.PushBack({span.start, form});
    else
        short_.PushBack({static_cast<std::uint32_t>(span.start), form});
}

// Must run before a span ending at `end` is kept, since a short span would cut its start to 32
// bits. The switch is one way: compacting does not return to short spans.
void LineStore::MakeRoomForOffset(std::uint64_t end)
{
    if (longOffsets_ || end <= kShortLimit)
        return;
    long_.Reserve(short_.size() + short_.size() / 4);
    for (std::size_t i = 0; i < short_.size(); ++i)
        long_.PushBack({short_[i].start, short_[i].form});
    // Frees the short spans and also keeps LineCount right, as it adds the sizes of both arrays.
    short_ = PlainArray<ShortSpan>();
    longOffsets_ = true;
}

// ---- Storing ---------------------------------------------------------------------------

void LineStore::MakeRoom(std::size_t count)
{
    narrow_.ReserveMore(count);
    wide_.ReserveMore(count);
}

// The parts are joined in order at the end of one buffer. The caller still has to put the returned
// span in place; until then no line refers to the new characters.
LineStore::Span LineStore::Store(LineText a, LineText b, LineText c)
{
    const std::size_t length = a.size() + b.size() + c.size();
    // The length shares 32 bits with two flags, so a longer line would spill into them.
    if (length > kLength)
        throw std::length_error("a line of the text is too long");
    const bool printable = PrintableAscii(a) && PrintableAscii(b) && PrintableAscii(c);
    // Printable text is Latin-1 already, which spares the second scan. One character above U+00FF
    // in any part sends the whole line to the wide buffer, and a line that loses its last such
    // character comes back to the narrow one.
    if (printable || (FitsLatin1(a) && FitsLatin1(b) && FitsLatin1(c))) {
        const Span span{narrow_.size(), static_cast<std::uint32_t>(length), false, printable};
        MakeRoomForOffset(span.start + length);
        char* out = narrow_.Grow(length);
        CopyNarrow(a, out);
        CopyNarrow(b, out + a.size());
        CopyNarrow(c, out + a.size() + b.size());
        return span;
    }
    const Span span{wide_.size(), static_cast<std::uint32_t>(length), true, false};
    MakeRoomForOffset(span.start + length);
    char16_t* out = wide_.Grow(length);
    CopyWide(a, out);
    CopyWide(b, out + a.size());
    CopyWide(c, out + a.size() + b.size());
    return span;
}

void LineStore::Abandon(const Span& span)
{
    (span.utf16 ? unusedWide_ : unusedNarrow_) += span.length;
}

// A buffer is rewritten when at least 1,048,576 of its characters are unused and they make up half
// of it or more. With that many unused, a buffer of twice the size is compacted and one of three
// times is not. Small texts are thus left alone, and the cost of copying is spread over many
// edits.
void LineStore::CompactIfWasteful()
{
    const auto wasteful = [](std::size_t unused, std::size_t size) {
        return unused >= (1u << 20) && unused >= size / 2;
    };
    const bool narrow = wasteful(unusedNarrow_, narrow_.size());
    const bool wide = wasteful(unusedWide_, wide_.size());
    if (!narrow && !wide)
        return;
    PlainArray<char> narrowKept;
    PlainArray<char16_t> wideKept;
    if (narrow)
        narrowKept.Reserve(narrow_.size() - unusedNarrow_);
    if (wide)
        wideKept.Reserve(wide_.size() - unusedWide_);
    // Copies the live lines in line order, leaving the abandoned characters behind. Only the
    // starts change, and they cannot outgrow the present span layout because the new buffer is no
    // larger than the old.
    for (std::size_t i = 0; i < LineCount(); ++i) {
        Span span = SpanOf(i);
        if (span.utf16 && wide) {
            const std::uint64_t start = wideKept.size();
            wideKept.Append(wide_.data() + span.start, span.length);
            span.start = start;
        } else if (!span.utf16 && narrow) {
            const std::uint64_t start = narrowKept.size();
            narrowKept.Append(narrow_.data() + span.start, span.length);
            span.start = start;
        } else {
            // This line's buffer is not being rewritten, so its span still holds.
            continue;
        }
        SetSpan(i, span);
    }
    if (narrow) {
        narrow_ = std::move(narrowKept);
        unusedNarrow_ = 0;
    }
    if (wide) {
        wide_ = std::move(wideKept);
        unusedWide_ = 0;
    }
}

// ---- Operations ------------------------------------------------------------------------

bool LineStore::Reserve(std::size_t lines, std::size_t latin1Chars)
{
    // One span a line is enough, since the first added line takes the place of the empty last one.
    // If the spans cannot be reserved, the characters are not tried.
    const bool spans = longOffsets_ ? long_.TryReserve(long_.size() + lines) : short_.TryReserve(short_.size() + lines);
    return spans && narrow_.TryReserve(narrow_.size() + latin1Chars);
}

void LineStore::AddLine(std::string_view latin1)
{
    const std::uint64_t end = narrow_.size() + latin1.size();
    if (!longOffsets_ && end <= kShortLimit && latin1.size() <= kLength) {
        // The common case, kept short: a listing adds millions of lines.
        const std::uint32_t form = static_cast<std::uint32_t>(latin1.size()) | (PrintableAscii(latin1) ? kPrintable : 0);
        // The start has to be read before the append moves the end of the buffer.
        const ShortSpan line{static_cast<std::uint32_t>(narrow_.size()), form};
        narrow_.Append(latin1.data(), latin1.size());
        // An empty last line is overwritten rather than followed: adding "ab" and then "cd" leaves
        // "ab", "cd" and an empty line.
        if ((short_.back().form & kLength) == 0)
            short_.back() = line;
        else
            short_.PushBack(line);
        short_.PushBack({static_cast<std::uint32_t>(end), kPrintable});
        return;
    }
    const std::size_t last = LineCount() - 1;
    // Store may switch to long spans, so the last line is looked up through SpanOf only
    // afterwards.
    const Span span = Store(latin1);
    if (SpanOf(last).length == 0)
        SetSpan(last, span);
    else
        PushSpan(span);
    PushSpan({narrow_.size(), 0, false, true});
}

std::u16string LineStore::Text(TextPos a, TextPos b) const
{
    std::u16string text(TextSize(a, b), u'\0');
    CopyText(a, b, text.data());
    return text;
}

std::size_t LineStore::TextSize(TextPos a, TextPos b) const
{
    if (a.line == b.line)
        return Line(a.line).substr(a.col, b.col - a.col).size();
    // Counts the part of the last line and the breaks, then whole lines, then takes off what lies
    // before `a`. For "abc" and "de" from {0, 1} to {1, 1}: 1 + 1 + 3 - 1 = 4, the length of
    // "bc\nd".
    std::size_t size = std::min(b.col, Line(b.line).size()) + (b.line - a.line);
    for (std::size_t i = a.line; i < b.line; ++i)
        size += Line(i).size();
    return size - std::min(a.col, Line(a.line).size());
}

// Clamps columns through substr just as TextSize does, so both agree on the length.
void LineStore::CopyText(TextPos a, TextPos b, char16_t* out) const
{
    const auto put = [&out](LineText text) {
        CopyWide(text, out);
        out += text.size();
    };
    if (a.line == b.line) {
        put(Line(a.line).substr(a.col, b.col - a.col));
        return;
    }
    put(Line(a.line).substr(a.col));
    for (std::size_t i = a.line + 1; i < b.line; ++i) {
        *out++ = u'\n';
        put(Line(i));
    }
    *out++ = u'\n';
    put(Line(b.line).substr(0, b.col));
}

TextPos LineStore::EndOf(TextPos at, std::u16string_view text)
{
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    if (breaks == 0)
        return {at.line, at.col + text.size()};
    // The column counts from the last break: "ab\ncd" inserted at {5, 3} ends at {6, 5 - 2 - 1} =
    // {6, 2}.
    return {at.line + breaks, text.size() - text.rfind(u'\n') - 1};
}

TextPos LineStore::Insert(TextPos at, std::u16string_view text)
{
    // Room first: the views below point into the buffers, which must not move.
    MakeRoom(Line(at.line).size() + text.size());
    // All pieces stored below add up to no more than this line and the text together, so the room
    // made covers every Store call whichever buffer it picks.
    const LineText line = Line(at.line);
    const LineText head = line.substr(0, at.col);
    const LineText tail = line.substr(at.col);
    Abandon(SpanOf(at.line));
    const auto firstBreak = text.find(u'\n');
    if (firstBreak == std::u16string_view::npos) {
        SetSpan(at.line, Store(head, text, tail));
        CompactIfWasteful();
        return {at.line, at.col + text.size()};
    }
    std::vector<Span> added;
    // The first piece joins the head and the last joins the tail: "x\ny" put into "abcd" at column
    // 2 gives "abx" and "ycd", and the returned column is 1.
    SetSpan(at.line, Store(head, text.substr(0, firstBreak)));
    std::size_t from = firstBreak + 1;
    for (auto next = text.find(u'\n', from); next != std::u16string_view::npos; next = text.find(u'\n', from)) {
        added.push_back(Store(text.substr(from, next - from)));
        from = next + 1;
    }
    added.push_back(Store(text.substr(from), tail));
    InsertSpans(at.line + 1, added);
    CompactIfWasteful();
    return {at.line + added.size(), text.size() - from};
}

// Joins what is left of the first and last lines into one: "abc", "de", "fg" from {0, 1} to {2, 1}
// leaves "ag". Both columns must lie within their lines, as the room needed is worked out by
// subtraction.
void LineStore::Remove(TextPos a, TextPos b)
{
    if (a == b)
        return;
    MakeRoom(a.col + (Line(b.line).size() - b.col));
    const LineText head = Line(a.line).substr(0, a.col);
    const LineText tail = Line(b.line).substr(b.col);
    // Spans are counted as unused while they can still be read; the next steps overwrite the first
    // and erase the others.
    for (std::size_t i = a.line; i <= b.line; ++i)
        Abandon(SpanOf(i));
    SetSpan(a.line, Store(head, tail));
    EraseSpans(a.line + 1, b.line + 1);
    CompactIfWasteful();
}

}  // namespace textstore
