#pragma once
// A main window with the form events: FormShow runs once, when the window is first
// shown and before it is on screen; later showings (restoring from minimized) do not
// run it again. FormDropFile runs for a file dropped on the window, once the drop is
// over.

#include "vcl/Application.h"

#include <QMainWindow>

namespace vcl {

class TForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // The first showing runs FormShow while the window is still hidden, so anything it
    // shows (a dialog, an error box) comes first, centred on the screen, and the window
    // follows.
    void setVisible(bool visible) override;

protected:
    virtual void FormShow() {}
    // The first local file of a drop; only forms that call setAcceptDrops(true) get one.
    virtual void FormDropFile(const QString& fileName) { (void)fileName; }

    // Connects a signal to an event handler that runs under the application object's
    // error display.
    template <class Sender, class Signal, class Form>
    void OnEvent(Sender* sender, Signal signal, Form* form, void (Form::*handler)())
    {
        connect(sender, signal, form, [form, handler] { Application->Guard([&] { (form->*handler)(); }); });
    }

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The designed size, but never more than the screen has room for, frame included.
    void FitScreen();

    bool shown_ = false;
    // A window manager tells the frame's size only once it has framed the shown window;
    // the window is fitted again then, once.
    bool fittedInFrame_ = false;
};

}  // namespace vcl
