/*
 * Feeds byte strings to rtl::TextFile and checks the lines that come back. Two helpers each build
 * a temporary file, then Assign, Reset, read to the end and Close; one loops over ReadLn, the
 * other uses ForEachLine. They share a signature, so the splitting tests run both from one table
 * and expect the same lines. Small cases come from a table, while long inputs move line ends over
 * block and buffer edges. The last test checks instead that the file is closed to writers between
 * Reset and Close.
 */
#include "ListingHarness.h"
#include "WriterProbe.h"

#include "rtl/Errors.h"
#include "rtl/TextFile.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempFile;
using Lines = std::vector<std::string>;

// Reads every line the way the listing does: at least one, then until Eof().
Lines ReadAll(const std::string& bytes, std::size_t keep = std::string::npos)
{
    TempFile file(bytes);
    rtl::TextFile f;
    f.Assign(file.path());
    f.Reset();
    Lines lines;
    // Testing Eof() first would return no line for an empty file, where the table wants one empty
    // line.
    do {
        lines.emplace_back(f.ReadLn(keep));
    } while (!f.Eof());
    f.Close();
    return lines;
}

// The same through ForEachLine, the way the lister reads.
Lines ForEachAll(const std::string& bytes, std::size_t keep = std::string::npos)
{
    TempFile file(bytes);
    rtl::TextFile f;
    f.Assign(file.path());
    f.Reset();
    Lines lines;
    // Each view is copied into a string of its own, so the result does not depend on the reader's
    // memory after the callback returns.
    f.ForEachLine(keep, [&](std::string_view line) { lines.emplace_back(line); });
    f.Close();
    return lines;
}

// Both ways of reading must agree on every rule.
using Reader = Lines (*)(const std::string&, std::size_t);
// The name goes into failure messages. A call through the function pointer has no default
// argument, so tests must pass npos themselves to get whole lines.
const std::pair<const char*, Reader> kReaders[] = {{"ReadLn", ReadAll}, {"ForEachLine", ForEachAll}};

struct LineCase {
    const char* name;
    std::string_view bytes;
    Lines lines;
};

using namespace std::string_view_literals;

// Ctrl+Z ends the line it is met in, but ends the data when it comes right after a line end: in a,
// 1A, 1A, b the second one stops reading and b is never seen. Literals are split before b because
// a hex escape would take it as another digit. The sv suffix and the explicit length 7 keep the
// text after the zero byte.
const LineCase kLineCases[] = {
    {"empty file", ""sv, {""}},
    {"no final line end", "a"sv, {"a"}},
    {"final LF adds no line", "a\n"sv, {"a"}},
    {"each further LF adds one", "a\n\n\n"sv, {"a", "", ""}},
    {"CR LF", "a\r\nb\r\n"sv, {"a", "b"}},
    {"only a line end", "\n"sv, {""}},
    {"lone CR is dropped", "a\rb\n"sv, {"ab"}},
    {"two lone CRs", "a\r\rb"sv, {"ab"}},
    {"CR before CR LF", "\r\r\n"sv, {""}},
    {"CR at the end of the data", "a\r"sv, {"a"}},
    {"CR before Ctrl+Z ends the line", "a\r\x1A"
                                       "b"sv, {"a", "b"}},
    {"Ctrl+Z inside a line splits it", "a\x1A"
                                       "b"sv, {"a", "b"}},
    {"Ctrl+Z as first byte", "\x1A"
                             "b"sv, {"", "b"}},
    {"Ctrl+Z alone", "\x1A"sv, {""}},
    {"Ctrl+Z after LF ends the data", "a\n\x1A"
                                      "junk\n"sv, {"a"}},
    {"Ctrl+Z after CR LF ends the data", "a\r\n\x1A"sv, {"a"}},
    {"Ctrl+Z after Ctrl+Z ends the data", "a\x1A\x1A"
                                          "b"sv, {"a"}},
    {"Ctrl+Z then CR LF", "a\x1A\r\n"sv, {"a", ""}},
    {"other control bytes stay", "a\0b\tc\x1B\x7F\n"sv, {std::string("a\0b\tc\x1B\x7F", 7)}},
    {"bytes above 0x7F stay", "\xEF\xBB\xBF:1\n"sv, {"\xEF\xBB\xBF:1"}},
};

