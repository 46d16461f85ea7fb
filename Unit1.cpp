#include "Unit1.h"

#include "ui_Unit1.h"

#include "conversion/Hex2Int.h"
#include "conversion/RecordListing.h"
#include "vcl/Application.h"
#include "vcl/BusyCursor.h"
#include "vcl/FixedPitchFont.h"
#include "vcl/MemoLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>

#include <algorithm>
#include <utility>

TForm1* Form1 = nullptr;
QString sFN;

namespace {

// The client area at 96 dots per inch; Qt scales it with the screen's density.
constexpr int kClientWidth = 268;
constexpr int kClientHeight = 529;

QFont PixelFont(const QString& family, int pixels, QFont::StyleHint hint)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setStyleHint(hint);
    return font;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : vcl::TForm(parent), ui_(std::make_unique<Ui::TForm1>())
{
    ui_->setupUi(this);
    Memo1 = ui_->Memo1;
    MainMenu1 = ui_->MainMenu1;
    File1 = ui_->File1;
    Open1 = ui_->Open1;
    N1 = ui_->N1;
    N1->setSeparator(true);
    Exit1 = ui_->Exit1;
    setAcceptDrops(true);

    setFont(PixelFont(QStringLiteral("Tahoma"), 11, QFont::SansSerif));
    // Courier New where it is installed, another fixed-pitch face otherwise.
    Memo1->setFont(vcl::FixedPitchFont(QStringLiteral("Courier New"), 21));
    Memo1->setFocus();

    OpenDialog1.FileName = QStringLiteral("hex");
    OpenDialog1.Filter = QStringLiteral("Intel Hex file|*.HEX");

    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());

    OnEvent(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    OnEvent(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    vcl::Application->Guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    sFN.clear();
}

void TForm1::FormShow()
{
    if (!startFile_.isEmpty())
        ListNamedFile(std::exchange(startFile_, QString()));
    else if (sFN.isEmpty())
        GetFile();
}

void TForm1::OpenAtStart(const QStringList& arguments)
{
    startFile_ = arguments.value(0);
}

void TForm1::FormDropFile(const QString& fileName)
{
    ListNamedFile(fileName);
}

void TForm1::ListNamedFile(const QString& fileName)
{
    // The dialog hands back full paths; the next dialog starts from this one.
    OpenDialog1.FileName = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    sFN = OpenDialog1.FileName;
    ProcessFile();
}

void TForm1::GetFile()
{
    if (OpenDialog1.Execute(this)) {
        sFN = OpenDialog1.FileName;
        ProcessFile();
    }
}

void TForm1::ProcessFile()
{
    const vcl::BusyCursor busy; // until the listing is shown or has failed
    vcl::MemoLines lines(Memo1);
    lines.ExpectFileSize(static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(sFN).size(), 0)));
    try {
        // Names are UTF-8 for the file layer on every system.
        conversion::ProcessFile(sFN.toStdString(), lines);
    } catch (...) {
        lines.Show(); // the lines before the error stay
        throw;
    }
    lines.Show();
}

std::int32_t TForm1::Hex2Int(std::string_view s) const
{
    return conversion::Hex2Int(s);
}

void TForm1::Open1Click()
{
    GetFile();
}

void TForm1::Exit1Click()
{
    close();
}
