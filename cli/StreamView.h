#pragma once
// A text view that writes each added line, followed by "\n", to a file descriptor.
// Clearing cannot take back what was written: it only starts the line count again, so
// listings of several files simply follow each other.

#include "conversion/TextView.h"

#include <cstdint>
#include <exception>
#include <memory>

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

class StreamView final : public conversion::TextView {
public:
    explicit StreamView(int fd);
    ~StreamView() override;

    void Clear() override { lines_ = 0; }
    // Raises WriteError when the output fails; nothing is written after that.
    void Add(std::string_view line) override;

    // Lines added since the last Clear.
    std::uint64_t Lines() const { return lines_; }

    // Writes out what is buffered; raises WriteError when the output failed.
    void Flush();

private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t lines_ = 0;
    int failedErrno_ = 0;
};

}  // namespace cli
