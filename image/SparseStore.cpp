/*
 * Collects records in any order and replays them by ascending address. Data queues each short
 * record in a ring and looks up its pages at once; the record is written when the ring is full or
 * flushed. Records are written in the order they came, which is what lets the later value win and
 * puts the warning on the later line. Each page keeps a bit per byte, used both to notice
 * overwriting and to find the runs for Replay.
 */
#include "image/SparseStore.h"

#include "image/HexBytes.h"
#include "rtl/DisplayName.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace image {

namespace {

// The first position from `from` on (below 256) whose bit is `value`, or 256.
std::size_t NextBit(const std::uint64_t* words, std::size_t from, bool value)
{
    while (from < 256) {
        // Inverting before the shift matters: the zeros shifted in at the top then never pass for
        // a hit in either search. From 70, the search starts in word 1, shifted by 6.
        std::uint64_t w = value ? words[from / 64] : ~words[from / 64];
        w >>= from % 64;
        if (w != 0)
            return from + static_cast<std::size_t>(std::countr_zero(w));
        from = (from / 64 + 1) * 64;
    }
    return 256;
}

}  // namespace

SparseStore::SparseStore(std::string fileName, WarningSink& warnings)
    : fileName_(std::move(fileName)), warnings_(warnings), top_(kRegions, 0)
{
}

SparseStore::Page& SparseStore::PageAt(std::uint32_t number)
{
    if (number == lastNumber_)
        return *lastPage_;
    // The upper 16 bits of the page number choose the region, the lower 8 the entry in its table.
    // Address 0x00123456 is page 0x1234: region 0x12, entry 0x34, offset 0x56.
    std::uint32_t& table = top_[number >> 8];
    if (table == 0) {
        tables_.emplace_back();
        tables_.back().fill(0);
        table = static_cast<std::uint32_t>(tables_.size());
    }
    std::uint32_t& slot = tables_[table - 1][number & 0xFF];
    if (slot == 0) {
        // Pages never move once made: growing blocks_ moves only the pointers to the blocks.
        // lastPage_ and the page pointers waiting in the ring depend on this.
        if (pages_ % kPagesPerBlock == 0)
            blocks_.push_back(std::make_unique_for_overwrite<Page[]>(kPagesPerBlock));
        slot = ++pages_;
        // Only the bits are cleared. The data bytes stay uninitialised and must not be read unless
        // their bit is set.
        std::memset(Slot(slot - 1).written, 0, sizeof(Page::written));
    }
    lastNumber_ = number;
    lastPage_ = &Slot(slot - 1);
    return *lastPage_;
}

void SparseStore::Data(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line)
{
    // Too long for a ring entry, so it is written directly. The waiting records came earlier and
    // must be written first, or they would overwrite this one.
    if (count > sizeof(Pending::bytes)) {
        WritePending();
        Write(address, bytes, count, line);
        return;
    }
    // The oldest record must be written before its entry is reused: with a full ring, the new
    // record lands in the very entry freed here.
    if (pendingCount_ == kAhead) {
        const Pending& oldest = pending_[pendingFirst_];
        Write(oldest.address, oldest.bytes, oldest.count, oldest.line, oldest.page);
        pendingFirst_ = (pendingFirst_ + 1) % kAhead;
        --pendingCount_;
    }
    Pending& next = pending_[(pendingFirst_ + pendingCount_++) % kAhead];
    next.address = address;
    next.count = static_cast<std::uint32_t>(count);
    next.line = line;
    std::memcpy(next.bytes, bytes, count);
    // Its pages found now and asked into the cache; written when it leaves the ring.
    const std::uint64_t last = std::uint64_t{address} + count - 1;
    next.page = nullptr;
    // Needs a count of at least 1; Emit passes on no empty record. 16 bytes at 0x1F8 end at 0x207
    // and touch pages 1 and 2, so next.page stays null and Write looks both up again.
    for (std::uint64_t at = address; at <= last; at = (at / kPageSize + 1) * kPageSize) {
        Page& page = PageAt(static_cast<std::uint32_t>(at / kPageSize));
        if (at == address && last / kPageSize == at / kPageSize)
            next.page = &page;
#if defined(__GNUC__)
        __builtin_prefetch(page.data + at % kPageSize, 1);
        __builtin_prefetch(page.written, 1);
#endif
    }
}

