// Reply parsing throughput on a start-up-like reply of about 200 KB: the whole parser (JSON reader,
// conversion into engine objects, the block walk into the player data) beside the engine JSON
// reader's own parse of the same text, and the conversion step alone; and the table's rows for both,
// against RapidJSON's DOM parse of the same text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PairedRows.h"
#include "data/CCJson.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "engine/base/Ref.h"
#include "engine/io/JsonValue.h"
#include "network/CNetworkAnalyzer.h"

namespace {

constexpr size_t kTargetBytes = 200 * 1024;

// Both sides run on a warm heap: memory freed stays in the process (up to this much at the top of the
// heap, and blocks up to the largest the allocator allows come from the heap), so that neither side
// pays page faults for what the other keeps or hands back. Our reply path keeps its freed chunks for
// the next reply; without this the anchor's allocator would fault its pages in again on each call and
// the ratio would measure the heap, not the parse.
constexpr int kKeptHeapBytes = 256 * 1024 * 1024;
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
const bool gWarmHeap = [] {
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    return true;
}();
constexpr int kShipDecks = 10;
constexpr int kPartsPerDeck = 30;

std::string N(long long v) {
    return std::to_string(v);
}

// Status, ship decks, items and libraries, then cards and presents until the text reaches the target.
std::string MakeReply() {
    std::string t =
        R"({"statusHeader":{"dataStatus":"ok"},"status":{"id":"10000001","na":"キャプテン","lv":52,)"
        R"("ex":123456,"ap":30,"am":80,"au":"1767229000","cs":300,"us":250,"fr":40,"de":1,"sh":0,)"
        R"("mo":987654,"sc":1200,"bd":"bd0003","li":"1767228000","bp":4,"bu":"1767228500","kp":150,)"
        R"("mk":300,"du":"1767227000","ku":"1767225600","wc":3,"pw":"5","pl":"8","pt":"1767220000",)"
        R"("km":310,"cr":1.25,"st":"1767100000","sf":"1767200000"},"ship":{)";
    for (int d = 0; d < kShipDecks; ++d) {
        t += (d ? ",\"" : "\"") + N(d) + R"(":{"sl":)" + N(d) + R"(,"pc":)" + N(kPartsPerDeck);
        for (int i = 0; i < kPartsPerDeck; ++i) {
            const std::string k = N(i);
            t += ",\"p" + k + "\":\"pt" + N(1000 + i).substr(1) + "\",\"x" + k + "\":" + N(i * 7 % 300) +
                 ".5,\"y" + k + "\":-" + N(i * 11 % 200) + ".25,\"i" + k + "\":" + N(i % 2);
        }
        t += "}";
    }
    t += R"(},"item":{"it0001":250,"it0002":10,"it0003":5},"lib":{"ma":32)";
    for (int i = 0; i < 32; ++i) t += ",\"f" + N(i) + "\":\"" + N(4294967295LL - i) + "\"";
    t += R"(},"pre":{"ct":50,"li":{)";
    for (int i = 0; i < 50; ++i) {
        t += (i ? ",\"" : "\"") + N(i) + R"(":{"id":"pr)" + N(i) + R"(","tx":"運営からのプレゼントです\n)" +
             N(i) + R"(","st":"1767000000","it":"it0002","in":5})";
    }
    t += R"(}},"card":{)";
    for (int i = 0; t.size() < kTargetBytes; ++i) {
        t += (i ? ",\"" : "\"") + N(i) + R"(":{"so":)" + N(i + 1) + R"(,"id":"cd)" +
             N(10000 + i % 900).substr(1) + R"(","lv":)" + N(i % 99 + 1) + R"(,"ex":)" + N(i * 37) +
             R"(,"sl":)" + N(i % 10) + R"(,"pa":1,"d0":)" + N(i < 5 ? i : -1) +
             R"(,"d1":-1,"d2":-1,"d3":-1,"d4":-1,"lo":)" + N(i % 3 == 0) + R"(,"gt":")" + N(1767000000 + i) +
             "\"}";
    }
    t += "}}";
    return t;
}

