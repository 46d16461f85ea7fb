#include "image/StringsListing.h"

namespace image {

void ListStrings(const std::string& path, std::size_t, const LineSink&, WarningSink&)
{
    throw EImageError(path, "not an Intel HEX, S-record or TI-TXT file");
}

void ListStandardInputStrings(const std::string& name, std::size_t, const LineSink&, WarningSink&)
{
    throw EImageError(name, "not an Intel HEX, S-record or TI-TXT file");
}

}  // namespace image
