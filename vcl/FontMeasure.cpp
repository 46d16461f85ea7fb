#include "vcl/FontMeasure.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace vcl {

namespace {

constexpr int kTabCells = 8;

QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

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
    option_ = QTextOption();
    option_.setWrapMode(QTextOption::NoWrap);
    option_.setTabStopDistance(kTabCells * std::max<qreal>(metrics.averageCharWidth(), 1));
}

void FontMeasure::LayOut(QTextLayout& layout) const
{
    layout.setFont(font_);
    layout.setTextOption(option_);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition({0, 0});
    layout.endLayout();
}

void FontMeasure::Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const
{
    QTextLayout layout(ToQString(text));
    LayOut(layout);
    const QTextLine line = layout.lineAt(0);
    x.assign(text.size() + 1, 0);
    stops.assign(text.size() + 1, 0);
    double last = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const int at = static_cast<int>(i);
        stops[i] = i == 0 || i == text.size() || layout.isValidCursorPosition(at);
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
    return next < 0 ? text.size() : static_cast<std::size_t>(next);
}

std::size_t FontMeasure::PreviousStop(std::u16string_view text, std::size_t i) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, ToQString(text));
    finder.setPosition(static_cast<qsizetype>(i));
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : static_cast<std::size_t>(previous);
}

bool FontMeasure::IsWordChar(char32_t c) const
{
    return QChar::isLetterOrNumber(c) || c == U'_';
}

}  // namespace vcl
