// Writes a synthetic Intel HEX file of about SIZE MiB, its records in address order or
// shuffled: make-bench-hex FILE SIZE_MIB [shuffled]
#include "HexGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    const bool shuffled = argc == 4 && std::strcmp(argv[3], "shuffled") == 0;
    if (argc != 3 && !shuffled) {
        std::fprintf(stderr, "usage: make-bench-hex FILE SIZE_MIB [shuffled]\n");
        return 2;
    }
    try {
        const std::uint64_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
        if (shuffled)
            bench::WriteShuffledHexFile(argv[1], bytes);
        else
            bench::WriteHexFile(argv[1], bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-bench-hex: %s\n", e.what());
        return 1;
    }
    return 0;
}
