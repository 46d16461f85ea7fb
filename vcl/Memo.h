#pragma once
// A multi-line text box that behaves like a classic memo: Tab and Shift+Tab move the
// focus and are never typed into the text, even when there is nowhere else for the
// focus to go; long lines wrap at the box's width, at a word boundary where there is
// one; the selection is hidden while the box does not have the focus.

#include <QPlainTextEdit>

namespace vcl {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vcl
