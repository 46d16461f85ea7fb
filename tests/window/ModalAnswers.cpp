#include "ModalAnswers.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

#include <climits>

namespace {

// Every shown label's text, wrapped at its width as the label wraps it, fits the label.
bool AllTextFits(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect();
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect need = QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), INT_MAX), flags, label->text());
        if (need.width() > room.width() || need.height() > room.height())
            return false;
    }
    return true;
}

}  // namespace

ModalAnswers::ModalAnswers()
{
    connect(&timer_, &QTimer::timeout, this, &ModalAnswers::Poll);
}

void ModalAnswers::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    if (modal == last_) {
        // An answer the dialog did not take must not leave it waiting for a person.
        if (answeredAt_.elapsed() > 2000) {
            unexpected << QStringLiteral("still open: ") + modal->metaObject()->className();
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            answeredAt_.restart();
        }
        return;
    }
    last_ = modal;
    answeredAt_.start();
    Sighting sighting;
    sighting.parented = modal->parentWidget() != nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        sighting.othersShown |= top != modal && top->isVisible();
    sighting.busy = QGuiApplication::overrideCursor() != nullptr;
    sighting.frame = modal->frameGeometry();
    sighting.screen = modal->screen() != nullptr ? modal->screen()->availableGeometry() : QRect();
    sighting.readable = AllTextFits(modal) && sighting.screen.contains(sighting.frame);
    sightings << sighting;
    if (answers_.empty()) {
        unexpected << modal->metaObject()->className();
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
}

static QString StartName(QFileDialog* dialog)
{
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

ModalAnswers& ModalAnswers::Cancel()
{
    answers_.push_back([this](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        seen << (dialog ? StartName(dialog) : QStringLiteral("not a file dialog"));
        QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    });
    return *this;
}

ModalAnswers& ModalAnswers::Choose(const QString& path)
{
    answers_.push_back([this, path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog == nullptr) {
            seen << QStringLiteral("not a file dialog");
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        seen << StartName(dialog);
        // Typed into the name field, which has the focus then; only so does the dialog
        // let go of the file it started with.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            seen << QStringLiteral("no name field");
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    return *this;
}

ModalAnswers& ModalAnswers::Ok()
{
    answers_.push_back([this](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr) {
            seen << QStringLiteral("not a message box");
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        const QString icon = box->icon() == QMessageBox::Critical ? QStringLiteral("error") : QStringLiteral("other");
        const QString buttons = box->standardButtons() == QMessageBox::Ok ? QString() : QStringLiteral(" +buttons");
        seen << box->windowTitle() + QLatin1Char('|') + icon + buttons + QLatin1Char('|') + box->text();
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    });
    return *this;
}
