#include "vcl/OpenDialog.h"

#include "vcl/Application.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

namespace vcl {

namespace {

// "Intel Hex file|*.HEX" becomes the Qt filter "Intel Hex file (*.HEX)".
QStringList NameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return result;
}

}  // namespace

bool TOpenDialog::SystemDialog()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

bool TOpenDialog::Execute(QWidget* parent)
{
    QFileDialog dialog(TApplication::ModalParent(parent));
    // On Windows the system's own dialog, which lets a name that does not exist through
    // in this mode. Elsewhere Qt's own: a desktop's dialog may refuse such names.
    dialog.setOption(QFileDialog::DontUseNativeDialog, !SystemDialog());
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(Filter));
    if (!FileName.isEmpty()) {
        // The system's dialog takes only the name from a path: the folder goes apart.
        if (SystemDialog() && (FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\'))))
            dialog.setDirectory(QFileInfo(FileName).absolutePath());
        dialog.selectFile(FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

}  // namespace vcl
