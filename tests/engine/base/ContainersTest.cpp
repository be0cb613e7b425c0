#include <gtest/gtest.h>

#include <string>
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

}  // namespace
