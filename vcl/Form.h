#pragma once
// A main window with the form events: FormShow runs once, when the window is first
// shown and before it is on screen; later show events (restoring from minimized) do not
// run it again.

#include "vcl/Application.h"

#include <QMainWindow>

namespace vcl {

class TForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    virtual void FormShow() {}

    // Connects a signal to an event handler that runs under the application object's
    // error display.
    template <class Sender, class Signal, class Form>
    void OnEvent(Sender* sender, Signal signal, Form* form, void (Form::*handler)())
    {
        connect(sender, signal, form, [form, handler] { Application->Guard([&] { (form->*handler)(); }); });
    }

    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace vcl
