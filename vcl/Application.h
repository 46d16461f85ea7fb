#pragma once
// The application object: owns the Qt application and the forms, runs the event loop,
// and is the one place where an error that leaves an event handler is shown.

#include <QApplication>
#include <QString>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace vcl {

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();

    void Initialize();

    // The main window owns its taskbar entry. A top-level Qt window always does, so
    // this is kept for the start-up sequence only.
    bool MainFormOnTaskBar = false;

    // Creates a form; the first one created becomes the main form. The form's own
    // constructor runs its OnCreate handler.
    template <class Form>
    void CreateForm(Form*& form)
    {
        form = new Form();
        Adopt(form);
    }

    // Shows the main form and runs the event loop until the main form is closed.
    int Run();

    // The executable's name from the last path separator up to its first dot, every
    // character after the first in lower case.
    QString Title() const;
    static QString TitleFromPath(const QString& executablePath);

    // Runs an event handler's body; an error leaving it is shown and the program goes
    // on. Errors must never travel through Qt's own code.
    template <class Body>
    void Guard(Body&& body) noexcept
    {
        try {
            std::forward<Body>(body)();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }

    // The window a dialog or box opened on behalf of `window` belongs to: `window` once
    // it is on screen, none before, so that a box shown before the window is centred
    // on the screen rather than placed against a window that is not there yet.
    static QWidget* ModalParent(QWidget* window);

    // Shows an error in a message box with the error icon and an OK button.
    void HandleException(std::exception_ptr error) noexcept;

    // The text shown for an error message: a "." is added when the last character's
    // code is above that of ".".
    static QString DisplayMessage(const QString& message);

private:
    void Adopt(QWidget* form);

    std::unique_ptr<QApplication> app_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* mainForm_ = nullptr;
};

// The one application object, created by the main routine.
extern TApplication* Application;

}  // namespace vcl
