#include "rtl/TextFile.h"

#include "rtl/Errors.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtl {

namespace {

#ifdef HEXTEXT_READ_BUFFER_SIZE
constexpr std::size_t kBufferSize = HEXTEXT_READ_BUFFER_SIZE; // small, to test buffer edges
#else
constexpr std::size_t kBufferSize = 128 * 1024;
#endif
// Marks() reads whole blocks of 64 bytes, also the last one that reaches past the data.
constexpr std::size_t kBufferSlack = 64;
constexpr std::size_t kMaxNameLength = 259;
constexpr char kCtrlZ = 0x1A;

// Counts characters, not bytes: UTF-8 continuation bytes do not start one.
std::size_t CharacterCount(const std::string& name)
{
    return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Position of the first byte below 0x1B (the line-end bytes are all below it), many
// bytes a step; hex text has none, so lines are crossed in few steps.
const char* FindLowByte(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi8(kCtrlZ);
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, limit), chunk));
        if (low != 0)
            return p + std::countr_zero(static_cast<unsigned>(low));
        p += 16;
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t low = (word - kOnes * (kCtrlZ + 1)) & ~word & kHighs;
        if (low != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return p + std::countr_zero(low) / 8;
            break;
        }
        p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) > kCtrlZ)
        ++p;
    return p;
}

// Position of the first LF or Ctrl+Z, the bytes that end a line.
const char* FindLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, ctrlZ)));
        if (ends != 0)
            return p + std::countr_zero(static_cast<unsigned>(ends));
        p += 16;
    }
#endif
    while (p < end && *p != '\n' && *p != kCtrlZ)
        ++p;
    return p;
}

// Position of the first byte that is not a CR.
const char* SkipCRs(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr))) & 0xFFFF;
        if (others != 0)
            return p + std::countr_zero(others);
        p += 16;
    }
#endif
    while (p < end && *p == '\r')
        ++p;
    return p;
}

}  // namespace

TextFile::TextFile() = default;

TextFile::~TextFile()
{
    CloseQuietly();
}

void TextFile::Assign(const std::string& fileName)
{
    CloseQuietly();
    fileName_ = fileName;
    standardInput_ = false;
    if (CharacterCount(fileName) > kMaxNameLength)
        throw EInOutError(io::PathNotFound, fileName_);
}

void TextFile::AssignStandardInput()
{
    CloseQuietly();
    fileName_.assign(1, '-');
    standardInput_ = true;
}

void TextFile::Reset()
{
    CloseQuietly();
    if (standardInput_)
        input_.OpenStandardInput();
    else
        input_.Open(fileName_);
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferSize + kBufferSlack);
    pos_ = end_ = buffer_.get();
    buffer_[0] = kCtrlZ; // see Marks()
    atEnd_ = false;
}

void TextFile::Rewind()
{
    input_.Rewind();
    pos_ = end_ = buffer_.get();
    buffer_[0] = kCtrlZ; // see Marks()
    atEnd_ = false;
}

bool TextFile::Fill()
{
    if (atEnd_)
        return false;
    const std::size_t n = input_.Read(buffer_.get(), kBufferSize);
    pos_ = buffer_.get();
    end_ = pos_ + n;
    buffer_[n] = kCtrlZ; // see Marks()
    atEnd_ = n == 0;
    return n > 0;
}

std::string_view TextFile::ReadLn(std::size_t keep)
{
    // The common case: the whole line is in the buffer and ends in LF or CR LF.
    const char* stop = FindLowByte(pos_, end_);
    std::size_t next = 0;
    if (stop < end_ && *stop == '\n')
        next = 1;
    else if (end_ - stop >= 2 && stop[0] == '\r' && stop[1] == '\n')
        next = 2;
    if (next != 0) {
        const std::string_view line(pos_, std::min<std::size_t>(stop - pos_, keep));
        pos_ = stop + next;
        return line;
    }
    return GatherLine(keep);
}

std::string_view TextFile::GatherLine(std::size_t keep)
{
    line_.clear();
    for (;;) {
        if (pos_ == end_ && !Fill())
            return line_;
        if (line_.size() >= keep) {
            // Nothing more is kept: only the line's end is left to find, and a CR on
            // the way changes nothing.
            pos_ = FindLineEnd(pos_, end_);
            if (pos_ == end_)
                continue;
            ++pos_;
            return line_;
        }
        const char* stop = FindLowByte(pos_, end_);
        line_.append(pos_, std::min<std::size_t>(static_cast<std::size_t>(stop - pos_), keep - line_.size()));
        pos_ = stop;
        if (pos_ == end_)
            continue;
        const char c = *pos_++;
        if (c == '\n' || c == kCtrlZ)
            return line_;
        if (c == '\r')
            pos_ = SkipCRs(pos_, end_); // dropped, and every CR right after it
        else if (line_.size() < keep)
            line_ += c;
    }
}

std::uint64_t TextFile::Marks(const char* block) const
{
    std::uint64_t marks = 0;
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi8(kCtrlZ);
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const unsigned low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, limit), chunk)));
        marks |= static_cast<std::uint64_t>(low) << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i)
        marks |= static_cast<std::uint64_t>(static_cast<unsigned char>(block[i]) <= kCtrlZ) << i;
#endif
    const std::ptrdiff_t left = end_ - block;
    if (left < 64)
        marks = (marks & ((std::uint64_t{1} << left) - 1)) | (std::uint64_t{1} << left);
    return marks;
}

bool TextFile::Eof()
{
    if (pos_ == end_ && !Fill())
        return true;
    return *pos_ == kCtrlZ;
}

void TextFile::Close()
{
    input_.Close();
}

void TextFile::CloseQuietly() noexcept
{
    input_.CloseQuietly();
}

}  // namespace rtl
