// Runs a program with its standard output and standard error on a console screen buffer
// of their own, then prints what that console shows, row by row without the spaces that
// fill a row, as UTF-8: what a person at the console window would read.
// Usage: console-capture PROGRAM [ARGUMENT...]
// Exit status: the program's own; 125 when the console could not be set up.

#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

constexpr int kSetupFailed = 125;
constexpr SHORT kColumns = 200;
constexpr SHORT kRows = 400;

// One argument quoted so that the C library's parsing gives it back unchanged.
std::wstring Quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

int Fail(const char* what)
{
    const std::string line = std::string("console-capture: ") + what + " failed, error "
        + std::to_string(::GetLastError()) + "\n";
    DWORD n = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &n, nullptr);
    return kSetupFailed;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return kSetupFailed;
    // Where the result goes, kept before a new console takes the standard handles.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        // Started without a console of its own (from a pipe, under a test runner, or on a
        // console that offers no screen buffers): make one.
        ::FreeConsole();
        if (!::AllocConsole())
            return Fail("AllocConsole");
        ::SetStdHandle(STD_OUTPUT_HANDLE, out);
        ::SetStdHandle(STD_ERROR_HANDLE, err);
        screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
        if (screen == INVALID_HANDLE_VALUE)
            return Fail("CreateConsoleScreenBuffer");
    }
    if (!::SetConsoleScreenBufferSize(screen, COORD{kColumns, kRows}))
        Fail("SetConsoleScreenBufferSize");

    std::wstring commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? L" " : L"") + Quoted(argv[i]);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                    OPEN_EXISTING, 0, nullptr);
    start.hStdOutput = screen;
    start.hStdError = screen;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process))
        return Fail("CreateProcessW");
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = kSetupFailed;
    ::GetExitCodeProcess(process.hProcess, &status);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen, &info))
        return Fail("GetConsoleScreenBufferInfo");
    const SHORT rows = info.dwCursorPosition.X > 0 ? info.dwCursorPosition.Y + 1 : info.dwCursorPosition.Y;
    std::string shown;
    std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y < rows; ++y) {
        DWORD n = 0;
        if (!::ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &n))
            return Fail("ReadConsoleOutputCharacterW");
        std::wstring text(row.data(), n);
        text.erase(text.find_last_not_of(L' ') + 1);
        shown += Utf8(text) + "\n";
    }
    DWORD n = 0;
    ::WriteFile(out, shown.data(), static_cast<DWORD>(shown.size()), &n, nullptr);
    return static_cast<int>(status);
}
