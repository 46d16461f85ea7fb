/*
 * Turns a chosen file into text in the window and keeps the two in step. The open dialog, a
 * dropped file or a start argument sets sFN, then ProcessFile fills the text box through
 * vcl::MemoLines in the checked view. The flags listing_ and edited_ tell the program's own text
 * changes from the user's, which decides whether a change on disk lists the file again or only
 * leaves a note. Searches run from the current selection with the options held by the find dialog,
 * and ShowStatus gathers the notes the other methods leave behind.
 */
#include "Unit1.h"

#include "ui_Unit1.h"

#include "conversion/Hex2Int.h"
#include "conversion/RecordListing.h"
#include "image/StringsListing.h"
#include "textstore/TextFinder.h"
#include "vcl/Application.h"
#include "vcl/BusyCursor.h"
#include "vcl/FindDialog.h"
#include "vcl/FixedPitchFont.h"
#include "vcl/MemoLines.h"
#include "vcl/QtStrings.h"
#include "vcl/ShowMessage.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <utility>

TForm1* Form1 = nullptr;
QString sFN;

namespace {

// The client area at 96 dots per inch; Qt scales it with the screen's density.
constexpr int kClientWidth = 268;
constexpr int kClientHeight = 529;

// The style hint steers Qt to a face of the same kind where the family is not installed.
QFont PixelFont(const QString& family, int pixels, QFont::StyleHint hint)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setStyleHint(hint);
    return font;
}

// The strings view's warnings: how many, and the first one to show.
class WarningCount final : public image::WarningSink {
public:
    void Warning(const std::string& message) override
    {
        // The test sees the count before the increment, so the first message alone is kept and
        // later ones are only counted.
        if (count_++ == 0)
            first_ = message;
    }
    QString Note() const
    {
        if (count_ == 0)
            return {};
        const QString first = QString::fromStdString(first_);
        // The number is put in before the message, so a "%1" within the message is not taken for a
        // place marker. Three warnings starting with "a" give "3 warnings, the first: a".
        return count_ == 1 ? QStringLiteral("1 warning: %1").arg(first)
                           : QStringLiteral("%1 warnings, the first: %2").arg(count_).arg(first);
    }

private:
    std::uint64_t count_ = 0;
    std::string first_;
};

}  // namespace

