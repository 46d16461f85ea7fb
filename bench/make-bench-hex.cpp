// Writes a synthetic Intel HEX file of about SIZE MiB: make-bench-hex FILE SIZE_MIB
#include "HexGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-bench-hex FILE SIZE_MIB\n");
        return 2;
    }
    try {
        bench::WriteHexFile(argv[1], std::strtoull(argv[2], nullptr, 10) << 20);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-bench-hex: %s\n", e.what());
        return 1;
    }
    return 0;
}
