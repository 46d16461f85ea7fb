#pragma once
// The text box as screen readers and other assistive tools see it: an editable,
// multi-line text with a caret and a selection, read by character, word, row, line or
// all at once, and changed through the same edits as typing. Offsets count UTF-16 code
// units over the whole text with "\n" between lines, 0-based, as Qt's own text boxes
// do. Changes are reported as they happen: a loaded text, every edit, every move of
// the caret or the selection.

#include "textstore/LineStore.h"

#include <QAccessibleWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TMemo;

class MemoAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public QAccessibleValueInterface {
public:
    explicit MemoAccessible(TMemo* memo);
    ~MemoAccessible() override;

    // Makes Qt use this interface for every text box; once is enough, more is harmless.
    static void Install();

    // Reports from the text box. Cheap while nobody listens.
    static bool Listening();
    static void TextLoaded(TMemo* memo, std::u16string_view before);
    static void TextReplaced(TMemo* memo, textstore::TextPos at, std::u16string_view removed, std::u16string_view inserted);
    static void CaretMoved(TMemo* memo);

    // Every change report goes to `listener` as well as to Qt's accessibility, which
    // passes them on only while an assistive tool is attached. Null to stop.
    using Listener = std::function<void(QAccessibleEvent*)>;
    static void SetListener(Listener listener);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // QAccessibleValueInterface: the value is the whole text.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TMemo* Memo() const;
    const textstore::LineStore& Lines() const;

    // Offsets and text positions. Line starts are kept for every block of lines and
    // found from the nearest block, so millions of lines need neither a table of their
    // own nor a walk over all of them.
    std::int64_t LineStart(std::size_t line) const;
    std::int64_t OffsetOf(textstore::TextPos pos) const;
    textstore::TextPos PosOf(std::int64_t offset) const;
    std::int64_t Count() const;
    int Clamp(std::int64_t offset) const;
    // Edits at `line` leave the starts of the blocks up to it as they were.
    void Forget(std::size_t line);

    // The unit (character, word, ...) that holds `offset`, as [start, end).
    std::pair<std::int64_t, std::int64_t> UnitAt(std::int64_t offset, QAccessible::TextBoundaryType type) const;
    QString Unit(std::pair<std::int64_t, std::int64_t> unit, int* startOffset, int* endOffset) const;

    static void Send(QAccessibleEvent& event);

    mutable std::vector<std::int64_t> blockStarts_; // offset of line k * kBlock
    // What was last reported, to report only changes.
    int reportedCaret_ = -1;
    int reportedSelStart_ = 0;
    int reportedSelEnd_ = 0;
};

}  // namespace vcl
