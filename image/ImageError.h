#pragma once
// A firmware image file that cannot be read as one: a malformed record or a file of no
// known format. The message names the place: "FILE:LINE: what" (LINE 1-based) or
// "FILE: what".

#include "rtl/Errors.h"

#include <cstdint>
#include <string>

namespace image {

class EImageError : public rtl::Exception {
public:
    // "file:line: what"; line is 1-based.
    EImageError(const std::string& file, std::uint64_t line, const std::string& what);
    // "file: what", for the file as a whole.
    EImageError(const std::string& file, const std::string& what);
};

}  // namespace image
