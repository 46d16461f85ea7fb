// The text box on its own: editing, undo, selection and wrapping, offscreen.

#include "TestMemo.h"
#include "vcl/LazyText.h"
#include "vcl/Memo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cmath>

// Each test makes its own box with Make and drives it with simulated keys and mouse events, then
// compares text, caret, selection or scroll position. The measuring helpers take their numbers
// from the box's own font, so that expectations hold for whichever font is installed.
class MemoTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vcl::TMemo> memo;

    // A text box about 20 characters wide, focused.
    void Make(const QString& text)
    {
        memo = MakeTestMemo(text);
    }

    // Presses the keys one after another, each with its own modifiers; an empty pair of braces
    // means none.
    void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
    {
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(memo.get(), key, modifiers);
    }

    static QString Numbered(int lines)
    {
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("line %1").arg(i);
        return text.join(QLatin1Char('\n'));
    }

    qreal CellWidth() const { return QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char('x')); }
    // Rounded up to a whole pixel; a row's middle is then 4 + RowHeight() / 2 for the first row,
    // with the margin counted in.
    int RowHeight() const { return static_cast<int>(std::ceil(QFontMetricsF(memo->font()).lineSpacing())); }
    // Characters of the plain font in a row (4 pixels of margin each side).
    int Columns() const { return static_cast<int>(std::floor((memo->viewport()->width() - 8) / CellWidth())); }
    // The scroll bar counts rows. Where no line wraps, this is also the index of the first line in
    // view.
    int Top() const { return memo->verticalScrollBar()->value(); }
    // The caret as drawn, as input methods are told.
    QRect CaretBox() const
    {
        // Called through QWidget, where the function is public; as it is virtual, the box's own
        // answer still comes back.
        return static_cast<QWidget*>(memo.get())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    }

    bool menuShown = false; // a context menu popped up

