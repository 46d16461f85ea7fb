// Lists generated files into the real window, offscreen, until the last lines are
// painted, then resizes and scrolls it; reports times and peak memory.
// Usage: window_benchmark [SIZE_MIB...]   (default: 10 100)

#include "HexGenerator.h"

#include "Unit1.h"
#include "vcl/Application.h"

#include <QElapsedTimer>
#include "vcl/Memo.h"
#include <QScrollBar>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<unsigned> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty())
        sizes = {10, 100};

    int qtArgc = 1;
    vcl::TApplication application(qtArgc, argv);
    vcl::Application->Initialize();
    TForm1 form;
    sFN = QStringLiteral("benchmark"); // no dialog at the first showing
    form.show();
    vcl::TMemo* memo = form.Memo1;
    auto paint = [&] { memo->viewport()->repaint(); QCoreApplication::processEvents(); };

    for (const unsigned mib : sizes) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("hextext-window-bench-" + std::to_string(mib) + "m.hex")).string();
        if (!std::filesystem::exists(path))
            bench::WriteHexFile(path, std::uint64_t{mib} << 20);
        sFN = QString::fromStdString(path);

        const double list = Millis([&] { form.ProcessFile(); paint(); });
        const double resize = Millis([&] { form.resize(form.width() + 120, form.height()); paint(); });
        const double resizeBack = Millis([&] { form.resize(form.width() - 120, form.height()); paint(); });
        // Narrow enough that every line wraps.
        const double narrow = Millis([&] { form.resize(120, form.height()); paint(); });
        const double narrowBack = Millis([&] { form.resize(form.width() + 148, form.height()); paint(); });
        const double scrollTop = Millis([&] { memo->verticalScrollBar()->setValue(0); paint(); });
        const double scrollMiddle = Millis([&] {
            memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum() / 2);
            paint();
        });
        std::printf("%4u MiB, %zu lines: list and paint %.0f ms; resize %.0f / %.0f ms, "
                    "to wrap every line %.0f / %.0f ms; "
                    "scroll to top %.0f ms, to middle %.0f ms; peak memory %.0f MiB\n",
                    mib, memo->Lines().LineCount() - 1, list, resize,
                    resizeBack, narrow, narrowBack, scrollTop, scrollMiddle, PeakMiB());
        std::fflush(stdout);
    }
    return 0;
}
