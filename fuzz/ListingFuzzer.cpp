// Feeds arbitrary bytes through the text-file reading and the listing, into a text view
// and as the lister's bytes, and checks every result against the plain model: same
// lines, same error, the same count of lines before it, only characters 32..126 and
// ".", no line longer than 499 characters.

#include "ListingModel.h"

#include "conversion/RecordListing.h"
#include "rtl/Errors.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class VectorView final : public conversion::TextView {
public:
    void Clear() override { lines.clear(); }
    void Add(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// The byte output of the lister, with a buffer just big enough for one line so that
// it is drained almost every line.
class BytesOutput final : public conversion::ListingOutput {
public:
    BytesOutput() : ListingOutput(buffer_, buffer_ + sizeof buffer_) {}
    void Drain() override
    {
        bytes.append(begin_, next_);
        next_ = begin_;
    }
    std::string bytes;

private:
    char buffer_[kLineRoom + 7];
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "listing differs from the model: %s\n", what);
    std::abort();
}

// The input lives in a memory file, opened by name like any other file.
int InputFile()
{
    static const int fd = memfd_create("hextext-fuzz-input", 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int fd = InputFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        Fail("cannot write the input file");

    VectorView view;
    view.lines.push_back("initial text");
    std::string error;
    try {
        conversion::ProcessFile("/proc/self/fd/" + std::to_string(fd), view);
    } catch (const rtl::EConvertError& e) {
        error = e.Message();
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "unexpected error: %s\n", e.Message().c_str());
        Fail("input/output error on a readable file");
    }

    const model::Listing expected = model::List(bytes);
    if (view.lines != expected.lines)
        Fail("lines");
    if (error != expected.error)
        Fail("error");

    // The lister's way: the same lines as bytes, and the count of lines before an error.
    BytesOutput out;
    std::string outError;
    try {
        conversion::ListFile("/proc/self/fd/" + std::to_string(fd), out);
    } catch (const rtl::EConvertError& e) {
        outError = e.Message();
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "unexpected error: %s\n", e.Message().c_str());
        Fail("input/output error on a readable file");
    }
    out.Drain();
    std::string expectedBytes;
    for (const std::string& line : expected.lines)
        expectedBytes += line + '\n';
    if (out.bytes != expectedBytes)
        Fail("bytes");
    if (outError != expected.error)
        Fail("error of the byte output");
    if (out.Lines() != expected.lines.size())
        Fail("line count");
    for (const std::string& line : view.lines) {
        if (line.size() > 499)
            Fail("a line longer than 499 characters");
        for (const char c : line) {
            if (c < 32 || c > 126)
                Fail("a character outside 32..126");
        }
    }
    return 0;
}