private slots:
    // Runs after each data row, so no text, undo step or scroll position carries over to the next.
    void cleanup() { memo.reset(); }

    void typingEnterBackspaceAndDelete()
    {
        Make(QStringLiteral("ab"));
        QTest::keyClick(memo.get(), Qt::Key_End);
        QTest::keyClicks(memo.get(), QStringLiteral("cd"));
        // The caret steps back from 4 to 3, so Return leaves "d" alone on the second line.
        Keys({{Qt::Key_Left, {}}, {Qt::Key_Return, {}}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("abc\nd"));
        Keys({{Qt::Key_Backspace, {}}}); // joins the lines again
        QCOMPARE(memo->toPlainText(), QStringLiteral("abcd"));
        // Delete takes the "a" at the start; the Tab after it puts no character into the text.
        Keys({{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}, {Qt::Key_Tab, {}}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("bcd"));
    }

    // Typing is undone in steps, not in single characters: the run "hello", the line break and the
    // run "you" make three steps.
    void undoAndRedo()
    {
        Make(QString());
        QVERIFY(!memo->isUndoAvailable());
        QTest::keyClicks(memo.get(), QStringLiteral("hello"));
        QTest::keyClick(memo.get(), Qt::Key_Return);
        QTest::keyClicks(memo.get(), QStringLiteral("you"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello\nyou"));
        memo->undo(); // the word typed last
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello\n"));
        memo->undo();
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello"));
        memo->undo();
        QCOMPARE(memo->toPlainText(), QString());
        QVERIFY(!memo->isUndoAvailable());
        // Two of the three steps come back, the word and the line break. Ctrl+Z then takes away
        // the line break, so the key works on the same history as undo().
        memo->redo();
        memo->redo();
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello\n"));
        QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello"));
    }

    void selectionAndClipboard()
    {
        Make(QStringLiteral("one two\nthree"));
        // Shift+Right takes the "o", then Ctrl+Shift+Right extends the same selection to the start
        // of the next word, so the space is included.
        Keys({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier}});
        QCOMPARE(memo->selectedText(), QStringLiteral("one "));
        QTest::keyClick(memo.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
        QCOMPARE(memo->toPlainText(), QStringLiteral("two\nthree"));
        QTest::keyClick(memo.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("two\nthreeone "));
        memo->selectAll();
        QCOMPARE(memo->selectedText(), memo->toPlainText());
        QTest::keyClicks(memo.get(), QStringLiteral("x")); // typing replaces the selection
        QCOMPARE(memo->toPlainText(), QStringLiteral("x"));
        // Replacing the selection is a single step: one undo removes the "x" and brings back the
        // whole text.
        memo->undo();
        QCOMPARE(memo->toPlainText(), QStringLiteral("two\nthreeone "));
    }

    void mouseSetsTheCaretAndSelectsWords()
    {
        Make(QStringLiteral("abc\ndef ghi"));
        const QFontMetricsF metrics(memo->font());
        const qreal w = metrics.horizontalAdvance(QLatin1Char('x'));
        const int h = static_cast<int>(std::ceil(metrics.lineSpacing()));
        // Row 2, between the 1st and 2nd character (4 pixels of margin).
        const QPoint point(4 + static_cast<int>(w * 1.2), 4 + h + h / 2);
        // The click falls 1.2 characters into the row, nearest to the gap after the first
        // character, so the caret gets column 1.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(memo->Caret().line, std::size_t{1});
        QCOMPARE(memo->Caret().col, std::size_t{1});
        // Four characters further, at 5.2, the point is on the "h" of "ghi"; the double-click
        // takes the whole word around it.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, point + QPoint(static_cast<int>(w * 4), 0));
        QCOMPARE(memo->selectedText(), QStringLiteral("ghi"));
        // Far past the end of the text: the end.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(250, 250));
        QVERIFY(memo->CaretAtEnd());
    }

    void longLinesWrapAndFollowTheWidth()
    {
        Make(QString(100, QLatin1Char('x')) + QStringLiteral("\nshort"));
        const std::size_t narrow = memo->VisualRowCount();
        // The hundred characters take at least two rows in the narrow box and "short" takes one,
        // so more than 2 means that the long line wrapped.
        QVERIFY(narrow > 2);
        memo->resize(800, 300);
        QVERIFY(memo->VisualRowCount() < narrow);
        // Up and down move by rows of the wrapped line.
        QTest::keyClick(memo.get(), Qt::Key_Home, Qt::ControlModifier);
        // Narrow again, so that the first line has a second row for Down to go to.
        memo->resize(268, 300);
        QTest::keyClick(memo.get(), Qt::Key_Down);
        // Still the first line, but no longer at its start: the caret moved by a row and not by a
        // line.
        QCOMPARE(memo->Caret().line, std::size_t{0});
        QVERIFY(memo->Caret().col > 0);
    }

    // Both ways lead to the same column, which is the end of the first row and also the start of
    // the second. The test tells the two apart by where the caret is drawn and how Home behaves.
    void endStandsAfterTheLastCharacterOfAWrappedRow_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("End") << false;
        QTest::newRow("click past the row's end") << true;
    }

    void endStandsAfterTheLastCharacterOfAWrappedRow()
    {
        QFETCH(bool, click);
        const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRST"); // no space
        Make(word);
        const int columns = Columns();
        // The 46 characters must not fit into one row, or there would be no wrapped row to test.
        QVERIFY(columns < word.size());
        if (click)
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(memo->viewport()->width() - 3, 4 + RowHeight() / 2));
        else
            Keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, {}}});
        QCOMPARE(memo->Caret().col, std::size_t(columns));
        QVERIFY(CaretBox().top() < RowHeight()); // drawn at the end of the first row
        // Home goes to the start of the row the caret belongs to. Had the caret counted as
        // standing on the second row, nothing would be selected.
        Keys({{Qt::Key_Home, Qt::ShiftModifier}});
        QCOMPARE(memo->selectedText(), word.left(columns));
        QTest::keyClick(memo.get(), Qt::Key_End);
        QTest::keyClicks(memo.get(), QStringLiteral("!"));
        // The character typed goes between the two rows' text, at the column the caret reported.
        QCOMPARE(memo->toPlainText(), word.left(columns) + QLatin1Char('!') + word.mid(columns));
    }

    // The expected place is given in pages and rows, not in lines, because the page's length
    // depends on the height of the font. Two pages down and one up, for example, must end exactly
    // one page from the top.
    void pageKeysScrollAPageAndKeepTheCaretInPlace_data()
    {
        QTest::addColumn<int>("downs"); // Down presses after Ctrl+Home
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("pages"); // where the view's top ends, in pages
        QTest::addColumn<int>("row");   // where the caret ends on screen
        QTest::newRow("PgDn") << 0 << QList<int>{Qt::Key_PageDown} << 1 << 0;
        QTest::newRow("PgDn PgDn") << 0 << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 2 << 0;
        QTest::newRow("PgDn PgDn PgUp") << 0 << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 1
                                        << 0;
        // The caret starts on row 3 and is on row 3 again after the page has moved, one page
        // further down in the text.
        QTest::newRow("caret mid-screen") << 3 << QList<int>{Qt::Key_PageDown} << 1 << 3;
        // The view cannot move up any more, so the caret goes instead, from row 2 to row 0.
        QTest::newRow("PgUp at the top goes to the first line") << 2 << QList<int>{Qt::Key_PageUp} << 0 << 0;
    }

    void pageKeysScrollAPageAndKeepTheCaretInPlace()
    {
        QFETCH(int, downs);
        QFETCH(QList<int>, keys);
        QFETCH(int, pages);
        QFETCH(int, row);
        Make(Numbered(200));
        QTest::keyClick(memo.get(), Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(memo.get(), Qt::Key_Down);
        for (const int key : keys)
            QTest::keyClick(memo.get(), static_cast<Qt::Key>(key));
        const int page = memo->verticalScrollBar()->pageStep();
        // The page must be longer than the largest number of Down presses, 3, or those would
        // scroll the view themselves.
        QVERIFY(page > 5);
        QCOMPARE(Top(), pages * page);
        // Lines and rows can be subtracted here because the short numbered lines do not wrap.
        QCOMPARE(static_cast<int>(memo->Caret().line) - Top(), row);
    }

    void draggingOutsideScrollsOnATimer_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("above the top") << -1;
        QTest::newRow("below the bottom") << 1;
    }

    // Presses inside the box, moves the pointer outside once and waits. The factor direction turns
    // both cases into one check: from 120 up to 110 gives -10 times -1, which is 10.
    void draggingOutsideScrollsOnATimer()
    {
        QFETCH(int, direction);
        Make(Numbered(300));
        // Away from both ends, so that there is room to scroll either way.
        memo->verticalScrollBar()->setValue(120);
        QWidget* view = memo->viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, view->height() / 2));
        const std::size_t anchor = memo->Caret().line;
        const QPoint outside(40, direction < 0 ? -20 : view->height() + 20);
        // A move has no button of its own, so the first argument is NoButton; the second says that
        // the left one is held, which makes it a drag.
        QMouseEvent move(QEvent::MouseMove, outside, view->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(view, &move);
        // One move and no more: the view goes on scrolling while the button is held.
        QTRY_VERIFY((Top() - 120) * direction >= 10);
        QTest::mouseRelease(view, Qt::LeftButton, {}, outside);
        // The caret followed the view, so the selection has grown from the pressed line by at
        // least 10 lines.
        QVERIFY((static_cast<int>(memo->Caret().line) - static_cast<int>(anchor)) * direction >= 10);
        QVERIFY(!memo->selectedText().isEmpty());
        const int stopped = Top();
        // Waiting runs the event loop, so a timer that was still active would scroll the view in
        // this time.
        QTest::qWait(150);
        QCOMPARE(Top(), stopped); // and stops when it is let go
    }

    // Each row ends by typing a bar, which marks the caret's place in the text. In "a", emoji, "b"
    // the emoji fills columns 1 and 2, so a caret at 2 would split it.
    void graphemesAreNeverSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("after"); // the text after the keys and typing "|"
        const QString emoji = QStringLiteral("a\U0001F600b");
        // End is column 4; the first Left goes to 3 and the second passes both halves of the emoji
        // to 1.
        QTest::newRow("Left over an emoji") << emoji << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left}
                                            << QStringLiteral("a|\U0001F600b");
        QTest::newRow("Right over an emoji") << emoji << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_Right}
                                             << QStringLiteral("a\U0001F600|b");
        QTest::newRow("Backspace removes the whole emoji")
            << emoji << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace} << QStringLiteral("a|b");
        QTest::newRow("Delete removes the whole emoji")
            << emoji << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete} << QStringLiteral("a|b");
        QTest::newRow("Right over a combining accent")
            << QStringLiteral("e\u0301x") << QList<int>{Qt::Key_Home, Qt::Key_Right} << QStringLiteral("e\u0301|x");
        // The letter and its accent are one character to the user and go together, leaving the
        // "x".
        QTest::newRow("Backspace after a combining accent")
            << QStringLiteral("xe\u0301") << QList<int>{Qt::Key_End, Qt::Key_Backspace} << QStringLiteral("x|");
    }

    void graphemesAreNeverSplit()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, keys);
        QFETCH(QString, after);
        Make(text);
        for (const int key : keys)
            QTest::keyClick(memo.get(), static_cast<Qt::Key>(key));
        // Typed at the caret, so that comparing the text checks the caret's place as well.
        QTest::keyClicks(memo.get(), QStringLiteral("|"));
        QCOMPARE(memo->toPlainText(), after);
    }

    void charactersThatAreNotOneCellAreMeasured_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("tabStops"); // the caret stands on this tab stop, or 0: after text.left(col)
        QTest::newRow("wide characters") << QStringLiteral("\u65E5\u672C\u8A9E") << 2 << 0;
        QTest::newRow("emoji") << QStringLiteral("\U0001F600x") << 2 << 0;
        QTest::newRow("combining accent") << QStringLiteral("e\u0301x") << 2 << 0;
        QTest::newRow("tab after a letter") << QStringLiteral("a\tb") << 2 << 1;
        QTest::newRow("two tabs") << QStringLiteral("\t\tb") << 2 << 2;
    }

    // Compares the place where the caret is drawn with the width of the text before it, or with a
    // tab stop. Counting cells would give the wrong place for these characters.
    void charactersThatAreNotOneCellAreMeasured()
    {
        QFETCH(QString, text);
        QFETCH(int, col);
        QFETCH(int, tabStops);
        Make(text);
        QTest::keyClick(memo.get(), Qt::Key_Home);
        // Presses Right until the column is reached, since one press may pass two columns, as with
        // the accent. The bound on i ends the loop if the caret stops moving.
        for (int i = 0; i < text.size() && static_cast<int>(memo->Caret().col) < col; ++i)
            QTest::keyClick(memo.get(), Qt::Key_Right);
        QCOMPARE(static_cast<int>(memo->Caret().col), col);
        const QFontMetricsF metrics(memo->font());
        // Tab stops stand 8 average characters apart, so after two tabs the caret is at 16 and
        // after "a" and a tab at 8, whatever the letter's own width.
        const qreal x = tabStops > 0 ? tabStops * 8 * metrics.averageCharWidth() : metrics.horizontalAdvance(text.left(col));
        // The 4 is the left margin; the 1.5 pixels allow for rounding to a whole pixel.
        QVERIFY2(std::abs(CaretBox().x() - (4 + x)) <= 1.5,
                 qPrintable(QStringLiteral("caret at %1, expected %2").arg(CaretBox().x()).arg(4 + x)));
    }

    void wideCharactersWrapByTheirWidth()
    {
        const QString wide(40, QChar(0x65E5));
        Make(wide);
        const qreal advance = QFontMetricsF(memo->font()).horizontalAdvance(QChar(0x65E5));
        // Were these characters as narrow as plain ones, wrapping by cells and wrapping by width
        // would give the same rows and the test would show nothing.
        QVERIFY(advance > CellWidth() * 1.2); // a font with the glyph, wider than a plain cell
        const int perRow = static_cast<int>(std::floor(Columns() * CellWidth() / advance));
        // Division rounded up: with 12 in a row, (40 + 11) / 12 gives 4 rows, the last one partly
        // filled.
        QCOMPARE(memo->VisualRowCount(), std::size_t((40 + perRow - 1) / perRow));
        // End stands at the first row's end, inside the box.
        Keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, {}}});
        QCOMPARE(static_cast<int>(memo->Caret().col), perRow);
        QVERIFY(CaretBox().right() <= memo->viewport()->width());
    }

    void contextMenuFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    }

    void contextMenuFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Make(QStringLiteral("abc"));
        menuShown = false;
        // Queued before the key press, because menuShown is checked as soon as keyClick returns:
        // the menu has to be found and closed while the key is still being handled.
        QTimer::singleShot(0, this, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // actions() counts separators as well as entries.
                menuShown = menu->actions().size() >= 7;
                menu->close();
            }
        });
        QTest::keyClick(memo.get(), static_cast<Qt::Key>(key), modifiers);
        QVERIFY(menuShown);
    }

    void shortcutsElsewhereDoNotTakeTheBoxsKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        for (const char* keys : {"Ctrl+Z", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+A", "Home", "End", "Del", "Backspace",
                                 "Shift+Left", "Ctrl+Right", "Ctrl+End", "PgDown", "Return", "A", "Shift+Insert"})
            QTest::newRow(keys) << QKeySequence(QString::fromLatin1(keys));
    }

    // Qt offers a key to the focused widget before it looks for shortcuts, and a widget that
    // accepts the offer keeps the key. The box must do so for its editing keys, even with an
    // action on the box itself.
    void shortcutsElsewhereDoNotTakeTheBoxsKeys()
    {
        QFETCH(QKeySequence, keys);
        Make(QStringLiteral("one two"));
        // The box is the action's parent and deletes it in cleanup.
        auto* action = new QAction(memo.get());
        action->setShortcut(keys);
        memo->addAction(action);
        bool fired = false;
        connect(action, &QAction::triggered, this, [&fired] { fired = true; });
        QTest::keySequence(memo.get(), keys);
        QVERIFY(!fired);
    }

    // Words end at white space only, whatever reaches them: double-click, Ctrl+arrows,
    // Ctrl+Backspace and Ctrl+Delete.
    void wordsEndAtWhiteSpaceOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");     // the text afterwards
        QTest::addColumn<QString>("selection"); // and what is selected
        // Column 5 is the "H" in the middle; the selection takes the dots on both sides and stops
        // at the spaces.
        QTest::newRow("double-click on a run of dots") << QStringLiteral("ab ..Hi... cd") << QStringLiteral("double-click 5")
                                                       << QStringLiteral("ab ..Hi... cd") << QStringLiteral("..Hi...");
        // Going right ends at the start of the next word, so the space after the comma is selected
        // too.
        QTest::newRow("Ctrl+Shift+Right over punctuation") << QStringLiteral("a.b, c") << QStringLiteral("Ctrl+Shift+Right")
                                                           << QStringLiteral("a.b, c") << QStringLiteral("a.b, ");
        QTest::newRow("Ctrl+Backspace deletes dots") << QStringLiteral("x ....") << QStringLiteral("End Ctrl+Backspace")
                                                     << QStringLiteral("x ") << QString();
        // The same rule as for moving: the word goes together with the white space after it, and
        // "d" is left.
        QTest::newRow("Ctrl+Delete deletes a dotted word") << QStringLiteral("a.b.c d") << QStringLiteral("Ctrl+Del")
                                                           << QStringLiteral("d") << QString();
    }

    void wordsEndAtWhiteSpaceOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, action);
        QFETCH(QString, after);
        QFETCH(QString, selection);
        Make(text);
        if (action.startsWith(QStringLiteral("double-click"))) {
            // Takes what follows the first space of the action, so "double-click 5" gives column
            // 5.
            const int column = action.section(QLatin1Char(' '), 1).toInt();
            // Half a cell is added to hit the middle of the character, away from the edge it
            // shares with its neighbour.
            const QPoint point(4 + static_cast<int>(CellWidth() * (column + 0.5)), 4 + RowHeight() / 2);
            QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, point);
        } else {
            // The actions hold their keys separated by spaces, so "End Ctrl+Backspace" is two
            // presses, in that order.
            for (const QString& keys : action.split(QLatin1Char(' ')))
                QTest::keySequence(memo.get(), QKeySequence(keys));
        }
        QCOMPARE(memo->toPlainText(), after);
        QCOMPARE(memo->selectedText(), selection);
    }

    // Undo puts the caret back where it stood; Alt+Backspace undoes, as in a system text box.
    void undoPutsTheCaretBack()
    {
        Make(QStringLiteral("ab\ncd"));
        // Delete at the end of the first line removes the line break, which joins the two lines.
        Keys({{Qt::Key_End, {}}, {Qt::Key_Delete, {}}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("abcd"));
        Keys({{Qt::Key_Backspace, Qt::AltModifier}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("ab\ncd"));
        QCOMPARE(memo->Caret().line, std::size_t{0}); // before the line break, not after it
        QCOMPARE(memo->Caret().col, std::size_t{2});
        // With Shift added the same key does the step again.
        Keys({{Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("abcd"));
        // Backspace leaves the caret after what it took back.
        Keys({{Qt::Key_Right, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Backspace, Qt::AltModifier}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("abcd"));
        // Right moved the caret to 3 and Backspace took the "c" back to 2; after the undo it must
        // stand at 3 again.
        QCOMPARE(memo->Caret().col, std::size_t{3});
    }

    // The primary selection is offered without its text, which is built only when a
    // program asks for it.
    void offeredTextIsBuiltWhenAskedFor()
    {
        int built = 0;
        // The function is called for its text when a reader wants it; the counter tells when that
        // happens.
        vcl::LazyText offer([&built] {
            ++built;
            return QStringLiteral("h\u00E9");
        });
        QVERIFY(offer.hasText());
        QVERIFY(offer.formats().contains(QStringLiteral("text/plain")));
        // Asking whether there is text, and in which formats, must not build it.
        QCOMPARE(built, 0);
        QCOMPARE(offer.text(), QStringLiteral("h\u00E9"));
        // As bytes the text is UTF-8, so the accented letter takes two of them.
        QCOMPARE(offer.data(QStringLiteral("text/plain")), QByteArray("h\xC3\xA9"));
        // How often the text is built is left open; what counts is that it was not built before it
        // was read.
        QVERIFY(built > 0);
    }

    // Pasting, undoing and copying a long text show the busy cursor; short ones do not.
    void longOperationsShowTheBusyCursor_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("busy");
        QTest::newRow("short") << 10 << false;
        // 2 << 20 is 2097152 characters.
        QTest::newRow("long") << (2 << 20) << true;
    }

    void longOperationsShowTheBusyCursor()
    {
        QFETCH(int, length);
        QFETCH(bool, busy);
        Make(QString());
        QStringList seen;
        // textChanged comes while the operation is still running, so the slot sees the cursor that
        // is shown during it.
        connect(memo.get(), &vcl::TMemo::textChanged, memo.get(), [&seen] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen << (cursor != nullptr && cursor->shape() == Qt::WaitCursor ? QStringLiteral("busy") : QStringLiteral("idle"));
        });
        QGuiApplication::clipboard()->setText(QString(length, QLatin1Char('x')));
        memo->paste();
        memo->undo();
        const QString expected = busy ? QStringLiteral("busy") : QStringLiteral("idle");
        // One entry for the paste and one for the undo; an additional change signal would also
        // fail here.
        QCOMPARE(seen, QStringList({expected, expected}));
        // The cursor must be put back afterwards, or the whole application would go on looking
        // busy.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void platformEditingKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("Shift+Delete cuts") << QKeySequence(QStringLiteral("Shift+Del")) << true << QString()
                                           << QStringLiteral("one two");
        QTest::newRow("Ctrl+Insert copies") << QKeySequence(QStringLiteral("Ctrl+Ins")) << true
                                            << QStringLiteral("one two") << QStringLiteral("one two");
        QTest::newRow("Shift+Insert pastes") << QKeySequence(QStringLiteral("Shift+Ins")) << true
                                             << QStringLiteral("pasted") << QStringLiteral("pasted");
        QTest::newRow("Ctrl+Backspace deletes the word before") << QKeySequence(QStringLiteral("Ctrl+Backspace"))
                                                                << false << QStringLiteral("one ")
                                                                << QStringLiteral("pasted");
        // The caret stands at the end of the text, where there is nothing after it to delete, so
        // the text stays as it is.
        QTest::newRow("Ctrl+Delete deletes to the next word") << QKeySequence(QStringLiteral("Ctrl+Del")) << false
                                                              << QStringLiteral("one two") << QStringLiteral("pasted");
    }

    void platformEditingKeys()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, selectAll);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        Make(QStringLiteral("one two"));
        // A known text to start from: the rows that neither cut nor copy must leave it on the
        // clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        // Puts the caret after "two" for the rows without a selection; selectAll replaces this
        // where a row asks for it.
        QTest::keyClick(memo.get(), Qt::Key_End);
        if (selectAll)
            memo->selectAll();
        QTest::keySequence(memo.get(), keys);
        QCOMPARE(memo->toPlainText(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void loadingMillionsOfLinesShowsTheEnd()
    {
        Make(QString());
        textstore::LineStore lines;
        for (int i = 0; i < 1000000; ++i)
            lines.AddLine(i % 2 ? "odd" : "even line");
        memo->SetLines(std::move(lines));
        QVERIFY(memo->CaretAtEnd());
        QVERIFY(!memo->isUndoAvailable());
        // One more than was added, because the last line's break opens an empty line after it.
        QCOMPARE(memo->Lines().LineCount(), std::size_t{1000001});
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
        // The caret is on that empty line, index 1000000, so the typed character becomes its whole
        // text.
        QTest::keyClicks(memo.get(), QStringLiteral("!"));
        QCOMPARE(memo->Lines().Line(1000000).ToUtf16(), std::u16string(u"!"));
    }

    void narrowingALongTextCountsItsRowsWhileIdle()
    {
        // Too many lines to count at once: the rows in view are counted at once, the
        // rest while the box is idle, and the view stays at the end meanwhile.
        Make(QString());
        memo->resize(800, 300);
        constexpr std::size_t kLines = 300000;
        textstore::LineStore lines;
        for (std::size_t i = 0; i < kLines; ++i)
            lines.AddLine("words that wrap in a narrow box");
        memo->SetLines(std::move(lines));
        // In the wide box each of these lines fits into one row, and the count is known at once: a
        // row for each line and one for the empty last line.
        QVERIFY(memo->RowsExact());
        QCOMPARE(memo->VisualRowCount(), kLines + 1);
        memo->resize(268, 300);
        // Right after narrowing the count may still be an estimate; the caret must be in view
        // nevertheless.
        QVERIFY(!memo->RowsExact());
        const QRect caret = memo->CaretRect();
        QVERIFY(memo->viewport()->rect().contains(caret));
        // Waits with the event loop running, which gives the box the idle time it counts in.
        QTRY_VERIFY(memo->RowsExact());
        // Every line wraps alike; the empty last line takes one row.
        const std::size_t rows = memo->VisualRowCount() - 1;
        QVERIFY(rows > kLines);
        // Alike lines take the same number of rows, so the total is a multiple of their number; at
        // two rows each it would be 600000. A line missed or counted twice would leave a
        // remainder.
        QCOMPARE(rows % kLines, std::size_t{0});
        // The exact count replaced the estimate without moving what the user sees.
        QCOMPARE(memo->CaretRect(), caret);
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
    }
};

int main(int argc, char** argv)
{
    // The platform is read when QApplication is constructed, so the choice has to come before it;
    // one set from outside wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MemoTest.moc"
