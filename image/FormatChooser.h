#pragma once
// Which reader fits a file: chosen by the first character of its first non-blank line.

#include "image/RecordReader.h"

#include <memory>
#include <string>
#include <string_view>

namespace image {

// The reader for the file whose first non-blank line is `firstLine`: ':' Intel HEX,
// 'S' S-record, '@' TI-TXT. Raises EImageError "FILE: not an Intel HEX, S-record or
// TI-TXT file" for any other.
std::unique_ptr<RecordReader> ChooseReader(std::string_view firstLine, const std::string& fileName, ImageSink& sink,
                                           WarningSink* warnings);

// The same error, for a file without a non-blank line.
[[noreturn]] void FailUnknownFormat(const std::string& fileName);

}  // namespace image
