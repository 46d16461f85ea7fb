#include "conversion/RecordListing.h"

#include "conversion/Hex2Int.h"
#include "conversion/PairTables.h"
#include "rtl/Strings.h"
#include "rtl/TextFile.h"

namespace conversion {

namespace {

// The data field starts at position 10 and at most 999 characters are taken from there,
// so nothing past position 1008 of a line can matter.
constexpr std::int64_t kDataStart = 10;
constexpr std::int64_t kDataMax = 999;
constexpr std::size_t kLineKeep = kDataStart - 1 + kDataMax;

std::string sLine;  // the line read last
rtl::TextFile fHex; // the input while a listing runs

// One pair (or a single last character, or nothing) of the data field.
char DisplayPair(std::string_view twoChar)
{
    if (twoChar.size() == 2) {
        const auto hi = kHexDigit[static_cast<unsigned char>(twoChar[0])];
        const auto lo = kHexDigit[static_cast<unsigned char>(twoChar[1])];
        if (hi != kNotHex && lo != kNotHex)
            return kDisplayChar[(hi << 4) | lo];
    }
    // A single digit is at most 15 and the empty text is 0: both show ".". A bad
    // character raises here.
    const std::int32_t iVal = Hex2Int(twoChar);
    return (iVal >= 32 && iVal <= 126) ? static_cast<char>(iVal) : '.';
}

void List(TextView& view)
{
    std::string sdisp;
    sdisp.reserve(kDataMax / 2 + 1);
    try {
        do {
            fHex.ReadLn(sLine, kLineKeep);
            DisplayLine(sLine, sdisp);
            view.Add(sdisp);
        } while (!fHex.Eof());
    } catch (...) {
        fHex.CloseQuietly();
        throw;
    }
    fHex.Close();
}

}  // namespace

void DisplayLine(std::string_view line, std::string& out)
{
    std::string_view sWork = rtl::Copy(line, kDataStart, kDataMax);
    sWork = rtl::Copy(sWork, 1, static_cast<std::int64_t>(sWork.size()) - 2);
    out.clear();
    std::size_t ix = 0;
    do {
        out += DisplayPair(sWork.substr(std::min(ix, sWork.size()), 2));
        ix += 2;
    } while (ix < sWork.size());
}

void ProcessFile(const std::string& fileName, TextView& view)
{
    view.Clear();
    fHex.Assign(fileName);
    fHex.Reset();
    List(view);
}

void ProcessStandardInput(TextView& view)
{
    view.Clear();
    fHex.AssignStandardInput();
    fHex.Reset();
    List(view);
}

}  // namespace conversion
