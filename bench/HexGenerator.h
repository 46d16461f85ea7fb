#pragma once
// Writes a synthetic Intel HEX image for benchmarks: 16-byte data records with an
// extended linear address record at every 64 KiB, as firmware images have them.

#include <cstdint>
#include <string>

namespace bench {

// Writes about `bytes` bytes of records to `path`, ending with an end-of-file record.
void WriteHexFile(const std::string& path, std::uint64_t bytes);

}  // namespace bench
