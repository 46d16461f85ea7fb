#include "ListingHarness.h"

#include "rtl/Errors.h"
#include "rtl/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    f.ForEachLine(keep, [&](std::string_view line) { lines.emplace_back(line); });
    f.Close();
    return lines;
}

// Both ways of reading must agree on every rule.
using Reader = Lines (*)(const std::string&, std::size_t);
const std::pair<const char*, Reader> kReaders[] = {{"ReadLn", ReadAll}, {"ForEachLine", ForEachAll}};

struct LineCase {
    const char* name;
    std::string_view bytes;
    Lines lines;
};

using namespace std::string_view_literals;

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
    for (std::size_t at = kEdge - 3; at <= kEdge + 1; ++at) {
        const std::string head(at, 'x');
        for (const auto& [how, read] : kReaders) {
            EXPECT_EQ(read(head + "\r\nb", std::string::npos), (Lines{head, "b"})) << how << at;
            EXPECT_EQ(read(head + "\rb\n", std::string::npos), (Lines{head + "b"})) << how << at;
            EXPECT_EQ(read(head + "\n\x1Ajunk", std::string::npos), (Lines{head})) << how << at;
            EXPECT_EQ(read(head + "\r", std::string::npos), (Lines{head})) << how << at;
            EXPECT_EQ(read(head + "\r\r\r\x1A\r\n", std::string::npos), (Lines{head, ""})) << how << at;
        }
    }
}

TEST(TextFile, FileCutShortOrDeletedWhileReadEndsCleanly)
{
    // 1 MiB of 16-character lines; the first read fills a 128 KiB buffer.
    std::string bytes;
    for (int i = 0; i < 65536; ++i)
        bytes += ":0123456789ABCD\n";
    TempFile file(bytes);
    rtl::TextFile f;
    f.Assign(file.path());
    f.Reset();
    EXPECT_EQ(f.ReadLn(), ":0123456789ABCD");
    ASSERT_EQ(::truncate(file.path().c_str(), 200008), 0); // 12500 lines and 8 bytes
    ASSERT_EQ(::unlink(file.path().c_str()), 0);
    std::size_t lines = 1;
    std::string last;
    while (!f.Eof()) {
        last = std::string(f.ReadLn());
        ++lines;
    }
    f.Close();
    // Everything up to the cut is read, the last line as far as it goes, then the end.
    EXPECT_EQ(lines, 12501u);
    EXPECT_EQ(last, ":0123456");
}

TEST(TextFile, KeepsOnlyThePrefixAskedFor)
{
    for (const auto& [how, read] : kReaders) {
        EXPECT_EQ(read(std::string(300000, 'x') + "\nab\r\rcdefg\n", 5), (Lines{"xxxxx", "abcde"})) << how;
        // Past what is kept, CRs and other bytes are skipped up to the line's end.
        EXPECT_EQ(read("abcdefg" + std::string(300000, '\r') + "\x1A" + "hi", 5), (Lines{"abcde", "hi"})) << how;
        EXPECT_EQ(read(std::string(300000, '\r') + "abcdefg\n", 5), (Lines{"abcde"})) << how;
    }
}

// Error code and message of opening `path`.
std::pair<int, std::string> OpenError(const std::string& path)
{
    rtl::TextFile f;
    try {
        f.Assign(path);
        f.Reset();
    } catch (const rtl::EInOutError& e) {
        return {e.ErrorCode(), e.what()};
    }
    return {0, ""};
}

TEST(TextFile, OpenFailuresHaveTheirCodes)
{
    TempFile file(":00000001FF\n");
    const std::string dir = file.folder();
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop", dir + "/loop");
    // 260 characters naming a file that exists: refused by length alone.
    const std::string longName = dir + "/" + std::string(259 - dir.size(), 'n');
    ASSERT_EQ(longName.size(), 260u);
    std::ofstream(longName) << ":00\n";

    const struct {
        std::string path;
        int code;
        std::string message;
    } cases[] = {
        {dir + "/missing.hex", 2, "The specified file was not found"},
        {"missing-in-current-folder.hex", 2, "The specified file was not found"},
        {dir + "/no/such/folder.hex", 3, "Invalid file name - " + dir + "/no/such/folder.hex"},
        {file.path() + "/x", 3, "Invalid file name - " + file.path() + "/x"},
        {longName, 3, "Invalid file name - " + longName},
        {dir, 5, "File access denied"},
        {dir + "/fifo", 5, "File access denied"}, // and no wait for a writer
        {"/dev/null", 5, "File access denied"},
        {dir + "/loop", 1921, "I/O error 1921"},
        {std::string("bad\0name", 8), 123, "I/O error 123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenError(c.path), std::make_pair(c.code, c.message)) << c.path;
}

TEST(TextFile, FileLockedForWritingIsRefusedWith32)
{
    TempFile file(":00000001FF\n");
    const int fd = ::open(file.path().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);

    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(OpenError(file.path()), std::make_pair(32, std::string("I/O error 32")));
    ::flock(fd, LOCK_UN);

    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(OpenError(file.path()).first, 32);
    ::close(fd);

    EXPECT_EQ(OpenError(file.path()).first, 0);
}

TEST(TextFile, WritersAreKeptOutWhileOpen)
{
    TempFile file(":00000001FF\n");
    rtl::TextFile f;
    f.Assign(file.path());
    f.Reset();
    const int fd = ::open(file.path().c_str(), O_RDWR);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    f.Close();
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

}  // namespace
