/*
 * Ties the lives of the Qt application, the forms and the global pointer to one object. Adopt
 * takes ownership of each form and remembers the first, which Run shows before entering the event
 * loop. Errors caught by Guard end in HandleException, which turns them into text and shows them
 * in a box over the main form if that is visible.
 */
#include "vcl/Application.h"

#include "rtl/Errors.h"
#include "vcl/ErrorBox.h"

#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QWidget>

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
{
    // app_ stays empty when an application object already exists, so this object then neither owns
    // nor destroys it.
    if (QApplication::instance() == nullptr)
        app_ = std::make_unique<QApplication>(argc, argv);
    Application = this;
}

TApplication::~TApplication()
{
    // The forms are destroyed while Application still points here and the QApplication still
    // lives, since a widget must not outlive it.
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // The program keeps no settings and writes nothing, but Qt's own file dialog saves
    // its history in the user's settings when it closes. Point user settings at a place
    // that can never be written.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

void TApplication::Adopt(QWidget* form)
{
    forms_.emplace_back(form);
    if (mainForm_ == nullptr)
        mainForm_ = form;
}

int TApplication::Run()
{
    if (mainForm_ == nullptr)
        return 0;
    mainForm_->show();
    return QApplication::exec();
}

QWidget* TApplication::ModalParent(QWidget* window)
{
    return window != nullptr && window->isVisible() ? window : nullptr;
}

QString TApplication::Title() const
{
    return TitleFromPath(QCoreApplication::applicationFilePath());
}

QString TApplication::TitleFromPath(const QString& executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    // Section 0 ends at the first dot, so "/opt/MyTool.v2.bin" gives "MyTool" here and "Mytool" as
    // the result.
    const QString name = fileName.section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::DisplayMessage(const QString& message)
{
    // The codes are compared, so "Done" and even "Done?" gain a dot, while "Done!" and "Done."
    // stay as they are.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception& e) {
        message = QString::fromUtf8(e.Message().data(), static_cast<qsizetype>(e.Message().size()));
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    try {
        ShowErrorBox(Title(), DisplayMessage(message), ModalParent(mainForm_));
    } catch (...) {
        // Nothing is left to show an error with.
    }
}

}  // namespace vcl
