#include "cli/StreamView.h"

#include "cli/System.h"

#include <algorithm>
#include <cerrno>
#include <cstring>


namespace cli {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}

StreamView::StreamView(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kBufferSize)) {}

StreamView::~StreamView()
{
    // The program flushes before it ends; this only keeps a forgotten tail from being lost.
    try {
        Flush();
    } catch (const WriteError&) {
    }
}

void StreamView::Add(std::string_view line)
{
    // Listing lines are at most 500 characters, far below the buffer, but a longer one
    // still goes out whole, in pieces.
    while (used_ + line.size() + 1 > kBufferSize) {
        const std::size_t part = std::min(line.size(), kBufferSize - used_);
        std::memcpy(buffer_.get() + used_, line.data(), part);
        used_ += part;
        line.remove_prefix(part);
        Flush();
    }
    std::memcpy(buffer_.get() + used_, line.data(), line.size());
    used_ += line.size();
    buffer_[used_++] = '\n';
    ++lines_;
}

void StreamView::Flush()
{
    if (failedErrno_ != 0)
        throw WriteError(failedErrno_);
    std::size_t off = 0;
    while (off < used_) {
        const long n = WriteSome(fd_, buffer_.get() + off, used_ - off);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved here: anything run after this may change errno.
            failedErrno_ = n < 0 ? errno : EIO;
            used_ = 0;
            throw WriteError(failedErrno_);
        }
        off += static_cast<std::size_t>(n);
    }
    used_ = 0;
}

}  // namespace cli
