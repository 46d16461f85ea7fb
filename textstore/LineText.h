#pragma once
// A view of one line of the text box's text as the line store keeps it: one byte a
// character when every character is up to U+00FF (Latin-1; listing lines always are),
// UTF-16 otherwise. Either way it reads as UTF-16 code units. Like a string view it
// does not own its characters and is valid until the store changes.

#include <cstddef>
#include <string>
#include <string_view>

namespace textstore {

class LineText {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    constexpr LineText() = default;
    constexpr LineText(std::string_view latin1) : latin1_(latin1.data()), size_(latin1.size()) {}
    constexpr LineText(std::u16string_view utf16) : utf16_(utf16.data()), size_(utf16.size()) {}
    constexpr LineText(const char16_t* utf16) : LineText(std::u16string_view(utf16)) {}

    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    // The UTF-16 code unit at `i` (0-based).
    constexpr char16_t operator[](std::size_t i) const
    {
        return utf16_ ? utf16_[i] : static_cast<char16_t>(static_cast<unsigned char>(latin1_[i]));
    }

    // Which form the characters are kept in; read them with the matching accessor.
    constexpr bool IsLatin1() const { return utf16_ == nullptr; }
    constexpr std::string_view Latin1() const { return {latin1_, IsLatin1() ? size_ : 0}; }
    constexpr std::u16string_view Utf16() const { return {utf16_, IsLatin1() ? 0 : size_}; }

    // Calls `f` with the characters as a std::string_view (Latin-1) or a
    // std::u16string_view, for loops that should not test the form at every character.
    template <class F>
    constexpr decltype(auto) Visit(F&& f) const
    {
        return IsLatin1() ? f(Latin1()) : f(Utf16());
    }

    // The characters from `pos` (0-based), at most `count` of them; clamped as
    // std::string_view::substr is, except that a `pos` past the end gives an empty text.
    constexpr LineText substr(std::size_t pos, std::size_t count = npos) const
    {
        pos = pos < size_ ? pos : size_;
        count = count < size_ - pos ? count : size_ - pos;
        return IsLatin1() ? LineText(std::string_view(latin1_ + pos, count))
                          : LineText(std::u16string_view(utf16_ + pos, count));
    }

    // The characters as UTF-16, for painting, copying and comparing.
    void AppendTo(std::u16string& out) const
    {
        if (IsLatin1()) { // each byte widens to its own code
            const auto* bytes = reinterpret_cast<const unsigned char*>(latin1_);
            out.append(bytes, bytes + size_);
        } else {
            out.append(utf16_, size_);
        }
    }
    std::u16string ToUtf16() const
    {
        std::u16string out;
        out.reserve(size_);
        AppendTo(out);
        return out;
    }

    friend bool operator==(const LineText& a, const LineText& b)
    {
        if (a.size_ != b.size_)
            return false;
        if (a.IsLatin1() && b.IsLatin1())
            return a.Latin1() == b.Latin1();
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }

private:
    const char* latin1_ = "";
    const char16_t* utf16_ = nullptr; // set only for UTF-16 lines
    std::size_t size_ = 0;
};

}  // namespace textstore
