#pragma once
// Answers the modal dialogs a test expects, in order, from the event loop they run in.
// A modal dialog nobody expected is rejected and noted, so a test never waits for a
// person.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

class ModalAnswers : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswers();

    // Answers for the file dialog.
    ModalAnswers& Cancel();
    ModalAnswers& Choose(const QString& path);
    // Answer for a message box: notes it, then presses OK.
    ModalAnswers& Ok();

    // True when every expected dialog came and no other did.
    bool Done() const { return answers_.empty() && unexpected.isEmpty(); }
    // Starts and stops answering: each phase of a test answers its own dialogs.
    void Begin() { timer_.start(5); }
    void Stop() { timer_.stop(); }

    // What the dialogs showed: for a file dialog the name it started with, for a message
    // box "title|icon|text".
    QStringList seen;
    QStringList unexpected;

    // How each dialog stood when it came, in order.
    struct Sighting {
        bool parented = false;    // it belongs to a window
        bool othersShown = false; // another window was on screen
        bool busy = false;        // an override cursor was set
        bool readable = true;     // all of its text fits its labels and it fits the screen
        QRect frame;              // where it is, in screen pixels
        QRect screen;             // the screen's available area
    };
    QList<Sighting> sightings;

private:
    void Poll();

    std::deque<Answer> answers_;
    QPointer<QWidget> last_;
    QElapsedTimer answeredAt_;
    QTimer timer_;
};
