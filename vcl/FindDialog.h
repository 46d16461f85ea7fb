#pragma once
// The find dialog, as a system editor has it: the text to find, Match case, Up or Down,
// Wrap around, a Find Next button and Cancel. It stays open beside the window while the
// user searches; each Find Next (or Enter) emits Find. Nothing is remembered beyond the
// program's run.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vcl {

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    // Shows the dialog, or brings it forward, with its text selected for typing over.
    void Execute();

    QString FindText() const;
    void SetFindText(const QString& text);
    bool MatchCase() const;
    void SetMatchCase(bool on);
    // Down searches towards the end of the text, up towards its start.
    bool Down() const;
    void SetDown(bool down);
    bool WrapAround() const;
    void SetWrapAround(bool on);

signals:
    // The user asked for the next match in the dialog's direction.
    void Find();

private:
    void TextEdited();

    QLineEdit* text_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wrapAround_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QPushButton* findNext_ = nullptr;
};

}  // namespace vcl
