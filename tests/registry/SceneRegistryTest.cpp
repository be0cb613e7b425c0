// The process-wide scene registry as the game starts it, in a program that registers no keys of its
// own: it holds the catalogue's keys and nothing else, in the catalogue's order with "startup" first,
// with room left in its table, and finds each key by its exact text only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CSceneFactory.h"
#include "scene/CSceneCatalogue.h"

namespace {

std::vector<const CSceneFactoryMethod*> CatalogueRecords() {
    std::vector<const CSceneFactoryMethod*> records;
    for (const CSceneCatalogue::tSceneFile& file : CSceneCatalogue::GetFiles()) {
        for (CSceneCatalogue::TableFunction table : file.mTables) {
            for (const CSceneFactoryMethod& record : table()) records.push_back(&record);
        }
    }
    return records;
}

TEST(SceneRegistryTest, HoldsTheCatalogueAloneInItsOrderWithStartupFirstAndRoomLeft) {
    const std::vector<const CSceneFactoryMethod*> records = CatalogueRecords();
    EXPECT_EQ(records.size(), 190u);
    ASSERT_EQ(CSceneFactory::Size(), records.size());
    for (size_t slot = 0; slot < records.size(); ++slot) {
        EXPECT_EQ(CSceneFactory::pName(slot), records[slot]->mKey) << slot;
    }
    EXPECT_STREQ(CSceneFactory::pName(0), "startup");
    EXPECT_EQ(CSceneFactory::pName(records.size()), nullptr);
    EXPECT_LT(CSceneFactory::Size(), CSceneFactory::kCapacity);
}

TEST(SceneRegistryTest, FindsEachKeyByItsExactTextOnly) {
    for (const CSceneFactoryMethod* record : CatalogueRecords()) {
        // A copy of the text, not the registered pointer.
        const std::string key = record->mKey;
        EXPECT_EQ(CSceneFactory::Find(key.c_str()), record) << key;
        for (const std::string& near : {key + " ", key.substr(0, key.size() - 1), " " + key}) {
            const CSceneFactoryMethod* found = CSceneFactory::Find(near.c_str());
            EXPECT_TRUE(found == nullptr || found->mKey == near)
                << "\"" << near << "\" found \"" << key << "\"";
        }
    }
    // Case counts: "Tutorial" is a key, "tutorial" is not; nor is "BOOT".
    EXPECT_NE(CSceneFactory::Find("Tutorial"), nullptr);
    EXPECT_EQ(CSceneFactory::Find("tutorial"), nullptr);
    EXPECT_EQ(CSceneFactory::Find("BOOT"), nullptr);
    EXPECT_EQ(CSceneFactory::Find(""), nullptr);
    EXPECT_EQ(CSceneFactory::Find(nullptr), nullptr);
}

}  // namespace
