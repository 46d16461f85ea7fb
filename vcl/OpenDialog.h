#pragma once
// The file-open dialog. Any name may be confirmed, also one that does not exist; the
// name confirmed last is where the next dialog starts.

#include <QString>

class QWidget;

namespace vcl {

class TOpenDialog {
public:
    // Before Execute: the name the dialog starts with; after a confirmed Execute: the
    // full path chosen.
    QString FileName;
    // "Description|pattern" pairs, as in "Intel Hex file|*.HEX". Patterns match names in
    // any case.
    QString Filter;

    // Shows the modal dialog; true when a name was confirmed, false on cancel.
    bool Execute(QWidget* parent);

    // True where the system's own dialog is shown (Windows), false where Qt's own is.
    static bool SystemDialog();
};

}  // namespace vcl
