#include "vcl/Form.h"

#include "vcl/Application.h"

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
