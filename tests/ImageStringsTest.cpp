// The strings of firmware images: every record type and address rule of the three
// formats, the errors and warnings, each row read the three ways a file can go: through
// ListStrings, streamed straight into the string finder, and collected in pages first.

#include "ListingHarness.h"

#include "image/ImageError.h"
#include "image/ImageReading.h"
#include "image/SparseStore.h"
#include "image/StringFinder.h"
#include "image/StringsListing.h"
#include "rtl/DisplayName.h"
#include "rtl/Errors.h"
#include "rtl/TextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testing_support::TempFile;
using Lines = std::vector<std::string>;

// ASCII text as hex digits.
std::string Hex(std::string_view text)
{
    std::string out;
    // Two digits and the terminating NUL.
    char pair[3];
    // Taken as unsigned, since a negative char would be widened and print as FFFFFFC1 instead of
    // C1.
    for (unsigned char c : text) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        out += pair;
    }
    return out;
}

// Adds up the bytes that the digit pairs stand for; the checksums of both record formats start
// from this sum. A single digit left at the end is not counted.
unsigned SumOfPairs(const std::string& hex)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        sum += static_cast<unsigned>(std::stoul(hex.substr(i, 2), nullptr, 16));
    return sum;
}

// An Intel HEX record with its right checksum.
std::string Ihex(unsigned type, unsigned offset, const std::string& data)
{
    // Holds count, offset and type as 2 + 4 + 2 digits. The count has two digits only up to 255
    // data bytes, so `data` must stay within 510 digits.
    char head[16];
    std::snprintf(head, sizeof head, "%02X%04X%02X", static_cast<unsigned>(data.size() / 2), offset, type);
    // The checksum covers count, offset, type and data, but not the colon.
    const std::string body = head + data;
    char sum[3];
    // The two's complement of the sum's low byte. For "Hello" at 0 the sum is 0x1F9, and 0x100 -
    // 0xF9 gives 07. The outer mask is for a low byte of 0, where 0x100 would otherwise print as
    // three digits.
    std::snprintf(sum, sizeof sum, "%02X", (0x100 - (SumOfPairs(body) & 0xFF)) & 0xFF);
    return ":" + body + sum + "\n";
}
// Has to stay above kRows, which copies it while being built: objects in one source file are
// initialized in the order they are defined.
const std::string kEnd = ":00000001FF\n";

// An S-record with its right checksum; `width` address bytes.
std::string Srec(char type, unsigned address, int width, const std::string& data)
{
    char addressText[16];
    // The field width comes from `width`, two digits for each byte: an address of 0 with width 3
    // prints as 000000.
    std::snprintf(addressText, sizeof addressText, "%0*X", 2 * width, address);
    char count[3];
    // Unlike the Intel HEX count, this one takes in the address and the checksum byte too: seven
    // data bytes after a two-byte address give 2 + 7 + 1 = 0A.
    std::snprintf(count, sizeof count, "%02X", static_cast<unsigned>(width + data.size() / 2 + 1));
    const std::string body = count + std::string(addressText) + data;
    char sum[3];
    // The ones' complement of the sum's low byte. Count 07, address 0000 and "ABCD" add up to
    // 0x111, so the checksum is EE.
    std::snprintf(sum, sizeof sum, "%02X", ~SumOfPairs(body) & 0xFF);
    return std::string("S") + type + body + sum + "\n";
}

// One file and everything reading it must give. The defaults describe a clean file in ascending
// order, so a row names only what differs.
struct Row {
    const char* name;
    std::string file;
    // Each is the address in eight hex digits, two spaces and the text.
    Lines lines;          // the strings, in order
    Lines warnings = {};  // "F" stands for the file
    // Does not rule out `lines`: strings from the records before the bad one are expected along
    // with the error.
    std::string error = {}; // empty: none
    std::size_t minLength = 4;
    // Set to false where addresses go back, also when an offset wraps inside a single record; the
    // streamed test leaves such rows out.
    bool ascending = true; // the records never go back, so they may be streamed
};

