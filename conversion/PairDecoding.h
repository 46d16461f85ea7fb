#pragma once
// Decoding of whole pairs of hex digits straight into display characters, the hot loop
// of the listing. Agrees with Hex2Int on every input, but only says whether some pair
// was bad; the listing then asks Hex2Int for the error.

#include <cstddef>

namespace conversion {

// Writes the display character of each of the `pairs` pairs at `src` to `dst`: a
// decoded byte from 32 to 126 as itself, any other as ".". Returns false when some
// character was not a hex digit; `dst` then holds 0 at least at that pair.
bool DisplayPairs(const char* src, std::size_t pairs, char* dst);

}  // namespace conversion
