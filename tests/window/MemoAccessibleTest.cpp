// The text box as assistive tools see it, through Qt's accessibility interfaces,
// offscreen.

#include "TestMemo.h"
#include "vcl/Memo.h"
#include "vcl/AccessibleReports.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// A change report as a line of text, to compare lists of them. Removed text is
// reported by its length (its characters stand in as spaces): "-N".
QString Removed(const QString& text)
{
    // Five blanks become "-5". Text with visible characters gets the "text " prefix instead, so a
    // removal that carries real characters does not match an expected "-N".
    return text.trimmed().isEmpty() ? QStringLiteral("-%1").arg(text.size()) : QStringLiteral("text ") + text;
}

// The event's type decides which subclass it is cast to, so a cast is made only after its case has
// matched. Positions are character offsets into the whole text, with a line break counting as one.
QString Describe(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        return QStringLiteral("insert %1 %2").arg(e->changePosition()).arg(e->textInserted());
    }
    case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        return QStringLiteral("remove %1 %2").arg(e->changePosition()).arg(Removed(e->textRemoved()));
    }
    case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        // The two texts go in through one arg() call, which fills %2 and %3 together; a percent
        // sign in the first text is then not taken for a place to fill.
        return QStringLiteral("update %1 %2>%3").arg(e->changePosition()).arg(Removed(e->textRemoved()), e->textInserted());
    }
    case QAccessible::TextCaretMoved:
        return QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
    case QAccessible::TextSelectionChanged: {
        const auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        return QStringLiteral("select %1-%2").arg(e->selectionStart()).arg(e->selectionEnd());
    }
    // An unexpected kind of report still leaves a line in the list, so it makes a comparison fail
    // instead of passing unnoticed.
    default:
        return QStringLiteral("event %1").arg(event->type());
    }
}

}  // namespace

// Each test makes its own box with Make, then talks to it through the accessible interfaces and
// checks the box, or the other way round. Tests about reports call Listen after their
// preparations, and cleanup takes down both the listener and the box.
class MemoAccessibleTest : public QObject {
    Q_OBJECT

private:
    // Owns the box under test. The interfaces that the tests get from it are Qt's and must not be
    // used once the box is gone.
    std::unique_ptr<vcl::TMemo> memo;
    // What the listener has heard since the last Listen, in order of arrival.
    QStringList events;

    // A text box about 20 characters wide, focused, and its accessible interface.
    QAccessibleInterface* Make(const QString& text)
    {
        memo = MakeTestMemo(text);
        // Qt keeps the interface and deletes it with its object, so callers hold a plain pointer
        // and never delete it.
        return QAccessible::queryAccessibleInterface(memo.get());
    }

    // Accessibility is not active offscreen; the reports are heard through the listener.
    void Listen()
    {
        // Emptied here so that reports heard before this call do not count in the comparison.
        events.clear();
        vcl::accessible::SetListener([this](QAccessibleEvent* event) { events << Describe(event); });
    }

private slots:
    void cleanup()
    {
        // The listener goes first: it writes to events, and destroying the box must not add to
        // them. QtTest calls cleanup after each data row, even one that failed.
        vcl::accessible::SetListener(nullptr);
        memo.reset();
    }

