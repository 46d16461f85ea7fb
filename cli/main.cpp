// hextext-list: lists the text that the data bytes of Intel HEX files hold, one line per
// file line, for scripts and machines without a display.

#include "cli/StreamView.h"
#include "cli/System.h"
#include "conversion/RecordListing.h"
#include "rtl/Errors.h"

#include <cerrno>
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
                 "A file that cannot be read is reported on standard error as\n"
                 "  %s: FILE: MESSAGE\n"
                 "and the next FILE is listed. A character that is not a hex digit ends the\n"
                 "listing of its file with\n"
                 "  %s: FILE:LINE: MESSAGE\n"
                 "where LINE is the line of FILE, counted from 1 as the listing counts lines.\n"
                 "The lines listed before an error stay. A failed write to standard output\n"
                 "stops at once.\n"
                 "\n"
                 "Exit status: 0 if every file was listed, 1 if any failed or the output\n"
                 "failed, 2 for a usage error.\n",
                 kProgram, kProgram, kProgram);
    std::fputs(SystemHelp(), to);
}

// A broken pipe is the reader's choice to stop and gets no message; with SIGPIPE at
// its default the program never sees it, as other tools do.
int WriteFailed(int err)
{
    if (err != EPIPE)
        std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(err));
    return 1;
}

void Report(const std::string& where, const std::string& message)
{
    const std::string line = std::string(kProgram) + ": " + where + ": " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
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
            std::printf("%s %s\nLicense MIT: <https://opensource.org/licenses/MIT>\n", kProgram, HEXTEXT_VERSION);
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

    // A closed standard output fails every write; find out before reading anything.
    if (const int err = StandardOutputError())
        return WriteFailed(err);

    cli::StreamView out(STDOUT_FILENO);
    int status = 0;
    try {
        for (const std::string& file : files) {
            try {
                if (file == "-")
                    conversion::ListStandardInput(out);
                else
                    conversion::ListFile(file, out);
            } catch (const rtl::EConvertError& e) {
                // The lines listed before the error come first.
                out.Flush();
                Report(file + ":" + std::to_string(out.Lines() + 1), e.Message()); // 1-based
                status = 1;
            } catch (const rtl::Exception& e) {
                out.Flush();
                Report(file, e.Message());
                status = 1;
            }
        }
        out.Flush();
    } catch (const cli::WriteError& e) {
        return WriteFailed(e.Errno());
    }
    return status;
}
