#include "WriterProbe.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support {

// Writers here announce themselves with an exclusive lock.
bool WriterCouldOpen(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

}  // namespace testing_support
