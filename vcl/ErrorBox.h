#pragma once
// The error box: a message with the error icon and an OK button. A message that cannot
// be broken between words (a long file name) wraps anywhere rather than run out of
// the box.

#include <QString>

class QWidget;

namespace vcl {

// Shows the box and waits until it is closed. `parent` may be null: the box is then
// centred on the screen.
void ShowErrorBox(const QString& title, const QString& message, QWidget* parent);

// `text` with a break opportunity (a zero-width space) between the characters of every
// run without one that is too long to fit a line of the box; other text is left as it
// is.
QString BreakableText(const QString& text);

}  // namespace vcl