TEST(TextFile, LineEndRules)
{
    for (const auto& [how, read] : kReaders) {
        for (const auto& c : kLineCases)
            EXPECT_EQ(read(std::string(c.bytes), std::string::npos), c.lines) << how << ": " << c.name;
    }
}

TEST(TextFile, LineEndsAcrossBlocksOf64Bytes)
{
    // ForEachLine looks at 64 bytes at a time; put every line-end form across a block's
    // edge, after a first line that moves the blocks off the buffer's start.
    for (std::size_t at = 60; at <= 68; ++at) {
        // With at = 63 the CR is byte 63 of its line and the LF byte 64, so the pair is split
        // between two blocks counted from the line's start.
        const std::string head(at, 'x');
        for (const auto& [how, read] : kReaders) {
            EXPECT_EQ(read("a\n" + head + "\r\nb\r\nc", std::string::npos), (Lines{"a", head, "b", "c"})) << how << at;
            EXPECT_EQ(read(head + "\r\n\r\n\x1A", std::string::npos), (Lines{head, ""})) << how << at;
            EXPECT_EQ(read(head + "\rb\r\r\n", std::string::npos), (Lines{head + "b"})) << how << at;
            EXPECT_EQ(read(head + "\t\x1A\x1A", std::string::npos), (Lines{head + "\t"})) << how << at;
            EXPECT_EQ(read(head + "\n\n", std::string::npos), (Lines{head, ""})) << how << at;
        }
    }
}

TEST(TextFile, LineEndsAcrossBufferBoundaries)
{
    // The read buffer is 128 KiB; put every line-end form across its edge.
    constexpr std::size_t kEdge = 128 * 1024;
    // At kEdge - 1 = 131071 the CR is the last byte of the first buffer and its LF the first byte
    // of the next.
    for (std::size_t at = kEdge - 3; at <= kEdge + 1; ++at) {
        const std::string head(at, 'x');
        for (const auto& [how, read] : kReaders) {
            EXPECT_EQ(read(head + "\r\nb", std::string::npos), (Lines{head, "b"})) << how << at;
            EXPECT_EQ(read(head + "\rb\n", std::string::npos), (Lines{head + "b"})) << how << at;
            EXPECT_EQ(read(head + "\n\x1Ajunk", std::string::npos), (Lines{head})) << how << at;
            EXPECT_EQ(read(head + "\r", std::string::npos), (Lines{head})) << how << at;
            // At kEdge - 3 the three CRs fill the buffer exactly, and the Ctrl+Z that ends the
            // line comes first in the next one.
            EXPECT_EQ(read(head + "\r\r\r\x1A\r\n", std::string::npos), (Lines{head, ""})) << how << at;
        }
    }
}

TEST(TextFile, KeepsOnlyThePrefixAskedFor)
{
    for (const auto& [how, read] : kReaders) {
        // Dropped CRs do not count towards the 5 kept characters, so ab, two CRs and cdefg give
        // abcde.
        EXPECT_EQ(read(std::string(300000, 'x') + "\nab\r\rcdefg\n", 5), (Lines{"xxxxx", "abcde"})) << how;
        // Past what is kept, CRs and other bytes are skipped up to the line's end.
        EXPECT_EQ(read("abcdefg" + std::string(300000, '\r') + "\x1A" + "hi", 5), (Lines{"abcde", "hi"})) << how;
        EXPECT_EQ(read(std::string(300000, '\r') + "abcdefg\n", 5), (Lines{"abcde"})) << how;
    }
}

TEST(TextFile, WritersAreKeptOutWhileOpen)
{
    TempFile file(":00000001FF\n");
    rtl::TextFile f;
    f.Assign(file.path());
    f.Reset();
    EXPECT_FALSE(testing_support::WriterCouldOpen(file.path()));
    // f is still in scope at the second probe, so it is Close() and not the destructor that must
    // let writers in.
    f.Close();
    EXPECT_TRUE(testing_support::WriterCouldOpen(file.path()));
}

}  // namespace
