// InputFile on POSIX systems: open(2), read(2), file locks.

#include "rtl/InputFile.h"

#include "rtl/Errors.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file in an existing folder is "not found"; a missing folder on the way
// to it makes the whole name invalid.
int MissingFileCode(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    return IsDirectory(folder) ? io::FileNotFound : io::PathNotFound;
}

// Keeps writers out and refuses a file another process is writing under a lock.
// Both lock kinds are tried because they do not see each other on Linux.
bool TakeSharedLock(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
        return false;
#else
    if (::fcntl(fd, F_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
        return false;
#endif
    return true;
}

}  // namespace

std::intptr_t InputFile::OpenNamed() const
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer. It is refused below.
    const int fd = ::open(fileName_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        Fail(err == ENOENT ? MissingFileCode(fileName_) : InOutCodeFromErrno(err));
    }
    struct stat st {};
    int code = 0;
    if (::fstat(fd, &st) != 0)
        code = InOutCodeFromErrno(errno);
    else if (!S_ISREG(st.st_mode))
        code = io::AccessDenied;
    else if (!TakeSharedLock(fd))
        code = io::SharingViolation;
    if (code != 0) {
        ::close(fd);
        Fail(code);
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

std::intptr_t InputFile::StandardInputHandle()
{
    return STDIN_FILENO;
}

std::int64_t InputFile::Position(std::intptr_t handle)
{
    struct stat st {};
    if (::fstat(static_cast<int>(handle), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const off_t at = ::lseek(static_cast<int>(handle), 0, SEEK_CUR);
    return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

void InputFile::Seek(std::int64_t position)
{
    if (::lseek(static_cast<int>(handle_), static_cast<off_t>(position), SEEK_SET) < 0)
        Fail(InOutCodeFromErrno(errno));
}

std::size_t InputFile::Read(char* buffer, std::size_t size)
{
    const int fd = static_cast<int>(handle_);
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            Fail(InOutCodeFromErrno(errno));
        // A non-blocking descriptor (a standard input inherited that way) has no data
        // yet: wait for it, as a blocking read would.
        pollfd ready{fd, POLLIN, 0};
        while (::poll(&ready, 1, -1) < 0) {
            if (errno != EINTR)
                Fail(InOutCodeFromErrno(errno));
        }
    }
}

int InputFile::CloseHandleOf(std::intptr_t handle) noexcept
{
    return ::close(static_cast<int>(handle)) == 0 ? 0 : InOutCodeFromErrno(errno);
}

}  // namespace rtl
