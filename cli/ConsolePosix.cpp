// The standard streams on POSIX systems: a terminal takes the bytes as they are.

#include "cli/Console.h"

#include <unistd.h>

namespace cli {

long WriteSome(int fd, const char* data, std::size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

}  // namespace cli
