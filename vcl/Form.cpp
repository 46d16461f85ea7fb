#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/MainMenu.h"

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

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

void TForm::setVisible(bool visible)
{
    if (visible && !shown_ && !isVisible()) {
        shown_ = true;
        FitScreen();
        if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()))
            PrepareMainMenu(bar);
        Application->Guard([this] { FormShow(); });
    }
    QMainWindow::setVisible(visible);
}

void TForm::FitScreen()
{
    const QScreen* where = screen();
    if (where == nullptr)
        return;
    // The frame counts too, where the system tells its size before the window is shown.
    create();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QRect area = where->availableGeometry();
    const QSize room = area.size().shrunkBy(frame);
    const QSize now = size();
    if (now.width() > room.width() || now.height() > room.height())
        resize(now.boundedTo(room));
    // A shown window that now fits is moved inside the screen's room if it reaches out.
    if (isVisible()) {
        const QRect outer = frameGeometry();
        const int x = std::clamp(outer.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
        const int y = std::clamp(outer.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
        if (QPoint(x, y) != outer.topLeft())
            move(x, y);
    }
}

void TForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Framing a window moves it: its frame is known from then on.
    if (shown_ && !fittedInFrame_ && windowHandle() != nullptr && windowHandle()->frameMargins() != QMargins()
        && !isMaximized() && !isFullScreen() && !isMinimized()) {
        fittedInFrame_ = true;
        FitScreen();
    }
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
