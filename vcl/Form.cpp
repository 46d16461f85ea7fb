#include "vcl/Form.h"

#include "vcl/Application.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The first local file a drag carries, or an empty text.
QString DroppedFile(const QMimeData* data)
{
    if (data == nullptr)
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return {};
}

}  // namespace

namespace vcl {

TForm::TForm(QWidget* parent) : QMainWindow(parent) {}

void TForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    Application->Guard([this] { FormShow(); });
}

}  // namespace vcl

namespace vcl {

void TForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm::dropEvent(QDropEvent* event)
{
    const QString fileName = DroppedFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // The handler may show a modal error box; the program that started the drag must
    // not wait for it, so it runs once the drop is over.
    QTimer::singleShot(0, this, [this, fileName] { Application->Guard([&] { FormDropFile(fileName); }); });
}

}  // namespace vcl
