// The parts of InputFile that every system shares; the system's side is in
// InputFilePosix.cpp or InputFileWin32.cpp.

#include "rtl/InputFile.h"

#include "rtl/Errors.h"

namespace rtl {

InputFile::~InputFile()
{
    CloseQuietly();
}

void InputFile::Fail(int code) const
{
    throw EInOutError(code, fileName_);
}

void InputFile::Open(const std::string& fileName)
{
    CloseQuietly();
    fileName_ = fileName;
    standardInput_ = false;
    // A name is never cut short at a NUL on its way to the system.
    if (fileName_.find('\0') != std::string::npos)
        Fail(io::InvalidName);
    handle_ = OpenNamed();
    start_ = 0;
}

void InputFile::OpenStandardInput()
{
    CloseQuietly();
    fileName_.assign(1, '-');
    standardInput_ = true;
    handle_ = StandardInputHandle();
    start_ = Position(handle_);
}

void InputFile::Rewind()
{
    if (start_ < 0)
        Fail(io::SeekOnDevice);
    Seek(start_);
}

void InputFile::Close()
{
    const std::intptr_t handle = handle_;
    const bool own = handle != kClosed && !standardInput_;
    handle_ = kClosed;
    if (own) {
        if (const int code = CloseHandleOf(handle); code != 0)
            Fail(code);
    }
}

void InputFile::CloseQuietly() noexcept
{
    if (handle_ != kClosed && !standardInput_)
        CloseHandleOf(handle_);
    handle_ = kClosed;
}

}  // namespace rtl
