// hextext-list on POSIX systems: arguments arrive as bytes and are used as they are.

#include "cli/System.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

const char* SystemHelp()
{
    return "";
}

const char* SystemHelpOption()
{
    return "";
}

int StandardOutputError()
{
    return ::fcntl(STDOUT_FILENO, F_GETFL) < 0 ? errno : 0;
}

int main(int argc, char** argv)
{
    return ListerMain(argc, argv);
}
