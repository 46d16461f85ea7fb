// InputFile on Windows: CreateFileW, ReadFile, and the system's own error codes, which
// are the codes the messages are chosen by.

#include "rtl/InputFile.h"

#include "rtl/Errors.h"
#include "rtl/Utf16.h"

#include <algorithm>
#include <string_view>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace rtl {

namespace {

HANDLE ToHandle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Largest block asked of ReadFile at once; its count is a DWORD.
constexpr std::size_t kMaxRead = 1u << 30;

// True when the name's last part is one of the system's device names (CON, NUL, COM1...),
// which name a device in every folder. They are refused by name: opening one may fail
// in several ways or wait for a console or a port, depending on the machine. Names with
// an extension ("nul.hex") are left to the system, whose rules for them differ between
// versions; the file-type check catches those that are devices.
bool IsDeviceName(std::string_view name)
{
    const auto slash = name.find_last_of("/\\:");
    if (slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // Trailing dots and spaces are dropped from names by the system.
    while (!upper.empty() && (upper.back() == '.' || upper.back() == ' '))
        upper.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == device)
            return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT"))
        && upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

std::intptr_t InputFile::OpenNamed() const
{
    // The system never sees a name it would read differently from what was given.
    const std::optional<std::u16string> name16 = Utf8ToUtf16(fileName_);
    if (!name16)
        Fail(io::InvalidName);
    if (IsDeviceName(fileName_))
        Fail(io::AccessDenied);
    const std::wstring name(name16->begin(), name16->end());

    // FILE_SHARE_READ only: a process that has the file open for writing makes this
    // open fail with 32, and nobody can open it for writing while it is read here.
    const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                   nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Fail(static_cast<int>(::GetLastError()));
    // A pipe, a console or a device such as NUL is not read: it could wait forever.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        Fail(io::AccessDenied);
    }
    return reinterpret_cast<std::intptr_t>(h);
}

std::intptr_t InputFile::StandardInputHandle()
{
    // The handle itself, so that no C library translation of line ends or Ctrl+Z applies.
    // A process started without one has none; reading it then fails with 6.
    const HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    return h == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<std::intptr_t>(h);
}

std::int64_t InputFile::Position(std::intptr_t handle)
{
    const HANDLE h = ToHandle(handle);
    LARGE_INTEGER at{};
    if (handle == 0 || ::GetFileType(h) != FILE_TYPE_DISK || !::SetFilePointerEx(h, LARGE_INTEGER{}, &at, FILE_CURRENT))
        return -1;
    return at.QuadPart;
}

void InputFile::Seek(std::int64_t position)
{
    LARGE_INTEGER to{};
    to.QuadPart = position;
    if (!::SetFilePointerEx(ToHandle(handle_), to, nullptr, FILE_BEGIN))
        Fail(static_cast<int>(::GetLastError()));
}

std::size_t InputFile::Read(char* buffer, std::size_t size)
{
    DWORD n = 0;
    if (!::ReadFile(ToHandle(handle_), buffer, static_cast<DWORD>(std::min(size, kMaxRead)), &n,
                    nullptr)) {
        const DWORD err = ::GetLastError();
        // The writing end of a pipe was closed: the end of the data.
        if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF)
            return 0;
        Fail(static_cast<int>(err));
    }
    return n;
}

int InputFile::CloseHandleOf(std::intptr_t handle) noexcept
{
    return ::CloseHandle(ToHandle(handle)) ? 0 : static_cast<int>(::GetLastError());
}

}  // namespace rtl
