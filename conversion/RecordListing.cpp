#include "conversion/RecordListing.h"

#include "conversion/Hex2Int.h"
#include "conversion/PairDecoding.h"
#include "rtl/Strings.h"
#include "rtl/TextFile.h"

namespace conversion {

namespace {

// The data field starts at position 10 and at most 999 characters are taken from there,
// so nothing past position 1008 of a line can matter.
constexpr std::int64_t kDataStart = 10;
constexpr std::int64_t kDataMax = 999;
constexpr std::size_t kLineKeep = kDataStart - 1 + kDataMax;

std::string_view sLine; // the line read last, valid until fHex reads again
rtl::TextFile fHex; // the input while a listing runs

// Display character of a text of up to two characters. Hex2Int raises for a bad one.
char DisplayChar(std::string_view twoChar)
{
    const std::int32_t iVal = Hex2Int(twoChar);
    return (iVal >= 32 && iVal <= 126) ? static_cast<char>(iVal) : '.';
}

void List(TextView& view)
{
    std::string sdisp;
    sdisp.reserve(kDataMax / 2 + 1);
    try {
        do {
            sLine = fHex.ReadLn(kLineKeep);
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

    const std::size_t pairs = sWork.size() / 2;
    const bool tail = sWork.size() % 2 != 0 || sWork.empty();
    out.resize(pairs + (tail ? 1 : 0));
    if (!DisplayPairs(sWork.data(), pairs, out.data())) {
        // Hex2Int decodes the first bad pair again, for its error.
        for (std::size_t i = 0; i < pairs; ++i) {
            if (out[i] == 0)
                DisplayChar(sWork.substr(2 * i, 2));
        }
    }
    // The last character of an odd data field alone, or "" for an empty one.
    if (tail)
        out[pairs] = DisplayChar(sWork.substr(2 * pairs));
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
