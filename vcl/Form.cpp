#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/MainMenu.h"

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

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
    const QSize room = where->availableGeometry().size().shrunkBy(frame);
    const QSize now = size();
    if (now.width() > room.width() || now.height() > room.height())
        resize(now.boundedTo(room));
}

}  // namespace vcl
