// Parse throughput of the engine's JSON reader on a reply-like document of about 200 KB, beside
// RapidJSON's own DOM parse of the same text (the floor our tree building adds to).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/io/JsonValue.h"

namespace {

constexpr size_t kTargetBytes = 200 * 1024;

// A server reply as the game receives them: a status header and long arrays of records mixing integers,
// floats, texts with escapes and nested objects.
std::string MakeReply() {
    std::string text = R"({"statusHeader":{"code":0,"message":"ok","tms":1766851200},"body":{"cards":[)";
    for (int id = 0; text.size() < kTargetBytes; ++id) {
        if (id) text += ',';
        text += R"({"card_id":)" + std::to_string(100000 + id) + R"(,"serial":")" +
                std::to_string(16777217 + id) + R"(","level":)" + std::to_string(id % 99 + 1) +
                R"(,"rate":)" + std::to_string(id % 7) + R"(.25,"name":"Captain \u6d77 )" +
                std::to_string(id) + R"(\n","flags":[true,false,null],"parts":{"hull":)" +
                std::to_string(id * 3) + R"(,"sail":)" + std::to_string(id * 5) + R"(,"gun":-)" +
                std::to_string(id % 13) + "}}";
    }
    text += R"(]},"extra":[]})";
    return text;
}

const std::string& Reply() {
    static const std::string text = MakeReply();
    return text;
}

void BM_EngineJsonValueParse(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        eng::JsonValue value;
        const bool ok = eng::JsonValue::parse(text, value);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(value.getSize());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_EngineJsonValueParse);

void BM_RapidJsonDomParse(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
        benchmark::DoNotOptimize(document.MemberCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["document_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RapidJsonDomParse);

}  // namespace
