#pragma once
// The text box as screen readers and other assistive tools see it: an editable,
// multi-line text with a caret and a selection, read by character, word, row, line or
// all at once, and changed through the same edits as typing. Offsets count UTF-16 code
// units over the whole text with "\n" between lines, 0-based, as Qt's own text boxes
// do. This adapter only answers questions; the text box reports its changes itself.

#include "textstore/LineStore.h"

#include <QAccessibleWidget>

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

class TMemo;

class MemoAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(TMemo* memo);

    // Makes Qt use this interface for every text box; once is enough, more is harmless.
    static void Install();

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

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

private:
    TMemo* Memo() const;
    const textstore::LineStore& Lines() const;

    QList<QWidget*> Parts() const;

    std::int64_t OffsetOf(textstore::TextPos pos) const;
    textstore::TextPos PosOf(std::int64_t offset) const;
    std::int64_t Count() const;
    static int Clamp(std::int64_t offset);

    // The unit (character, word, ...) that holds `offset`, as [start, end).
    std::pair<std::int64_t, std::int64_t> UnitAt(std::int64_t offset, QAccessible::TextBoundaryType type) const;
    QString Unit(std::pair<std::int64_t, std::int64_t> unit, int* startOffset, int* endOffset) const;

};

}  // namespace vcl