const std::string& Reply() {
    static const std::string text = MakeReply();
    return text;
}

void Finish(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["reply_bytes"] = static_cast<double>(text.size());
}

void BM_ReplyParse(benchmark::State& state) {
    const std::string& text = Reply();
    // The status block hands the user id to the save data; in memory only, nothing is written.
    CSaveData save;
    CUserData user;
    for (auto _ : state) {
        CNetworkAnalyzer::Analyze(text);
        // The director drains once a frame; one reply per frame.
        eng::AutoreleasePool::current().drain();
        benchmark::DoNotOptimize(user.mCard.mCardList.size());
    }
    if (user.mResponse.IsError() || user.mCard.mCardList.empty())
        state.SkipWithError("the reply did not parse");
    Finish(state, text);
}
BENCHMARK(BM_ReplyParse);

void BM_JsonReaderParse(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        eng::JsonValue value;
        const bool ok = eng::JsonValue::parse(text, value);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(value.getSize());
    }
    Finish(state, text);
}
BENCHMARK(BM_JsonReaderParse);

void BM_JsonConversion(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CCJson::JSONObjectWithString(text));
        eng::AutoreleasePool::current().drain();
    }
    Finish(state, text);
}
BENCHMARK(BM_JsonConversion);

// RapidJSON's nodes come from one pool kept from call to call, as our reply path keeps its arena: a
// buffer of this many bytes per byte of text holds the whole tree of the reply (about 3.3 are used).
constexpr size_t kPoolBytesPerTextByte = 6;

class KeptPool {
public:
    // Left untouched: a new process's first parse faults its pages in as it goes, as ours does.
    explicit KeptPool(size_t textBytes)
        : mSize(textBytes * kPoolBytesPerTextByte), mBuffer(new char[mSize]) {}
    // The kept buffer, for an allocator over it (a document's nodes go there; the buffer stays).
    char* Data() { return mBuffer.get(); }
    size_t Size() const { return mSize; }

private:
    size_t mSize;
    std::unique_ptr<char[]> mBuffer;
};

KeptPool& Pool() {
    static KeptPool pool(Reply().size());
    return pool;
}

// RapidJSON's DOM parse of the text (copying strings into the pool).
double RapidJsonDomParse(const std::string& text) {
    rapidjson::MemoryPoolAllocator<> allocator(Pool().Data(), Pool().Size());
    return bench::TimeIt([&] {
        rapidjson::Document document(&allocator);
        document.Parse<rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
        benchmark::DoNotOptimize(document.MemberCount());
    });
}

// RapidJSON's DOM parse in place: strings stay in its own copy of the text, which is put back before
// each call outside the timing.
double RapidJsonInSituParse(const std::string& text, std::vector<char>& copy) {
    copy.assign(text.begin(), text.end());
    copy.push_back('\0');
    rapidjson::MemoryPoolAllocator<> allocator(Pool().Data(), Pool().Size());
    return bench::TimeIt([&] {
        rapidjson::Document document(&allocator);
        document.ParseInsitu<rapidjson::kParseStopWhenDoneFlag>(copy.data());
        benchmark::DoNotOptimize(document.HasParseError());
        benchmark::DoNotOptimize(document.MemberCount());
    });
}

void BM_RapidJsonDomParse(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) RapidJsonDomParse(text);
    Finish(state, text);
}
BENCHMARK(BM_RapidJsonDomParse);

void ReplyParse(benchmark::State& state) {
    const std::string& text = Reply();
    CSaveData save;
    CUserData user;
    const bench::RowSpec spec{1,
                              "whole reply parse, 205 KB reply into the player records (steady)",
                              "RapidJSON DOM parse of the same text, kept pool",
                              "ms",
                              0.0,
                              "ratio",
                              1.2};
    bench::RunRow(
        state, spec,
        [&] {
            return bench::TimeIt([&] {
                CNetworkAnalyzer::Analyze(text);
                eng::AutoreleasePool::current().drain();
            });
        },
        [&] { return RapidJsonDomParse(text); });
    if (user.mResponse.IsError() || user.mCard.mCardList.empty())
        state.SkipWithError("the reply did not parse");
}
BENCH_ROW(ReplyParse);