// A segment value counts in units of 16 bytes: 1234 becomes 0x12340, and offset 0x10 lands at
// 00012350. In segment 1000 eight bytes from offset FFFC put "ABCD" at 0001FFFC and wrap to put
// "EFGH" at 00010000. A linear address does not wrap there: 0001 with offset FFFE runs on from
// 0001FFFF to 00020000.
const Row kRows[] = {
    // Intel HEX
    {"data record at its offset", Ihex(0, 0x0010, Hex("Hello")) + kEnd, {"00000010  Hello"}},
    {"a string runs on across records", Ihex(0, 0x100, Hex("Firmwa")) + Ihex(0, 0x106, Hex("re v1.2")) + kEnd,
     {"00000100  Firmware v1.2"}},
    {"a gap in the addresses ends a string", Ihex(0, 0, Hex("ABCD")) + Ihex(0, 5, Hex("EFGH")),
     {"00000000  ABCD", "00000005  EFGH"}},
    {"extended linear address", Ihex(4, 0, "0800") + Ihex(0, 0x20, Hex("Firmware")) + kEnd, {"08000020  Firmware"}},
    {"extended segment address", Ihex(2, 0, "1234") + Ihex(0, 0x10, Hex("Seg!")) + kEnd, {"00012350  Seg!"}},
    {"a segment's offset wraps inside it", Ihex(2, 0, "1000") + Ihex(0, 0xFFFC, Hex("ABCDEFGH")) + kEnd,
     {"00010000  EFGH", "0001FFFC  ABCD"}, {}, {}, 4, false},
    {"before any extended record offsets wrap at 64 KiB", Ihex(0, 0xFFFE, Hex("ABCD")),
     {"00000000  CD", "0000FFFE  AB"}, {}, {}, 2, false},
    {"a linear offset runs on into the next 64 KiB", Ihex(4, 0, "0001") + Ihex(0, 0xFFFE, Hex("ABCD")),
     {"0001FFFE  ABCD"}},
    {"a linear address wraps at 4 GiB", Ihex(4, 0, "FFFF") + Ihex(0, 0xFFFE, Hex("ABCD")),
     {"00000000  CD", "FFFFFFFE  AB"}, {}, {}, 2, false},
    {"the last extended record counts", Ihex(2, 0, "1000") + Ihex(4, 0, "0002") + Ihex(0, 0, Hex("Lin!")),
     {"00020000  Lin!"}},
    {"nothing after the end record is read", Ihex(0, 0, Hex("Before")) + kEnd + "not a record\n" + Ihex(0, 0x100, Hex("After!")),
     {"00000000  Before"}},
    {"start address records hold no data", Ihex(3, 0, "12345678") + Ihex(5, 0, "08000131") + Ihex(0, 0, Hex("Data")),
     {"00000000  Data"}},
    {"blank lines, lower case, spaces at the end, CR LF",
     "\r\n\n:0500000048656c6c6f07  \r\n \r\n" + kEnd,
     {"00000000  Hello"}},
    {"CR LF line ends", ":0400000041424344F2\r\n:0400040045464748DE\r\n:00000001FF\r\n", {"00000000  ABCDEFGH"}},
    {"CR LF line ends, out of order", ":0400040045464748DE\r\n:0400000041424344F2\r\n", {"00000000  ABCDEFGH"}, {}, {}, 4,
     false},
    {"a lone CR inside a record is dropped", ":0400000041424344F2\n:04000400454647\r48DE\n:0400000041424344F2\n",
     {"00000000  ABCDEFGH"}, {"F:3: overwrites 4 bytes already written, from 00000000"}, {}, 4, false},
    {"a last line without its line end", ":0400000041424344F2\n:0400040045464748DE", {"00000000  ABCDEFGH"}},
    {"bytes 0..31 and 127..255 end a string, bit 7 stays", Ihex(0, 0, "41424344C1C2C3C445464748801F494A4B4C7F"),
     {"00000000  ABCD", "00000008  EFGH", "0000000E  IJKL"}},
    {"space and tilde are printable", Ihex(0, 0, Hex(" ~ ~")), {"00000000   ~ ~"}},
    {"shorter than the minimum is left out", Ihex(0, 0, Hex("ABCD") + "00" + Hex("EFGHI")), {"00000005  EFGHI"}, {}, {}, 5},
    {"a minimum of 1", Ihex(0, 0, "41004200"), {"00000000  A", "00000002  B"}, {}, {}, 1},
    {"a minimum longer than a block", Ihex(0, 0, Hex("0123456789abcdefghij")) + Ihex(0, 0x20, Hex("0123456789abcdefghi")),
     {"00000000  0123456789abcdefghij"}, {}, {}, 20},
    {"a long string over many records",
     Ihex(0, 0, Hex("The quick brown ")) + Ihex(0, 16, Hex("fox jumps over t")) + Ihex(0, 32, Hex("he lazy dog.")) +
         Ihex(0, 44, "00"),
     {"00000000  The quick brown fox jumps over the lazy dog."}},
    {"a record of 255 bytes", Ihex(0, 0, "00" + Hex(std::string(253, 'x')) + "00"), {"00000001  " + std::string(253, 'x')}},
    {"a record longer than a byte count can say", ":FF000000" + std::string(2 * 256, '0') + "00\n", {}, {},
     "F:1: record is longer than its byte count allows"},
    {"records out of order are listed in address order", Ihex(0, 0x20, Hex("Second")) + Ihex(0, 0, Hex("First!")),
     {"00000000  First!", "00000020  Second"}, {}, {}, 4, false},
    {"a string joins records that came in any order", Ihex(0, 4, Hex("EFGH")) + Ihex(0, 0, Hex("ABCD")),
     {"00000000  ABCDEFGH"}, {}, {}, 4, false},
    {"the later record wins, one warning each",
     Ihex(0, 0, Hex("Hello")) + Ihex(0, 0, Hex("Jelly")) + Ihex(0, 2, Hex("LLO")),
     {"00000000  JeLLO"},
     {"F:2: overwrites 5 bytes already written, from 00000000",
      "F:3: overwrites 3 bytes already written, from 00000002"},
     {}, 4, false},
    {"a wrong checksum is a warning and the data stays", ":0500000048656C6C6F00\n" + kEnd, {"00000000  Hello"},
     {"F:1: checksum is 00, the record's bytes give 07"}},

    // S-records
    {"S0 holds no data, S1 16-bit addresses",
     Srec('0', 0, 2, Hex("HDR!")) + Srec('1', 0x1234, 2, Hex("S1 data")) + Srec('9', 0, 2, ""), {"00001234  S1 data"}},
    {"S2 24-bit addresses", Srec('2', 0x123456, 3, Hex("S2 data")) + Srec('8', 0, 3, ""), {"00123456  S2 data"}},
    {"S3 32-bit addresses", Srec('3', 0x80000000, 4, Hex("S3 data")) + Srec('7', 0, 4, ""), {"80000000  S3 data"}},
    {"S5 and S6 hold no data, S9 ends",
     Srec('1', 0, 2, Hex("Kept")) + Srec('5', 1, 2, "") + Srec('6', 1, 3, "") + Srec('9', 0, 2, "") +
         Srec('1', 0x100, 2, Hex("Lost")),
     {"00000000  Kept"}},
    {"S7 ends", Srec('3', 0, 4, Hex("Kept")) + Srec('7', 0, 4, "") + Srec('3', 0x100, 4, Hex("Lost")), {"00000000  Kept"}},
    {"S8 ends", Srec('2', 0, 3, Hex("Kept")) + Srec('8', 0, 3, "") + Srec('2', 0x100, 3, Hex("Lost")), {"00000000  Kept"}},
    {"S-records out of order", Srec('1', 0x10, 2, Hex("EFGH")) + Srec('1', 0x0C, 2, Hex("ABCD")),
     {"0000000C  ABCDEFGH"}, {}, {}, 4, false},
    {"an S-record's wrong checksum is a warning", "S1070000414243440C\n", {"00000000  ABCD"},
     {"F:1: checksum is 0C, the record's bytes give EE"}},

    // TI-TXT
    {"@ sets the address and the lines follow on", "@F000\n48 65 6C\n6C 6F\nq\n", {"0000F000  Hello"}},
    {"a new @ leaves a gap", "@100\n41 42 43 44\n@105\n45 46 47 48\nq\n", {"00000100  ABCD", "00000105  EFGH"}},
    {"nothing after q is read", "@0\n41 42 43 44\nq\n45 46 47 48\n", {"00000000  ABCD"}},
    {"spaces and tabs between bytes, lower case", "@10\n41  42\t43 6a \nq\n", {"00000010  ABCj"}},
    {"TI-TXT sections out of order", "@8\n45 46 47 48\n@4\n41 42 43 44\nq\n", {"00000004  ABCDEFGH"}, {}, {}, 4, false},

    // Errors: the strings before the bad record are listed
    {"a character that is not a hex digit", Ihex(0, 0, Hex("Good")) + ":04000000G1424344XX\n", {"00000000  Good"}, {},
     "F:2: 'G' is not a hex digit"},
    {"a control character is named by its code", ":0400000041\x01" "2434400\n", {}, {}, "F:1: 0x01 is not a hex digit"},
    {"an odd count of digits", ":00000001F\n", {}, {}, "F:1: record has an odd number of hex digits"},
    {"a record too short", ":00000001\n", {}, {}, "F:1: record is too short: 4 bytes, at least 5 needed"},
    {"a byte count that does not fit", ":0500000048656C6C07\n", {}, {},
     "F:1: byte count is 05, the record holds 4 data bytes"},
    {"an unknown record type stops the file", Ihex(0, 0, Hex("Good")) + Ihex(0x0A, 0, "9900C0DE") + Ihex(0, 8, Hex("Lost")),
     {"00000000  Good"}, {}, "F:2: unknown record type 0A"},
    {"an extended address of the wrong size", Ihex(4, 0, "080000"), {}, {}, "F:1: record type 04 has 3 data bytes, not 2"},
    {"an end record with data", Ihex(1, 0, "00"), {}, {}, "F:1: record type 01 has 1 data bytes, not 0"},
    {"a line of another format", Ihex(0, 0, Hex("Good")) + Srec('1', 0, 2, Hex("Other")), {"00000000  Good"}, {},
     "F:2: a record starts with ':', this line with 'S'"},
    {"an error in an out-of-order file lists what came before in order",
     Ihex(0, 0x20, Hex("Second")) + Ihex(0, 0, Hex("First!")) + ":zz\n", {"00000000  First!", "00000020  Second"}, {},
     "F:3: 'z' is not a hex digit", 4, false},
    {"a line too long", ":" + std::string(65535, '0') + "\n", {}, {}, "F:1: line is longer than 65535 characters"},
    {"no known format", "hello\n:00000001FF\n", {}, {}, "F: not an Intel HEX, S-record or TI-TXT file"},
    {"an empty file", "", {}, {}, "F: not an Intel HEX, S-record or TI-TXT file"},
    {"blank lines only", "\n  \n\r\n", {}, {}, "F: not an Intel HEX, S-record or TI-TXT file"},
    {"S4 is unknown", "S4030000FC\n", {}, {}, "F:1: unknown record type S4"},
    {"S-record without a type", "S\n", {}, {}, "F:1: record is too short: no record type"},
    {"an S-record's byte count that does not fit", "S1090000414243FF\n", {}, {},
     "F:1: byte count is 09, the record holds 6 bytes after it"},
    {"an S-record too short for its address", "S30300FC\n", {}, {}, "F:1: record is too short: 3 bytes, at least 6 needed"},
    {"a TI-TXT byte of one digit", "@0\n41 4 43\nq\n", {}, {}, "F:2: a data byte has two hex digits, \"4\" has 1"},
    {"a TI-TXT byte that is not hex", "@0\n41 4G\nq\n", {}, {}, "F:2: 'G' is not a hex digit"},
    {"@ without an address", "@\n", {}, {}, "F:1: '@' without an address"},
    {"an address of nine digits", "@123456789\n", {}, {}, "F:1: address has more than 8 hex digits"},
    {"more than q on the end line", "@0\n41 42 43 44\nquit\n", {"00000000  ABCD"}, {},
     "F:3: the end line holds more than 'q'"},
};

