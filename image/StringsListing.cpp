#include "image/StringsListing.h"

#include "image/HexBytes.h"
#include "image/ImageReading.h"
#include "image/SparseStore.h"
#include "image/StringFinder.h"
#include "rtl/TextFile.h"

#include <cstring>
#include <memory>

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

enum class Order { Ascending, GoesBack, Unknown };

// A quick look at the order of an Intel HEX file's records, straight on its bytes: a
// fraction of the cost of reading it by lines. It knows only files of plain records,
// each followed by LF or CR LF; anything else (another format, a blank line, spaces, a
// line it cannot take apart) is Unknown and the file is looked at by lines. Where the
// bytes of a line would be read otherwise by lines (a CR, LF or Ctrl+Z inside it), the
// line's length no longer fits its byte count and reading stops there, either way.
Order RawIntelHexOrder(rtl::TextFile& file)
{
#ifdef HEXTEXT_READ_BUFFER_SIZE
    constexpr std::size_t kBlock = HEXTEXT_READ_BUFFER_SIZE; // small, to test block edges
#else
    constexpr std::size_t kBlock = 128 * 1024;
#endif
    constexpr char CR = 0x0D;
    constexpr char LF = 0x0A;
    constexpr std::size_t kLongestLine = 1 + 2 * 260 + 2;
    const auto buffer = std::make_unique<char[]>(kBlock + kLongestLine);
    std::size_t kept = 0; // the start of a line, carried over from the block before
    std::uint64_t end = 0; // the address after the data so far
    std::uint32_t base = 0;
    bool segmented = true;
    for (;;) {
        const std::size_t n = file.ReadRaw(buffer.get() + kept, kBlock);
        const bool atEnd = n == 0;
        const char* p = buffer.get();
        const char* const stop = p + kept + n;
        for (;;) {
            // The line must be whole: its head, its data and its line end.
            const auto left = static_cast<std::size_t>(stop - p);
            if (left == 0 && atEnd)
                return Order::Ascending;
            if (left < 9)
                break;
            std::uint8_t head[4];
            if (p[0] != ':' || !DecodeHexBytes4(p + 1, head))
                return Order::Unknown;
            const std::size_t length = 11 + 2 * std::size_t{head[0]};
            if (left < length + 1)
                break;
            std::size_t next = length + 1;
            if (p[length] == CR) {
                if (left < length + 2)
                    break;
                if (p[length + 1] != LF)
                    return Order::Unknown;
                next = length + 2;
            } else if (p[length] != LF) {
                return Order::Unknown;
            }
            const unsigned count = head[0];
            const unsigned offset = (unsigned{head[1]} << 8) | head[2];
            switch (head[3]) {
            case 0x00: {
                if (segmented && offset + count > 0x10000)
                    return Order::GoesBack; // wraps inside its segment
                const std::uint64_t start = std::uint64_t{base} + offset;
                if (count != 0) {
                    if (start < end || start + count > (std::uint64_t{1} << 32))
                        return Order::GoesBack;
                    end = start + count;
                }
                break;
            }
            case 0x01:
                return Order::Ascending;
            case 0x02:
            case 0x04: {
                std::uint8_t value[2];
                if (count != 2 || detail::DecodeHexBytesByTable(reinterpret_cast<const unsigned char*>(p + 9), 2, value) != 0)
                    return Order::Unknown;
                const std::uint32_t v = (std::uint32_t{value[0]} << 8) | value[1];
                segmented = head[3] == 0x02;
                base = segmented ? v << 4 : v << 16;
                break;
            }
            case 0x03:
            case 0x05:
                break;
            default:
                return Order::Unknown;
            }
            p += next;
        }
        if (atEnd)
            return Order::Unknown; // a last line without its line end
        kept = static_cast<std::size_t>(stop - p);
        std::memmove(buffer.get(), p, kept);
    }
}

// Lists the strings of the open `file`. Records in ascending order (nearly every file)
// stream straight into the string finder. Others are collected first, which a file read
// twice can find out beforehand; a pipe is always collected.
void ListOpenFile(rtl::TextFile& file, const std::string& name, std::size_t minLength, const LineSink& out,
                  WarningSink& warnings)
{
    StringFinder finder(minLength, out);
    bool ascending = false;
    if (file.CanRewind()) {
        const Order quick = RawIntelHexOrder(file);
        file.Rewind();
        ascending = quick == Order::Ascending;
        if (quick == Order::Unknown) {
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