void SparseStore::WritePending()
{
    for (; pendingCount_ > 0; --pendingCount_) {
        const Pending& oldest = pending_[pendingFirst_];
        Write(oldest.address, oldest.bytes, oldest.count, oldest.line, oldest.page);
        pendingFirst_ = (pendingFirst_ + 1) % kAhead;
    }
}

// `known` may be given only when the whole record lies in that page, as the loop would use it for
// every page it crosses.
void SparseStore::Write(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line,
                        Page* known)
{
    std::size_t overwritten = 0;
    std::uint32_t firstOverwritten = 0;
    std::uint64_t at = address;
    while (count > 0) {
        const std::size_t offset = static_cast<std::size_t>(at % kPageSize);
        const std::size_t n = std::min(count, kPageSize - offset);
        Page& page = known ? *known : PageAt(static_cast<std::uint32_t>(at / kPageSize));
        for (std::size_t bit = offset; bit < offset + n;) {
            // The bits of [bit, offset + n) within one word.
            const std::size_t word = bit / 64;
            const std::size_t low = bit % 64;
            const std::size_t span = std::min<std::size_t>(64 - low, offset + n - bit);
            // A shift by 64 is undefined, hence the separate case for a full word. For 10 bytes at
            // offset 60 the first pass covers bits 60 to 63 of word 0, the second bits 0 to 5 of
            // word 1.
            const std::uint64_t bits = (span == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << span) - 1)) << low;
            if (const std::uint64_t twice = page.written[word] & bits) {
                // Pages and words are visited upwards, so the first hit holds the lowest
                // overwritten address; at - offset is the start of the page.
                if (overwritten == 0)
                    firstOverwritten = static_cast<std::uint32_t>(at - offset + word * 64 + std::countr_zero(twice));
                overwritten += static_cast<std::size_t>(std::popcount(twice));
            }
            page.written[word] |= bits;
            bit += span;
        }
        std::memcpy(page.data + offset, bytes, n);
        bytes += n;
        count -= n;
        at += n;
    }
    // A record that wraps past 0xFFFFFFFF arrives as two calls with the same line, and the line
    // check keeps it to one warning.
    if (overwritten != 0 && line != warnedLine_) {
        warnedLine_ = line;
        char address8[8];
        WriteHexAddress(firstOverwritten, address8);
        warnings_.Warning(rtl::DisplayName(fileName_) + ":" + std::to_string(line) + ": overwrites " + std::to_string(overwritten) +
                          (overwritten == 1 ? " byte" : " bytes") + " already written, from " +
                          std::string(address8, 8));
    }
}

void SparseStore::Replay(ImageSink& to)
{
    // Records still in the ring have pages but no bits set yet, and would be missing from the
    // output.
    WritePending();
    for (std::size_t region = 0; region < kRegions; ++region) {
        if (top_[region] == 0)
            continue;
        const auto& table = tables_[top_[region] - 1];
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i] == 0)
                continue;
            const Page& page = Slot(table[i] - 1);
            const auto base = static_cast<std::uint32_t>((region << 16) | (i << 8));
            for (std::size_t start = NextBit(page.written, 0, true); start < kPageSize;) {
                const std::size_t end = NextBit(page.written, start, false);
                // A run that crosses a page edge goes out in pieces. StringFinder joins them again
                // because each piece starts at the address where the last one ended.
                to.Data(base + static_cast<std::uint32_t>(start), page.data + start, end - start, 0);
                start = NextBit(page.written, end, true);
            }
        }
    }
}

}  // namespace image
