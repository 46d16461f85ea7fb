/*
 * Checks how one record line is turned into display text and how whole files are listed. The
 * DisplayLine tests pass strings straight in, while the ProcessFile tests go through ListBytes or
 * ListPath and a file on disk. Bytes 32 to 126 show as themselves and others as dots.
 */
#include "ListingHarness.h"
#include "WriterProbe.h"

#include "conversion/Hex2Int.h"
#include "conversion/RecordListing.h"
#include "rtl/Errors.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ListBytes;
using testing_support::ListPath;
using testing_support::TempFile;
using Lines = std::vector<std::string>;

std::string Display(std::string_view line)
{
    std::string out;
    conversion::DisplayLine(line, out);
    return out;
}

struct LineCase {
    const char* name;
    std::string line;
    std::string display;
};

// The data runs from the tenth character up to the last two, which are left out as the checksum.
// In ":000000004142434CC" that leaves "4142434": 41, 42 and 43 give "ABC", and the single digit 4
// gives a dot. With no data at all the display is still one dot.
const LineCase kLines[] = {
    {"data record", ":0500000048656C6C6F07", "Hello"},
    {"31/127 dots, 32/126 themselves", ":0601000041007E7F20801B", "A.~. ."},
    {"end-of-file record", ":00000001FF", "."},
    {"extended linear address", ":020000040800F2", ".."},
    {"empty line", "", "."},
    {"11 characters", ":0000000000", "."},
    {"12 characters, single digit", ":00000000A12", "."},
    {"lower case", ":0500000048656c6c6f07", "Hello"},
    {"wrong checksum and count", ":FF0000004865FF", "He"},
    {"no start mark", "X0500000048656C6C6FZZ", "Hello"},
    {"odd data field", ":000000004142434CC", "ABC."},
    {"checksum not checked for digits", ":00000000414243ZZ", "ABC"},
};

TEST(DisplayLine, ShowsTheDataField)
{
    for (const auto& c : kLines)
        EXPECT_EQ(Display(c.line), c.display) << c.name;
}

TEST(DisplayLine, TakesPositions10To1006OfALongLine)
{
    std::string data;
    for (int i = 0; i < 499; ++i)
        data += "41";                    // positions 10..1007
    // Position 1006 is the "4" of the last "41" pair. The 996 characters before it make 498 pairs,
    // and this digit alone is the value 4, shown as a dot. A decoder that read further would meet
    // the "Z"s and throw.
    const std::string line = ":10000000" + data + "4" + "2ZZZZ"; // 1008 is "4", then junk
    EXPECT_EQ(Display(line), std::string(498, 'A') + ".");
    EXPECT_EQ(Display(line).size(), 499u);
}

// Whatever decodes many pairs at once must agree with Hex2Int one pair at a time, for
// every pair of bytes, alone and among 16 and 20 pairs of good ones.
TEST(DisplayLine, AgreesWithHex2IntForEveryPairOfBytes)
{
    // Turns a conversion error into text, so that results and failures can be compared as plain
    // strings.
    auto shown = [](auto&& f) {
        try {
            return f();
        } catch (const rtl::EConvertError& e) {
            return "error " + e.Message();
        }
    };
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            const std::string alone = shown([&] {
                const auto v = conversion::Hex2Int(pair);
                return std::string(1, (v >= 32 && v <= 126) ? static_cast<char>(v) : '.');
            });
            ASSERT_EQ(shown([&] { return Display(":00000000" + pair + "00"); }), alone) << a << "," << b;

            for (const std::size_t count : {16u, 20u}) {
                // Moves the tested pair to different places. For "41" the bytes are 52 and 49,
                // whose sum 101 puts it at 5 among 16 and at 1 among 20.
                const std::size_t at = static_cast<std::size_t>(a + b) % count;
                std::string data, expected;
                for (std::size_t i = 0; i < count; ++i) {
                    data += i == at ? pair : "7e";
                    expected += i == at ? alone : "~";
                }
                // One bad pair fails the whole line with the same message as when it stands alone,
                // wherever it is.
                if (alone.starts_with("error"))
                    expected = alone;
                ASSERT_EQ(shown([&] { return Display(":10000000" + data + "00"); }), expected)
                    << a << "," << b << " at " << at << " of " << count;
            }
        }
    }
}

TEST(ProcessFile, OneDisplayLinePerFileLine)
{
    EXPECT_EQ(ListBytes("").lines, Lines{"."});
    EXPECT_EQ(ListBytes(":0500000048656C6C6F07\n:00000001FF\n").lines, (Lines{"Hello", "."}));
    EXPECT_EQ(ListBytes(":0500000048656C6C6F07\r\n\r\n\r\n").lines, (Lines{"Hello", ".", "."}));
    // A lone "\r" neither ends the line nor shifts the digits after it.
    EXPECT_EQ(ListBytes(":0500000048\r656C6C6F07\n").lines, Lines{"Hello"});
    EXPECT_EQ(ListBytes(":00000001FF\x1A\r\n").lines, (Lines{".", "."}));
    // A 0x1A at the start of a line ends the listing, so the record behind it is not shown.
    EXPECT_EQ(ListBytes(":0500000048656C6C6F07\r\n\x1A:0000000047FF\n").lines, Lines{"Hello"});
}

TEST(ProcessFile, BadDigitKeepsEarlierLinesAndClosesTheFile)
{
    // The third record holds a good pair, "41", before the bad "7g". Its "A" must not reach the
    // view, because a line is added whole or not at all.
    TempFile file(":0500000048656C6C6F07\n:00000001FF\n:02000000417g00\n:0500000048656C6C6F07\n");
    const auto result = ListPath(file.path(), {"Memo1"});
    EXPECT_EQ(result.lines, (Lines{"Hello", "."}));
    EXPECT_EQ(result.error, "''G'' is not a valid integer value");

    // Closed: writers are no longer kept out.
    EXPECT_TRUE(testing_support::WriterCouldOpen(file.path()));
}

TEST(ProcessFile, FailedOpenLeavesTheViewEmpty)
{
    TempFile file("");
    // The old "Memo1" must be gone even though the file cannot be opened.
    const auto result = ListPath(file.folder() + "/missing.hex", {"Memo1"});
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.error, "The specified file was not found");
}

TEST(ProcessFile, ListsAFixtureFile)
{
    // HEXTEXT_FIXTURES has to be a string literal, since it is joined with the file name when
    // compiling.
    const auto result = ListPath(HEXTEXT_FIXTURES "/version-string.hex");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.lines, (Lines{"..", ".P. &.......# ~.", "hextext v1.2.3..", "Build 2026-12-14", "."}));
}

}  // namespace
