#pragma once
// A text file read line by line, with the run-time library's rules:
// - a line ends at LF or CR LF, neither of which is part of it;
// - a CR not followed by LF is dropped, except at the very end of the data or before
//   a Ctrl+Z (0x1A), where it ends the line;
// - a Ctrl+Z met while a line is read ends the line and is consumed in place of a line
//   end; one standing right after a line end makes Eof() report the end;
// - reading at the end gives an empty line and is no error.
// Put another way: every CR is dropped, and a line ends at LF, at Ctrl+Z or at the end
// of the data. That is how the reading code sees it.
// Every failing operation raises EInOutError at once.

#include "rtl/InputFile.h"

#include <bit>
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

    // Reads the lines up to the end of the file, as ReadLn and Eof would one after the
    // other (at least one line, also for an empty file), and hands each line, cut to its
    // first `keep` characters, to onLine(std::string_view). Line ends are found for 64
    // bytes of the buffer at a time; only a line holding a lone CR or crossing the end
    // of the buffer is put together in a copy.
    template <class OnLine>
    void ForEachLine(std::size_t keep, OnLine&& onLine);

    // Reads up to `size` bytes as they are, beside the line reading (for a quick look
    // at a file before it is read by lines: Rewind before reading lines). 0 only at the end.
    std::size_t ReadRaw(char* buffer, std::size_t size) { return input_.Read(buffer, size); }

    // Whether the open file can be read again from its start (see InputFile).
    bool CanRewind() const { return input_.CanRewind(); }
    // Starts reading the open file again from its first line; a failure raises.
    void Rewind();

    // Closes the file; a failure raises.
    void Close();
    // Closes the file on the way out of a failure; its own failure is not reported.
    void CloseQuietly() noexcept;

private:
    static constexpr char kCtrlZ = 0x1A;

    bool Fill(); // false at the end of the data
    // Reads the line at pos_ piece by piece, across buffers, into line_.
    std::string_view GatherLine(std::size_t keep);
    // Bit i set for each byte block[i] below 0x1B (the bytes that end a line or are
    // dropped are all below it), none at or past end_, and one for end_ itself when it
    // lies within the 64 bytes. Reads up to 64 bytes past end_: the buffer has room,
    // and *end_ is always a Ctrl+Z.
    std::uint64_t Marks(const char* block) const;

    std::string fileName_;
    bool standardInput_ = false;
    InputFile input_;
    std::unique_ptr<char[]> buffer_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool atEnd_ = false;
    std::string line_; // a line that had to be put together
};

template <class OnLine>
void TextFile::ForEachLine(std::size_t keep, OnLine&& onLine)
{
    // Kept in locals: stores through the lines handed out could otherwise alias them.
    const char* pos = pos_;
    const char* end = end_;
    const char* block = pos;
    std::uint64_t marks = Marks(block); // none before pos
    auto restart = [&] {
        pos = pos_;
        end = end_;
        block = pos;
        marks = Marks(block);
    };
    for (;;) {
        const char* const start = pos;
        // The first LF, CR or Ctrl+Z of the line; the Ctrl+Z that Fill puts at the end
        // of the data stops the search there.
        const char* hit;
        char c;
        for (;;) {
            while (marks == 0) {
                block += 64;
                marks = Marks(block);
            }
            hit = block + std::countr_zero(marks);
            marks &= marks - 1;
            c = *hit;
            if (c == '\n' || c == kCtrlZ || c == '\r')
                break;
        }
        const auto line = [&] { return std::string_view(start, std::min<std::size_t>(static_cast<std::size_t>(hit - start), keep)); };
        if (c == '\n' || (c == kCtrlZ && hit != end)) {
            // LF or Ctrl+Z: the line is in the buffer as it is.
            pos = hit + 1;
            onLine(line());
        } else if (c == '\r' && hit[1] == '\n') {
            // CR LF (the byte after a CR is at most the end's Ctrl+Z). The LF's mark goes too.
            pos = hit + 2;
            if (hit + 1 < block + 64) {
                marks &= marks - 1;
            } else {
                block += 64;
                marks = Marks(block) & ~std::uint64_t{1};
            }
            onLine(line());
        } else {
            // A lone CR, or a line that goes on in the next buffer.
            pos_ = start;
            onLine(GatherLine(keep));
            restart();
        }
        // The end-of-file test after each line.
        if (*pos == kCtrlZ) {
            pos_ = pos;
            if (pos != end || !Fill())
                return;
            restart();
            if (*pos == kCtrlZ && pos != end)
                return;
        }
    }
}

}  // namespace rtl
