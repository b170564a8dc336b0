// The text-to-lines rule, the renumbering rule and the lines-to-text rule on
// a catalogue held in memory, without the file system.

#include <fstream>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>

#include "convert/RenumberPlaceholders.h"
#include "convert/RenumberText.h"
#include "platform/rtl/strings.h"

namespace {

// The fixture catalogues, repeated to about 16 MB.
const std::string& Catalogue()
{
    // Read and built on the first call only; the benchmarks that use the catalogue share this one
    // string.
    static const std::string text = [] {
        std::string one;
        for (const char* name : {"sq.po", "he.po", "ja.po"}) {
            std::ifstream in(std::string(ORDINEX_FIXTURES) + '/' + name, std::ios::binary);
            one.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::string all;
        // Whole copies are appended until the text reaches 16 MiB, so it can end up larger:
        // fixtures of 3 MiB together would give six copies, 18 MiB.
        while (all.size() < (16u << 20))
            all += one;
        return all;
    }();
    return text;
}

void SetBytes(benchmark::State& state)
{
    // The library wants the total over the run, not the size of one pass: 10 iterations over 16
    // MiB count as 160 MiB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Catalogue().size()));
}

void BM_TextToLines(benchmark::State& state)
{
    for (auto _ : state) {
        // Constructed inside the loop, so the time covers freeing the lines as well as splitting
        // the text.
        TStringList lines;
        lines.SetText(Catalogue());
        benchmark::DoNotOptimize(lines.Count());
    }
    SetBytes(state);
}

void BM_Renumber(benchmark::State& state)
{
    for (auto _ : state) {
        // Renumbering changes the lines in place, so each pass needs a fresh, unconverted list.
        // The clock stands still while that list is built; otherwise the split would be counted
        // too.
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
    // The text is split once, before the loop, so that only the joining is timed.
    TStringList lines;
    lines.SetText(Catalogue());
    for (auto _ : state)
        benchmark::DoNotOptimize(lines.GetText());
    SetBytes(state);
}

// The one pass of the conversion over the text as read, into a reused buffer.
void RenumberTextOf(benchmark::State& state, const std::string& text)
{
    TByteBuffer out;
    for (auto _ : state) {
        out.clear();
        RenumberText(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_RenumberText(benchmark::State& state) { RenumberTextOf(state, Catalogue()); }

void BM_RenumberTextAdjacentPlaceholders(benchmark::State& state)
{
    // One line of 2,000,001 bytes: a million two-byte placeholders with nothing between them, then
    // a line feed. Being static, it is built once however often the library calls the function.
    static const std::string text = [] {
        std::string s;
        for (int i = 0; i < 1000000; ++i)
            s += "%s";
        return s + "\n";
    }();
    RenumberTextOf(state, text);
}

// Two million line feeds and no other byte, which leaves only the cost of handling a line. The
// temporary string lives until RenumberTextOf returns.
void BM_RenumberTextEmptyLines(benchmark::State& state) { RenumberTextOf(state, std::string(2000000, '\n')); }

BENCHMARK(BM_TextToLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberTextAdjacentPlaceholders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberTextEmptyLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
