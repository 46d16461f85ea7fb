// Opening and reading files on POSIX systems: the codes of failed opens, locks, and
// files that change while they are read.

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

}  // namespace
