#include "conversion/RecordListing.h"

#include "conversion/Hex2Int.h"
#include "conversion/PairDecoding.h"
#include "rtl/TextFile.h"

#include <algorithm>

namespace conversion {

namespace {

// The data field starts at position 10 and at most 999 characters are taken from there,
// so nothing past position 1008 of a line can matter.
constexpr std::size_t kDataStart = 10; // 1-based
constexpr std::size_t kDataMax = 999;
constexpr std::size_t kLineKeep = kDataStart - 1 + kDataMax;

std::string_view sLine; // the line read last, valid until fHex reads again
rtl::TextFile fHex; // the input while a listing runs

// Display character of a text of up to two characters. Hex2Int raises for a bad one.
char DisplayChar(std::string_view twoChar)
{
    const std::int32_t iVal = Hex2Int(twoChar);
    return (iVal >= 32 && iVal <= 126) ? static_cast<char>(iVal) : '.';
}

// Writes the display line of `line` (its first kLineKeep characters are enough) at
// `out` and returns its end. At most 499 characters.
inline char* WriteDisplayLine(std::string_view line, char* out)
{
    // A line of up to 11 characters leaves at most two data characters, and both are
    // dropped as the checksum: the data field is empty and shows one ".".
    if (line.size() <= kDataStart + 1) {
        *out = '.';
        return out + 1;
    }
    // The data field: from position 10 on, at most 999 characters, less the last two.
    const char* const sWork = line.data() + (kDataStart - 1);
    const std::size_t workSize = std::min(line.size() - (kDataStart - 1), kDataMax) - 2;
    std::size_t pairs = workSize / 2;
    if (!DisplayPairs(sWork, pairs, out)) {
        // Hex2Int decodes the first bad pair again, for its error.
        for (std::size_t i = 0; i < pairs; ++i) {
            if (out[i] == 0)
                DisplayChar(std::string_view(sWork + 2 * i, 2));
        }
    }
    // The last character of an odd data field is decoded alone.
    if (workSize % 2 != 0)
        out[pairs++] = DisplayChar(std::string_view(sWork + workSize - 1, 1));
    return out + pairs;
}

void List(ListingOutput& out)
{
    out.RestartLineCount();
    // The output position and the line count live in locals while lines are listed: the
    // characters written could otherwise alias them.
    char* next = out.Next();
    const char* last = out.LastLineStart();
    std::uint64_t lines = 0;
    try {
        fHex.ForEachLine(kLineKeep, [&](std::string_view line) {
            sLine = line;
            if (next > last) {
                out.Written(next, lines);
                out.Drain();
                next = out.Next();
                lines = 0;
            }
            char* end = WriteDisplayLine(line, next);
            *end++ = '\n';
            next = end;
            ++lines;
        });
    } catch (...) {
        out.Written(next, lines);
        fHex.CloseQuietly();
        throw;
    }
    out.Written(next, lines);
    fHex.Close();
}

// Hands the listing's bytes on to a text view, one Add per line, a buffer at a time.
class ViewOutput final : public ListingOutput {
public:
    explicit ViewOutput(TextView& view) : ListingOutput(buffer_, buffer_ + sizeof buffer_), view_(view) {}

    void Drain() override
    {
        const char* line = begin_;
        while (line != next_) {
            const char* end = std::find(line, static_cast<const char*>(next_), '\n');
            view_.Add(std::string_view(line, static_cast<std::size_t>(end - line)));
            line = end + 1;
        }
        next_ = begin_;
    }

private:
    TextView& view_;
    char buffer_[16 * 1024];
};

void ListInto(TextView& view)
{
    ViewOutput out(view);
    try {
        List(out);
    } catch (...) {
        out.Drain(); // the lines before the error stay
        throw;
    }
    out.Drain();
}

}  // namespace

void DisplayLine(std::string_view line, std::string& out)
{
    out.resize(ListingOutput::kLineRoom);
    out.resize(static_cast<std::size_t>(WriteDisplayLine(line.substr(0, kLineKeep), out.data()) - out.data()));
}

void ProcessFile(const std::string& fileName, TextView& view)
{
    view.Clear();
    fHex.Assign(fileName);
    fHex.Reset();
    ListInto(view);
}

void ListFile(const std::string& fileName, ListingOutput& out)
{
    fHex.Assign(fileName);
    fHex.Reset();
    List(out);
}

void ListStandardInput(ListingOutput& out)
{
    fHex.AssignStandardInput();
    fHex.Reset();
    List(out);
}

}  // namespace conversion
