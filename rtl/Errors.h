#pragma once
// The two errors of the run-time library, as C++ exceptions. Messages are UTF-8.

#include <exception>
#include <string>
#include <utility>

namespace rtl {

// Base of every error the run-time library raises. Message() is the text shown to the
// user; it may hold a NUL (a bad character can be one), which what() would cut off.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a valid decimal integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A text-file operation failed. Carries a Windows-style error code; the message is
// chosen by the code (see InOutMessage).
class EInOutError : public Exception {
public:
    EInOutError(int code, const std::string& fileName);
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// Codes used by EInOutError. Where a POSIX failure has a natural Windows counterpart
// it gets that code, so messages read the same on every system.
namespace io {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;      // "Invalid file name - <name>", as DisplayName shows it
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;      // also: not a regular file
inline constexpr int NotEnoughMemory = 8;
inline constexpr int SharingViolation = 32; // another process holds a write lock
inline constexpr int SeekOnDevice = 132;    // a pipe or terminal cannot be read again
inline constexpr int InvalidName = 123;     // a NUL inside the name
inline constexpr int DeviceError = 1117;    // EIO
inline constexpr int NameUnresolvable = 1921; // symbolic-link loop
// Any other errno e is reported as ErrnoBase + e.
inline constexpr int ErrnoBase = 10000;
}  // namespace io

std::string InOutMessage(int code, const std::string& fileName);

// Maps a POSIX errno from opening or reading a file to the code above.
int InOutCodeFromErrno(int err);

}  // namespace rtl
