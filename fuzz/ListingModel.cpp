#include "ListingModel.h"

#include "rtl/AnsiCodePage.h"

namespace model {

namespace {

// Splits the input into lines: LF and CR LF end a line, a lone CR is dropped unless the
// data ends or a Ctrl+Z follows, a Ctrl+Z ends a line, and a Ctrl+Z right after a line
// end (or no byte at all) ends the input. At least one line is always read.
std::vector<std::string> Lines(const std::string& in)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    do {
        std::string line;
        while (i < in.size()) {
            const char c = in[i++];
            if (c == '\n' || c == '\x1A')
                break;
            if (c == '\r') {
                if (i == in.size())
                    break;
                if (in[i] == '\n' || in[i] == '\x1A') {
                    ++i;
                    break;
                }
                continue;
            }
            line += c;
        }
        lines.push_back(line);
    } while (i < in.size() && in[i] != '\x1A');
    return lines;
}

int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

Listing List(const std::string& bytes)
{
    Listing result;
    for (const std::string& line : Lines(bytes)) {
        // Characters 10 to 1008 (1-based), less the last two.
        std::string data = line.size() > 9 ? line.substr(9, 999) : std::string();
        data = data.size() > 2 ? data.substr(0, data.size() - 2) : std::string();
        std::string shown;
        for (std::size_t at = 0; at < data.size() || (at == 0 && data.empty()); at += 2) {
            int value = 0;
            for (std::size_t k = at; k < at + 2 && k < data.size(); ++k) {
                const int d = Digit(data[k]);
                if (d < 0) {
                    char named = data[k];
                    if (named >= 'a' && named <= 'z')
                        named = static_cast<char>(named - 32);
                    result.error = "''" + rtl::AnsiToUtf8(std::string(1, named)) + "'' is not a valid integer value";
                    return result;
                }
                value = value * 16 + d;
            }
            shown += (value >= 32 && value <= 126) ? static_cast<char>(value) : '.';
            if (data.empty())
                break;
        }
        result.lines.push_back(shown);
    }
    return result;
}

}  // namespace model
