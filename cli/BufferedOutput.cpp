/*
 * Gathers bytes between begin_ and next_ and hands them to WriteSome in as many calls as it takes.
 * WriteLine drains only when the buffer is full, so the tail waits for Flush or the destructor.
 * The first failure stays in failedErrno_, and later Drain calls raise it again.
 */
#include "cli/BufferedOutput.h"

#include "cli/Console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>


namespace cli {

BufferedOutput::BufferedOutput(int fd) : BufferedOutput(fd, std::make_unique<char[]>(kBufferSize)) {}

// The base is built before buffer_, so it takes its pointers while the parameter still owns the
// array; the move keeps the address.
BufferedOutput::BufferedOutput(int fd, std::unique_ptr<char[]> buffer)
    : ListingOutput(buffer.get(), buffer.get() + kBufferSize), fd_(fd), buffer_(std::move(buffer))
{
}

BufferedOutput::~BufferedOutput()
{
    // The program flushes before it ends; this only keeps a forgotten tail from being lost.
    try {
        Drain();
    } catch (const WriteError&) {
    }
}

void BufferedOutput::Drain()
{
    if (failedErrno_ != 0)
        throw WriteError(failedErrno_);
    const char* p = begin_;
    while (p < next_) {
        const long n = WriteSome(fd_, p, static_cast<std::size_t>(next_ - p));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved here: anything run after this may change errno.
            failedErrno_ = n < 0 ? errno : EIO;
            next_ = begin_;
            throw WriteError(failedErrno_);
        }
        p += n;
    }
    next_ = begin_;
}

void BufferedOutput::WriteLine(std::string_view prefix, std::string_view line)
{
    for (std::string_view part : {prefix, line, std::string_view("\n", 1)}) {
        while (!part.empty()) {
            // Checked only while text remains, so after this n is at least 1 and the loop
            // advances.
            if (next_ == end_)
                Drain();
            const std::size_t n = std::min(part.size(), static_cast<std::size_t>(end_ - next_));
            std::memcpy(next_, part.data(), n);
            next_ += n;
            part.remove_prefix(n);
        }
    }
}

}  // namespace cli
