#pragma once
// Asks the system to back a large buffer with large pages where it can: a buffer of
// hundreds of megabytes filled front to back then takes a page fault every 2 MiB
// instead of every 4 KiB. Only a hint; nothing changes where it is not supported.

#include <cstddef>

namespace textstore {

void AdviseLargePages(void* data, std::size_t bytes);

}  // namespace textstore
