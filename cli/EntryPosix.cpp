// hextext-list's entry point on POSIX systems: arguments arrive as bytes, used as they are.

#include "cli/ListerMain.h"

const char* SystemHelp()
{
    return "";
}

int main(int argc, char** argv)
{
    return ListerMain(argc, argv);
}
