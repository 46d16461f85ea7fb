#pragma once
// Where a listing writes its display lines as bytes: straight into a buffer, each line
// followed by "\n". The owner of the buffer empties it (Drain) when a line might not fit,
// so a listing makes one call to it per many lines, never one per line.

#include <cstddef>
#include <cstdint>

namespace conversion {

class ListingOutput {
public:
    // The longest display line (499 characters) and its "\n".
    static constexpr std::size_t kLineRoom = 500;

    ListingOutput(const ListingOutput&) = delete;
    ListingOutput& operator=(const ListingOutput&) = delete;
    virtual ~ListingOutput() = default;

    // Where the next line goes, and the last place where one still fits.
    char* Next() const { return next_; }
    const char* LastLineStart() const { return end_ - kLineRoom; }
    // Lines were written from Next() up to `next`, each with its "\n": `lines` of them.
    void Written(char* next, std::uint64_t lines)
    {
        next_ = next;
        lines_ += lines;
    }

    // Lines added since the listing started.
    std::uint64_t Lines() const { return lines_; }
    void RestartLineCount() { lines_ = 0; }

    // Hands on every line written so far and makes the whole buffer free again.
    virtual void Drain() = 0;

protected:
    // The buffer [begin, end) must hold more than kLineRoom bytes.
    ListingOutput(char* begin, char* end) : begin_(begin), next_(begin), end_(end) {}

    char* const begin_;
    char* next_;
    char* const end_;

private:
    std::uint64_t lines_ = 0;
};

}  // namespace conversion
