#pragma once
// A fixed-pitch font for text laid out in columns. A family asked for by name may be
// missing (Courier New is not installed everywhere), and the system's stand-in for it
// can be a proportional face, which breaks the columns; what is chosen here is checked.

#include <QFont>
#include <QString>

namespace vcl {

// `family` at `pixels` pixels when it resolves to a fixed-pitch face; otherwise the
// system's fixed-pitch font, and failing that the first installed fixed-pitch family,
// at that size.
QFont FixedPitchFont(const QString& family, int pixels);

}  // namespace vcl
