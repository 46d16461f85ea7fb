#pragma once

#include <cstdint>
#include <string_view>

namespace conversion {

// The value of `s` read as a hexadecimal number, most significant digit first, kept in
// 32 bits without an overflow check. "" gives 0. The first character that is not a
// hexadecimal digit raises rtl::EConvertError naming it after upper-casing.
std::int32_t Hex2Int(std::string_view s);

}  // namespace conversion
