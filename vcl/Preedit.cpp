/*
 * Holds the latest composing state from an input method and lays it out as one line, starting at
 * the caret it is given. Set and Clear replace that state whole. CaretIn and Paint each build a
 * fresh layout through LayOut, so with the same font both place the caret alike, and both return
 * it unchanged when there is no text.
 */
#include "vcl/Preedit.h"

#include <QInputMethodEvent>
#include <QPainter>
#include <QPalette>
#include <QTextCharFormat>

#include <cmath>

namespace vcl {

void Preedit::Set(const QInputMethodEvent& event)
{
    text_ = event.preeditString();
    // Defaults for an event without a Cursor attribute: the caret is shown, after the last code
    // unit.
    cursor_ = static_cast<int>(text_.size());
    caretVisible_ = true;
    formats_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            // Kept within the text for cursorToX: with 3 units, a start of 5 becomes 3.
            cursor_ = std::clamp(attribute.start, 0, static_cast<int>(text_.size()));
            caretVisible_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid() && attribute.length > 0)
                formats_.append({attribute.start, attribute.length, format});
        }
    }
}

void Preedit::Clear()
{
    text_.clear();
    formats_.clear();
    cursor_ = 0;
    caretVisible_ = true;
}

void Preedit::LayOut(QTextLayout& layout, const QFont& font) const
{
    layout.setText(text_);
    layout.setFont(font);
    // Underlined throughout, as composing text is; the input method's own formats
    // (a highlighted clause, say) on top.
    QTextLayout::FormatRange underline;
    underline.start = 0;
    underline.length = static_cast<int>(text_.size());
    underline.format.setFontUnderline(true);
    QList<QTextLayout::FormatRange> formats{underline};
    formats.append(formats_);
    layout.setFormats(formats);
    layout.beginLayout();
    // No width is set, so the text does not wrap and lineAt(0) has all of it.
    layout.createLine();
    layout.endLayout();
}

QRect Preedit::CaretIn(QRect caret, const QFont& font) const
{
    if (text_.isEmpty())
        return caret;
    QTextLayout layout;
    LayOut(layout, font);
    const qreal x = layout.lineAt(0).cursorToX(cursor_);
    return caret.translated(static_cast<int>(std::lround(x)), 0);
}

QRect Preedit::Paint(QPainter& painter, QRect caret, const QFont& font, const QPalette& colours) const
{
    if (text_.isEmpty())
        return caret;
    QTextLayout layout;
    LayOut(layout, font);
    const QTextLine line = layout.lineAt(0);
    // The preedit covers the characters after the caret while it lasts.
    const QRectF area(caret.left(), caret.top(), line.naturalTextWidth(), caret.height());
    painter.save();
    painter.fillRect(area, colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::Text));
    const qreal lead = (caret.height() - line.height()) / 2; // as the row's text is placed
    layout.draw(&painter, QPointF(caret.left(), caret.top() + std::max<qreal>(lead, 0)));
    painter.restore();
    return caret.translated(static_cast<int>(std::lround(line.cursorToX(cursor_))), 0);
}

}  // namespace vcl
