#include "textstore/TextMeasure.h"

namespace textstore {

bool IsPlain(std::u16string_view line)
{
    for (const char16_t c : line) {
        if (!IsPlain(c))
            return false;
    }
    return true;
}

bool IsPlain(std::string_view latin1)
{
    // No early exit: the loop stays simple enough to run many bytes at a time.
    bool plain = true;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        plain &= (b >= 0x20 && b <= 0x7E) | (b >= 0xA0 && b != 0xAD);
    }
    return plain;
}

}  // namespace textstore