// What one way of reading gave, in the shape of a Row's expectations; `error` stays empty when
// nothing was raised.
struct Result {
    Lines lines;
    Lines warnings;
    std::string error;
};

// Collects the messages in the order they arrive, to be compared as a whole list.
class Warnings final : public image::WarningSink {
public:
    explicit Warnings(Lines& to) : to_(to) {}
    void Warning(const std::string& message) override { to_.push_back(message); }

private:
    // Not owned: the list must outlive this object, so each user declares the list first.
    Lines& to_;
};

// Replaces the file's path in a message, as messages show it, by "F".
std::string WithF(std::string message, const std::string& path)
{
    // Messages carry the display form of the path, so that form is what has to be looked for, not
    // the path itself.
    const std::string shown = rtl::DisplayName(path);
    // Only a path at the very start is replaced; a message without it comes back unchanged and
    // then fails the comparison, as it should.
    if (message.compare(0, shown.size(), shown) == 0)
        message.replace(0, shown.size(), "F");
    return message;
}

Result ThroughListStrings(const Row& row)
{
    const TempFile file(row.file);
    Result result;
    // Writes straight into `result`, so warnings given before an error are kept as well.
    Warnings warnings(result.warnings);
    try {
        // Every line is copied into a string of its own, so the result does not depend on the view
        // after the call.
        image::ListStrings(file.path(), row.minLength, [&](std::string_view line) { result.lines.emplace_back(line); },
                           warnings);
    } catch (const image::EImageError& e) {
        // The lines gathered so far stay in `result`. An exception of another type is not caught
        // here and fails the test.
        result.error = WithF(e.Message(), file.path());
    }
    // The rows are written with "F", while this way of reading knows only the real path of the
    // temporary file.
    for (std::string& w : result.warnings)
        w = WithF(w, file.path());
    return result;
}

