#pragma once
// The listing of an Intel HEX text file: one display line per line of the file, showing
// the bytes of the record's data field, printable bytes (32..126) as themselves and the
// rest as ".". Only positions matter: the data field is taken as the characters from
// position 10 on, at most 999 of them, less the last two (the checksum). No other field
// is read or checked, and every line is treated alike, records or not.

#include "conversion/ListingOutput.h"
#include "conversion/TextView.h"

#include <string>
#include <string_view>

namespace conversion {

// Replaces the content of `view` with the listing of the named file. The view is
// cleared before the file is touched. Raises rtl::EInOutError when the file cannot be
// opened or read, and rtl::EConvertError at the first data character that is not a
// hexadecimal digit; the lines of the earlier file lines then stay in the view.
void ProcessFile(const std::string& fileName, TextView& view);

// The same listings written as bytes into `out`, whose line count starts again at 0;
// on an error, the lines before it are in `out`. This is the fast way: lines are found
// a buffer at a time and decoded straight into the output.
void ListFile(const std::string& fileName, ListingOutput& out);
void ListStandardInput(ListingOutput& out);

// The display line of one file line (exposed for tests and benchmarks). `out` is
// replaced; raises rtl::EConvertError as above.
void DisplayLine(std::string_view line, std::string& out);

}  // namespace conversion
