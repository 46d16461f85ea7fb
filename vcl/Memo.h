#pragma once
// The multi-line text box of the main window, built for listings of millions of lines:
// the text lives in a compact line store and only the rows in view are drawn. It edits
// like a classic memo: typing, Enter for a line break, Backspace and Delete, selection
// with Shift and the mouse, the clipboard, undo and redo of typing. Loading a whole text
// is not an edit and cannot be undone. Tab and Shift+Tab move the focus and are never
// typed. Lines wrap at the box's width, at a word boundary where there is one; the
// selection is hidden while the box does not have the focus.
//
// The caret's movement lives in textstore::TextCursor and the undo history in
// textstore::EditHistory. This class edits and reports its changes (Memo.cpp); the
// clipboard and whole-text operations (MemoClipboard.cpp), its geometry
// (MemoGeometry.cpp), painting (MemoPainter.cpp) and keys, mouse and context menu
// (MemoInput.cpp, with the key bindings in MemoKeys.cpp) have files of their own.

#include "textstore/EditHistory.h"
#include "textstore/LineOffsets.h"
#include "textstore/LineStore.h"
#include "textstore/TextCursor.h"
#include "textstore/WrapLayout.h"
#include "vcl/FontMeasure.h"
#include "vcl/Preedit.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;

namespace vcl {

struct KeyAction;

using textstore::CaretPlace;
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
    // Offsets over the whole text, as assistive tools count them.
    const textstore::LineOffsets& Offsets() const { return offsets_; }

    TextPos Caret() const { return cursor_.Position(); }
    // The caret with the row it stands on where a line wraps.
    CaretPlace CaretPlacement() const { return cursor_.Place(); }
    bool CaretAtEnd() const { return cursor_.Position() == text_.End(); }
    void MoveCaretToEnd();
    QString selectedText() const;
    std::size_t VisualRowCount() const { return layout_.TotalRows(); }
    // Whether every row has been counted; until then VisualRowCount is an estimate.
    bool RowsExact() const { return layout_.Exact(); }
    // The first row in view (0-based).
    std::size_t TopRow() const;
    // The line of the first row in view (0-based).
    std::size_t TopLine() const;
    // Scrolls so that `line` (0-based; clamped to the text) starts the first row in
    // view, as far as the text reaches; the caret stays where it is.
    void ScrollLineToTop(std::size_t line);
    // Where the caret is drawn, in the viewport's coordinates.
    QRect CaretRect() const;
    // The caret, the selection and the wrapped rows, to read.
    const textstore::TextCursor& Cursor() const { return cursor_; }
    // Selects from `anchor` to `caret` (the same place: no selection) and shows the caret.
    void SetSelection(TextPos anchor, TextPos caret);
    // The cell of the character at `pos`, in the viewport's coordinates; at the end of a
    // line, a cell's width after its last character.
    QRect CharacterRect(TextPos pos) const;
    // The text position nearest to a point of the viewport.
    TextPos PositionAt(QPoint point) const { return PosAt(point); }

    // Whether the selection is hidden while the box does not have the focus (the
    // default); a find dialog beside the box shows its matches with this off.
    void SetHideSelection(bool hide);

    bool isUndoAvailable() const { return history_.CanUndo(); }
    void undo();
    void redo();
    void selectAll();
    void copy() const;
    void cut();
    void paste();
    // Replaces the selection with `text`, as typing does.
    void insertText(const QString& text);

signals:
    // The text changed: an edit, or a whole new text.
    void textChanged();

protected:
    bool event(QEvent* event) override;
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
    // Text changes, all through here.
    // Replaces the text from `a` to `b` by `text`, recorded to be undone or not; the caret
    // goes to `caret`, or after the new text.
    void Replace(TextPos a, TextPos b, std::u16string_view text, bool record, std::optional<TextPos> caret = std::nullopt);
    void Load(LineStore&& lines);
    void DeleteSelectionOr(TextPos other);
    // The text from `a` to `b` (a <= b).
    QString Text(TextPos a, TextPos b) const;
    // Tell assistive tools, while one listens, that `removed` characters at offset `at`
    // gave way to `inserted`, or that the caret or the selection moved.
    void ReportTextChange(std::int64_t at, std::int64_t removed, const QString& inserted);
    void ReportCaret();

    // Does what a key asks; `typed` is the key's text.
    void Run(const KeyAction& action, const QString& typed);
    void ShowContextMenu(QPoint globalPos);

    // Geometry.
    void Relayout();
    // Rows of a long text are counted while the box is idle, after a change of width.
    void CountRowsLater();
    void CountSomeRows();
    bool AtEnd() const; // the view shows the last rows
    void UpdateScrollBar();
    std::size_t Columns() const;
    int PageRows() const;
    TextPos PosAt(QPoint point) const;
    CaretPlace PlaceAt(QPoint point) const;
    void EnsureCaretVisible();
    // Scrolls the view a page down (1) or up (-1) and moves the caret as far, so that it
    // keeps its place on screen.
    void Page(int direction, bool extend);

    // Puts the caret at `to` and shows it; `extend` keeps the anchor to select.
    void MoveCaret(CaretPlace to, bool extend);
    void MoveCaret(TextPos to, bool extend) { MoveCaret(CaretPlace{to}, extend); }
    // Moves the caret as the user asked; a run of typing ends.
    void Go(textstore::TextCursor::Motion motion, bool extend, std::size_t rows = 1);
    void CaretMoved();

    bool HasSelection() const { return cursor_.HasSelection(); }
    TextPos SelectionStart() const { return cursor_.SelectionStart(); }
    TextPos SelectionEnd() const { return cursor_.SelectionEnd(); }
    void RestartBlink();
    // Makes the selection the desktop's primary selection, where there is one.
    void OfferSelection() const;
    // While a selection is dragged with the mouse outside the box, the view scrolls.
    void DragTo(QPoint point);

    static constexpr int kMargin = 4; // around the text, inside the frame

    LineStore text_;
    textstore::LineOffsets offsets_{text_};
    WrapLayout layout_;
    FontMeasure measure_;
    textstore::TextCursor cursor_{text_, layout_};
    textstore::EditHistory history_;
    int rowHeight_ = 1;
    int ascent_ = 0;
    QBasicTimer blink_;
    QBasicTimer counting_;
    bool caretShown_ = true;
    bool hideSelection_ = true;
    Preedit preedit_; // what an input method is composing at the caret
    QBasicTimer dragScroll_;
    QPoint dragPoint_; // where the mouse is while dragging a selection
    struct {
        int caret = -1;
        int selectionStart = 0;
        int selectionEnd = 0;
    } reported_; // what assistive tools were last told, to tell them only of changes
};

}  // namespace vcl
