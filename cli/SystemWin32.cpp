// hextext-list on Windows. Arguments arrive as UTF-16 and are handed on as
// UTF-8, the program's encoding of names. The standard streams are switched to binary
// so that the C library neither turns "\n" into CR LF nor treats Ctrl+Z as the end:
// the output is the same bytes as on other systems.

#include "cli/System.h"

#include "rtl/Utf16.h"

#include <algorithm>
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
           "File names and messages are UTF-8.\n";
}

int StandardOutputError()
{
    const HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
    return h == nullptr || h == INVALID_HANDLE_VALUE ? EBADF : 0;
}

// WriteFile on the descriptor's handle, so that the system's own code says why a write
// failed (the C library calls a pipe without a reader an invalid argument).
long WriteSome(int fd, const char* data, std::size_t size)
{
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || h == nullptr || _get_osfhandle(fd) == -2) {
        errno = EBADF;
        return -1;
    }
    DWORD n = 0;
    if (::WriteFile(h, data, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &n, nullptr))
        return static_cast<long>(n);
    switch (::GetLastError()) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: errno = EPIPE; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: errno = EBADF; break;
    default: errno = EIO; break;
    }
    return -1;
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
