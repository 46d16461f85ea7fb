// The main window's flows, offscreen: start-up, File > Open..., errors, File > Exit,
// the two views of a file, finding text, and listing a file again when asked or when
// it changes on disk.

#include "ModalAnswers.h"
#include "SystemBadFiles.h"

#include "Unit1.h"
#include "vcl/Application.h"
#include "vcl/FindDialog.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

namespace {

const QString kFixtures = QStringLiteral(HEXTEXT_FIXTURES);
const QString kGood = kFixtures + QStringLiteral("/version-string.hex");
const QString kGoodListing = QStringLiteral("..\n.P. &.......# ~.\nhextext v1.2.3..\nBuild 2026-12-14\n.\n");

// Waits until every expected dialog was answered, never longer than a few seconds, and
// leaves later dialogs to the next phase's answers.
bool Answered(ModalAnswers& answers)
{
    const bool done = QTest::qWaitFor([&] { return answers.Done(); }, 5000);
    answers.Stop();
    return done;
}

// Writes an Intel HEX file with one data record for each entry of `data`, so that its
// listing shows each entry as a line (bytes 32..126 as themselves).
bool WriteRecords(const QString& path, const QList<QByteArray>& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray& bytes : data) {
        const QByteArray line = ":" + QByteArray::number(bytes.size(), 16).rightJustified(2, '0').toUpper() + "000000" +
                                bytes.toHex().toUpper() + "00\n";
        if (file.write(line) != line.size())
            return false;
    }
    return file.flush();
}

// One Intel HEX record line with its checksum; `wrongSum` spoils the checksum.
QByteArray Record(int type, int address, const QByteArray& bytes, bool wrongSum = false)
{
    QByteArray record;
    record.append(static_cast<char>(bytes.size()));
    record.append(static_cast<char>(address >> 8));
    record.append(static_cast<char>(address));
    record.append(static_cast<char>(type));
    record.append(bytes);
    unsigned sum = 0;
    for (char c : record)
        sum += static_cast<unsigned char>(c);
    record.append(static_cast<char>((0x100 - (sum & 0xFF) + (wrongSum ? 1 : 0)) & 0xFF));
    return ":" + record.toHex().toUpper() + "\r\n";
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size() && file.flush();
}

// The listing of such a file.
QString ListingOf(const QList<QByteArray>& data)
{
    QString text;
    for (const QByteArray& bytes : data)
        text += QString::fromLatin1(bytes) + QLatin1Char('\n');
    return text;
}

