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
    for (const char c : latin1) {
        if (!IsPlain(static_cast<char16_t>(static_cast<unsigned char>(c))))
            return false;
    }
    return true;
}

}  // namespace textstore
