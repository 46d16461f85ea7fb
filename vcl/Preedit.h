#pragma once
// The text an input method is composing (the preedit), not yet part of the text: shown
// at the caret, underlined and in the input method's own formats, with the caret
// where the input method puts it within.

#include <QList>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QFont;
class QInputMethodEvent;
class QPainter;
class QPalette;

namespace vcl {

class Preedit {
public:
    // Takes the preedit of an input method event; an empty one ends the composing.
    void Set(const QInputMethodEvent& event);
    void Clear();
    bool IsEmpty() const { return text_.isEmpty(); }
    const QString& Text() const { return text_; }

    // Draws the preedit over what stands at `caret` (the text box's caret, whose height
    // is a row's) and returns where the caret is drawn then: within the preedit.
    QRect Paint(QPainter& painter, QRect caret, const QFont& font, const QPalette& colours) const;
    // Where the caret stands with the preedit at `caret`, without drawing.
    QRect CaretIn(QRect caret, const QFont& font) const;
    // Whether the input method wants the caret shown.
    bool CaretVisible() const { return caretVisible_; }

private:
    void LayOut(QTextLayout& layout, const QFont& font) const;

    QString text_;
    int cursor_ = 0; // 0-based, in UTF-16 code units of the preedit
    bool caretVisible_ = true;
    QList<QTextLayout::FormatRange> formats_;
};

}  // namespace vcl
