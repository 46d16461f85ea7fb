// hextext-list: lists the text that the data bytes of Intel HEX files hold, one line per
// file line, for scripts and machines without a display.

#include "cli/Console.h"
#include "cli/BufferedOutput.h"
#include "cli/System.h"
#include "conversion/RecordListing.h"
#include "image/StringsListing.h"
#include "rtl/DisplayName.h"
#include "rtl/Errors.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kProgram = "hextext-list";

std::string Usage()
{
    const std::string program = kProgram;
    std::string help = "Usage: " + program + " [--strings[=MIN]] [FILE...]\n"
        "Lists the data bytes of each Intel HEX FILE, one output line per file line:\n"
        "bytes 32 to 126 as their ASCII character, every other byte as \".\".\n"
        "With no FILE, or when FILE is -, reads standard input.\n"
        "\n"
        "  --strings[=MIN]  list the strings of each Intel HEX, S-record or TI-TXT\n"
        "                   FILE instead: every run of at least MIN (default 4) bytes\n"
        "                   32 to 126 at consecutive addresses, one line each, as\n"
        "                     ADDRESS  TEXT\n"
        "                   with the first byte's address in 8 hex digits, in address\n"
        "                   order. With more than one FILE each line starts with\n"
        "                   \"FILE:\". Warnings (checksums, bytes written twice) go to\n"
        "                   standard error.\n"
        "  --help           show this help and exit\n";
    if (*SystemHelpOption() != '\0')
        help += "  " + std::string(SystemHelpOption()) + "               the same as --help\n";
    help += "  --version        show the version and exit\n"
        "\n"
        "A file that cannot be read is reported on standard error as\n"
        "  " + program + ": FILE: MESSAGE\n"
        "and the next FILE is listed. A character that is not a hex digit ends the\n"
        "listing of its file with\n"
        "  " + program + ": FILE:LINE: MESSAGE\n"
        "where LINE is the line of FILE, counted from 1 as the listing counts lines.\n"
        "The lines listed before an error stay. A failed write to standard output\n"
        "stops at once.\n"
        "\n"
        "Exit status: 0 if every file was listed, 1 if any failed or the output\n"
        "failed, 2 for a usage error.\n"
        "\n"
        "Examples:\n"
        "  " + program + " --strings fw.hex | grep -q 'v1.2.3'     a version check in CI\n"
        "  diff <(" + program + " --strings a.hex) <(" + program + " --strings b.hex)\n"
        "      compares the text of two builds, whatever their record sizes\n";
    return help + SystemHelp();
}

// Text for the user on standard error; a failure to show it leaves nothing to tell.
void Tell(const std::string& text)
{
    cli::WriteAll(STDERR_FILENO, text);
}

// A broken pipe is the reader's choice to stop and gets no message; with SIGPIPE at
// its default the program never sees it, as other tools do.
int WriteFailed(int err)
{
    if (err != EPIPE)
        Tell(std::string(kProgram) + ": write error: " + std::strerror(err) + "\n");
    return 1;
}

void Report(const std::string& where, const std::string& message)
{
    Tell(std::string(kProgram) + ": " + rtl::DisplayName(where) + ": " + message + "\n");
}

// Standard output for --help and --version.
int Answer(const std::string& text)
{
    return cli::WriteAll(STDOUT_FILENO, text) ? 0 : WriteFailed(errno);
}

bool IsHelpOption(const std::string& arg)
{
    return arg == "--help" || (*SystemHelpOption() != '\0' && arg == SystemHelpOption());
}

// Warnings of the strings listing, each on a line of its own on standard error.
class StandardErrorWarnings final : public image::WarningSink {
public:
    void Warning(const std::string& message) override
    {
        Tell(std::string(kProgram) + ": " + message + "\n");
    }
};

// The value of --strings=MIN: a decimal number from 1 up; 0 when it is not one.
std::size_t MinLength(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<std::size_t>(std::stoul(text));
}

// Lists the strings of each file; the listing's rules for errors and the exit status.
int ListStrings(const std::vector<std::string>& files, std::size_t minLength, cli::BufferedOutput& out)
{
    StandardErrorWarnings warnings;
    int status = 0;
    for (const std::string& file : files) {
        const std::string prefix = files.size() > 1 ? file + ":" : std::string();
        const image::LineSink line = [&](std::string_view text) { out.WriteLine(prefix, text); };
        try {
            if (file == "-")
                image::ListStandardInputStrings(file, minLength, line, warnings);
            else
                image::ListStrings(file, minLength, line, warnings);
        } catch (const image::EImageError& e) {
            out.Flush(); // the strings before the error come first
            Tell(std::string(kProgram) + ": " + e.Message() + "\n");
            status = 1;
        } catch (const rtl::Exception& e) {
            out.Flush();
            Report(file, e.Message());
            status = 1;
        }
    }
    out.Flush();
    return status;
}

}  // namespace

int ListerMain(int argc, char** argv)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    bool strings = false;
    std::size_t minLength = image::kDefaultMinLength;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelpOption(arg)) {
            return Answer(Usage());
        } else if (!optionsEnded && arg == "--version") {
            return Answer(std::string(kProgram) + " " + HEXTEXT_VERSION
                          + "\nLicense MIT: <https://opensource.org/licenses/MIT>\n");
        } else if (!optionsEnded && arg == "--strings") {
            strings = true;
        } else if (!optionsEnded && arg.starts_with("--strings=")) {
            strings = true;
            minLength = MinLength(arg.substr(10));
            if (minLength == 0) {
                Tell(std::string(kProgram) + ": --strings needs a length of 1 or more, not '" + arg.substr(10)
                     + "'\n" + Usage());
                return 2;
            }
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            Tell(std::string(kProgram) + ": unknown option '" + arg + "'\n" + Usage());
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

    cli::BufferedOutput out(STDOUT_FILENO);
    int status = 0;
    try {
        if (strings)
            return ListStrings(files, minLength, out);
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
