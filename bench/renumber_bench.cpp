// The text-to-lines rule, the renumbering rule and the lines-to-text rule on
// a catalogue held in memory, without the file system.

#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/strings.h"

namespace {

// The fixture catalogues, repeated to about 16 MB.
const std::string& Catalogue()
{
    static const std::string text = [] {
        std::string one;
        for (const char* name : {"sq.po", "he.po", "ja.po"}) {
            std::ifstream in(std::string(ORDINEX_FIXTURES) + '/' + name, std::ios::binary);
            one.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string all;
        while (all.size() < (16u << 20))
            all += one;
        return all;
    }();
    return text;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Catalogue().size()));
}

void BM_TextToLines(benchmark::State& state)
{
    for (auto _ : state) {
        TStringList lines;
        lines.SetText(Catalogue());
        benchmark::DoNotOptimize(lines.Count());
    }
    SetBytes(state);
}

void BM_Renumber(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TStringList lines;
        lines.SetText(Catalogue());
        state.ResumeTiming();
        RenumberPlaceholders(lines);
        benchmark::DoNotOptimize(lines.ByteCount());
    }
    SetBytes(state);
}

void BM_LinesToText(benchmark::State& state)
{
    TStringList lines;
    lines.SetText(Catalogue());
    for (auto _ : state)
        benchmark::DoNotOptimize(lines.GetText());
    SetBytes(state);
}

BENCHMARK(BM_TextToLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesToText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