// Reads the row's file into the finder, straight or through a store first.
Result Through(const Row& row, bool collect)
{
    const TempFile file(row.file);
    Result result;
    Warnings warnings(result.warnings);
    const image::LineSink out = [&](std::string_view line) { result.lines.emplace_back(line); };
    // The finder and the store are both built each time, but only one of them receives the
    // records. When collecting, the finder sees nothing until the replay.
    image::StringFinder finder(row.minLength, out);
    // The store and ReadImage are given "F" as the file's name, so messages already read as in the
    // rows and WithF is not needed here.
    image::SparseStore store("F", warnings);
    rtl::TextFile text;
    // Assign comes first, because Reset opens the file that was bound.
    text.Assign(file.path());
    text.Reset();
    try {
        // The cast gives both arms of the conditional one type; the finder is then converted to
        // the same base class.
        image::ReadImage(text, "F", collect ? static_cast<image::ImageSink&>(store) : finder, &warnings);
    } catch (const image::EImageError& e) {
        // Reading stops at the error, but the function goes on, since what was read before it
        // still has to be listed.
        result.error = e.Message();
    }
    // Done after an error too. With "Second" at 0x20, "First!" at 0 and then a bad record, the
    // replay hands over both strings, in address order.
    if (collect)
        store.Replay(finder);
    // Must come after the last byte has been handed over, whichever way it came: a string that
    // runs up to the end of the data, such as "EFGH" in the gap row, has no byte after it to end
    // it.
    finder.Finish();
    return result;
}

