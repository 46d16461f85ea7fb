#pragma once
// A text file read line by line, with the run-time library's rules:
// - a line ends at LF or CR LF, neither of which is part of it;
// - a CR not followed by LF is dropped, except at the very end of the data or before
//   a Ctrl+Z (0x1A), where it ends the line;
// - a Ctrl+Z met while a line is read ends the line and is consumed in place of a line
//   end; one standing right after a line end makes Eof() report the end;
// - reading at the end gives an empty line and is no error.
// Every failing operation raises EInOutError at once.

#include "rtl/InputFile.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rtl {

class TextFile {
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Binds the variable to a file name. A name of more than 259 characters is refused
    // here, before the file system is touched.
    void Assign(const std::string& fileName);
    // Binds the variable to the process's standard input, which Reset then reads as is.
    void AssignStandardInput();

    // Opens the bound file for reading (see InputFile::Open for what is refused).
    // Nothing here ever blocks.
    void Reset();

    // Reads the next line and moves past its end. Only the first `keep` characters are
    // returned; the rest of the line is read and skipped. The view stays valid until
    // the next read; most lines are not copied at all.
    std::string_view ReadLn(std::size_t keep = std::string::npos);

    // True when no byte is left or the next byte is a Ctrl+Z.
    bool Eof();

    // Closes the file; a failure raises.
    void Close();
    // Closes the file on the way out of a failure; its own failure is not reported.
    void CloseQuietly() noexcept;

private:
    bool Fill(); // false at the end of the data
    void ReadLnInto(std::string& line, std::size_t keep);

    std::string fileName_;
    bool standardInput_ = false;
    InputFile input_;
    std::unique_ptr<char[]> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool atEnd_ = false;
    std::string line_; // a line that had to be put together
};

}  // namespace rtl
