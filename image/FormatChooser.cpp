/*
 * Turns a line's first character into a new record reader, or into an exception when none matches.
 */
#include "image/FormatChooser.h"

#include "image/ImageError.h"
#include "image/IntelHexReader.h"
#include "image/SRecordReader.h"
#include "image/TiTxtReader.h"

namespace image {

std::unique_ptr<RecordReader> ChooseReader(std::string_view firstLine, const std::string& fileName, ImageSink& sink,
                                           WarningSink* warnings)
{
    // An empty line counts as '\0' and lands in default, so firstLine[0] is never read out of
    // range.
    switch (firstLine.empty() ? '\0' : firstLine[0]) {
    case ':': return std::make_unique<IntelHexReader>(fileName, sink, warnings);
    case 'S': return std::make_unique<SRecordReader>(fileName, sink, warnings);
    case '@': return std::make_unique<TiTxtReader>(fileName, sink, warnings);
    // Does not return, so no reader is needed here.
    default: FailUnknownFormat(fileName);
    }
}

void FailUnknownFormat(const std::string& fileName)
{
    throw EImageError(fileName, "not an Intel HEX, S-record or TI-TXT file");
}

}  // namespace image
