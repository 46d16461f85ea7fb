#pragma once
// A message for the user that is not an error: the application's title, the
// information icon and an OK button. Waits until the box is closed.

#include <QString>

class QWidget;

namespace vcl {

// `parent` may be null: the box is then centred on the screen.
void ShowMessage(const QString& message, QWidget* parent);

}  // namespace vcl
