#pragma once
// Reports of changes to assistive tools: through Qt's accessibility while a tool is
// attached, and to a listener of the program's own (tests hear them there, since Qt's
// accessibility cannot be switched on without a desktop).

#include <QAccessible>

#include <functional>

namespace vcl::accessible {

// Whether a report would be heard; reports cost nothing to skip.
bool Listening();
void Send(QAccessibleEvent& event);

// Every report goes to `listener` too. Null to stop.
using Listener = std::function<void(QAccessibleEvent*)>;
void SetListener(Listener listener);

}  // namespace vcl::accessible
