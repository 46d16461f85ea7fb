#include "image/ImageReading.h"

#include "image/FormatChooser.h"
#include "image/ImageError.h"

#include <memory>

namespace image {

namespace {

// Longest line read; a longer one is an error, so that a file that is not text (one
// endless line) cannot take memory without bound.
constexpr std::size_t kMaxLine = 65536;

// Thrown to stop reading: the record that ends the data was read.
struct EndOfData {};

}  // namespace

void ReadImage(rtl::TextFile& file, const std::string& name, ImageSink& sink, WarningSink* warnings,
               bool addressesOnly)
{
    std::unique_ptr<RecordReader> reader;
    std::uint64_t line = 0;
    try {
        file.ForEachLine(kMaxLine, [&](std::string_view text) {
            ++line;
            if (text.size() == kMaxLine)
                throw EImageError(name, line, "line is longer than " + std::to_string(kMaxLine - 1) + " characters");
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
                text.remove_suffix(1);
            if (text.empty())
                return;
            if (!reader)
                reader = ChooseReader(text, name, sink, warnings);
            if (!(addressesOnly ? reader->ScanLine(text, line) : reader->ReadLine(text, line)))
                throw EndOfData{};
        });
    } catch (const EndOfData&) {
    }
    if (!reader)
        FailUnknownFormat(name);
}

}  // namespace image
