/*
 * Turns POSIX errno values into Windows-style codes, and codes into message texts. EInOutError
 * builds its text once, when it is constructed, and keeps the code beside it.
 */
#include "rtl/Errors.h"

#include "rtl/DisplayName.h"

#include <cerrno>

namespace rtl {

std::string InOutMessage(int code, const std::string& fileName)
{
    switch (code) {
    case io::FileNotFound: return "The specified file was not found";
    case io::PathNotFound: return "Invalid file name - " + DisplayName(fileName);
    case io::TooManyOpenFiles: return "Too many open files";
    case io::AccessDenied: return "File access denied";
    // Codes without a text of their own show their number: 32 gives "I/O error 32".
    default: return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code, const std::string& fileName)
    : Exception(InOutMessage(code, fileName)), errorCode_(code)
{
}

int InOutCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return io::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return io::PathNotFound;
    case EMFILE:
    case ENFILE: return io::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return io::AccessDenied;
    case ENOMEM: return io::NotEnoughMemory;
    case EAGAIN: return io::SharingViolation;
    case EIO: return io::DeviceError;
    case ELOOP: return io::NameUnresolvable;
    // The offset keeps unlisted values apart from the codes above: an errno of 22 becomes 10022,
    // not 22.
    default: return io::ErrnoBase + err;
    }
}

}  // namespace rtl