// The public pointers name what setupUi creates, so none of them may be used before it. Signals
// are connected after the widgets are set up, so the setup itself runs no handler.
TForm1::TForm1(QWidget* parent) : vcl::TForm(parent), ui_(std::make_unique<Ui::TForm1>())
{
    ui_->setupUi(this);
    Memo1 = ui_->Memo1;
    MainMenu1 = ui_->MainMenu1;
    File1 = ui_->File1;
    Open1 = ui_->Open1;
    Reload1 = ui_->Reload1;
    N1 = ui_->N1;
    N1->setSeparator(true);
    Exit1 = ui_->Exit1;
    Search1 = ui_->Search1;
    Find1 = ui_->Find1;
    FindNext1 = ui_->FindNext1;
    FindPrevious1 = ui_->FindPrevious1;
    View1 = ui_->View1;
    ViewGroup1 = ui_->ViewGroup1;
    FileLines1 = ui_->FileLines1;
    StringsAtAddresses1 = ui_->StringsAtAddresses1;
    FindDialog1 = new vcl::TFindDialog(this);
    StatusBar1 = ui_->StatusBar1;
    StatusText = new QLabel(StatusBar1);
    StatusText->setMinimumWidth(1); // a long message is cut, never widens the window
    StatusBar1->addWidget(StatusText, 1);
    StatusBar1->hide();
    setAcceptDrops(true);

    setFont(PixelFont(QStringLiteral("Tahoma"), 11, QFont::SansSerif));
    // Courier New where it is installed, another fixed-pitch face otherwise.
    Memo1->setFont(vcl::FixedPitchFont(QStringLiteral("Courier New"), 21));
    Memo1->setFocus();

    OpenDialog1.FileName = QStringLiteral("hex");
    OpenDialog1.Filter = QStringLiteral("Intel Hex file|*.HEX");

    // The menu bar's height is added to the client height: a bar of 22 gives a window 551 high.
    resize(kClientWidth, kClientHeight + MainMenu1->sizeHint().height());

    OnEvent(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    OnEvent(Reload1, &QAction::triggered, this, &TForm1::Reload1Click);
    OnEvent(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    OnEvent(Find1, &QAction::triggered, this, &TForm1::Find1Click);
    OnEvent(FindNext1, &QAction::triggered, this, &TForm1::FindNext1Click);
    OnEvent(FindPrevious1, &QAction::triggered, this, &TForm1::FindPrevious1Click);
    OnEvent(FindDialog1, &vcl::TFindDialog::Find, this, &TForm1::FindDialog1Find);
    OnEvent(FindDialog1, &QDialog::finished, this, &TForm1::FindDialog1Close);
    OnEvent(ViewGroup1, &QActionGroup::triggered, this, &TForm1::ViewGroup1Change);
    OnEvent(Memo1, &vcl::TMemo::textChanged, this, &TForm1::Memo1Change);
    OnEvent(&FileWatcher1, &vcl::TFileWatcher::Changed, this, &TForm1::FileWatcher1Change);
    vcl::Application->Guard([this] { FormCreate(); });
}

// Defined here because unique_ptr needs the complete Ui::TForm1 to delete it, and the header only
// declares that class.
TForm1::~TForm1() = default;

// Runs at the end of the constructor, so a caller that wants to preset sFN must do so after
// constructing the form.
void TForm1::FormCreate()
{
    sFN.clear();
}

void TForm1::FormShow()
{
    // The exchange empties startFile_ before the listing begins, so a later showing does not list
    // it again even if this one throws.
    if (!startFile_.isEmpty())
        ListNamedFile(std::exchange(startFile_, QString()));
    else if (sFN.isEmpty())
        GetFile();
}

void TForm1::OpenAtStart(const QStringList& arguments)
{
    // value(0) gives an empty string for an empty list, which makes FormShow ask for a file.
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
    // A cancelled dialog leaves sFN and the shown text as they were.
    if (OpenDialog1.Execute(this)) {
        sFN = OpenDialog1.FileName;
        ProcessFile();
    }
}

// Old notes and the edited mark go first, since they belong to the text about to be replaced. sFN
// must be set by then; it stays set when the listing fails, so Reload can try the same file again.
void TForm1::ProcessFile()
{
    const vcl::BusyCursor busy; // until the listing is shown or has failed
    changedNote_.clear();
    warningsNote_.clear();
    edited_ = false;
    Reload1->setEnabled(true);
    // The watch is set before reading starts, so it does not depend on the listing succeeding.
    FileWatcher1.Watch(sFN);
    vcl::MemoLines lines(Memo1);
    // A negative size would become a huge number when made unsigned, so it is held at 0 or above.
    lines.ExpectFileSize(static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(sFN).size(), 0)));
    listing_ = true;
    try {
        if (StringsAtAddresses1->isChecked())
            ListStrings(lines);
        else
            ListFileLines(lines);
    } catch (...) {
        // listing_ is cleared only after Show, so that a text change raised by Show does not count
        // as an edit. Both ways out keep this order.
        lines.Show(); // the lines before the error stay
        listing_ = false;
        ShowStatus();
        throw;
    }
    lines.Show();
    listing_ = false;
    ShowStatus();
}

void TForm1::ListFileLines(vcl::MemoLines& lines)
{
    // Names are UTF-8 for the file layer on every system.
    conversion::ProcessFile(sFN.toStdString(), lines);
}

void TForm1::ListStrings(vcl::MemoLines& lines)
{
    WarningCount warnings;
    // image::ListStrings gets only a callback that adds lines, so the old ones are cleared here.
    lines.Clear();
    try {
        image::ListStrings(
            sFN.toStdString(), image::kDefaultMinLength, [&](std::string_view line) { lines.Add(line); }, warnings);
    } catch (...) {
        // Warnings gathered before the error are kept, and ProcessFile shows them before it passes
        // the error on.
        warningsNote_ = warnings.Note();
        throw;
    }
    warningsNote_ = warnings.Note();
}

void TForm1::ListAgain()
{
    // Read before ProcessFile replaces the text. If the new text is shorter, the caret goes to its
    // last line: with top 500 and 200 lines, to line index 199. When ProcessFile throws, caret and
    // scroll position are not restored.
    const std::size_t top = Memo1->TopLine();
    ProcessFile();
    // The caret where the view is, not at the end, so that the keys go on from there.
    const textstore::TextPos place{std::min(top, Memo1->Lines().LineCount() - 1), 0};
    Memo1->SetSelection(place, place);
    Memo1->ScrollLineToTop(top);
}