    void theTextBoxIsAnEditableMultiLineText()
    {
        QAccessibleInterface* box = Make(QStringLiteral("one\ntwo"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->object(), memo.get());
        QCOMPARE(box->role(), QAccessible::EditableText);
        QVERIFY(box->textInterface() != nullptr);
        QVERIFY(box->editableTextInterface() != nullptr);
        QVERIFY(box->state().editable);
        QVERIFY(box->state().multiLine);
        QVERIFY(box->state().focused);
        QVERIFY(!box->state().readOnly);
        // Three letters, one line break and three letters make 7.
        QCOMPARE(box->textInterface()->characterCount(), 7);
        // A text box has no value: one set through such an interface would replace the text.
        QVERIFY(box->valueInterface() == nullptr);
    }

    // The box's parts that a screen reader visits are the ones on screen; the viewport
    // is the box's own text, and the box, not its viewport, has the focus.
    void onlyShownPartsAreExposed()
    {
        QAccessibleInterface* box = Make(QStringLiteral("one\ntwo"));
        QVERIFY(memo->hasFocus());
        QVERIFY(box->state().focused);
        for (int i = 0; i < box->childCount(); ++i) {
            QAccessibleInterface* part = box->child(i);
            QVERIFY(part != nullptr);
            QVERIFY2(!part->state().invisible, qPrintable(part->object()->objectName()));
            QVERIFY(part->object() != memo->viewport());
            // The index must lead back to the same child, or a tool that walks from a part to its
            // siblings would lose its place.
            QCOMPARE(box->indexOfChild(part), i);
        }
        QCOMPARE(box->childCount(), 1); // the vertical scroll bar
        // Asked for directly, the viewport still has an interface; it must not claim the focus as
        // well, or two objects would be focused at once.
        QAccessibleInterface* viewport = QAccessible::queryAccessibleInterface(memo->viewport());
        QVERIFY(viewport != nullptr);
        QVERIFY(!viewport->state().focused);
    }

    void textBetweenOffsets_data()
    {
        // The offsets are half-open: in "one two\nthree" the break is at 7 and the last line
        // starts at 8, so 4 to 10 gives "two", the break and "th".
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("first word") << 0 << 3 << QStringLiteral("one");
        QTest::newRow("over a line break") << 4 << 10 << QStringLiteral("two\nth");
        QTest::newRow("last line") << 8 << 13 << QStringLiteral("three");
        QTest::newRow("empty") << 5 << 5 << QString();
        // The text has 13 characters; an end of 99 is cut back to 13.
        QTest::newRow("past the end") << 10 << 99 << QStringLiteral("ree");
    }

    void textBetweenOffsets()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QAccessibleInterface* box = Make(QStringLiteral("one two\nthree"));
        QCOMPARE(box->textInterface()->text(start, end), text);
    }

    // Each row names an offset, a kind of unit and which unit to take: the one at the offset, or
    // its neighbour before or after. The expected start also fixes the expected end, as start plus
    // the unit's length.
    void unitsAroundAnOffset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary"); // QAccessible::TextBoundaryType
        QTest::addColumn<int>("which");    // -1 before, 0 at, 1 after
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("start");