void JsonReader(benchmark::State& state) {
    const std::string& text = Reply();
    std::vector<char> copy;
    const bench::RowSpec spec{3,
                              "engine JSON reader alone (eng::JsonValue), same reply",
                              "RapidJSON in-situ DOM parse of its own copy, kept pool",
                              "ms",
                              0.0,
                              "ratio",
                              1.1};
    bench::RunRow(
        state, spec,
        [&] {
            return bench::TimeIt([&] {
                eng::JsonValue value;
                benchmark::DoNotOptimize(eng::JsonValue::parse(text, value));
                benchmark::DoNotOptimize(value.getSize());
            });
        },
        [&] { return RapidJsonInSituParse(text, copy); });
}
BENCH_ROW(JsonReader);

// The first reply of a session: each call runs in a new process of this program (started outside the
// timing) that parses the reply once and reports the seconds of that one parse, so neither side finds a
// warm heap, a kept arena or a kept pool.
constexpr const char* kResultFdVariable = "BENCH_FIRST_REPLY_FD";

void ReportChildSeconds(benchmark::State& state, double seconds) {
    for (auto _ : state) {
    }
    const char* fd = std::getenv(kResultFdVariable);
    if (!fd) return;
    const std::string text = std::to_string(seconds) + "\n";
    benchmark::DoNotOptimize(write(std::atoi(fd), text.data(), text.size()));
}

void FirstReplyOursChild(benchmark::State& state) {
    const std::string& text = Reply();
    CSaveData save;
    CUserData user;
    const double seconds = bench::TimeIt([&] {
        CNetworkAnalyzer::Analyze(text);
        eng::AutoreleasePool::current().drain();
    });
    ReportChildSeconds(state, user.mCard.mCardList.empty() ? -1.0 : seconds);
}
BENCHMARK(FirstReplyOursChild)->Name("Child/FirstReplyOurs")->Iterations(1);

void FirstReplyAnchorChild(benchmark::State& state) {
    const std::string& text = Reply();
    // The anchor's pool is made in the new process too: its pages are as fresh as ours.
    ReportChildSeconds(state, RapidJsonDomParse(text));
}
BENCHMARK(FirstReplyAnchorChild)->Name("Child/FirstReplyAnchor")->Iterations(1);

// Runs this program's child benchmark `name` in a new process; the seconds it reports (-1 on failure).
double RunChild(const char* name) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    const std::string filter = std::string("--benchmark_filter=^Child/") + name + "/";
    const std::string fdText = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv(kResultFdVariable, fdText.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execl("/proc/self/exe", "bench", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[64] = {};
    size_t used = 0;
    for (ssize_t n; (n = read(fds[0], buffer + used, sizeof(buffer) - 1 - used)) > 0;) used += n;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (pid <= 0 || used == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::atof(buffer);
}

void FirstReply(benchmark::State& state) {
    const std::string measure = "whole reply parse, first reply of a process (" +
                                std::to_string(Reply().size() / 1024) + " KB, a new process per call)";
    const bench::RowSpec spec{
        2, measure.c_str(), "RapidJSON DOM parse, first parse of a process", "ms", 0.0, "ratio", 1.2};
    bool failed = false;
    auto side = [&](const char* name) {
        const double seconds = RunChild(name);
        failed |= seconds < 0.0;
        return seconds < 0.0 ? 0.0 : seconds;
    };
    bench::RunRow(
        state, spec, [&] { return side("FirstReplyOurs"); }, [&] { return side("FirstReplyAnchor"); });
    if (failed) state.SkipWithError("a child process failed");
}
BENCH_ROW(FirstReply);

}  // namespace
