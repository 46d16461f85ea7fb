#pragma once
// Where a reader reports what it kept going past: a wrong checksum, a byte written twice.
// Messages are "FILE:LINE: what" (LINE 1-based), without a line end.

#include <string>

namespace image {

class WarningSink {
public:
    virtual ~WarningSink() = default;
    virtual void Warning(const std::string& message) = 0;
};

}  // namespace image
