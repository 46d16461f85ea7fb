#pragma once
// The main window: a text box that shows the listing of the chosen Intel HEX file, and
// the File menu to choose another or leave.

#include "vcl/Form.h"
#include "vcl/Memo.h"
#include "vcl/OpenDialog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;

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
    // Lists the current file into the text box.
    void ProcessFile();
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
    QAction* N1 = nullptr;
    QAction* Exit1 = nullptr;

protected:
    void FormShow() override;
    void FormDropFile(const QString& fileName) override;

private:
    void FormCreate();
    void Open1Click();
    void Exit1Click();
    // Lists a file named outside the dialog, as if it had been chosen there.
    void ListNamedFile(const QString& fileName);

    std::unique_ptr<Ui::TForm1> ui_;
    QString startFile_; // listed at the first showing; empty: ask for one
};

// The one main window, owned by the application object.
extern TForm1* Form1;
// The current file: empty until a file was first chosen.
extern QString sFN;
