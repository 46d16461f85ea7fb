#pragma once
// The strings of a firmware image at their load addresses: every maximal run of bytes
// 32..126 at consecutive addresses that is at least `minLength` bytes long, one line
// each, "AAAAAAAA  text" (the first byte's address in 8 upper-case hex digits, two
// spaces, the text), in address order. Reads Intel HEX, Motorola S-record and TI-TXT;
// the format is chosen by the file's first non-blank line.

#include "image/ImageError.h"
#include "image/WarningSink.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace image {

// Receives each line, without a line end.
using LineSink = std::function<void(std::string_view line)>;

inline constexpr std::size_t kDefaultMinLength = 4; // as strings(1)

// Lists the strings of the file at `path`. Raises rtl::EInOutError when the file cannot
// be opened or read (the listing's codes and messages) and image::EImageError for a
// malformed record or a file of no known format; the lines of the strings that ended
// before the bad record have then been handed out. Checksum and overwrite warnings go
// to `warnings`; the data is kept.
void ListStrings(const std::string& path, std::size_t minLength, const LineSink& out, WarningSink& warnings);

// The same for the process's standard input; `name` stands for it in messages.
void ListStandardInputStrings(const std::string& name, std::size_t minLength, const LineSink& out,
                              WarningSink& warnings);

}  // namespace image
