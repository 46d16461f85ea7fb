/*
 * Measures text in one font, giving each code unit an x position and a flag for whether the caret
 * may stop there. Measure has two paths: text of simple scripts is summed grapheme by grapheme
 * with cached advances, and text picked out by NeedsShaping is laid out whole by Qt. SetFont
 * prepares the widths and options these paths use, and the constructor calls it so that they are
 * set from the start.
 */
#include "vcl/FontMeasure.h"

#include "vcl/QtStrings.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

constexpr int kTabCells = 8;

}  // namespace

FontMeasure::FontMeasure()
{
    SetFont(QFont());
}

void FontMeasure::SetFont(const QFont& font)
{
    font_ = font;
    const QFontMetricsF metrics(font_);
    cellWidth_ = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('x')), 1);
    // The lower bound of 1 keeps the tab width above zero, as Measure divides by it.
    tabWidth_ = kTabCells * std::max<qreal>(metrics.averageCharWidth(), 1);
    option_ = QTextOption();
    option_.setWrapMode(QTextOption::NoWrap);
    option_.setTabStopDistance(tabWidth_);
    // The cached advances belong to the previous font.
    advances_.clear();
}

bool FontMeasure::NeedsShaping(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Characters below U+0300, where the combining marks begin, need no script lookup.
        if (c < 0x0300)
            continue;
        // A surrogate pair is judged as one character and its second half skipped; a lone
        // surrogate is looked up as it stands.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // A script not listed, such as Arabic or Devanagari, may join or reorder its characters,
        // so widths of single graphemes would not add up to the width of the text.
        switch (QChar::script(c)) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Armenian:
        case QChar::Script_Georgian:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
        case QChar::Script_Bopomofo:
        case QChar::Script_Yi:
            break;
        default:
            return true;
        }
        // A character of a listed script can still turn the text around: the override U+202E is
        // Common, yet its direction is DirRLO.
        const QChar::Direction direction = QChar::direction(c);
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE
            || direction == QChar::DirRLO || direction == QChar::DirRLI)
            return true;
    }
    return false;
}

double FontMeasure::Advance(const QString& grapheme) const
{
    const auto known = advances_.constFind(grapheme);
    if (known != advances_.constEnd())
        return *known;
    const double advance = QFontMetricsF(font_).horizontalAdvance(grapheme);
    advances_.insert(grapheme, advance);
    return advance;
}

void FontMeasure::LayOut(QTextLayout& layout) const
{
    layout.setFont(font_);
    layout.setTextOption(option_);
    // Keeps the layout data after endLayout for the cursorToX calls in Measure.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition({0, 0});
    layout.endLayout();
}

void FontMeasure::Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const
{
    // One entry more than there are code units, for the end of the text.
    x.assign(text.size() + 1, 0);
    stops.assign(text.size() + 1, 0);
    if (!NeedsShaping(text)) {
        const QString chars = ToQString(text);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, chars);
        double at = 0;
        std::size_t from = 0;
        while (from < text.size()) {
            graphemes.setPosition(static_cast<qsizetype>(from));
            const qsizetype next = graphemes.toNextBoundary();
            const std::size_t to = next < 0 ? text.size() : static_cast<std::size_t>(next);
            stops[from] = 1;
            // Units inside a grapheme share its left edge and are no stops.
            for (std::size_t i = from; i < to; ++i)
                x[i] = at;
            // A plain character with a combining mark spans two units, so it misses the first case
            // and is measured whole. A tab goes to the next multiple of tabWidth_: with a width of
            // 56, a tab at 20 ends at 56 and one at 56 ends at 112. The 1e-9 makes a sum that
            // rounding left just short of a multiple count as being on it, so the tab does not
            // shrink to almost nothing.
            if (to == from + 1 && textstore::IsPlain(text[from]))
                at += cellWidth_;
            else if (text[from] == u'\t')
                at = (std::floor(at / tabWidth_ + 1e-9) + 1) * tabWidth_;
            else
                at += Advance(chars.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from)));
            from = to;
        }
        // Empty text skips the loop and still gets one stop, at 0.
        stops[text.size()] = 1;
        x[text.size()] = at;
        return;
    }
    QTextLayout layout(ToQString(text));
    LayOut(layout);
    const QTextLine line = layout.lineAt(0);
    double last = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const int at = static_cast<int>(i);
        stops[i] = i == 0 || i == text.size() || layout.isValidCursorPosition(at);
        // Units that are no stop repeat the x of the stop before them. In right-to-left text x can
        // fall as i grows.
        if (stops[i])
            last = line.cursorToX(at);
        x[i] = last;
    }
}

std::size_t FontMeasure::NextStop(std::u16string_view text, std::size_t i) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, ToQString(text));
    finder.setPosition(static_cast<qsizetype>(i));
    const qsizetype next = finder.toNextBoundary();
    // A negative result means no boundary follows, so the end of the text is the answer;
    // PreviousStop answers 0 in the same way.
    return next < 0 ? text.size() : static_cast<std::size_t>(next);
}

std::size_t FontMeasure::PreviousStop(std::u16string_view text, std::size_t i) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, ToQString(text));
    finder.setPosition(static_cast<qsizetype>(i));
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : static_cast<std::size_t>(previous);
}

}  // namespace vcl
