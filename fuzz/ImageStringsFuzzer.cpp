// Feeds arbitrary bytes to the firmware image readers and the string finder, the way
// ListStrings goes (a look at the order, then streamed or collected) and always
// collected in pages, and checks that both give the same strings, warnings and error,
// and that the strings are what a string is: in ascending address order, apart from
// each other, of characters 32..126 only and at least the minimum length.

#include "image/ImageError.h"
#include "image/ImageReading.h"
#include "image/SparseStore.h"
#include "image/StringFinder.h"
#include "image/StringsListing.h"
#include "rtl/Errors.h"
#include "rtl/TextFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Result {
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
    std::string error;
};

class Warnings final : public image::WarningSink {
public:
    explicit Warnings(std::vector<std::string>& to) : to_(to) {}
    void Warning(const std::string& message) override { to_.push_back(message); }

private:
    std::vector<std::string>& to_;
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "image strings: %s\n", what);
    std::abort();
}

// The input lives in a memory file, opened by name like any other file.
int InputFile()
{
    static const int fd = memfd_create("hextext-image-fuzz-input", 0);
    return fd;
}

Result ThroughListStrings(const std::string& path, std::size_t minLength)
{
    Result result;
    Warnings warnings(result.warnings);
    try {
        image::ListStrings(path, minLength, [&](std::string_view line) { result.lines.emplace_back(line); }, warnings);
    } catch (const image::EImageError& e) {
        result.error = e.Message();
    }
    return result;
}

Result Collected(const std::string& path, std::size_t minLength)
{
    Result result;
    Warnings warnings(result.warnings);
    const image::LineSink out = [&](std::string_view line) { result.lines.emplace_back(line); };
    image::StringFinder finder(minLength, out);
    image::SparseStore store(path, warnings);
    rtl::TextFile file;
    file.Assign(path);
    file.Reset();
    try {
        image::ReadImage(file, path, store, &warnings);
    } catch (const image::EImageError& e) {
        result.error = e.Message();
    }
    store.Replay(finder);
    finder.Finish();
    return result;
}

std::uint64_t AddressOf(const std::string& line)
{
    return std::stoull(line.substr(0, 8), nullptr, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the minimum length, 1..20.
    const std::size_t minLength = 1 + data[0] % 20;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const int fd = InputFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        Fail("cannot write the input file");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    Result listed;
    Result collected;
    try {
        listed = ThroughListStrings(path, minLength);
        collected = Collected(path, minLength);
    } catch (const rtl::Exception& e) {
        std::fprintf(stderr, "unexpected error: %s\n", e.Message().c_str());
        Fail("input/output error on a readable file");
    }
    if (listed.lines != collected.lines)
        Fail("strings differ between the listing and the pages");
    if (listed.error != collected.error)
        Fail("errors differ between the listing and the pages");
    // Streamed files cannot write a byte twice; only the pages warn of that.
    std::vector<std::string> checksums;
    for (const std::string& w : collected.warnings) {
        if (w.find(": overwrites ") == std::string::npos)
            checksums.push_back(w);
    }
    if (listed.warnings != collected.warnings && listed.warnings != checksums)
        Fail("warnings differ between the listing and the pages");

    std::uint64_t after = 0; // the address after the previous string and the byte that ended it
    for (const std::string& line : listed.lines) {
        if (line.size() < 10 + minLength || line.compare(8, 2, "  ") != 0)
            Fail("a line too short or without its two spaces");
        for (std::size_t i = 0; i < 8; ++i) {
            if (!((line[i] >= '0' && line[i] <= '9') || (line[i] >= 'A' && line[i] <= 'F')))
                Fail("an address that is not 8 upper-case hex digits");
        }
        for (std::size_t i = 10; i < line.size(); ++i) {
            if (line[i] < 32 || line[i] > 126)
                Fail("a character outside 32..126");
        }
        const std::uint64_t address = AddressOf(line);
        if (address < after)
            Fail("strings out of order or touching");
        after = address + (line.size() - 10) + 1;
    }
    return 0;
}
