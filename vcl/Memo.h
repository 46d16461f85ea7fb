#pragma once
// The multi-line text box of the main window, built for listings of millions of lines:
// the text lives in a compact line store and only the rows in view are drawn. It edits
// like a classic memo: typing, Enter for a line break, Backspace and Delete, selection
// with Shift and the mouse, the clipboard, undo and redo of typing. Loading a whole text
// is not an edit and cannot be undone. Tab and Shift+Tab move the focus and are never
// typed. Lines wrap at the box's width, at a word boundary where there is one; the
// selection is hidden while the box does not have the focus.

#include "textstore/LineStore.h"
#include "textstore/WrapLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>

#include <string>
#include <vector>

namespace vcl {

using textstore::LineStore;
using textstore::LineText;
using textstore::TextPos;
using textstore::WrapLayout;

class TMemo : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText)
public:
    explicit TMemo(QWidget* parent = nullptr);

    // A whole new text, caret at its start.
    void setPlainText(const QString& text);
    QString toPlainText() const;
    // A whole new text, caret at its end and in view.
    void SetLines(LineStore&& lines);
    const LineStore& Lines() const { return text_; }

    TextPos Caret() const { return caret_; }
    bool CaretAtEnd() const { return caret_ == text_.End(); }
    void MoveCaretToEnd();
    QString selectedText() const;
    std::size_t VisualRowCount() const { return layout_.TotalRows(); }
    // Whether every row has been counted; until then VisualRowCount is an estimate.
    bool RowsExact() const { return layout_.Exact(); }

    bool isUndoAvailable() const { return !undo_.empty(); }
    void undo();
    void redo();
    void selectAll();
    void copy() const;
    void cut();
    void paste();
    // Replaces the selection with `text`, as typing does.
    void insertText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Edit {
        TextPos at;
        std::u16string removed;
        std::u16string inserted;
    };

    // Text changes, all through here.
    void Replace(TextPos a, TextPos b, std::u16string_view text, bool record);
    void Load(LineStore&& lines);
    // Moves the last step from one history to the other, taking it back or doing it again.
    void Step(std::vector<Edit>& from, std::vector<Edit>& to, bool back);
    void DeleteSelectionOr(TextPos other);

    // Geometry.
    void Relayout();
    // Rows of a long text are counted while the box is idle, after a change of width.
    void CountRowsLater();
    void CountSomeRows();
    void UpdateScrollBar();
    std::size_t Columns() const;
    int PageRows() const;
    std::size_t TopRow() const;
    std::size_t RowOf(TextPos pos) const;
    QRect CaretRect() const;
    TextPos PosAt(QPoint point) const;
    TextPos PosInRow(std::size_t row, std::size_t column) const;
    void EnsureCaretVisible();

    // Caret movement; `extend` keeps the anchor to select.
    void MoveCaret(TextPos to, bool extend, bool keepColumn = false);
    TextPos Left(TextPos p, bool word) const;
    TextPos Right(TextPos p, bool word) const;
    TextPos RowStart(TextPos p) const;
    TextPos RowEnd(TextPos p) const;
    TextPos RowsAway(TextPos p, std::ptrdiff_t rows) const;

    bool HasSelection() const { return anchor_ != caret_; }
    TextPos SelectionStart() const { return std::min(anchor_, caret_); }
    TextPos SelectionEnd() const { return std::max(anchor_, caret_); }
    void RestartBlink();
    // Makes the selection the desktop's primary selection, where there is one.
    void OfferSelection() const;

    LineStore text_;
    WrapLayout layout_;
    TextPos caret_;
    TextPos anchor_;
    std::size_t preferredColumn_ = 0; // kept while moving up and down
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    bool typing_ = false; // the last undo step is typing that may grow
    qreal charWidth_ = 1;
    int rowHeight_ = 1;
    int ascent_ = 0;
    QBasicTimer blink_;
    QBasicTimer counting_;
    bool caretShown_ = true;
};

}  // namespace vcl
