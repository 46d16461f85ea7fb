// The text box's whole-text operations on a listing of 2 million lines (34 million
// characters, as a 88 MB Intel HEX file gives): reopening it with and without an
// assistive tool listening, Select All, and copying it all.
// Run offscreen, or under an X server (QT_QPA_PLATFORM=xcb) to include the desktop's
// primary selection and clipboard.
// Usage: memo_benchmark [--benchmark_filter=...]

#include "vcl/AccessibleReports.h"
#include "vcl/Memo.h"

#include <QAccessible>
#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kLines = 2'000'000;
constexpr std::size_t kLineLength = 16; // 16 data bytes a record

// A listing as the window holds it: mostly dots with some text, as firmware gives.
textstore::LineStore Listing()
{
    textstore::LineStore lines;
    lines.Reserve(kLines, kLines * kLineLength);
    std::string line(kLineLength, '.');
    for (std::size_t i = 0; i < kLines; ++i) {
        line[i % kLineLength] = static_cast<char>('A' + i % 26);
        lines.AddLine(line);
        line[i % kLineLength] = '.';
    }
    return lines;
}

std::unique_ptr<vcl::TMemo> ShownMemo()
{
    auto memo = std::make_unique<vcl::TMemo>();
    memo->resize(268, 529);
    memo->show();
    return memo;
}

// What Qt's AT-SPI bridge does with a report: the texts it carries are turned into
// UTF-8 for the message bus, and the caret is read back through the interface.
void BridgeLike(QAccessibleEvent* event)
{
    std::size_t bytes = 0;
    switch (event->type()) {
    case QAccessible::TextInserted:
        bytes = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted().toUtf8().size();
        break;
    case QAccessible::TextRemoved:
        bytes = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved().toUtf8().size();
        break;
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        bytes = update->textRemoved().toUtf8().size() + update->textInserted().toUtf8().size();
        break;
    }
    case QAccessible::TextCaretMoved:
        if (QAccessibleInterface* box = event->accessibleInterface())
            bytes = static_cast<std::size_t>(box->textInterface()->cursorPosition());
        break;
    default:
        break;
    }
    benchmark::DoNotOptimize(bytes);
}

// Reopening the listing over itself, as File > Open of the same file does; arg 1: an
// assistive tool listens.
void Reopen(benchmark::State& state)
{
    const bool listening = state.range(0) != 0;
    auto memo = ShownMemo();
    memo->SetLines(Listing());
    if (listening) {
        QAccessible::queryAccessibleInterface(memo.get());
        vcl::accessible::SetListener(BridgeLike);
    }
    for (auto _ : state) {
        state.PauseTiming();
        textstore::LineStore next = Listing();
        state.ResumeTiming();
        memo->SetLines(std::move(next));
        QApplication::processEvents();
    }
    vcl::accessible::SetListener(nullptr);
}
BENCHMARK(Reopen)->Arg(0)->Arg(1)->ArgName("listening")->Unit(benchmark::kMillisecond)->Iterations(5);

void SelectAll(benchmark::State& state)
{
    auto memo = ShownMemo();
    memo->SetLines(Listing());
    for (auto _ : state) {
        memo->selectAll();
        QApplication::processEvents();
        state.PauseTiming();
        memo->MoveCaretToEnd();
        state.ResumeTiming();
    }
}
BENCHMARK(SelectAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void CopyAll(benchmark::State& state)
{
    auto memo = ShownMemo();
    memo->SetLines(Listing());
    memo->selectAll();
    for (auto _ : state) {
        memo->copy();
        QApplication::processEvents();
    }
    state.counters["chars"] = static_cast<double>(memo->selectedText().size());
}
BENCHMARK(CopyAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// The selection's text alone, without the clipboard.
void SelectedText(benchmark::State& state)
{
    auto memo = ShownMemo();
    memo->SetLines(Listing());
    memo->selectAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(memo->selectedText());
}
BENCHMARK(SelectedText)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
