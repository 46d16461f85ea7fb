// hextext-list on Windows. Arguments arrive as UTF-16 and are handed on as
// UTF-8, the program's encoding of names. The standard streams are switched to binary
// so that the C library neither turns "\n" into CR LF nor treats Ctrl+Z as the end:
// the output is the same bytes as on other systems. A console gets the same text in
// UTF-16 (Console.h).

#include "cli/System.h"

#include "rtl/Utf16.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

const char* SystemHelp()
{
    return "Standard input is read and standard output written as bytes, with no\n"
           "translation: output lines end in \"\\n\" (LF) alone, as on other systems.\n"
           "File names and messages are UTF-8 in a file or a pipe; a console gets\n"
           "them through its own (UTF-16) call and shows every character.\n";
}

const char* SystemHelpOption()
{
    return "/?";
}

int StandardOutputError()
{
    const HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
    return h == nullptr || h == INVALID_HANDLE_VALUE ? EBADF : 0;
}

int wmain(int argc, wchar_t** argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const std::wstring arg(argv[i]);
        args.push_back(rtl::Utf16ToUtf8(std::u16string(arg.begin(), arg.end())));
    }
    std::vector<char*> argv8;
    for (std::string& arg : args)
        argv8.push_back(arg.data());
    argv8.push_back(nullptr);
    return ListerMain(argc, argv8.data());
}
