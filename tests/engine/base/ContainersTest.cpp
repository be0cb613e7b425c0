#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"
#include "support/TestSupport.h"

namespace {

struct Probe : eng::Ref {
    explicit Probe(int* deaths) : mDeaths(deaths) {}
    ~Probe() override { ++*mDeaths; }
    int* mDeaths;
};

TEST(ContainersTest, ArrayRetainsWhileHeldAndReleasesOnRemoval) {
    int deaths = 0;
    auto* array = new eng::Array(20);
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    array->addObject(a);
    array->addObject(b);
    array->insertObject(b, 0);
    EXPECT_EQ(b->getReferenceCount(), 3u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(array->indexOfObject(a), 1u);
    array->removeObject(b);  // first occurrence only
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(0), a);
    array->removeObjectAtIndex(0);
    EXPECT_EQ(deaths, 1);
    {
        testing_support::LogCapture capture;
        EXPECT_EQ(array->objectAtIndex(5), nullptr);
        array->addObject(nullptr);
        EXPECT_TRUE(capture.HasErrors());
    }
    array->release();
    EXPECT_EQ(deaths, 2);
}

TEST(ContainersTest, DictionaryKeepsInsertionOrderThroughReplaceAndRemove) {
    auto* dict = new eng::Dictionary;
    const char* keys[] = {"zeta", "alpha", "mid", "beta", "omega"};
    for (const char* key : keys) dict->setObject(eng::String::create(key), key);
    dict->setObject(eng::Integer::create(7), "alpha");  // replaced in place
    dict->removeObjectForKey("mid");
    dict->setObject(eng::Bool::create(true), "mid");  // re-added at the end
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"zeta", "alpha", "beta", "omega", "mid"}));
    std::vector<std::string> walked;
    for (const auto& [key, value] : *dict) walked.push_back(key);
    EXPECT_EQ(walked, dict->allKeys());
    EXPECT_EQ(dynamic_cast<eng::Integer*>(dict->objectForKey("alpha"))->getValue(), 7);
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    EXPECT_EQ(dict->count(), 5u);

    eng::String* held = eng::String::create("held");
    dict->setObject(held, "held");
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(held->getReferenceCount(), 1u);  // only the dictionary holds it now
    EXPECT_TRUE(held->isEqual("held"));
    dict->release();
}

// Keys around the size held inside an entry (7 bytes) and near-misses that differ in one byte only, in
// a dictionary searched in order and in one large enough to be indexed.
TEST(ContainersTest, DictionaryFindsEveryKeySizeAndNoNearMiss) {
    using namespace std::string_literals;
    const std::vector<std::string> keys = {
        "",
        "a",
        "ab",
        "abc",
        "abcd",
        "abcdefg",
        "abcdefgh",
        "abcdefghijklmno",
        "abcdefghijklmnop",
        "a\0b"s,
        "\xff\xfe",
        std::string(300, 'k'),
    };
    for (const size_t filler : {size_t{0}, size_t{40}}) {
        SCOPED_TRACE(filler);
        auto* dict = new eng::Dictionary;
        std::vector<std::string> order;
        // Even numbers: a near-miss (last bit flipped) of one is no other filler key.
        for (size_t i = 0; i < filler; ++i) order.push_back("f" + std::to_string(2 * i));
        order.insert(order.end(), keys.begin(), keys.end());
        for (size_t i = 0; i < order.size(); ++i)
            dict->setObject(eng::Integer::create(static_cast<int>(i)), order[i]);
        eng::AutoreleasePool::current().drain();
        for (size_t i = 0; i < order.size(); ++i) {
            auto* value = dynamic_cast<eng::Integer*>(dict->objectForKey(order[i]));
            ASSERT_NE(value, nullptr) << order[i].size();
            EXPECT_EQ(value->getValue(), static_cast<int>(i));
            if (order[i].empty()) continue;
            std::string near = order[i];
            near.back() = static_cast<char>(near.back() ^ 1);
            EXPECT_FALSE(dict->hasKey(near)) << order[i].size();
            EXPECT_FALSE(dict->hasKey(order[i] + "x")) << order[i].size();
            if (order[i].size() > 1) {
                EXPECT_FALSE(dict->hasKey(std::string_view(order[i]).substr(1))) << order[i].size();
            }
        }
        std::vector<std::string> walked;
        for (const auto& [key, value] : *dict) walked.push_back(key);
        EXPECT_EQ(walked, order);
        // Removing the first key moves every other one, long keys included, up a place.
        dict->removeObjectForKey(order.front());
        order.erase(order.begin());
        EXPECT_EQ(dict->allKeys(), order);
        EXPECT_NE(dict->objectForKey(keys.back()), nullptr);
        dict->setObject(eng::Bool::create(true), keys.back());  // replaced in place
        EXPECT_EQ(dict->allKeys(), order);
        EXPECT_NE(dynamic_cast<eng::Bool*>(dict->objectForKey(keys.back())), nullptr);
        eng::AutoreleasePool::current().drain();
        dict->release();
    }
}

// Adopting a run of values at once makes the same dictionary as adopting them one by one: repeated
// names (short, long, and past the size searched in order) replace the value and keep the first place,
// the value replaced is released, and a null value is refused.
TEST(ContainersTest, DictionaryAdoptsARunAsOneByOne) {
    std::vector<std::vector<std::string>> cases = {
        {"so", "id", "lv", "id", "ex", "so"},
        {"a", "b", "a long name past seven", "c", "a long name past seven", "b"},
    };
    std::vector<std::string> wide;
    for (int i = 0; i < 40; ++i) wide.push_back("k" + std::to_string(i % 30));
    cases.push_back(wide);
    for (const std::vector<std::string>& keys : cases) {
        SCOPED_TRACE(keys.size());
        int deaths = 0;
        auto* bulk = new eng::Dictionary;
        auto* single = new eng::Dictionary;
        std::vector<eng::Ref*> values;
        for (size_t i = 0; i < keys.size(); ++i) values.push_back(new Probe(&deaths));
        // Each dictionary takes over one holder of every value.
        for (size_t i = 0; i < keys.size(); ++i) {
            values[i]->retain();
            single->adoptObject(values[i], keys[i]);
        }
        {
            testing_support::LogCapture log;
            bulk->adoptEach(keys.size() + 1, [&](size_t i) {
                return i < keys.size() ? std::pair(values[i], eng::PreparedKey(keys[i]))
                                       : std::pair(static_cast<eng::Ref*>(nullptr), eng::PreparedKey("null"));
            });
            EXPECT_TRUE(log.HasErrors()) << "the null value is refused";
        }
        EXPECT_EQ(bulk->allKeys(), single->allKeys());
        for (const auto& [key, value] : *single) EXPECT_EQ(bulk->objectForKey(key), value) << key;
        EXPECT_FALSE(bulk->hasKey("null"));
        const int replaced = static_cast<int>(keys.size() - single->count());
        EXPECT_EQ(deaths, replaced) << "both dictionaries let go of the values they replaced";
        bulk->release();
        EXPECT_EQ(deaths, replaced) << "the other dictionary still holds the rest";
        single->release();
        EXPECT_EQ(deaths, static_cast<int>(keys.size()));
    }
}

}  // namespace
