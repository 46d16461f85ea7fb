#include "vcl/ErrorBox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vcl {

namespace {

// Runs up to this many characters keep to word wrapping; the box is wide enough.
constexpr qsizetype kLongestRun = 30;
constexpr QChar kZeroWidthSpace(0x200B);

}  // namespace

QString BreakableText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        const QString run = text.mid(runStart, end - runStart);
        if (run.size() <= kLongestRun) {
            result += run;
            return;
        }
        // Between characters as the user sees them, never inside a surrogate pair or
        // before a combining mark.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
        qsizetype from = 0;
        for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
            if (from > 0)
                result += kZeroWidthSpace;
            result += run.mid(from, at - from);
            from = at;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            flush(i);
            result += text[i];
            runStart = i + 1;
        }
    }
    flush(text.size());
    return result;
}

void ShowErrorBox(const QString& title, const QString& message, QWidget* parent)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    const QString shownText = BreakableText(message);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label != nullptr && shownText != message && box.layout() != nullptr) {
        // The box keeps its own label, hidden, so its text (and what Ctrl+C copies) is
        // the message itself; the one shown may break anywhere in a long run.
        auto* shown = new QLabel(shownText, &box);
        shown->setObjectName(QStringLiteral("errorText"));
        shown->setTextFormat(Qt::PlainText);
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(label->textInteractionFlags());
        shown->setAlignment(label->alignment());
        shown->setContentsMargins(label->contentsMargins());
        const QScreen* screen = parent != nullptr ? parent->screen() : box.screen();
        const int room = screen != nullptr ? screen->availableGeometry().width() : 800;
        // As wide as the message needs, up to the width a message box keeps to.
        const int natural = QFontMetrics(shown->font()).horizontalAdvance(message);
        shown->setMinimumWidth(std::min({natural, room / 2, 500}));
        if (QLayoutItem* old = box.layout()->replaceWidget(label, shown))
            delete old;
        label->hide();
    }
    box.exec();
}

}  // namespace vcl
