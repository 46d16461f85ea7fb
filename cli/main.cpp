// hextext-list: lists the text that the data bytes of Intel HEX files hold, one line per
// file line, for scripts and machines without a display.

#include "cli/ListerMain.h"
#include "cli/StreamView.h"
#include "conversion/RecordListing.h"
#include "rtl/Errors.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kProgram = "hextext-list";

void PrintUsage(std::FILE* to)
{
    std::fprintf(to,
                 "Usage: %s [FILE...]\n"
                 "Lists the data bytes of each Intel HEX FILE, one output line per file line:\n"
                 "bytes 32 to 126 as their ASCII character, every other byte as \".\".\n"
                 "With no FILE, or when FILE is -, reads standard input.\n"
                 "\n"
                 "  --help     show this help and exit\n"
                 "  --version  show the version and exit\n"
                 "\n"
                 "Exit status: 0 if every file was listed, 1 if any failed, 2 for a usage error.\n",
                 kProgram);
    std::fputs(SystemHelp(), to);
}

}  // namespace

int ListerMain(int argc, char** argv)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            PrintUsage(stdout);
            return 0;
        } else if (!optionsEnded && arg == "--version") {
            std::printf("%s %s\n", kProgram, HEXTEXT_VERSION);
            return 0;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "%s: unknown option '%s'\n", kProgram, arg.c_str());
            PrintUsage(stderr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty())
        files.push_back("-");

    cli::StreamView out(STDOUT_FILENO);
    int status = 0;
    for (const std::string& file : files) {
        try {
            if (file == "-")
                conversion::ProcessStandardInput(out);
            else
                conversion::ProcessFile(file, out);
        } catch (const rtl::Exception& e) {
            // The lines listed before the error come first.
            out.Flush();
            const std::string line = std::string(kProgram) + ": " + file + ": " + e.Message() + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
            status = 1;
        }
    }
    if (!out.Flush()) {
        std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno));
        return 1;
    }
    return status;
}
