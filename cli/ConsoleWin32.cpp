// The standard streams on Windows. A console gets UTF-16 through WriteConsoleW; files
// and pipes get the bytes through WriteFile, so that the system's own code says why a
// write failed (the C library calls a pipe without a reader an invalid argument).

#include "cli/Console.h"

#include "rtl/Utf16.h"

#include <algorithm>
#include <string>

#include <io.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace cli {

namespace {

// Consoles before Windows 8 refuse one large write; smaller pieces go everywhere.
constexpr std::size_t kConsolePiece = 8192; // UTF-16 code units

bool IsConsole(HANDLE h)
{
    DWORD mode = 0;
    return ::GetConsoleMode(h, &mode) != 0;
}

bool WriteConsoleText(HANDLE h, std::u16string_view text)
{
    while (!text.empty()) {
        std::size_t piece = std::min(text.size(), kConsolePiece);
        // Never between the two halves of a surrogate pair.
        if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF)
            --piece;
        DWORD written = 0;
        if (!::WriteConsoleW(h, text.data(), static_cast<DWORD>(piece), &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

long WriteSome(int fd, const char* data, std::size_t size)
{
    const intptr_t os = _get_osfhandle(fd);
    const auto h = reinterpret_cast<HANDLE>(os);
    if (h == INVALID_HANDLE_VALUE || h == nullptr || os == -2) {
        errno = EBADF;
        return -1;
    }
    if (IsConsole(h)) {
        if (WriteConsoleText(h, rtl::Utf8ToUtf16ForDisplay(std::string_view(data, size))))
            return static_cast<long>(size);
        errno = EIO;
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

}  // namespace cli
