// Master data: the start-up load of all 36 built tables (read, prepare, check; time and bytes) and a
// million id lookups on a large card table, sorted (binary search) and unsorted (scan).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CResourceData.h"
#include "data/tCardParam.h"
#include "engine/io/FileUtils.h"
#include "tableimage/TableImageWriter.h"

namespace {

constexpr int kLookupsPerIteration = 1000000;
constexpr int kLargeTableRows = 500;
constexpr size_t kCardRowBytes = 148;

// The built content: BRIVEL_CONTENT_DIR, else <build>/content beside this program's folder.
std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("BRIVEL_CONTENT_DIR")) return dir;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content";
}

eng::FileBytes Copy(const std::vector<uint8_t>& bytes) {
    eng::FileBytes copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

void BM_LoadAllTablesFromDisk(benchmark::State& state) {
    eng::FileUtils::instance()->setSearchPaths({ContentDir().string()});
    CResourceData data;
    size_t bytes = 0;
    data.SetFileReader([&bytes](const char* path, size_t* size) {
        eng::FileBytes file = eng::FileUtils::instance()->getFileData(path, "rb", size);
        bytes += *size;
        return file;
    });
    for (auto _ : state) {
        bytes = 0;
        if (!data.Initialize()) state.SkipWithError("built content missing; set BRIVEL_CONTENT_DIR");
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadAllTablesFromDisk)->Unit(benchmark::kMicrosecond);

// The same without the disk: every table already in memory, so only preparation and checks count.
void BM_PrepareAllTablesInMemory(benchmark::State& state) {
    eng::FileUtils::instance()->setSearchPaths({ContentDir().string()});
    std::vector<std::vector<uint8_t>> files;
    size_t bytes = 0;
    for (const tMasterTableLayout& layout : master_layout::kTables) {
        size_t size = 0;
        eng::FileBytes file = eng::FileUtils::instance()->getFileData(layout.mFile, "rb", &size);
        if (!file) {
            state.SkipWithError("built content missing; set BRIVEL_CONTENT_DIR");
            return;
        }
        files.emplace_back(file.get(), file.get() + size);
        bytes += size;
    }
    CResourceData data;
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); ++i) {
            data.LoadTable(static_cast<eMasterTable>(i), Copy(files[i]), files[i].size());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrepareAllTablesInMemory)->Unit(benchmark::kMicrosecond);

std::string CardId(int i) {
    char id[16];
    std::snprintf(id, sizeof(id), "cd%05d", i);
    return id;
}

// A million lookups over a table of kLargeTableRows cards, one in ten asking for an absent id.
void BM_MillionIdLookups(benchmark::State& state) {
    const bool sorted = state.range(0) != 0;
    tableimage::TableImageWriter writer;
    writer.SetSorted(sorted);
    // Written in reverse so the unsorted table really is out of order.
    for (int i = kLargeTableRows; i-- > 0;) {
        writer.Add("tCardParam", tableimage::RecordBuilder().Text(CardId(i * 2)).Pad(kCardRowBytes - 4));
    }
    std::vector<uint8_t> image = writer.Build();
    CResourceData data;
    data.LoadTable(eMasterTable::kCard1, Copy(image), image.size());
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(CardId((i * 7919) % (kLargeTableRows * 2) | (i % 10 == 0 ? 1 : 0)));

    for (auto _ : state) {
        int found = 0;
        for (int n = 0; n < kLookupsPerIteration; ++n)
            found += data.pCard(ids[n % ids.size()].c_str()) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(kLookupsPerIteration) * state.iterations());
}
BENCHMARK(BM_MillionIdLookups)->Arg(1)->Arg(0)->ArgNames({"sorted"})->Unit(benchmark::kMillisecond);

}  // namespace
