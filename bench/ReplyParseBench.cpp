// Reply parsing throughput on a start-up-like reply of about 200 KB: the whole parser (JSON reader,
// conversion into engine objects, the block walk into the player data) beside the engine JSON
// reader's own parse of the same text, and the conversion step alone; and the table's rows for both,
// against RapidJSON's DOM parse of the same text.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>

#include <string>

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

double RapidJsonDomParse(const std::string& text) {
    return bench::TimeIt([&] {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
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
                              "whole reply parse, 205 KB reply into the player records",
                              "RapidJSON DOM parse of the same text",
                              "ms",
                              0.0,
                              "ratio",
                              1.5};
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
    const bench::RowSpec spec{2,
                              "engine JSON reader alone (eng::JsonValue), same reply",
                              "RapidJSON DOM parse",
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
        [&] { return RapidJsonDomParse(text); });
}
BENCH_ROW(JsonReader);

}  // namespace
