#include "vcl/ErrorBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vcl {

namespace {

// Runs up to this many characters keep to word wrapping; the box is wide enough.
constexpr qsizetype kLongestRun = 30;
constexpr QChar kZeroWidthSpace(0x200B);

// How wide the box must be for its title bar to show the whole title. Qt's own
// allowance (the caption text and 50 pixels) leaves too little room beside a system's
// icon and close button: a short message gave a box whose title read "h... t".
int TitleBarWidth(const QMessageBox& box)
{
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // The icon, the close button and the space around them: each about a bar high.
    return caption.horizontalAdvance(box.windowTitle()) + 4 * bar;
}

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
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A row of its own that holds the box open to the title's width.
        const QMargins margins = grid->contentsMargins();
        const int room = TitleBarWidth(box) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

}  // namespace vcl
