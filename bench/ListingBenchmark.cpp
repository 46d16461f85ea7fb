// Throughput of the listing over generated files, through a view that only counts.
#include "HexGenerator.h"

#include "conversion/RecordListing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

class CountingView final : public conversion::TextView {
public:
    // Resets the count, so a listing that begins with Clear is counted alone rather than added to
    // earlier iterations.
    void Clear() override { lines = 0; }
    void Add(std::string_view line) override
    {
        ++lines;
        benchmark::DoNotOptimize(line.data());
    }
    std::size_t lines = 0;
};

void BM_ListFile(benchmark::State& state)
{
    const auto mib = static_cast<std::uint64_t>(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("hextext-bench-" + std::to_string(mib) + "m.hex")).string();
    // A file left by an earlier run is used again, so after a change to the generator it must be
    // deleted by hand. The size in the name keeps the cases apart.
    if (!std::filesystem::exists(path))
        bench::WriteHexFile(path, mib << 20);
    CountingView view;
    for (auto _ : state)
        conversion::ProcessFile(path, view);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    state.counters["lines"] = static_cast<double>(view.lines);
}
BENCHMARK(BM_ListFile)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DisplayLine(benchmark::State& state)
{
    const std::string line = ":10000000686578746578742076312E322E3300FF4F";
    // Declared outside the loop so that its buffer can be reused between iterations.
    std::string out;
    for (auto _ : state) {
        conversion::DisplayLine(line, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The added 1 stands for the newline the line has in a file: 43 characters count as 44 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (line.size() + 1)));
}
BENCHMARK(BM_DisplayLine);

}  // namespace

BENCHMARK_MAIN();
