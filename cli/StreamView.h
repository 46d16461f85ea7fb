#pragma once
// A text view that writes each added line, followed by "\n", to a file descriptor.
// Clearing cannot take back what was written, so it does nothing: listings of several
// files simply follow each other.

#include "conversion/TextView.h"

#include <memory>

namespace cli {

class StreamView final : public conversion::TextView {
public:
    explicit StreamView(int fd);
    ~StreamView() override;

    void Clear() override {}
    void Add(std::string_view line) override;

    // Writes out what is buffered; false when the output failed.
    bool Flush();

private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace cli
