// Table images: preparing a 5 MB image in place (checks, relocations and, for a big-endian image, the
// byte swaps), in MB/s, and preparing the same buffer again (checks only); also the downloaded file
// list's load of 20,000 names with its searches; and the table's rows for both byte orders against a
// plain loop writing the cache lines the prepare writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PairedRows.h"
#include "data/CResourceManager.h"
#include "data/RParserImage.h"
#include "tableimage/TableImageWriter.h"

namespace {

constexpr size_t kTargetImageBytes = 5u * 1024u * 1024u;
constexpr int kFileListNames = 20000;
// One image holds at most 65,535 relocated words, so the rows carry one text each and enough numbers
// for about 110 bytes a row in the image (76 of fields, the pooled text, its directory entry).
constexpr size_t kApproxRowBytes = 110;
constexpr int kNumberFields = 15;

// A table of rows like the master data's: an id text and numbers of every width.
std::vector<uint8_t> MakeImage(bool bigEndian) {
    tableimage::TableImageWriter writer;
    writer.SetSorted(true);
    writer.SetBigEndian(bigEndian);
    const int rows = static_cast<int>(kTargetImageBytes / kApproxRowBytes);
    char id[16];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(id, sizeof(id), "cd%07d", i);
        tableimage::RecordBuilder row;
        row.Text(std::string(id)).I32(i).U32(0x01020304u).F32(1.5f).I16(-3).U8(7).Pad(1);
        for (int f = 0; f < kNumberFields; ++f) row.I32(i + f);
        writer.Add("tBenchRow", row);
    }
    std::string error;
    std::vector<uint8_t> image = writer.Build(&error);
    if (!error.empty()) std::fprintf(stderr, "table image writer: %s\n", error.c_str());
    return image;
}

void BM_PrepareTableImage(benchmark::State& state) {
    const bool bigEndian = state.range(0) != 0;
    const std::vector<uint8_t> image = MakeImage(bigEndian);
    std::vector<uint8_t> buffer(image.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(buffer.data(), image.data(), image.size());
        state.ResumeTiming();
        RParserImage reader;
        if (!reader.Init(buffer.data(), buffer.size())) state.SkipWithError("image rejected");
        benchmark::DoNotOptimize(reader.NumStruct());
    }
    state.SetBytesProcessed(static_cast<int64_t>(image.size()) * state.iterations());
    state.counters["image_bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_PrepareTableImage)->Arg(0)->Arg(1)->ArgNames({"big_endian"})->Unit(benchmark::kMillisecond);

void BM_CheckPreparedTableImage(benchmark::State& state) {
    std::vector<uint8_t> buffer = MakeImage(false);
    RParserImage first;
    if (!first.Init(buffer.data(), buffer.size())) state.SkipWithError("image rejected");
    for (auto _ : state) {
        RParserImage reader;
        if (!reader.Init(buffer.data(), buffer.size())) state.SkipWithError("prepared image rejected");
    }
    state.SetBytesProcessed(static_cast<int64_t>(buffer.size()) * state.iterations());
}
BENCHMARK(BM_CheckPreparedTableImage)->Unit(benchmark::kMillisecond);

void BM_FileListLoadAndSearch(benchmark::State& state) {
    tableimage::TableImageWriter writer;
    writer.SetSorted(true);
    std::vector<std::string> names;
    char name[32];
    for (int i = 0; i < kFileListNames; ++i) {
        std::snprintf(name, sizeof(name), "file%05d.png", i);
        names.emplace_back(name);
        writer.Add(CResourceManager::kFileListType, tableimage::RecordBuilder().Text(names.back()));
    }
    const std::vector<uint8_t> image = writer.Build();
    CResourceManager manager;
    size_t found = 0;
    for (auto _ : state) {
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::memcpy(bytes.get(), image.data(), image.size());
        if (!manager.InitializeFileList(std::move(bytes), image.size())) state.SkipWithError("list rejected");
        for (const std::string& n : names) found += manager.IsExistFileList(n.c_str()) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(static_cast<int64_t>(kFileListNames) * state.iterations());
}
BENCHMARK(BM_FileListLoadAndSearch)->Unit(benchmark::kMillisecond);

// The goal: the prepare, with its checks and relocations, within twice the plain writes.
constexpr double kPrepareGoalRatio = 2.0;
// Cache lines: what the prepare's writes are counted in.
constexpr size_t kLineBytes = 64;

// Offsets of the cache lines of `image` that preparing it changes (what it writes).
std::vector<size_t> WrittenLines(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> prepared = image;
    RParserImage reader;
    std::vector<size_t> lines;
    if (!reader.Init(prepared.data(), prepared.size())) return lines;
    for (size_t at = 0; at < image.size(); at += kLineBytes) {
        const size_t n = std::min(kLineBytes, image.size() - at);
        if (std::memcmp(&image[at], &prepared[at], n) != 0) lines.push_back(at);
    }
    return lines;
}

// Ours restores the written image (untimed) and prepares it; the anchor is a plain loop writing the same
// cache lines (copying each from the image), so both move the same bytes. The row is labelled and its
// throughput counted by those bytes, not by the whole file.
void PrepareRow(benchmark::State& state, const char* order, int row, bool bigEndian) {
    const std::vector<uint8_t> image = MakeImage(bigEndian);
    const std::vector<size_t> lines = WrittenLines(image);
    std::vector<uint8_t> buffer(image.size());
    std::vector<uint8_t> copy(image.size());
    const double touched = static_cast<double>(lines.size() * kLineBytes);
    char measure[160];
    std::snprintf(measure, sizeof measure, "table image prepare, %s: writes %.2f MB of a %.1f MB image",
                  order, touched / 1e6, static_cast<double>(image.size()) / 1e6);
    const bench::RowSpec spec{
        row,     measure,          "a plain loop writing the same cache lines", "GB/s", touched,
        "ratio", kPrepareGoalRatio};
    bool rejected = lines.empty();
    bench::RunRow(
        state, spec,
        [&] {
            std::memcpy(buffer.data(), image.data(), image.size());
            return bench::TimeIt([&] {
                RParserImage reader;
                rejected |= !reader.Init(buffer.data(), buffer.size());
            });
        },
        [&] {
            return bench::TimeIt([&] {
                for (size_t at : lines)
                    std::memcpy(&copy[at], &image[at], std::min(kLineBytes, image.size() - at));
                benchmark::ClobberMemory();
            });
        });
    if (rejected) state.SkipWithError("image rejected");
}

void TableImageBigEndian(benchmark::State& state) {
    PrepareRow(state, "big-endian", 4, true);
}
BENCH_ROW(TableImageBigEndian);

void TableImageNative(benchmark::State& state) {
    PrepareRow(state, "native order", 5, false);
}
BENCH_ROW(TableImageNative);

}  // namespace
