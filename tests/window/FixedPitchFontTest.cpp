// The text box's font stays fixed-pitch whatever family is installed.

#include "vcl/FixedPitchFont.h"

#include <QFontInfo>
#include <QtTest>

// Each row asks for a family that may be missing or proportional, and the font that results must
// be fixed-pitch all the same.
class FixedPitchFontTest : public QObject {
    Q_OBJECT

private slots:
    void resolvesToAFixedPitchFace_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the usual family") << QStringLiteral("Courier New");
        QTest::newRow("a family nobody has") << QStringLiteral("No Such Family 7f3a");
        QTest::newRow("a proportional family") << QStringLiteral("Liberation Sans");
        QTest::newRow("a fixed-pitch family") << QStringLiteral("Liberation Mono");
    }
    void resolvesToAFixedPitchFace()
    {
        QFETCH(QString, family);
        const QFont font = vcl::FixedPitchFont(family, 21);
        // QFontInfo describes the font that was matched, while QFont would only repeat the
        // request; the family found is printed on failure.
        QVERIFY2(QFontInfo(font).fixedPitch(), qPrintable(QFontInfo(font).family()));
        QCOMPARE(QFontInfo(font).pixelSize(), 21);
    }
};

QTEST_MAIN(FixedPitchFontTest)
#include "FixedPitchFontTest.moc"
