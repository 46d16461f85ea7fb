#pragma once
// The main window: a text box that shows the listing of the chosen Intel HEX file, and
// the File menu to choose another or leave.

#include "vcl/Form.h"
#include "vcl/Memo.h"
#include "vcl/OpenDialog.h"

#include <QString>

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

private:
    void FormCreate();
    void Open1Click();
    void Exit1Click();

    std::unique_ptr<Ui::TForm1> ui_;
};

// The one main window, owned by the application object.
extern TForm1* Form1;
// The current file: empty until a file was first chosen.
extern QString sFN;
