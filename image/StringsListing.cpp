#include "image/StringsListing.h"

#include "image/ImageReading.h"
#include "image/SparseStore.h"
#include "image/StringFinder.h"
#include "rtl/TextFile.h"

namespace image {

namespace {

// Thrown to stop the order check at the first record that goes back.
struct OutOfOrder {};

// Checks that every record lies above all earlier ones.
class OrderCheck final : public ImageSink {
public:
    void Data(std::uint32_t address, const std::uint8_t*, std::size_t count, std::uint64_t) override
    {
        if (address < end_)
            throw OutOfOrder{};
        end_ = std::uint64_t{address} + count;
    }

private:
    std::uint64_t end_ = 0;
};

// Lists the strings of the open `file`. Records in ascending order (nearly every file)
// stream straight into the string finder. Others are collected first, which a file read
// twice can find out beforehand; a pipe is always collected.
void ListOpenFile(rtl::TextFile& file, const std::string& name, std::size_t minLength, const LineSink& out,
                  WarningSink& warnings)
{
    StringFinder finder(minLength, out);
    bool ascending = false;
    if (file.CanRewind()) {
        OrderCheck order;
        try {
            ReadImage(file, name, order, nullptr, true);
            ascending = true;
        } catch (const OutOfOrder&) {
        } catch (const EImageError&) {
            ascending = true; // up to the bad record; reading again stops there as well
        }
        file.Rewind();
    }
    if (ascending) {
        try {
            ReadImage(file, name, finder, &warnings);
        } catch (const EImageError&) {
            finder.Finish(); // the strings before the bad record
            throw;
        }
    } else {
        SparseStore store(name, warnings);
        try {
            ReadImage(file, name, store, &warnings);
        } catch (const EImageError&) {
            store.Replay(finder);
            finder.Finish();
            throw;
        }
        store.Replay(finder);
    }
    finder.Finish();
}

}  // namespace

void ListStrings(const std::string& path, std::size_t minLength, const LineSink& out, WarningSink& warnings)
{
    rtl::TextFile file;
    file.Assign(path);
    file.Reset();
    ListOpenFile(file, path, minLength, out, warnings);
    file.Close();
}

void ListStandardInputStrings(const std::string& name, std::size_t minLength, const LineSink& out,
                              WarningSink& warnings)
{
    rtl::TextFile file;
    file.AssignStandardInput();
    file.Reset();
    ListOpenFile(file, name, minLength, out, warnings);
    file.Close();
}

}  // namespace image
