#pragma once
// The lister's standard streams as it writes to them. Each system has a source file of
// its own (ConsolePosix.cpp, ConsoleWin32.cpp). The program's text is UTF-8; a Windows
// console would read bytes in its own code page, so text for a console goes through
// the console's UTF-16 call. A file or a pipe gets the bytes unchanged.

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace cli {

// Writes up to `size` bytes to the file descriptor as write(2) does: the count written,
// or -1 with errno set, EPIPE when the reading end of a pipe has gone. The bytes of one
// call are whole characters: a character split between calls would show as two bad ones
// on a console.
long WriteSome(int fd, const char* data, std::size_t size);

// Writes all of `text`; false with errno set when the stream failed.
inline bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const long n = WriteSome(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace cli
