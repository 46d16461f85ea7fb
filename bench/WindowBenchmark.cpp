// Lists generated files into the real window, offscreen, until the last lines are
// painted, side by side with hextext-list on the same file; then changes the width,
// scrolls, searches the whole text as Find does, shows the strings view of the same
// file beside the file-lines view, and reports times and memory.
// Usage: window_benchmark [CASE...]   (default: 10 100)
//   N    a file of about N MiB of 16-byte data records
//   Ne   a file of N MiB of empty lines
// Files are written to the temporary folder and removed afterwards unless
// HEXTEXT_BENCH_KEEP is set. Each case runs in a process of its own, so that its peak
// memory is its own.

#include "HexGenerator.h"

#include "Unit1.h"
#include "textstore/TextFinder.h"
#include "vcl/Application.h"
#include "vcl/Memo.h"

#include <QAction>
#include <QElapsedTimer>
#include <QScrollBar>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Step>
double Millis(Step&& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Case {
    std::string name;
    std::string path;
};

void WriteEmptyLines(const std::string& path, std::uint64_t bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    const std::string chunk(1 << 20, '\n');
    for (std::uint64_t written = 0; written < bytes; written += chunk.size())
        std::fwrite(chunk.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), bytes - written)), f);
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

Case Prepare(const std::string& name)
{
    const bool empty = !name.empty() && name.back() == 'e';
    const std::uint64_t mib = std::strtoull(name.c_str(), nullptr, 10);
    Case c;
    c.name = std::to_string(mib) + (empty ? " MiB of empty lines" : " MiB of records");
    c.path = (std::filesystem::temp_directory_path() / ("hextext-window-bench-" + name + ".hex")).string();
    if (!std::filesystem::exists(c.path)) {
        if (empty)
            WriteEmptyLines(c.path, mib << 20);
        else
            bench::WriteHexFile(c.path, mib << 20);
    }
    return c;
}

// Best of three runs of the lister, output thrown away, file already in the page cache.
double ListerMillis(const std::string& lister, const std::string& path)
{
    const std::string command = "'" + lister + "' '" + path + "' > /dev/null";
    double best = 1e12;
    for (int i = 0; i < 3; ++i) {
        const double ms = Millis([&] {
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("hextext-list failed on " + path);
        });
        best = std::min(best, ms);
    }
    return best;
}

int RunWindow(int argc, char** argv, const Case& c, double listerMs)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    vcl::TApplication application(qtArgc, argv);
    vcl::Application->Initialize();
    TForm1 form;
    sFN = QStringLiteral("benchmark"); // no dialog at the first showing
    form.show();
    vcl::TMemo* memo = form.Memo1;
    auto paint = [&] { memo->viewport()->repaint(); QCoreApplication::processEvents(); };
    paint();
    const double emptyWindow = PeakMiB();
    (void)argc;

    sFN = QString::fromStdString(c.path);
    const double list = Millis([&] { form.ProcessFile(); paint(); });
    const double listed = PeakMiB();
    const double wider = Millis([&] { form.resize(form.width() + 120, form.height()); paint(); });
    const double back = Millis([&] { form.resize(form.width() - 120, form.height()); paint(); });
    // Narrow enough that every line wraps: the rows in view are counted at once, the
    // rest while the window is idle.
    const double narrow = Millis([&] { form.resize(120, form.height()); paint(); });
    const double counted = Millis([&] {
        while (memo->VisualRowCount() == 0 || !memo->RowsExact())
            QCoreApplication::processEvents();
    });
    const double widen = Millis([&] { form.resize(form.width() + 148, form.height()); paint(); });
    const double scrollTop = Millis([&] { memo->verticalScrollBar()->setValue(0); paint(); });
    const double scrollMiddle = Millis([&] {
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum() / 2);
        paint();
    });
    const double peakListed = PeakMiB();

    // A search that finds nothing runs through the whole text: the slowest Find.
    auto search = [&](std::u16string_view text, bool matchCase) {
        const textstore::TextFinder finder(text, matchCase);
        double best = 1e12;
        for (int i = 0; i < 3; ++i) {
            best = std::min(best, Millis([&] {
                if (finder.Find(memo->Lines(), {}, true, true))
                    throw std::runtime_error("the benchmark's text was found");
            }));
        }
        return best;
    };
    const double findCase = search(u"no such text", true);
    const double findAnyCase = search(u"No Such Text", false);
    const double findBack = Millis([&] {
        if (textstore::TextFinder(u"no such text", false).Find(memo->Lines(), memo->Lines().End(), false, true))
            throw std::runtime_error("the benchmark's text was found");
    });
    const std::size_t listingLines = memo->Lines().LineCount() - 1;

    // The two views of the file, each listed twice, best time: switching lists the file
    // again in the chosen view.
    auto view = [&](QAction* action) {
        double best = 1e12;
        for (int i = 0; i < 2; ++i) {
            form.FileLines1->setChecked(true); // from the other view each time
            if (action == form.FileLines1)
                form.StringsAtAddresses1->setChecked(true);
            best = std::min(best, Millis([&] { action->trigger(); paint(); }));
        }
        return best;
    };
    const double linesView = view(form.FileLines1);
    const double stringsView = view(form.StringsAtAddresses1);
    const std::size_t strings = memo->Lines().LineCount() - 1;

    std::printf("%s, %zu lines:\n"
                "  hextext-list %.0f ms; window lists and paints in %.0f ms (%.1fx)\n"
                "  memory: empty window %.0f MiB, after listing %.0f MiB (+%.0f), peak %.0f MiB (+%.0f)\n"
                "  width change %.1f / %.1f ms; to wrap every line %.1f ms (all rows counted %.0f ms later), back %.1f ms\n"
                "  scroll to top %.1f ms, to middle %.1f ms\n"
                "  find through the whole text: %.0f ms matching case, %.0f ms ignoring case, %.0f ms up\n"
                "  views (switch, list, paint): file lines %.0f ms; strings at addresses %.0f ms (%.2fx), %zu strings\n"
                "  peak memory with both views %.0f MiB\n",
                c.name.c_str(), listingLines, listerMs, list, list / listerMs, emptyWindow, listed,
                listed - emptyWindow, peakListed, peakListed - emptyWindow, wider, back, narrow, counted, widen,
                scrollTop, scrollMiddle, findCase, findAnyCase, findBack, linesView, stringsView,
                stringsView / linesView, strings, PeakMiB());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty())
        names = {"10", "100"};
    const std::string lister = (std::filesystem::absolute(argv[0]).parent_path().parent_path() / "hextext-list").string();

    int status = 0;
    for (const std::string& name : names) {
        const Case c = Prepare(name);
        const double listerMs = ListerMillis(lister, c.path);
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            _exit(RunWindow(argc, argv, c, listerMs));
        int childStatus = 0;
        waitpid(child, &childStatus, 0);
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
            status = 1;
        if (std::getenv("HEXTEXT_BENCH_KEEP") == nullptr)
            std::filesystem::remove(c.path);
    }
    return status;
}
