/*
 * Runs a modal box titled through Application, which must exist before the first call.
 */
#include "vcl/ShowMessage.h"

#include "vcl/Application.h"

#include <QMessageBox>

namespace vcl {

void ShowMessage(const QString& message, QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, Application->Title(), message, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace vcl
