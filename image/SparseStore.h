#pragma once
// Data of records that come in any order, collected in pages of 256 bytes and handed on
// in address order at the end. A byte written twice keeps the later record's value, and
// each record that writes over earlier data gets one warning. Only the pages that hold
// data take memory (about the data's size and a fifth more), and a table of 1 KiB for
// each 64 KiB of addresses that holds any, found through one of 256 KiB: a page is found
// without a search, and most records cost one cache miss, for their page.

#include "image/ImageSink.h"
#include "image/WarningSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace image {

class SparseStore final : public ImageSink {
public:
    SparseStore(std::string fileName, WarningSink& warnings);

    void Data(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line) override;
    // Hands every run of written bytes to `to`, in ascending address order.
    void Replay(ImageSink& to);

private:
    static constexpr std::size_t kPageSize = 256;
    static constexpr std::size_t kPagesPerBlock = 1024;
    static constexpr std::uint32_t kNoPage = 0xFFFFFFFF; // page numbers have 24 bits
    static constexpr std::size_t kRegions = 65536; // of 64 KiB each

    struct Page {
        std::uint8_t data[kPageSize + kSlack];
        std::uint64_t written[kPageSize / 64]; // bit i: data[i] holds a byte
    };

    // Records wait in a ring for a while, their pages asked into the cache meanwhile:
    // shuffled records land on pages all over memory, and this way the waits for them
    // overlap.
    static constexpr std::size_t kAhead = 16;
    struct Pending {
        Page* page; // the record's page when it has only one, else null
        std::uint32_t address;
        std::uint32_t count;
        std::uint64_t line;
        std::uint8_t bytes[256];
    };

    void Write(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line,
               Page* page = nullptr);
    void WritePending();
    Page& PageAt(std::uint32_t number);
    Page& Slot(std::uint32_t slot) const { return blocks_[slot / kPagesPerBlock][slot % kPagesPerBlock]; }

    std::string fileName_;
    WarningSink& warnings_;
    std::vector<std::unique_ptr<Page[]>> blocks_;
    std::uint32_t pages_ = 0;
    // For each 64 KiB of addresses, 1 + the index of its table in tables_, or 0.
    std::vector<std::uint32_t> top_;
    // For each page of 64 KiB of addresses, 1 + its slot, or 0.
    std::vector<std::array<std::uint32_t, 256>> tables_;
    std::uint32_t lastNumber_ = kNoPage;
    Page* lastPage_ = nullptr;
    std::uint64_t warnedLine_ = 0; // the last line warned about; 0-based lines do not exist
    std::unique_ptr<Pending[]> pending_ = std::make_unique<Pending[]>(kAhead);
    std::size_t pendingFirst_ = 0;
    std::size_t pendingCount_ = 0;
};

}  // namespace image
