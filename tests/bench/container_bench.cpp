// Costs of the resource path: unscrambling, reading a scrambled container from disk, and
// unpacking a compressed bank of the size the update manager downloads.
#include "framework/files/container.h"
#include "framework/files/inifile.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

namespace {

// Deterministic, varied bytes from the index multiplied and shifted, the same on every run.
Bank Data(std::size_t size) {
    Bank bank(size);
    for (std::size_t i = 0; i < size; ++i) bank[i] = std::uint8_t((i * 2654435761u) >> 13);
    return bank;
}

// Unscrambles one 1 MiB bank in place each iteration; ClobberMemory keeps its writes from being
// dropped.
void Unscramble(benchmark::State& state) {
    Bank bank = Data(std::size_t(state.range(0)));
    for (auto _ : state) {
        UnscrambleBank(bank, "Hq3vRk9W");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Unscramble)->Arg(1 << 20);

void ReadScrambledContainer(benchmark::State& state) {
    testsupport::TempDir dir;
    std::string path = dir / "image.png";
    // The container is written once before the loop, so only reading it back is timed.
    SaveBank(*MakePackedBank(Data(std::size_t(state.range(0))), "e", "Hq3vRk9W"), path);
    for (auto _ : state) benchmark::DoNotOptimize(ReadPackedFile(path, "Hq3vRk9W"));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReadScrambledContainer)->Arg(1 << 20);

void Uncompress(benchmark::State& state) {
    Bank text;
    // Appends whole lines until the text reaches the size, 4 MiB here, so it may run slightly past
    // it; throughput counts that true size.
    for (int i = 0; text.size() < std::size_t(state.range(0)); ++i)
        for (char c : "gfx/ship" + std::to_string(i) + ".png,123456,7890,456\n") text.push_back(std::uint8_t(c));
    // Compressed once at level 9 outside the loop, so only unpacking is timed.
    BankPtr packed = CompressBank(text, 9);
    for (auto _ : state) benchmark::DoNotOptimize(UncompressBank(*packed));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(Uncompress)->Arg(4 << 20);

void ParseSettings(benchmark::State& state) {
    TextList lines;
    for (int i = 0; i < 200; ++i) lines.push_back("key" + std::to_string(i) + " = " + std::to_string(i));
    // One lookup among 200 lines, for the last key, given in capitals.
    for (auto _ : state) benchmark::DoNotOptimize(IniGetInt(lines, "KEY199", 0));
}
BENCHMARK(ParseSettings);

}  // namespace

BENCHMARK_MAIN();
