#include "HexGenerator.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

void AppendRecord(std::string& out, unsigned address, unsigned type, const std::uint8_t* data, unsigned count)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto hex = [&](unsigned byte) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    };
    unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
    out += ':';
    hex(count);
    hex(address >> 8);
    hex(address & 0xFF);
    hex(type);
    for (unsigned i = 0; i < count; ++i) {
        hex(data[i]);
        sum += data[i];
    }
    hex((0x100 - (sum & 0xFF)) & 0xFF);
    out += '\n';
}

}  // namespace

void WriteHexFile(const std::string& path, std::uint64_t bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::string chunk;
    std::uint64_t written = 0;
    std::uint32_t address = 0;
    std::uint32_t seed = 12345;
    while (written < bytes) {
        chunk.clear();
        for (int r = 0; r < 4096 && written + chunk.size() < bytes; ++r) {
            if ((address & 0xFFFF) == 0) {
                const std::uint8_t upper[2] = {static_cast<std::uint8_t>(address >> 24),
                                               static_cast<std::uint8_t>(address >> 16)};
                AppendRecord(chunk, 0, 4, upper, 2);
            }
            std::uint8_t data[16];
            for (auto& b : data) { // a mix of text and binary, like firmware
                seed = seed * 1103515245u + 12345u;
                b = static_cast<std::uint8_t>(seed >> 16);
            }
            AppendRecord(chunk, address & 0xFFFF, 0, data, 16);
            address += 16;
        }
        std::fwrite(chunk.data(), 1, chunk.size(), f);
        written += chunk.size();
    }
    const std::string end = ":00000001FF\n";
    std::fwrite(end.data(), 1, end.size(), f);
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace bench