// Compares all three parts even when the first differs, so one failure shows the full picture.
// `way` tells which route failed, as the same row is read by several.
void ExpectRow(const Row& row, const Result& got, const char* way)
{
    EXPECT_EQ(got.lines, row.lines) << row.name << " (" << way << ")";
    EXPECT_EQ(got.warnings, row.warnings) << row.name << " (" << way << ")";
    EXPECT_EQ(got.error, row.error) << row.name << " (" << way << ")";
}

TEST(ImageStrings, EveryRowThroughListStrings)
{
    for (const Row& row : kRows)
        ExpectRow(row, ThroughListStrings(row), "ListStrings");
}

TEST(ImageStrings, EveryRowCollectedInPages)
{
    // Takes the rows that go back as well, because the store sorts by address before the finder
    // sees anything.
    for (const Row& row : kRows)
        ExpectRow(row, Through(row, true), "collected");
}

TEST(ImageStrings, AscendingRowsStreamed)
{
    for (const Row& row : kRows) {
        // Without the store nothing puts the records in order. "EFGH" at 4 followed by "ABCD" at 0
        // is expected as the single string ABCDEFGH, which the finder could not join from that
        // order.
        if (row.ascending)
            ExpectRow(row, Through(row, false), "streamed");
    }
}

TEST(ImageStrings, MissingFileIsTheListingsError)
{
    // Serves only to provide a folder; the name looked up in it below is one this test does not
    // create.
    const TempFile folder("");
    Lines warnings;
    Warnings sink(warnings);
    try {
        image::ListStrings(folder.folder() + "/missing.hex", 4, [](std::string_view) {}, sink);
        // Reached only when ListStrings returns normally, which would mean the missing file went
        // unnoticed.
        FAIL() << "no error";
    } catch (const rtl::EInOutError& e) {
        // The run-time library's error has to arrive as it is, not as an EImageError; its text
        // therefore starts without a file name.
        EXPECT_EQ(e.ErrorCode(), rtl::io::FileNotFound);
        EXPECT_EQ(e.Message(), "The specified file was not found");
    }
}

TEST(ImageStrings, PagesKeepTheLaterByteAcrossPageEdges)
{
    // Records over a page edge (256 bytes), written twice in parts, read back whole.
    std::string file = Ihex(0, 0xF8, Hex("0123456789ABCDEF")) + Ihex(0, 0xFC, Hex("wxyz")) + Ihex(0, 0x100, Hex("WXYZ"));
    // The first record puts "01234567" at F8 to FF and "89ABCDEF" from 100 on. "wxyz" then
    // replaces "4567" at the end of one page and "WXYZ" replaces "89AB" at the start of the next.
    // The result must still read as one string across the edge.
    const Row row{"", file, {"000000F8  0123wxyzWXYZCDEF"},
                  {"F:2: overwrites 4 bytes already written, from 000000FC",
                   "F:3: overwrites 4 bytes already written, from 00000100"}};
    // Called directly and not from kRows, so `ascending` plays no part; the streamed way is left
    // out because the records go back.
    ExpectRow(row, Through(row, true), "collected");
    ExpectRow(row, ThroughListStrings(row), "ListStrings");
}

}  // namespace
