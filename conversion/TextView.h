#pragma once
// What the listing writes into: an ordered list of text lines.

#include <string_view>

namespace conversion {

class TextView {
public:
    virtual ~TextView() = default;
    // Removes every line.
    virtual void Clear() = 0;
    // Appends one line after the last. Listing lines hold only the characters 32..126.
    virtual void Add(std::string_view line) = 0;
};

}  // namespace conversion
