#pragma once
// The listing's output on a file descriptor: lines are decoded straight into a buffer
// that is written out when full. Listings of several files simply follow each other.

#include "conversion/ListingOutput.h"

#include <exception>
#include <memory>
#include <string_view>

namespace cli {

// The output failed; carries the errno of the failing write.
class WriteError : public std::exception {
public:
    explicit WriteError(int err) : errno_(err) {}
    int Errno() const { return errno_; }
    const char* what() const noexcept override { return "write error"; }

private:
    int errno_;
};

class BufferedOutput final : public conversion::ListingOutput {
public:
    explicit BufferedOutput(int fd);
    ~BufferedOutput() override;

    // Writes out what is buffered; raises WriteError when the output fails, then and
    // on every later call: nothing is written after a failure.
    void Drain() override;
    void Flush() { Drain(); }
    // Writes `prefix`, `line` and "\n", lines of any length.
    void WriteLine(std::string_view prefix, std::string_view line);

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    BufferedOutput(int fd, std::unique_ptr<char[]> buffer);

    int fd_;
    std::unique_ptr<char[]> buffer_;
    int failedErrno_ = 0;
};

}  // namespace cli