        // Offsets to read the rows by: "world." starts at 6, "Bye" at 13, the line break is at 21
        // and "second" starts at 22. The whole text has 33 characters.
        const QString text = QStringLiteral("Hello world. Bye now.\nsecond line");
        const int c = QAccessible::CharBoundary, w = QAccessible::WordBoundary, s = QAccessible::SentenceBoundary,
                  p = QAccessible::ParagraphBoundary, n = QAccessible::NoBoundary;
        QTest::newRow("character") << text << 1 << c << 0 << QStringLiteral("e") << 1;
        QTest::newRow("character before") << text << 1 << c << -1 << QStringLiteral("H") << 0;
        QTest::newRow("character after") << text << 1 << c << 1 << QStringLiteral("l") << 2;
        QTest::newRow("line break") << text << 21 << c << 0 << QStringLiteral("\n") << 21;
        // Offset 1 is the accent itself, in the middle of the unit; the answer starts at the
        // letter, at 0.
        QTest::newRow("accent stays with its letter") << QStringLiteral("e\u0301x") << 1 << c << 0 << QStringLiteral("e\u0301") << 0;
        // The emoji takes offsets 1 and 2. Asking at 2, its second half, gives the whole pair from
        // 1.
        QTest::newRow("emoji is one character") << QStringLiteral("a\U0001F600b") << 2 << c << 0 << QStringLiteral("\U0001F600") << 1;
        QTest::newRow("word") << text << 2 << w << 0 << QStringLiteral("Hello") << 0;
        QTest::newRow("space between words") << text << 5 << w << 0 << QStringLiteral(" ") << 5;
        QTest::newRow("word after") << text << 2 << w << 1 << QStringLiteral(" ") << 5;
        // Runs of white space are units too, so what comes before "world." is the space at 5, not
        // "Hello".
        QTest::newRow("word before") << text << 7 << w << -1 << QStringLiteral(" ") << 5;
        QTest::newRow("word on the next line") << text << 25 << w << 0 << QStringLiteral("second") << 22;
        QTest::newRow("a word keeps its punctuation") << text << 7 << w << 0 << QStringLiteral("world.") << 6;
        QTest::newRow("a run of dots is a word") << QStringLiteral("a ..Hi.. b") << 3 << w << 0 << QStringLiteral("..Hi..") << 2;
        // A sentence takes the white space that follows it, so sentences join up without gaps:
        // this one ends at 13, where the next begins.
        QTest::newRow("sentence") << text << 3 << s << 0 << QStringLiteral("Hello world. ") << 0;
        QTest::newRow("sentence after") << text << 3 << s << 1 << QStringLiteral("Bye now.\n") << 13;
        QTest::newRow("paragraph") << text << 3 << p << 0 << QStringLiteral("Hello world. Bye now.\n") << 0;
        QTest::newRow("paragraph after") << text << 3 << p << 1 << QStringLiteral("second line") << 22;
        QTest::newRow("paragraph before") << text << 30 << p << -1 << QStringLiteral("Hello world. Bye now.\n") << 0;
        // With no such unit the text is empty and both offsets are -1.
        QTest::newRow("nothing before the first") << text << 3 << p << -1 << QString() << -1;
        QTest::newRow("everything") << text << 9 << n << 0 << text << 0;
    }

    // Runs one row through the text interface and compares the unit's text and both of its ends.
    void unitsAroundAnOffset()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(int, which);
        QFETCH(QString, unit);
        QFETCH(int, start);
        QAccessibleTextInterface* box = Make(text)->textInterface();
        const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
        // No row expects -2, so a call that leaves the offsets unset fails the comparison.
        int from = -2;
        int to = -2;
        const QString found = which < 0   ? box->textBeforeOffset(offset, type, &from, &to)
                              : which > 0 ? box->textAfterOffset(offset, type, &from, &to)
                                          : box->textAtOffset(offset, type, &from, &to);
        QCOMPARE(found, unit);
        QCOMPARE(from, start);
        // For "world." at 6 the end is 12, one past the last character.
        QCOMPARE(to, start < 0 ? -1 : start + unit.size());
    }

    // A line as assistive tools read it is a row as the box shows it.
    void linesAreTheWrappedRows()
    {
        const QString text = QStringLiteral("a long line of words that wraps in a narrow box\nnext");
        QAccessibleTextInterface* box = Make(text)->textInterface();
        int from = -1;
        int to = -1;
        const QString first = box->textAtOffset(2, QAccessible::LineBoundary, &from, &to);
        QCOMPARE(from, 0);
        // The first line has 47 characters. An end below 47 shows that it wrapped, without tying
        // the test to the width of a particular font.
        QVERIFY2(to > 4 && to < 47, qPrintable(first));
        QCOMPARE(first, text.left(to));
        const textstore::Row row = memo->Cursor().RowAt(0);
        // RowAt gives columns within a line; they can be compared with offsets here because the
        // first line starts at offset 0.
        QCOMPARE(static_cast<std::size_t>(to), row.end);
        // The next row follows on; the line's last row takes the line break.
        QString rows = first;
        // Each step asks for the row after the one that starts at from, and the call moves from
        // and to on to it. The last row ends at 48, with the line break, which ends the loop.
        while (to < 47) {
            rows += box->textAfterOffset(from, QAccessible::LineBoundary, &from, &to);
        }
        // The rows put together must give the line and its break, with nothing skipped or
        // repeated.
        QCOMPARE(rows, text.left(48));
        QCOMPARE(box->textAfterOffset(from, QAccessible::LineBoundary, &from, &to), QStringLiteral("next"));
    }

    // Moves the caret and the selection through the interface and looks at the box, then moves
    // them by keyboard and looks at the interface.
    void caretAndSelection()
    {
        QAccessibleTextInterface* box = Make(QStringLiteral("one two\nthree"))->textInterface();
        QCOMPARE(box->cursorPosition(), 0);
        QCOMPARE(box->selectionCount(), 0);
        box->setCursorPosition(9);
        QCOMPARE(memo->Caret().line, std::size_t{1});
        QCOMPARE(memo->Caret().col, std::size_t{1});
        box->setSelection(0, 4, 10);
        QCOMPARE(memo->selectedText(), QStringLiteral("two\nth"));
        QCOMPARE(box->selectionCount(), 1);
        int start = -1;
        int end = -1;
        box->selection(0, &start, &end);
        QCOMPARE(start, 4);
        QCOMPARE(end, 10);
        // The caret stands at the selection's end, and it stays there when the selection is
        // removed below.
        QCOMPARE(box->cursorPosition(), 10);
        box->removeSelection(0);
        QCOMPARE(box->selectionCount(), 0);
        QCOMPARE(box->cursorPosition(), 10);
        // The keyboard moves what the interface reads.
        QTest::keyClick(memo.get(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ShiftModifier);
        box->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 1);
    }

    void editingThroughTheInterface()
    {
        QAccessibleInterface* box = Make(QStringLiteral("one two\nthree"));
        QAccessibleEditableTextInterface* edit = box->editableTextInterface();
        // The edits build on each other: a comma at 3 gives "one, two", deleting 0 to 5 takes
        // "one, " away, and 4 to 9 is then the word "three".
        edit->insertText(3, QStringLiteral(","));
        QCOMPARE(memo->toPlainText(), QStringLiteral("one, two\nthree"));
        edit->deleteText(0, 5);
        QCOMPARE(memo->toPlainText(), QStringLiteral("two\nthree"));
        edit->replaceText(4, 9, QStringLiteral("3"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("two\n3"));
        // Edits, not loads: each can be taken back.
        memo->undo();
        // One undo takes back the replacement alone, both its removal and its insertion, and
        // leaves the earlier edits.
        QCOMPARE(memo->toPlainText(), QStringLiteral("two\nthree"));
    }

    // Each row names an action, which changesAreReported carries out, and lists the reports in the
    // order they must come. Offsets refer to "ab\ncd", where the line break is at 2 and the text
    // has 5 characters.
    void changesAreReported_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("typing") << QStringLiteral("type") << QStringList{QStringLiteral("insert 2 x"), QStringLiteral("caret 3")};
        QTest::newRow("backspace") << QStringLiteral("backspace") << QStringList{QStringLiteral("remove 0 -1"), QStringLiteral("caret 0")};
        // Making the selection gives the first two reports. Typing then gives one update, in place
        // of a removal and an insertion: from 1, three characters give way to "x", and the caret
        // ends at 2.
        QTest::newRow("typing over a selection")
            << QStringLiteral("replace") << QStringList{QStringLiteral("select 1-4"), QStringLiteral("caret 4"), QStringLiteral("update 1 -3>x"),
                                                        QStringLiteral("select 0-0"), QStringLiteral("caret 2")};
        QTest::newRow("load") << QStringLiteral("load") << QStringList{QStringLiteral("update 0 -5>new"), QStringLiteral("caret 0")};
        // AddLine ends each line with a break, so two lines hold 6 characters and the caret goes
        // to the end, at 6.
        QTest::newRow("listing") << QStringLiteral("lines")
                                 << QStringList{QStringLiteral("update 0 -5>L1\nL2\n"), QStringLiteral("caret 6")};
        // A long new text is not built for a report: the caret's move tells of it.
        QTest::newRow("long listing") << QStringLiteral("long lines") << QStringList{QStringLiteral("caret 140000")};
        QTest::newRow("undo of a long paste")
            << QStringLiteral("long paste") << QStringList{QStringLiteral("remove 2 -100000"), QStringLiteral("caret 2")};
        QTest::newRow("selecting") << QStringLiteral("select") << QStringList{QStringLiteral("select 2-3"), QStringLiteral("caret 3")};
        QTest::newRow("undo") << QStringLiteral("undo")
                              << QStringList{QStringLiteral("insert 2 x"), QStringLiteral("caret 3"), QStringLiteral("remove 2 -1"),
                                             QStringLiteral("caret 2")};
        // The delete reports its caret although that stays at 2; the undo reports the returned
        // line break and no caret.
        QTest::newRow("undo of a forward delete")
            << QStringLiteral("undo delete")
            << QStringList{QStringLiteral("remove 2 -1"), QStringLiteral("caret 2"), QStringLiteral("insert 2 \n")};
    }

    void changesAreReported()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, reports);
        Make(QStringLiteral("ab\ncd"));
        // One step right puts the caret at 1, enough for Backspace to remove the first letter. The
        // other actions start at 2, before the line break.
        QTest::keyClick(memo.get(), Qt::Key_Right);
        if (action != QStringLiteral("backspace"))
            QTest::keyClick(memo.get(), Qt::Key_Right);
        // Called after the arrow keys, so that their caret moves are not among the reports.
        Listen();
        if (action == QStringLiteral("type") || action == QStringLiteral("undo")) {
            QTest::keyClicks(memo.get(), QStringLiteral("x"));
            if (action == QStringLiteral("undo"))
                memo->undo();
        } else if (action == QStringLiteral("backspace")) {
            QTest::keyClick(memo.get(), Qt::Key_Backspace);
        } else if (action == QStringLiteral("replace")) {
            memo->SetSelection({0, 1}, {1, 1});
            QTest::keyClicks(memo.get(), QStringLiteral("x"));
        } else if (action == QStringLiteral("load")) {
            memo->setPlainText(QStringLiteral("new"));
        } else if (action == QStringLiteral("lines")) {
            textstore::LineStore lines;
            lines.AddLine("L1");
            lines.AddLine("L2");
            memo->SetLines(std::move(lines));
        } else if (action == QStringLiteral("long lines")) {
            textstore::LineStore lines;
            // 13 characters and a break make 14 for each line, so 10000 lines put the caret at
            // 140000.
            for (int i = 0; i < 10000; ++i)
                lines.AddLine("0123456789abc");
            memo->SetLines(std::move(lines));
        } else if (action == QStringLiteral("long paste")) {
            // A removal is reported by its length however long it is.
            vcl::accessible::SetListener(nullptr);
            // Inserted with the listener off, so that the undo alone is compared.
            memo->insertText(QString(100000, QLatin1Char('y')));
            Listen();
            memo->undo();
        } else if (action == QStringLiteral("undo delete")) {
            // The caret stays where it was, before the line break it deleted.
            QTest::keyClick(memo.get(), Qt::Key_Delete);
            memo->undo();
        } else if (action == QStringLiteral("select")) {
            QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ShiftModifier);
        }
        QCOMPARE(events, reports);
    }

    void whereCharactersAre()
    {
        const QString text = QStringLiteral("a long line of words that wraps in a narrow box\nnext");
        QAccessibleTextInterface* box = Make(text)->textInterface();
        // In screen coordinates, as characterRect answers and offsetAtPoint asks.
        const QRect view(memo->viewport()->mapToGlobal(QPoint(0, 0)), memo->viewport()->size());
        for (const int offset : {0, 3, 30, 44, 49}) {
            const QRect cell = box->characterRect(offset);
            QVERIFY2(view.contains(cell), qPrintable(QString::number(offset)));
            // The point lies in the left half of the character's cell, a quarter of a cell from
            // the centre. It must lead back to the offset the cell came from.
            QCOMPARE(box->offsetAtPoint(cell.center() - QPoint(cell.width() / 4, 0)), offset);
        }
        // Later characters stand to the right on a row, or lower.
        QVERIFY(box->characterRect(3).left() > box->characterRect(0).left());
        QVERIFY(box->characterRect(44).top() > box->characterRect(3).top());
        // A point outside the viewport has no character, and -1 says so.
        QCOMPARE(box->offsetAtPoint(view.topLeft() - QPoint(5, 5)), -1);
    }

    // Offsets far into a long text, and after an edit above them.
    void offsetsInALongText()
    {
        Make(QString());
        textstore::LineStore lines;
        for (int i = 0; i < 5000; ++i)
            lines.AddLine(("line " + std::to_string(i)).c_str());
        memo->SetLines(std::move(lines));
        QAccessibleTextInterface* box = QAccessible::queryAccessibleInterface(memo.get())->textInterface();
        // Lines 0-9 have 7 characters with the break, 10-99 8, 100-999 9, 1000- 10.
        const int line3000 = 10 * 7 + 90 * 8 + 900 * 9 + 2000 * 10;
        QCOMPARE(box->text(line3000, line3000 + 9), QStringLiteral("line 3000"));
        QCOMPARE(box->characterCount(), 10 * 7 + 90 * 8 + 900 * 9 + 4000 * 10);
        box->setCursorPosition(line3000 + 5);
        QCOMPARE(memo->Caret().line, std::size_t{3000});
        QCOMPARE(memo->Caret().col, std::size_t{5});
        box->setCursorPosition(0);
        // Typed at the very start, the three letters move each later offset by 3; a position
        // remembered from before the edit would now be wrong.
        QTest::keyClicks(memo.get(), QStringLiteral("xyz"));
        QCOMPARE(box->text(line3000 + 3, line3000 + 12), QStringLiteral("line 3000"));
        QTest::keyClick(memo.get(), Qt::Key_Return);
        int from = 0;
        int to = 0;
        // The new line break moves the line by one more, so it starts at line3000 + 4, and + 6 is
        // inside it. A paragraph includes its line break.
        QCOMPARE(box->textAtOffset(line3000 + 6, QAccessible::ParagraphBoundary, &from, &to), QStringLiteral("line 3000\n"));
    }
};

// A main of its own, since the platform has to be chosen before QApplication is constructed, which
// is when Qt loads it. A platform that is already set is kept, so the tests can also run on a real
// screen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemoAccessibleTest test;
    // The number of failed tests becomes the exit code, so 0 means that they passed.
    return QTest::qExec(&test, argc, argv);
}

#include "MemoAccessibleTest.moc"
