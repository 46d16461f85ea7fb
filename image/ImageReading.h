#pragma once
// Reads a firmware image file's records into a sink, with the reader for its format.

#include "image/ImageSink.h"
#include "image/WarningSink.h"
#include "rtl/TextFile.h"

#include <string>

namespace image {

// Reads the records of the open `file` into `sink`, through the reader that the first
// non-blank line chooses, up to the end record or the end of the file. Blank lines and
// spaces at the ends of lines are skipped. `name` stands for the file in messages;
// warnings go to `warnings` unless it is null. With `addressesOnly` the data handed on
// is of no use (see RecordReader::ScanLine). Raises EImageError and rtl::EInOutError.
void ReadImage(rtl::TextFile& file, const std::string& name, ImageSink& sink, WarningSink* warnings,
               bool addressesOnly = false);

}  // namespace image
