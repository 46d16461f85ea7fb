/*
 * Hands each report to the listener, if one is set, and then to Qt; the single listener lives in a
 * function-local static that starts empty.
 */
#include "vcl/AccessibleReports.h"

namespace vcl::accessible {

namespace {

Listener& TheListener()
{
    static Listener listener;
    return listener;
}

}  // namespace

bool Listening()
{
    return QAccessible::isActive() || TheListener() != nullptr;
}

void Send(QAccessibleEvent& event)
{
    if (TheListener())
        TheListener()(&event);
    QAccessible::updateAccessibility(&event);
}

void SetListener(Listener listener)
{
    TheListener() = std::move(listener);
}

}  // namespace vcl::accessible
