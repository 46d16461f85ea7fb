// Opening and reading files on Windows: the system's own error codes, device names,
// sharing with writers, and names outside the ANSI code page.
// Under wine a few things differ from Windows; those rows say so and are checked
// on Windows only.

#include "ListingHarness.h"

#include "rtl/Errors.h"
#include "rtl/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <sddl.h>

namespace {

using testing_support::TempFile;
using testing_support::Utf8Path;

bool UnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// `name` with "\" for every "/", as messages show names.
std::string Backslashed(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Error code and message of opening `path`; {0, ""} when it opened.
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

// A handle that writes to `path`, as another program editing the file would hold it.
class WriterHandle {
public:
    explicit WriterHandle(const std::string& path)
        : h_(::CreateFileW(Utf8Path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~WriterHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

TEST(InputFileWin32, OpenFailuresHaveTheSystemsCodes)
{
    TempFile file(":00000001FF\n");
    const std::string dir = file.folder();
    // 260 characters naming a file that exists: refused by length alone.
    const std::string longTail = std::string(259 - dir.size(), 'n');
    const std::string longName = dir + "/" + longTail;
    ASSERT_EQ(longName.size(), 260u);
    std::ofstream(Utf8Path(longName)) << ":00\n";

    const struct {
        std::string path;
        int code;
        std::string message;
    } cases[] = {
        {dir + "/missing.hex", 2, "The specified file was not found"},
        {"missing-in-current-folder.hex", 2, "The specified file was not found"},
        // Messages show names with the system's separator, "\", whichever they came with.
        {dir + "/no/such/folder.hex", 3, "Invalid file name - " + Backslashed(dir) + "\\no\\such\\folder.hex"},
        {dir + "\\no/such\\folder.hex", 3, "Invalid file name - " + Backslashed(dir) + "\\no\\such\\folder.hex"},
        {longName, 3, "Invalid file name - " + Backslashed(dir) + "\\" + longTail},
        {dir, 5, "File access denied"},
        // Reserved device names are not disk files: refused at once, never read.
        {"NUL", 5, "File access denied"},
        {dir + "/nul", 5, "File access denied"},
        {"CON", 5, "File access denied"},
        {"con. ", 5, "File access denied"},
        {"CONIN$", 5, "File access denied"},
        {"COM1", 5, "File access denied"},
        {dir + "/LPT9", 5, "File access denied"},
        // Characters no Windows name may hold.
        {dir + "/a\"b.hex", 123, "I/O error 123"},
        {dir + "/a<b.hex", 123, "I/O error 123"},
        {dir + "/a>b.hex", 123, "I/O error 123"},
        {dir + "/a|b.hex", 123, "I/O error 123"},
        {std::string("bad\0name", 8), 123, "I/O error 123"},
        // Not UTF-8: refused before the system sees a name it would read differently.
        {dir + "/bad\xFF.hex", 123, "I/O error 123"},
        {dir + "/overlong\xC0\xAE.hex", 123, "I/O error 123"},
        {dir + "/surrogate\xED\xA0\x80.hex", 123, "I/O error 123"},
        {dir + "/cut\xE2\x82", 123, "I/O error 123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenError(c.path), std::make_pair(c.code, c.message)) << c.path;
}

TEST(InputFileWin32, FileHeldForWritingIsRefusedWith32)
{
    TempFile file(":00000001FF\n");
    {
        WriterHandle writer(file.path());
        ASSERT_TRUE(writer.valid());
        EXPECT_EQ(OpenError(file.path()), std::make_pair(32, std::string("I/O error 32")));
    }
    EXPECT_EQ(OpenError(file.path()).first, 0);
}

TEST(InputFileWin32, FileWithoutReadPermissionIsRefusedWith5)
{
    TempFile file(":00000001FF\n");
    // Everyone may do anything but read the data.
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(D;;FR;;;WD)(A;;FA;;;WD)", SDDL_REVISION_1, &sd, nullptr));
    const bool set = ::SetFileSecurityW(Utf8Path(file.path()).c_str(), DACL_SECURITY_INFORMATION, sd);
    ::LocalFree(sd);
    ASSERT_TRUE(set);
    const auto result = OpenError(file.path());
    if (UnderWine() && result.first == 0)
        GTEST_SKIP() << "wine does not enforce a file's access-control list; on Windows this "
                        "row expects 5 (the wine run checks it with Unix permissions instead)";
    EXPECT_EQ(result, std::make_pair(5, std::string("File access denied")));
}

TEST(InputFileWin32, NamesOutsideTheAnsiCodePageAreListed)
{
    // Greek, CJK and a character beyond the Basic Multilingual Plane.
    for (const std::string name : {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.hex",
                                   "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.hex",
                                   "emoji-\xF0\x9F\x98\x80.hex"}) {
        TempFile file(":0500000048656C6C6F07\n", name);
        const auto result = testing_support::ListPath(file.path());
        EXPECT_EQ(result.error, "") << name;
        EXPECT_EQ(result.lines, std::vector<std::string>{"Hello"}) << name;
        // The name in a message comes back as given, with the system's separators.
        EXPECT_EQ(OpenError(file.folder() + "/missing/" + name).second,
                  "Invalid file name - " + Backslashed(file.folder()) + "\\missing\\" + name);
    }
}

}  // namespace