// `count` lines of filler with a few findable ones among them.
QList<QByteArray> Filler(int count)
{
    QList<QByteArray> data;
    for (int i = 0; i < count; ++i)
        data << QByteArray("line ") + QByteArray::number(i).rightJustified(6, '0') + " .....";
    return data;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    // Bad inputs a user can type into the dialog, made once.
    QTemporaryDir bad;
    SystemBadFiles systemBad;

    // Shows a new main window the way the application object does, answering the
    // dialogs of its first showing.
    bool Start(ModalAnswers& answers)
    {
        form = std::make_unique<TForm1>();
        answers.Begin();
        form->show();
        return Answered(answers);
    }

    // Drags `data` over the text box and drops it, as a file manager would; true when
    // the window took it.
    bool Drop(const QMimeData& data)
    {
        QWidget* target = form->Memo1->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    // File > Open..., answering its dialogs.
    bool Open(ModalAnswers& answers)
    {
        answers.Begin();
        form->Open1->trigger();
        return Answered(answers);
    }

    // Runs a command that may show message boxes, answering them.
    template <class Command>
    bool Run(ModalAnswers& answers, Command&& command)
    {
        answers.Begin();
        command();
        return Answered(answers);
    }

    // Starts the window with `file` listed, active, the text box focused.
    bool StartWith(const QString& file)
    {
        ModalAnswers atStart;
        if (!Start(atStart.Choose(file)))
            return false;
        QApplication::setActiveWindow(form.get());
        form->Memo1->setFocus();
        return true;
    }

    // The selection and whether all of it is on screen.
    QString Selected() const { return form->Memo1->selectedText(); }
    bool SelectionInView() const
    {
        const textstore::TextCursor& cursor = form->Memo1->Cursor();
        const QRect view = form->Memo1->viewport()->rect();
        return view.contains(form->Memo1->CharacterRect(cursor.SelectionStart())) &&
               view.contains(form->Memo1->CharacterRect(cursor.SelectionEnd()));
    }

private slots:
    void initTestCase()
    {
        const QString dir = bad.path();
        QVERIFY(systemBad.Make(dir));
        QFile junk(dir + QStringLiteral("/junk.hex"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(":0500000048656C6C6F07\n\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad\xbe\xef\xde\xad");
        junk.close();
        QFile zeros(dir + QStringLiteral("/zero-bytes.hex"));
        QVERIFY(zeros.open(QIODevice::WriteOnly));
        zeros.write(QByteArray(":00000000\0\0" "00\n", 14));
        zeros.close();
    }

    void cleanup() { form.reset(); }

    void formDescription()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Cancel()));
        QCOMPARE(form->windowTitle(), QStringLiteral("Vodud Oru ru Rodor"));
        QCOMPARE(form->centralWidget(), form->Memo1);
        QCOMPARE(form->Memo1->size(), QSize(268, 529));

        vcl::TMemo* memo = form->Memo1;
        QCOMPARE(memo->font().pixelSize(), 21);
        QCOMPARE(memo->font().family(), QStringLiteral("Courier New"));
        QVERIFY(QFontInfo(memo->font()).fixedPitch());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Memo1"));
        // Screen readers name the text box by what it holds.
        QCOMPARE(QAccessible::queryAccessibleInterface(memo)->text(QAccessible::Name), QStringLiteral("Listing"));

        QVERIFY(!form->StatusBar1->isVisible()); // until there is something to say

        const QList<QAction*> menus = form->MainMenu1->actions();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QCOMPARE(menus[1]->text(), QStringLiteral("&Search"));
        QCOMPARE(menus[2]->text(), QStringLiteral("&View"));
        const QList<QAction*> items = form->File1->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QStringLiteral("&Open..."));
        QVERIFY(items[0]->shortcut().isEmpty());
        QCOMPARE(items[1]->text(), QStringLiteral("&Reload"));
        QCOMPARE(items[1]->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY2(!items[1]->isEnabled(), "nothing to list again before a file was chosen");
        QVERIFY(items[2]->isSeparator());
        QVERIFY2(items[2]->text().isEmpty(), "a caption beside the separator line");
        QCOMPARE(items[3]->text(), QStringLiteral("&Exit"));
        QVERIFY(items[3]->shortcut().isEmpty());
        const QList<QAction*> search = form->Search1->actions();
        QCOMPARE(search.size(), 3);
        QCOMPARE(search[0]->text(), QStringLiteral("&Find..."));
        QCOMPARE(search[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(search[1]->text(), QStringLiteral("Find &Next"));
        QCOMPARE(search[1]->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(search[2]->text(), QStringLiteral("Find &Previous"));
        QCOMPARE(search[2]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
        const QList<QAction*> views = form->View1->actions();
        QCOMPARE(views.size(), 2);
        QCOMPARE(views[0]->text(), QStringLiteral("File &Lines"));
        QCOMPARE(views[1]->text(), QStringLiteral("&Strings at Addresses"));
        for (QAction* view : views) {
            QVERIFY(view->isCheckable());
            QCOMPARE(view->actionGroup(), form->ViewGroup1);
        }
        QVERIFY(form->ViewGroup1->isExclusive());
        QVERIFY2(views[0]->isChecked() && !views[1]->isChecked(), "the file's lines at every start");
    }

    void cancelAtStartKeepsTheInitialText()
    {
        ModalAnswers atStart;
        QVERIFY(Start(atStart.Cancel()));
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Memo1"));
        QVERIFY(sFN.isEmpty());
        ModalAnswers again;
        QVERIFY(Open(again.Cancel()));
        // Both dialogs started at the initial name "hex".
        QCOMPARE(QFileInfo(atStart.seen.value(0)).fileName(), QStringLiteral("hex"));
        QCOMPARE(QFileInfo(again.seen.value(0)).fileName(), QStringLiteral("hex"));
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Memo1"));
    }

    void confirmedFileIsListedWithTheCaretAtTheEnd()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Choose(kGood)));
        QCOMPARE(sFN, kGood);
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing);
        QVERIFY(form->Memo1->CaretAtEnd());
        // Loading is not an edit: undo cannot take the listing away.
        QVERIFY(!form->Memo1->isUndoAvailable());
        form->Memo1->undo();
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing);
    }

    void nextDialogStartsAtTheLastChoice()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.hex"));
        ModalAnswers atStart, failing, cancelled, again;
        QVERIFY(Start(atStart.Choose(kGood)));
        QVERIFY(Open(failing.Choose(missing).Ok()));
        QCOMPARE(failing.seen.value(0), kGood);
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QVERIFY(Open(cancelled.Cancel()));
        QCOMPARE(cancelled.seen.value(0), missing); // also after a failed listing
        QCOMPARE(sFN, missing);
        QVERIFY(Open(again.Cancel()));
        QCOMPARE(again.seen.value(0), missing);
    }

    void cancelKeepsTheListing()
    {
        ModalAnswers atStart, cancelled;
        QVERIFY(Start(atStart.Choose(kGood)));
        QVERIFY(Open(cancelled.Cancel()));
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing);
        QCOMPARE(sFN, kGood);
    }

    void errorsShowTheBoxAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");

        const QString title = vcl::Application->Title();
        QTest::newRow("missing folder") << QStringLiteral("/nonexistent-folder-for-test/x.hex")
                                        << title + QStringLiteral("|error|Invalid file name - /nonexistent-folder-for-test/x.hex.")
                                        << QString();
        QTest::newRow("missing file") << kFixtures + QStringLiteral("/missing.hex")
                                      << title + QStringLiteral("|error|The specified file was not found.")
                                      << QString();
        QTest::newRow("bad digit") << kFixtures + QStringLiteral("/bad-digit.hex")
                                   << title + QStringLiteral("|error|''G'' is not a valid integer value.")
                                   << QStringLiteral("Hello\n.\n");

        const QString dir = bad.path();
        for (const SystemBadFile& row : systemBad.Rows())
            QTest::newRow(row.row) << row.file << title + QStringLiteral("|error|") + row.message << QString();
        const QString longName = dir + QLatin1Char('/') + QString(259 - dir.size(), QLatin1Char('n'));
        QTest::newRow("260 characters") << longName << title + QStringLiteral("|error|Invalid file name - ") + longName + QLatin1Char('.') << QString();
        // No space to break at: the box must wrap it anywhere.
        const QString longerName = dir + QLatin1Char('/') + QString(150, QLatin1Char('n')) + QLatin1Char('/') + QString(150, QLatin1Char('n'));
        QTest::newRow("300-character name") << longerName << title + QStringLiteral("|error|Invalid file name - ") + longerName + QLatin1Char('.') << QString();
        QTest::newRow("binary junk") << dir + QStringLiteral("/junk.hex")
                                     << title + QStringLiteral("|error|''\u00AD'' is not a valid integer value.")
                                     << QStringLiteral("Hello\n");
        QTest::newRow("NUL bytes") << dir + QStringLiteral("/zero-bytes.hex")
                                   << title + QStringLiteral("|error|''") + QChar(0) + QStringLiteral("'' is not a valid integer value.")
                                   << QString();
    }

    void errorsShowTheBoxAndTheProgramGoesOn()
    {
        QFETCH(QString, file);
        QFETCH(QString, box);
        QFETCH(QString, text);
        ModalAnswers atStart, next;
        QVERIFY(Start(atStart.Choose(file).Ok()));
        // The error came during the first showing; the window is shown all the same.
        QVERIFY(form->isVisible());
        QCOMPARE(atStart.seen.value(1), box);
        QCOMPARE(atStart.sightings.size(), 2);
        QVERIFY2(atStart.sightings[1].readable, "the whole message can be read");
        QCOMPARE(form->Memo1->toPlainText(), text);
        QVERIFY(Open(next.Choose(kGood)));
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing);
    }

    void manyErrorsInARowLeaveTheWindowWorking()
    {
        ModalAnswers atStart;
        QVERIFY(Start(atStart.Cancel()));
        for (int i = 0; i < 20; ++i) {
            ModalAnswers failing;
            QVERIFY(Open(failing.Choose(kFixtures + QStringLiteral("/bad-digit.hex")).Ok()));
        }
        ModalAnswers good;
        QVERIFY(Open(good.Choose(kGood)));
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing);

        // The access key still opens the menu, and the text box still takes typing.
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return form->File1->isVisible(); }, 2000));
        QTest::keyClick(form->File1, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !form->File1->isVisible(); }, 2000));
        form->Memo1->setFocus();
        QTest::keyClicks(form->Memo1, QStringLiteral("ok"));
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing + QStringLiteral("ok"));
    }

    // Before the window is on screen the dialog and the error box stand on their own,
    // centred on the screen; the window comes after them.
    void startUpDialogsComeFirstCentredOnTheScreen()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Choose(kFixtures + QStringLiteral("/missing.hex")).Ok()));
        QCOMPARE(answers.sightings.size(), 2);
        for (const ModalAnswers::Sighting& seen : answers.sightings) {
            QVERIFY(!seen.parented);
            QVERIFY(!seen.othersShown);
            // Qt keeps room for a title bar above a centred dialog.
            const QPoint off = seen.frame.center() - seen.screen.center();
            QVERIFY2(std::abs(off.x()) <= 20 && std::abs(off.y()) <= 50,
                     qPrintable(QStringLiteral("%1,%2 from the centre").arg(off.x()).arg(off.y())));
        }
        QVERIFY(form->isVisible());
    }

    // Run again with QT_SCALE_FACTOR=2, where the screen has less room than the design.
    void windowHasItsDesignedSizeWhereTheScreenHasRoom()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Cancel()));
        const QRect room = form->screen()->availableGeometry();
        const QSize designed(268, 529 + form->MainMenu1->sizeHint().height());
        const QSize frame = form->frameGeometry().size() - form->size();
        QCOMPARE(form->size(), designed.boundedTo(room.size() - frame));
        QVERIFY(form->frameGeometry().width() <= room.width() && form->frameGeometry().height() <= room.height());
    }

    void busyCursorWhileListing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fails");
        QTest::newRow("listed") << kGood << false;
        QTest::newRow("bad digit") << kFixtures + QStringLiteral("/bad-digit.hex") << true;
        QTest::newRow("missing") << kFixtures + QStringLiteral("/missing.hex") << true;
    }

    // The listing blocks the window: the busy cursor shows it, and goes however the
    // listing ends.
    void busyCursorWhileListing()
    {
        QFETCH(QString, file);
        QFETCH(bool, fails);
        ModalAnswers atStart;
        QVERIFY(Start(atStart.Cancel()));
        QList<bool> busyWhenShown;
        const auto connection = connect(form->Memo1, &vcl::TMemo::textChanged, form->Memo1, [&] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            busyWhenShown << (cursor != nullptr && cursor->shape() == Qt::WaitCursor);
        });
        ModalAnswers open;
        open.Choose(file);
        if (fails)
            open.Ok();
        QVERIFY(Open(open));
        disconnect(connection);
        QCOMPARE(busyWhenShown, QList<bool>{true});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        for (const ModalAnswers::Sighting& seen : open.sightings)
            QVERIFY(!seen.busy);
    }

    // Alt pressed and released alone: the first menu is highlighted and the arrows,
    // Enter and Escape work the menu bar.
    void altAloneTakesTheKeyboardToTheMenuBar()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Cancel()));
        QApplication::setActiveWindow(form.get());
        form->Memo1->setFocus();
        const QRect file = form->MainMenu1->actionGeometry(form->File1->menuAction());
        const QImage before = form->MainMenu1->grab(file).toImage();
        QTest::keyPress(form->Memo1, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(form->Memo1, Qt::Key_Alt);
        QCOMPARE(form->MainMenu1->activeAction(), form->File1->menuAction());
        QVERIFY2(form->MainMenu1->grab(file).toImage() != before, "the File menu is shown highlighted");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(QTest::qWaitFor([&] { return form->File1->isVisible(); }, 2000));
        QCOMPARE(form->File1->activeAction(), form->Open1);
        QTest::keyClick(form->File1, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !form->File1->isVisible(); }, 2000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(form->MainMenu1->activeAction(), nullptr);
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Memo1"));
    }

    // Command-line start: the first argument is listed as if it had been chosen in the
    // dialog at start-up, which is not shown.
    void commandLineStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file"); // sFN afterwards, and where the next dialog starts
        QTest::addColumn<QString>("box");  // the error box, empty when none
        QTest::addColumn<QString>("text");

        const QString title = vcl::Application->Title();
        const QString missing = kFixtures + QStringLiteral("/missing.hex");
        const QString badDigit = kFixtures + QStringLiteral("/bad-digit.hex");
        QTest::newRow("one file") << QStringList{kGood} << kGood << QString() << kGoodListing;
        QTest::newRow("the first of two") << QStringList{kGood, missing} << kGood << QString() << kGoodListing;
        QTest::newRow("a relative name") << QStringList{QDir::current().relativeFilePath(kGood)} << kGood
                                         << QString() << kGoodListing;
        QTest::newRow("a missing file") << QStringList{missing, kGood} << missing
                                        << title + QStringLiteral("|error|The specified file was not found.") << QString();
        QTest::newRow("a bad digit") << QStringList{badDigit} << badDigit
                                     << title + QStringLiteral("|error|''G'' is not a valid integer value.")
                                     << QStringLiteral("Hello\n.\n");
    }

    void commandLineStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, box);
        QFETCH(QString, text);
        form = std::make_unique<TForm1>();
        form->OpenAtStart(arguments);
        ModalAnswers atStart;
        if (!box.isEmpty())
            atStart.Ok();
        atStart.Begin();
        form->show();
        QVERIFY2(Answered(atStart), qPrintable(atStart.unexpected.join(u',')));
        QVERIFY(form->isVisible());
        QCOMPARE(atStart.seen, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(sFN, file);
        QCOMPARE(form->Memo1->toPlainText(), text);
        ModalAnswers next;
        QVERIFY(Open(next.Cancel()));
        QCOMPARE(next.seen.value(0), file);
    }

    void noArgumentAsksForAFile()
    {
        form = std::make_unique<TForm1>();
        form->OpenAtStart({});
        ModalAnswers atStart;
        atStart.Cancel().Begin();
        form->show();
        QVERIFY(Answered(atStart));
        QCOMPARE(QFileInfo(atStart.seen.value(0)).fileName(), QStringLiteral("hex"));
        QVERIFY(sFN.isEmpty());
    }

    // A drop on the text box reaches the window, which lists the first local file as
    // File > Open... would.
    void droppedFileIsListed_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");

        const QString title = vcl::Application->Title();
        const QString missing = kFixtures + QStringLiteral("/missing.hex");
        const QString badDigit = kFixtures + QStringLiteral("/bad-digit.hex");
        QTest::newRow("a file") << QList<QUrl>{QUrl::fromLocalFile(kGood)} << kGood << QString() << kGoodListing;
        QTest::newRow("the first of two") << QList<QUrl>{QUrl::fromLocalFile(badDigit), QUrl::fromLocalFile(kGood)}
                                          << badDigit << title + QStringLiteral("|error|''G'' is not a valid integer value.")
                                          << QStringLiteral("Hello\n.\n");
        QTest::newRow("a web address first") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.hex")), QUrl::fromLocalFile(kGood)}
                                             << kGood << QString() << kGoodListing;
        QTest::newRow("a missing file") << QList<QUrl>{QUrl::fromLocalFile(missing)} << missing
                                        << title + QStringLiteral("|error|The specified file was not found.") << QString();
    }

    void droppedFileIsListed()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, file);
        QFETCH(QString, box);
        QFETCH(QString, text);
        ModalAnswers atStart;
        QVERIFY(Start(atStart.Cancel()));

        QMimeData data;
        data.setUrls(urls);
        ModalAnswers dropped;
        if (!box.isEmpty())
            dropped.Ok();
        dropped.Begin();
        QVERIFY(Drop(data));
        QVERIFY(QTest::qWaitFor([&] { return sFN == file; }, 5000));
        QVERIFY(Answered(dropped));
        QCOMPARE(dropped.seen, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(form->Memo1->toPlainText(), text);
        ModalAnswers next;
        QVERIFY(Open(next.Cancel()));
        QCOMPARE(next.seen.value(0), file);
    }

    void onlyFilesAreTakenByADrop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::newRow("text") << QStringLiteral(":0500000048656C6C6F07") << QList<QUrl>();
        QTest::newRow("a web address") << QString() << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.hex"))};
    }

    void onlyFilesAreTakenByADrop()
    {
        QFETCH(QString, text);
        QFETCH(QList<QUrl>, urls);
        ModalAnswers atStart;
        QVERIFY(Start(atStart.Choose(kGood)));
        QMimeData data;
        if (!text.isEmpty())
            data.setText(text);
        if (!urls.isEmpty())
            data.setUrls(urls);
        ModalAnswers none;
        none.Begin();
        QVERIFY(!Drop(data));
        QTest::qWait(50);
        QVERIFY(Answered(none));
        QCOMPARE(sFN, kGood);
        QCOMPARE(form->Memo1->toPlainText(), kGoodListing);
    }

    void formShowRunsOnce()
    {
        ModalAnswers atStart, none;
        QVERIFY(Start(atStart.Cancel()));
        none.Begin();
        form->showMinimized();
        form->showNormal();
        form->hide();
        form->show();
        QTest::qWait(50);
        QVERIFY2(none.Done(), qPrintable(none.unexpected.join(u',')));
    }

    void typingInTheTextBox()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Cancel()));
        vcl::TMemo* memo = form->Memo1;
        memo->setFocus();
        memo->MoveCaretToEnd();
        QTest::keyClick(memo, Qt::Key_Return); // Enter breaks the line
        QTest::keyClick(memo, Qt::Key_A);
        QTest::keyClick(memo, Qt::Key_Tab);    // Tab is never typed
        QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Memo1\na"));
    }

    void exitClosesTheWindow()
    {
        ModalAnswers answers;
        QVERIFY(Start(answers.Cancel()));
        QVERIFY(form->isVisible());
        form->Exit1->trigger();
        QVERIFY(!form->isVisible());
    }

    void titleComesFromTheExecutableName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/hextext") << QStringLiteral("hextext");
        QTest::newRow("first dot") << QStringLiteral("/opt/My.Tool.bin") << QStringLiteral("My");
        QTest::newRow("upper case") << QStringLiteral("/x/HEXTEXT") << QStringLiteral("Hextext");
        QTest::newRow("windows name") << QStringLiteral("C:/Tools/Project1.exe") << QStringLiteral("Project1");
    }

    void titleComesFromTheExecutableName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(vcl::TApplication::TitleFromPath(path), title);
    }

    void messageGetsAFinalDot_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QStringLiteral("File access denied") << QStringLiteral("File access denied.");
        QTest::newRow("digit") << QStringLiteral("I/O error 32") << QStringLiteral("I/O error 32.");
        QTest::newRow("dot") << QStringLiteral("Done.") << QStringLiteral("Done.");
        QTest::newRow("minus") << QStringLiteral("a -") << QStringLiteral("a -");
        QTest::newRow("slash") << QStringLiteral("a/") << QStringLiteral("a/.");
        QTest::newRow("empty") << QString() << QString();
    }

    void messageGetsAFinalDot()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(vcl::TApplication::DisplayMessage(message), shown);
    }

    // The strings view shows the same file's strings at their addresses, across record
    // ends; switching lists the current file again; opening, dropping and starting
    // with a file list in the chosen view, and each new window starts with file lines.
    void viewsOfTheSameFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("firmware.hex"));
        const QByteArray image = Record(4, 0, QByteArray::fromHex("0800")) +
                                 Record(0, 0x0010, QByteArray(16, '\xFF')) +
                                 Record(0, 0x0020, "Firmware v1.2.3 ") + Record(0, 0x0030, "build 2024-05-01") +
                                 Record(0, 0x0040, QByteArray("\0abc\0", 5)) + Record(1, 0, {});
        QVERIFY(WriteFile(file, image));
        const QString strings = QStringLiteral("08000020  Firmware v1.2.3 build 2024-05-01\n");
        QVERIFY(StartWith(file));
        const QString lines = form->Memo1->toPlainText();
        QVERIFY(lines.contains(QStringLiteral("\nFirmware v1.2.3 \nbuild 2024-05-01\n")));

        form->StringsAtAddresses1->trigger();
        QVERIFY(!form->FileLines1->isChecked());
        QCOMPARE(form->Memo1->toPlainText(), strings);
        QVERIFY(!form->StatusBar1->isVisible()); // no warnings
        QVERIFY(!form->Memo1->isUndoAvailable());

        // Find works on what the view shows.
        form->FindDialog1->SetFindText(QStringLiteral("V1.2.3 BUILD"));
        form->Memo1->SetSelection({0, 0}, {0, 0});
        ModalAnswers none;
        QVERIFY(Run(none, [&] { form->FindNext1->trigger(); }));
        QCOMPARE(form->Memo1->Cursor().SelectionStart(), (textstore::TextPos{0, 19}));

        ModalAnswers opened;
        QVERIFY(Open(opened.Choose(kGood)));
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("08000010  hextext v1.2.3\n08000020  Build 2026-12-14\n"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QVERIFY(Drop(data));
        QVERIFY(QTest::qWaitFor([&] { return form->Memo1->toPlainText() == strings; }, 5000));

        form->FileLines1->trigger();
        QCOMPARE(form->Memo1->toPlainText(), lines);

        form = std::make_unique<TForm1>();
        form->OpenAtStart({file});
        ModalAnswers atStart;
        QVERIFY(Run(atStart, [&] { form->show(); }));
        QVERIFY(form->FileLines1->isChecked());
        QCOMPARE(form->Memo1->toPlainText(), lines);
    }

    void stringsViewWarningsAndErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("status"); // what the status bar starts with; empty: hidden
        QTest::addColumn<QString>("box");    // the error box; empty: none
        QTest::addColumn<QString>("text");

        const QByteArray version = Record(0, 0x0100, "Version 7");
        QTest::newRow("a wrong checksum") << version + Record(0, 0x0200, "Name", true) + Record(1, 0, {})
                                          << QStringLiteral("1 warning: %1:2: checksum is ") << QString()
                                          << QStringLiteral("00000100  Version 7\n00000200  Name\n");
        QTest::newRow("two wrong checksums") << Record(0, 0x0100, "Version 7", true) + Record(0, 0x0200, "Name", true)
                                             << QStringLiteral("2 warnings, the first: %1:1: checksum is ") << QString()
                                             << QStringLiteral("00000100  Version 7\n00000200  Name\n");
        QTest::newRow("a bad record") << version + QByteArray(":0400000041\r\n")
                                      << QString() << QStringLiteral("%1:2: ")
                                      << QStringLiteral("00000100  Version 7\n");
        QTest::newRow("not a firmware image") << QByteArray("hello\n") << QString()
                                              << QStringLiteral("%1: not an Intel HEX, S-record or TI-TXT file.")
                                              << QString();
    }

    // Warnings show their count and the first one in the status bar while the strings
    // view is up; errors show the error box, the strings before them staying.
    void stringsViewWarningsAndErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("image.hex"));
        QVERIFY(WriteFile(file, content));
        ModalAnswers atStart;
        QVERIFY(Start(atStart.Cancel()));
        form->StringsAtAddresses1->trigger(); // no file yet: nothing is listed
        QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Memo1"));

        ModalAnswers opened;
        opened.Choose(file);
        if (!box.isEmpty())
            opened.Ok();
        QVERIFY(Open(opened));
        QCOMPARE(form->Memo1->toPlainText(), text);
        if (box.isEmpty()) {
            QCOMPARE(opened.seen.size(), 1);
        } else {
            const QString shown = opened.seen.value(1);
            const QString prefix = vcl::Application->Title() + QStringLiteral("|error|") + box.arg(file);
            QVERIFY2(shown.startsWith(prefix), qPrintable(shown));
        }
        if (status.isEmpty()) {
            QVERIFY(!form->StatusBar1->isVisible());
            return;
        }
        QVERIFY(form->StatusBar1->isVisible());
        QVERIFY2(form->StatusText->text().startsWith(status.arg(file)), qPrintable(form->StatusText->text()));
        form->FileLines1->trigger(); // the warnings belong to the strings view
        QVERIFY(!form->StatusBar1->isVisible());
    }

    // The find dialog finds down and up, with and without case, on from the other end,
    // and says when there is nothing to find; the match is selected and in view.
    void findDialogAndTheFindKeys()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("find.hex"));
        QList<QByteArray> data = Filler(3000);
        data[10] = "Version 1.0";
        data[2500] = "version 2.0";
        QVERIFY(WriteRecords(file, data));
        QVERIFY(StartWith(file));
        vcl::TMemo* memo = form->Memo1;
        QVERIFY(memo->CaretAtEnd());

        QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
        vcl::TFindDialog* dialog = form->FindDialog1;
        QVERIFY(QTest::qWaitFor([&] { return dialog->isVisible(); }, 2000));
        QVERIFY2(dialog->Down() && !dialog->MatchCase(), "a system editor's defaults");
        // A listing leaves the caret at the end: only a search that wraps finds anything.
        QVERIFY(dialog->WrapAround());
        dialog->SetWrapAround(false);
        auto* findNext = dialog->findChild<QPushButton*>(QStringLiteral("findNext"));
        QVERIFY(!findNext->isEnabled()); // nothing to find yet
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("findText")), QStringLiteral("VERSION"));
        QVERIFY(findNext->isEnabled());

        // From the end, down, without wrapping: nothing.
        ModalAnswers atEnd;
        QVERIFY(Run(atEnd.Ok(), [&] { QTest::mouseClick(findNext, Qt::LeftButton); }));
        QCOMPARE(atEnd.seen, QStringList{vcl::Application->Title() + QStringLiteral("|other|Cannot find \"VERSION\"")});
        QVERIFY(memo->CaretAtEnd());

        dialog->SetWrapAround(true);
        ModalAnswers none;
        QVERIFY(Run(none, [&] { QTest::mouseClick(findNext, Qt::LeftButton); }));
        QCOMPARE(Selected(), QStringLiteral("Version"));
        QCOMPARE(memo->Cursor().SelectionStart(), (textstore::TextPos{10, 0}));
        QVERIFY(SelectionInView());

        QVERIFY(Run(none, [&] { form->FindNext1->trigger(); }));
        QCOMPARE(memo->Cursor().SelectionStart(), (textstore::TextPos{2500, 0}));
        QVERIFY(SelectionInView());
        QVERIFY(Run(none, [&] { form->FindPrevious1->trigger(); }));
        QCOMPARE(memo->Cursor().SelectionStart(), (textstore::TextPos{10, 0}));
        // Up from the first match goes round to the last.
        dialog->SetDown(false);
        QVERIFY(Run(none, [&] { QTest::mouseClick(findNext, Qt::LeftButton); }));
        QCOMPARE(memo->Cursor().SelectionStart(), (textstore::TextPos{2500, 0}));

        dialog->SetMatchCase(true);
        dialog->SetFindText(QStringLiteral("Version"));
        QVERIFY(Run(none, [&] { form->FindNext1->trigger(); }));
        QCOMPARE(memo->Cursor().SelectionStart(), (textstore::TextPos{10, 0}));
        QVERIFY(SelectionInView());

        dialog->SetFindText(QStringLiteral("Version 3"));
        ModalAnswers missing;
        QVERIFY(Run(missing.Ok(), [&] { form->FindNext1->trigger(); }));
        QCOMPARE(missing.seen, QStringList{vcl::Application->Title() + QStringLiteral("|other|Cannot find \"Version 3\"")});
        QVERIFY(missing.sightings.value(0).parented); // over the dialog, not lost behind it
        QCOMPARE(Selected(), QStringLiteral("Version")); // the last match stays selected

        dialog->reject();
        QVERIFY(!dialog->isVisible());
        QVERIFY(ListingOf(data) == memo->toPlainText()); // searching changes no text
    }

    // F3 with nothing to find yet opens the dialog, with the selection as its text.
    void findKeysWithoutTextOpenTheDialog()
    {
        QVERIFY(StartWith(kGood));
        vcl::TMemo* memo = form->Memo1;
        memo->SetSelection({2, 8}, {2, 14});
        QTest::keyClick(memo, Qt::Key_F3);
        QVERIFY(QTest::qWaitFor([&] { return form->FindDialog1->isVisible(); }, 2000));
        QCOMPARE(form->FindDialog1->FindText(), QStringLiteral("v1.2.3"));
        form->FindDialog1->reject();
    }

    // A line longer than a row wraps; a match that starts on one row and ends on the
    // next is found, selected whole and shown whole.
    void findsAMatchSpanningAWrappedRow()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("wrapped.hex"));
        QList<QByteArray> data = Filler(400);
        data[300] = QByteArray(18, '-') + "NeedleInTheHay" + QByteArray(40, '-');
        QVERIFY(WriteRecords(file, data));
        QVERIFY(StartWith(file));
        vcl::TMemo* memo = form->Memo1;
        const textstore::TextPos start{300, 18}, end{300, 32};
        // The match crosses a row end at this width.
        QVERIFY(memo->CharacterRect(start).y() < memo->CharacterRect({300, 31}).y());

        memo->SetSelection({0, 0}, {0, 0});
        form->FindDialog1->SetFindText(QStringLiteral("needleinthehay"));
        ModalAnswers none;
        QVERIFY(Run(none, [&] { QTest::keyClick(memo, Qt::Key_F3); }));
        QCOMPARE(memo->Cursor().SelectionStart(), start);
        QCOMPARE(memo->Cursor().SelectionEnd(), end);
        QCOMPARE(Selected(), QStringLiteral("NeedleInTheHay"));
        QVERIFY(SelectionInView());
        // The only match: found again going up, round from the start.
        QVERIFY(Run(none, [&] { QTest::keyClick(memo, Qt::Key_F3, Qt::ShiftModifier); }));
        QCOMPARE(memo->Cursor().SelectionStart(), start);
        QCOMPARE(memo->Cursor().SelectionEnd(), end);
    }

    // Find searches the text as it is now, typed text included, also beyond Latin-1.
    void findsTypedText()
    {
        QVERIFY(StartWith(kGood));
        vcl::TMemo* memo = form->Memo1;
        memo->insertText(QStringLiteral("\u03A9mega and more")); // as typed
        memo->SetSelection({0, 0}, {0, 0});
        form->FindDialog1->SetFindText(QStringLiteral("\u03C9MEGA"));
        ModalAnswers none;
        QVERIFY(Run(none, [&] { form->FindNext1->trigger(); }));
        QCOMPARE(Selected(), QStringLiteral("\u03A9mega"));
        QCOMPARE(memo->Cursor().SelectionStart(), (textstore::TextPos{5, 0}));
    }

    // F5 lists the file again as it is now, the line at the top staying at the top.
    void reloadKeepsTheTopLine()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("reload.hex"));
        QList<QByteArray> data = Filler(2000);
        QVERIFY(WriteRecords(file, data));
        QVERIFY(StartWith(file));
        QVERIFY(form->Reload1->isEnabled());
        vcl::TMemo* memo = form->Memo1;
        memo->ScrollLineToTop(1200);
        QCOMPARE(memo->TopLine(), std::size_t{1200});

        data[1201] = "changed on disk";
        QVERIFY(WriteRecords(file, data));
        QTest::keyClick(memo, Qt::Key_F5);
        QCOMPARE(memo->toPlainText(), ListingOf(data));
        QCOMPARE(memo->TopLine(), std::size_t{1200});
        QVERIFY(!memo->isUndoAvailable());
        QVERIFY(!form->StatusBar1->isVisible());
    }

    void changedFileIsListedAgainByItself_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("written in place") << QStringLiteral("in place");
        QTest::newRow("replaced by rename") << QStringLiteral("rename");
        QTest::newRow("removed, then written anew") << QStringLiteral("remove");
    }

    // While the text is as listed, a change on disk lists the file again, keeping the
    // top line; the watch follows the name, so a second change is seen as well.
    void changedFileIsListedAgainByItself()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("watched.hex"));
        QList<QByteArray> data = Filler(1000);
        QVERIFY(WriteRecords(file, data));
        QVERIFY(StartWith(file));
        vcl::TMemo* memo = form->Memo1;
        auto change = [&](int round) {
            data[600] = "round " + QByteArray::number(round);
            if (how == QStringLiteral("in place"))
                return WriteRecords(file, data);
            if (how == QStringLiteral("remove") && !QFile::remove(file))
                return false;
            const QString next = dir.filePath(QStringLiteral("watched.hex.new"));
            if (!WriteRecords(next, data))
                return false;
            std::error_code error; // replaces the old file at once, as build tools do
            std::filesystem::rename(next.toStdString(), file.toStdString(), error);
            return !error;
        };
        for (int round = 1; round <= 2; ++round) {
            memo->ScrollLineToTop(500);
            QVERIFY(change(round));
            QVERIFY2(QTest::qWaitFor([&] { return memo->toPlainText() == ListingOf(data); }, 10000),
                     qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(memo->TopLine(), std::size_t{500});
            QVERIFY(!form->StatusBar1->isVisible());
        }
    }

    // After an edit the text is the user's: a change on disk replaces nothing, the
    // status bar says so, and F5 lists the file again.
    void editedTextIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("edited.hex"));
        QList<QByteArray> data = Filler(50);
        QVERIFY(WriteRecords(file, data));
        QVERIFY(StartWith(file));
        vcl::TMemo* memo = form->Memo1;
        QTest::keyClicks(memo, QStringLiteral("my note"));
        const QString edited = memo->toPlainText();

        data[3] = "new build";
        QVERIFY(WriteRecords(file, data));
        QVERIFY(QTest::qWaitFor([&] { return form->StatusBar1->isVisible(); }, 10000));
        QCOMPARE(form->StatusText->text(), QStringLiteral("edited.hex changed on disk; F5 lists it again."));
        QCOMPARE(memo->toPlainText(), edited);
        QVERIFY(memo->isUndoAvailable());

        QTest::keyClick(memo, Qt::Key_F5);
        QCOMPARE(memo->toPlainText(), ListingOf(data));
        QVERIFY(!form->StatusBar1->isVisible());
        // Listed again, the text follows the file by itself once more.
        data[4] = "next build";
        QVERIFY(WriteRecords(file, data));
        QVERIFY(QTest::qWaitFor([&] { return memo->toPlainText() == ListingOf(data); }, 10000));
    }

    // Runs last: every dialog above has come and gone.
    void nothingWasWrittenToTheHomeFolder()
    {
        QStringList written;
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << it.next();
        QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
    }
};

int main(int argc, char** argv)
{
    // An empty home folder shows whether anything is written there.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", QByteArray("/nonexistent-cache"));
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    vcl::TApplication application(argc, argv);
    vcl::Application->Initialize();
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
