#include "image/ImageError.h"

namespace image {

EImageError::EImageError(const std::string& file, std::uint64_t line, const std::string& what)
    : rtl::Exception(file + ":" + std::to_string(line) + ": " + what)
{
}

EImageError::EImageError(const std::string& file, const std::string& what)
    : rtl::Exception(file + ": " + what)
{
}

}  // namespace image
