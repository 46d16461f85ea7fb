/*
 * Turns "/" into "\" on Windows and returns names unchanged elsewhere.
 */
#include "rtl/DisplayName.h"

#include <algorithm>

namespace rtl {

std::string DisplayName(std::string name)
{
#ifdef _WIN32
    std::replace(name.begin(), name.end(), '/', '\\');
#endif
    return name;
}

}  // namespace rtl