std::int32_t TForm1::Hex2Int(std::string_view s) const
{
    return conversion::Hex2Int(s);
}

void TForm1::Open1Click()
{
    GetFile();
}

// Listing again replaces the text, edits included, and clears edited_.
void TForm1::Reload1Click()
{
    if (!sFN.isEmpty())
        ListAgain();
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Find1Click()
{
    // A selection within one line is what the user most likely looks for.
    const QString selected = Memo1->selectedText();
    // Without a suitable selection the dialog keeps the text of the previous search.
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
        FindDialog1->SetFindText(selected);
    Memo1->SetHideSelection(false); // matches show while the dialog has the focus
    FindDialog1->Execute();
}

void TForm1::FindDialog1Close()
{
    Memo1->SetHideSelection(true);
}

// With no text to look for yet, this opens the dialog instead of searching.
void TForm1::FindNext1Click()
{
    if (FindDialog1->FindText().isEmpty())
        Find1Click();
    else
        FindText(true);
}

void TForm1::FindPrevious1Click()
{
    if (FindDialog1->FindText().isEmpty())
        Find1Click();
    else
        FindText(false);
}

// The dialog's direction counts only here; the two menu commands set their own but share its case
// and wrap options.
void TForm1::FindDialog1Find()
{
    FindText(FindDialog1->Down());
}

void TForm1::FindText(bool down)
{
    const QString text = FindDialog1->FindText();
    const textstore::TextFinder finder(vcl::View(text), FindDialog1->MatchCase());
    const textstore::TextCursor& cursor = Memo1->Cursor();
    // Starting past the selection on the side of travel keeps the current match from being found
    // again. With columns 4 to 8 selected, down starts at 8 and up at 4.
    const auto found = finder.Find(Memo1->Lines(), down ? cursor.SelectionEnd() : cursor.SelectionStart(), down,
                                   FindDialog1->WrapAround());
    if (found) {
        Memo1->SetSelection(found->start, found->end);
        return;
    }
    QWidget* owner = FindDialog1->isVisible() ? static_cast<QWidget*>(FindDialog1) : this;
    vcl::ShowMessage(QStringLiteral("Cannot find \"%1\"").arg(text), vcl::TApplication::ModalParent(owner));
}

void TForm1::ViewGroup1Change()
{
    // The position is not kept as in ListAgain, since a line number of one view does not fit the
    // other.
    if (sFN.isEmpty())
        ShowStatus();
    else
        ProcessFile();
}

void TForm1::Memo1Change()
{
    if (!listing_)
        edited_ = true;
}

void TForm1::FileWatcher1Change()
{
    if (sFN.isEmpty())
        return;
    if (QApplication::activeModalWidget() != nullptr) {
        // A dialog or box is waiting for the user; the listing waits for it.
        if (!changeWaiting_) {
            // The flag allows one pending timer however many changes arrive. It is cleared before
            // the retry, so the retry can set another timer while the dialog stays open.
            changeWaiting_ = true;
            QTimer::singleShot(300, this, [this] {
                changeWaiting_ = false;
                vcl::Application->Guard([this] { FileWatcher1Change(); });
            });
        }
        return;
    }
    // Edited text is not overwritten; the user gets a note and decides when to reload.
    if (edited_) {
        changedNote_ = QStringLiteral("%1 changed on disk; F5 lists it again.").arg(QFileInfo(sFN).fileName());
        ShowStatus();
        return;
    }
    ListAgain();
}

void TForm1::ShowStatus()
{
    QStringList notes;
    if (!changedNote_.isEmpty())
        notes << changedNote_;
    // The warnings concern the strings listing, so they show only while that view is checked.
    if (!warningsNote_.isEmpty() && StringsAtAddresses1->isChecked())
        notes << warningsNote_;
    const QString text = notes.join(QStringLiteral("  "));
    StatusText->setText(text);
    // The label may be cut at the window's width; the tooltip carries the whole text.
    StatusText->setToolTip(text);
    StatusBar1->setVisible(!text.isEmpty());
}
