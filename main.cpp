// hextext: shows the text held in the data bytes of an Intel HEX file.

#include "Unit1.h"
#include "vcl/Application.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would stop with a long message of its own.
bool HaveDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    if (!HaveDisplay()) {
        std::fprintf(stderr, "hextext: no display found; for a listing without one use hextext-list FILE\n");
        return 1;
    }
    vcl::TApplication application(argc, argv);
    vcl::Application->Initialize();
    vcl::Application->MainFormOnTaskBar = true;
    vcl::Application->CreateForm(Form1);
    // A file named on the command line (the desktop passes the one being opened) is
    // listed in place of asking for one.
    Form1->OpenAtStart(QCoreApplication::arguments().mid(1));
    return vcl::Application->Run();
}
