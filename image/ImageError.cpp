/*
 * Both constructors compose the whole message before the base class is built, passing the file
 * name through rtl::DisplayName first.
 */
#include "image/ImageError.h"

#include "rtl/DisplayName.h"

namespace image {

EImageError::EImageError(const std::string& file, std::uint64_t line, const std::string& what)
    : rtl::Exception(rtl::DisplayName(file) + ":" + std::to_string(line) + ": " + what)
{
}

EImageError::EImageError(const std::string& file, const std::string& what)
    : rtl::Exception(rtl::DisplayName(file) + ": " + what)
{
}

}  // namespace image
