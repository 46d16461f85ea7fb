#pragma once
// A file opened for reading and read in blocks: the only part of the text-file layer
// that talks to the operating system. Each system has a source file of its own
// (InputFilePosix.cpp, InputFileWin32.cpp); the build compiles the one that fits.
// Names are UTF-8. Every failure raises EInOutError at once, with a Windows-style code
// and the name given to Open.

#include <cstddef>
#include <cstdint>
#include <string>

namespace rtl {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens a named file for reading. It must exist and be a regular disk file (a
    // folder, pipe or device gives 5); a shared lock keeps writers out while it is
    // open, and a file another process is writing is refused with 32. Never blocks.
    // The name's length is not checked here.
    void Open(const std::string& fileName);
    // Reads the process's standard input, byte for byte as it comes. Close leaves
    // the standard input itself open.
    void OpenStandardInput();

    // Reads up to `size` bytes into `buffer` and returns how many were read; 0 only at
    // the end of the data. Waits for a slow source such as a pipe.
    std::size_t Read(char* buffer, std::size_t size);

    bool IsOpen() const { return handle_ != kClosed; }

    // True when the data can be read again from where it was opened: a disk file, or a
    // standard input redirected from one. Not a pipe or a terminal.
    bool CanRewind() const { return start_ >= 0; }
    // Goes back to where the file was opened, to read it again; a failure raises.
    void Rewind();

    // Closes the file; a failure raises.
    void Close();
    // Closes the file on the way out of a failure; its own failure is not reported.
    void CloseQuietly() noexcept;

private:
    static constexpr std::intptr_t kClosed = -1;

    [[noreturn]] void Fail(int code) const;
    // The system's side of Open and OpenStandardInput, in the backend file.
    std::intptr_t OpenNamed() const; // opens fileName_ or raises
    static std::intptr_t StandardInputHandle();
    // Closes a handle of ours: 0, or the failure's code.
    static int CloseHandleOf(std::intptr_t handle) noexcept;
    // The read position of a disk file, -1 for anything that cannot seek.
    static std::int64_t Position(std::intptr_t handle);
    void Seek(std::int64_t position); // raises

    std::string fileName_; // for error messages; "-" for standard input
    std::intptr_t handle_ = kClosed; // the system's file descriptor or handle
    bool standardInput_ = false;
    std::int64_t start_ = -1; // where reading started, for Rewind; -1: cannot seek
};

}  // namespace rtl
