#pragma once
// Writes a synthetic Intel HEX image for benchmarks: 16-byte data records with an
// extended linear address record at every 64 KiB, as firmware images have them.

#include <cstdint>
#include <string>

namespace bench {

// Writes about `bytes` bytes of records to `path`, ending with an end-of-file record.
void WriteHexFile(const std::string& path, std::uint64_t bytes);

// The same records in a shuffled order, each preceded by the extended linear address
// record it needs where that changes (nearly everywhere), so the file is about a third
// bigger. The data at each address is that of WriteHexFile.
void WriteShuffledHexFile(const std::string& path, std::uint64_t bytes);

}  // namespace bench
