#pragma once
// The main window: a text box that shows the chosen file, the File menu to choose
// another, list it again or leave, the Search menu to find text in the text box, and
// the View menu to show the file as the listing of its lines (the default at every
// start) or as the strings of its firmware image at their addresses. A change of the
// file on disk lists it again by itself while the text was not edited.

#include "vcl/FileWatcher.h"
#include "vcl/Form.h"
#include "vcl/Memo.h"
#include "vcl/OpenDialog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;

namespace vcl {
class MemoLines;
class TFindDialog;
}

namespace Ui {
class TForm1;
}

class TForm1 : public vcl::TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Asks for a file; a confirmed choice becomes the current file and is listed.
    void GetFile();
    // Lists the current file into the text box in the chosen view: the one way a file
    // is listed. The file is watched from then on.
    void ProcessFile();
    // Lists the current file again, keeping the line at the top of the view there.
    void ListAgain();
    // The program's arguments, without its own name: the first one, when there is one,
    // is listed when the window is first shown, in place of asking for a file.
    void OpenAtStart(const QStringList& arguments);
    // The value of a text of hex digits (Windows-1252 bytes).
    std::int32_t Hex2Int(std::string_view s) const;

    vcl::TOpenDialog OpenDialog1;
    vcl::TMemo* Memo1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Reload1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Search1 = nullptr;
    QAction* Find1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* FindPrevious1 = nullptr;
    QMenu* View1 = nullptr;
    QActionGroup* ViewGroup1 = nullptr;
    QAction* FileLines1 = nullptr;
    QAction* StringsAtAddresses1 = nullptr;
    vcl::TFindDialog* FindDialog1 = nullptr;
    vcl::TFileWatcher FileWatcher1;
    QStatusBar* StatusBar1 = nullptr;
    // What the status bar says; the bar is shown only while it says something.
    QLabel* StatusText = nullptr;

protected:
    void FormShow() override;
    void FormDropFile(const QString& fileName) override;

private:
    void FormCreate();
    void Open1Click();
    void Reload1Click();
    void Exit1Click();
    void Find1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    void FindDialog1Find();
    void FindDialog1Close();
    void ViewGroup1Change();
    void Memo1Change();
    void FileWatcher1Change();
    // The listing of one view, into `lines`.
    void ListFileLines(vcl::MemoLines& lines);
    void ListStrings(vcl::MemoLines& lines);
    // Finds the dialog's text from the selection on, selects it and shows it, or says
    // that there is none.
    void FindText(bool down);
    void ShowStatus();
    // Lists a file named outside the dialog, as if it had been chosen there.
    void ListNamedFile(const QString& fileName);

    std::unique_ptr<Ui::TForm1> ui_;
    QString startFile_; // listed at the first showing; empty: ask for one
    bool listing_ = false;  // a listing is filling the text box
    bool edited_ = false;   // the text was edited since the file was listed
    QString changedNote_;   // the file changed on disk after an edit
    QString warningsNote_;  // the strings view's warnings about the file
    bool changeWaiting_ = false; // a change waits for a modal dialog to close
};

// The one main window, owned by the application object.
extern TForm1* Form1;
// The current file: empty until a file was first chosen.
extern QString sFN;
