// The text box and input methods, offscreen: what is being composed shows at the caret,
// underlined, and becomes text only when committed.

#include "TestMemo.h"
#include "vcl/Memo.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCharFormat>

#include <memory>

namespace {

// Whether some pixel row of `area` is dark across nearly all of it: an underline.
bool HasUnderline(const QImage& image, QRect area)
{
    // Goes through the area row by row. For an area 20 pixels wide a row needs 18 dark pixels; the
    // strokes of letters leave gaps, while an underline runs on.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int dark = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        if (dark >= area.width() * 9 / 10)
            return true;
    }
    return false;
}

// One dark pixel is enough. Like HasUnderline, it counts on dark text over a light background.
bool HasInk(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

}  // namespace

// The tests play the input method: Compose sends what it would send, CaretAtInputMethod asks what
// it would ask, and Shot shows what the user would see.
class MemoInputMethodTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<vcl::TMemo> memo;

    // The caret goes to the end, so that what is composed has empty space to its right.
    void Make(const QString& text)
    {
        memo = MakeTestMemo(text);
        memo->MoveCaretToEnd();
    }

    // The viewport alone, without frame or scroll bars, so its pixels are in viewport coordinates.
    QImage Shot() const { return memo->viewport()->grab().toImage(); }

    // Sends one step of composing. The preedit replaces the one before it, so an empty preedit
    // ends the composing: with a commit string the text goes in, without one nothing is left. The
    // cursor counts from the preedit's start, and its length of 1 makes it visible.
    void Compose(const QString& preedit, int cursor, const QString& commit = QString())
    {
        QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, cursor, 1}};
        QInputMethodEvent event(preedit, attributes);
        if (!commit.isEmpty())
            event.setCommitString(commit);
        QApplication::sendEvent(memo.get(), &event);
    }

    // Where the input method is told the caret is, as it asks.
    QRect CaretAtInputMethod() const
    {
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        QApplication::sendEvent(memo.get(), &query);
        return query.value(Qt::ImCursorRectangle).toRect();
    }

private slots:
    void initTestCase() { QApplication::setCursorFlashTime(0); } // a caret that stays

    void cleanup() { memo.reset(); }

    void composingShowsUnderlinedAtTheCaret_data()
    {
        QTest::addColumn<QString>("preedit");
        QTest::newRow("latin") << QStringLiteral("abc");
        QTest::newRow("kana") << QStringLiteral("\u304B\u306A");
        QTest::newRow("hangul") << QStringLiteral("\uD55C");
    }

    void composingShowsUnderlinedAtTheCaret()
    {
        QFETCH(QString, preedit);
        Make(QStringLiteral("xy"));
        // The input method is answered in the box's coordinates, while the screenshot has the
        // viewport's; without the shift the area would be off by the frame.
        const QRect caret = CaretAtInputMethod().translated(-memo->viewport()->pos());
        const QImage before = Shot();
        const int width = QFontMetrics(memo->font()).horizontalAdvance(preedit);
        // Right of the caret, a row high; the caret itself is left out.
        const QRect area(caret.right() + 1, caret.top(), width - caret.width(), caret.height());
        // The area must be blank beforehand, or ink found later would prove nothing.
        QVERIFY(!HasInk(before, area));

        Compose(preedit, static_cast<int>(preedit.size()));
        QCOMPARE(memo->toPlainText(), QStringLiteral("xy")); // not text yet
        const QImage composing = Shot();
        QVERIFY2(HasInk(composing, area), "the preedit is drawn at the caret");
        QVERIFY2(HasUnderline(composing, area), "and underlined");
        // The caret stands after it.
        QVERIFY(CaretAtInputMethod().left() >= caret.left() + memo->viewport()->pos().x() + width - 2);

        // Committing comes as an empty preedit together with the final text, in a single event.
        Compose(QString(), 0, preedit);
        QCOMPARE(memo->toPlainText(), QStringLiteral("xy") + preedit);
        const QImage committed = Shot();
        QVERIFY(HasInk(committed, area));
        QVERIFY2(!HasUnderline(committed, area), "committed text is plain");
    }

    void cancelledComposingLeavesNothing()
    {
        Make(QStringLiteral("xy"));
        const QImage before = Shot();
        Compose(QStringLiteral("abc"), 1);
        // Makes sure the composing was drawn at all, so that the equal pictures below mean it was
        // removed.
        QVERIFY(Shot() != before);
        Compose(QString(), 0);
        QCOMPARE(Shot(), before);
        QCOMPARE(memo->toPlainText(), QStringLiteral("xy"));
        // Text that was only composed never entered the document, so there is no step to undo.
        QVERIFY(!memo->isUndoAvailable());
    }

    // The caret within the preedit is where the input method puts it.
    void caretWithinThePreedit()
    {
        Make(QStringLiteral("xy"));
        const int start = CaretAtInputMethod().left();
        Compose(QStringLiteral("abcd"), 1);
        const int one = CaretAtInputMethod().left();
        Compose(QStringLiteral("abcd"), 3);
        const int three = CaretAtInputMethod().left();
        QVERIFY(start < one);
        QVERIFY(one < three);
        const int cell = QFontMetrics(memo->font()).horizontalAdvance(QLatin1Char('a'));
        // From position 1 to 3 are two cells. The 2 pixels allow for rectangles rounded to whole
        // pixels.
        QVERIFY(std::abs(three - one - 2 * cell) <= 2);
    }
};

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, which reads it; a platform chosen outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MemoInputMethodTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MemoInputMethodTest.moc"
