/*
 * Writes Intel HEX files of a wanted size from a fixed pseudo-random sequence, so the data is the
 * same on every run. WriteHexFile makes the records in address order; WriteShuffledHexFile calls
 * it for a temporary file, reads that back and writes the records in another order. Both format
 * records through AppendRecord and gather text in a chunk to keep the number of writes low.
 */
#include "HexGenerator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// The address must fit 16 bits, and count and type 8 bits, because each value passed to hex
// indexes a table of 16 digits.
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
    // The checksum brings the sum of all the record's bytes to 0 modulo 256. Length 2, type 4 and
    // data 00 01 sum to 7, giving F9; the outer mask turns 0x100 into 00 when the low byte is 0.
    hex((0x100 - (sum & 0xFF)) & 0xFF);
    out += '\n';
}

}  // namespace

void WriteShuffledHexFile(const std::string& path, std::uint64_t bytes)
{
    // The records of WriteHexFile, read back, and written in a shuffled order, each with
    // the extended linear address record it needs.
    const std::string plain = path + ".in-order";
    WriteHexFile(plain, bytes);
    std::FILE* in = std::fopen(plain.c_str(), "rb");
    if (!in)
        throw std::runtime_error("cannot read " + plain);
    std::vector<std::string> records;
    std::vector<std::uint32_t> uppers;
    std::uint32_t upper = 0;
    // The longest record, with 16 data bytes, takes 44 characters with its newline, so each fgets
    // reads a whole one.
    char line[128];
    while (std::fgets(line, sizeof line, in)) {
        const std::string record(line);
        // The type follows the colon, two length digits and four address digits, hence offset 7,
        // and the data starts at 9. The end record matches neither branch and is written anew at
        // the end.
        if (record.compare(7, 2, "04") == 0) {
            upper = static_cast<std::uint32_t>(std::stoul(record.substr(9, 4), nullptr, 16));
        } else if (record.compare(7, 2, "00") == 0) {
            records.push_back(record);
            uppers.push_back(upper);
        }
    }
    std::fclose(in);
    std::remove(plain.c_str());

    std::vector<std::uint32_t> order(records.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Only indices are shuffled, so records and uppers still match by position.
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    std::string chunk;
    // No 16-bit upper half equals this value, so the first record always gets its address record.
    std::uint32_t current = 0xFFFFFFFF;
    for (const std::uint32_t i : order) {
        if (uppers[i] != current) {
            current = uppers[i];
            const std::uint8_t data[2] = {static_cast<std::uint8_t>(current >> 8), static_cast<std::uint8_t>(current)};
            AppendRecord(chunk, 0, 4, data, 2);
        }
        chunk += records[i];
        if (chunk.size() > (1u << 20)) {
            std::fwrite(chunk.data(), 1, chunk.size(), f);
            chunk.clear();
        }
    }
    chunk += ":00000001FF\n";
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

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
        // The limit counts characters of the file, not image bytes, and is tested before each data
        // record. For 100 bytes, the address record (16) and two data records (44 each) give 104,
        // and the end record makes 116.
        for (int r = 0; r < 4096 && written + chunk.size() < bytes; ++r) {
            // True at address 0 too, so the file starts with an address record.
            if ((address & 0xFFFF) == 0) {
                const std::uint8_t upper[2] = {static_cast<std::uint8_t>(address >> 24),
                                               static_cast<std::uint8_t>(address >> 16)};
                AppendRecord(chunk, 0, 4, upper, 2);
            }
            std::uint8_t data[16];
            for (auto& b : data) { // a mix of text and binary, like firmware
                seed = seed * 1103515245u + 12345u;
                // The low bits of such a generator repeat after short periods, so a higher byte is
                // taken.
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
    // Closing writes out what is still buffered, so it can fail as well.
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace bench
