// The text box on its own: editing, undo, selection and wrapping, offscreen.

#include "vcl/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <cmath>

class MemoTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vcl::TMemo> memo;

    // A text box about 20 characters wide, focused.
    void Make(const QString& text)
    {
        memo = std::make_unique<vcl::TMemo>();
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(20);
        font.setStyleHint(QFont::TypeWriter);
        memo->setFont(font);
        memo->resize(268, 300);
        memo->show();
        QApplication::setActiveWindow(memo.get());
        memo->setFocus();
        memo->setPlainText(text);
    }

    void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
    {
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(memo.get(), key, modifiers);
    }

private slots:
    void cleanup() { memo.reset(); }

    void typingEnterBackspaceAndDelete()
    {
        Make(QStringLiteral("ab"));
        QTest::keyClick(memo.get(), Qt::Key_End);
        QTest::keyClicks(memo.get(), QStringLiteral("cd"));
        Keys({{Qt::Key_Left, {}}, {Qt::Key_Return, {}}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("abc\nd"));
        Keys({{Qt::Key_Backspace, {}}}); // joins the lines again
        QCOMPARE(memo->toPlainText(), QStringLiteral("abcd"));
        Keys({{Qt::Key_Home, {}}, {Qt::Key_Delete, {}}, {Qt::Key_Tab, {}}});
        QCOMPARE(memo->toPlainText(), QStringLiteral("bcd"));
    }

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
        memo->redo();
        memo->redo();
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello\n"));
        QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("hello"));
    }

    void selectionAndClipboard()
    {
        Make(QStringLiteral("one two\nthree"));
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
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(memo->Caret().line, std::size_t{1});
        QCOMPARE(memo->Caret().col, std::size_t{1});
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
        QVERIFY(narrow > 2);
        memo->resize(800, 300);
        QVERIFY(memo->VisualRowCount() < narrow);
        // Up and down move by rows of the wrapped line.
        QTest::keyClick(memo.get(), Qt::Key_Home, Qt::ControlModifier);
        memo->resize(268, 300);
        QTest::keyClick(memo.get(), Qt::Key_Down);
        QCOMPARE(memo->Caret().line, std::size_t{0});
        QVERIFY(memo->Caret().col > 0);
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
        QCOMPARE(memo->Lines().LineCount(), std::size_t{1000001});
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
        QTest::keyClicks(memo.get(), QStringLiteral("!"));
        QCOMPARE(memo->Lines().Line(1000000).ToUtf16(), std::u16string(u"!"));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MemoTest.moc"
