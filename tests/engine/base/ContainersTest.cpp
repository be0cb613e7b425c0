#include <gtest/gtest.h>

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

}  // namespace
