// The mediator's prepared appear effects in their icon sets: the set plays and removes the effect while
// the manager holds it, and never reaches it once the manager has let it go (its animation missing, or
// the layer's effects removed by tag before the ships and their sets are released). Run under the
// sanitizers, a set that kept the effect itself would read freed memory here.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "MediatorFixture.h"
#include "battle/tScratchIconSet.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace {

using battle_test::MediatorTest;

class ScratchIconEffectTest : public MediatorTest {
protected:
    void SetUp() override {
        MediatorTest::SetUp();
        WritePicture("icon.png");
        eng::Texture2D* texture = eng::TextureCache::instance().addImage(mDir.File("icon.png"));
        ASSERT_NE(texture, nullptr);
        mIcon = eng::Sprite::createWithTexture(texture);
        mScene->addChild(mIcon);
    }

    // Prepares a set as the scratch background does and answers the effect the mediator made for it (the
    // newest effect on the map node).
    CEffect* Prepare(tScratchIconSet* set) {
        const int before = mManager->NumPlay();
        mMediator->ScratchIconAppear(mIcon, set);
        EXPECT_EQ(mManager->NumPlay(), before + 1) << "no appear effect was made";
        EXPECT_NE(set->mEffect, nullptr);
        EXPECT_NE(set->mIcon, nullptr);
        CEffect* newest = nullptr;
        for (eng::Node* child : mMap->pNode()->getChildren()) {
            if (auto* effect = dynamic_cast<CEffect*>(child)) {
                if (!newest || effect->GetHandle() > newest->GetHandle()) newest = effect;
            }
        }
        return newest;
    }

    eng::Sprite* mIcon = nullptr;
};

TEST_F(ScratchIconEffectTest, ALiveEffectIsPreparedPlayedAndRemovedThroughTheManager) {
    WriteAnime("Effect/ef936_anime.ssba", effect_test::Strip(40));
    WritePicture("Effect/tex/dot.png");
    tScratchIconSet set;
    CEffect* effect = Prepare(&set);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(set.IsWaiting());
    // Prepared hidden; the copy of the icon is hidden and paused with it.
    ASSERT_NE(effect->GetPlayer(), nullptr);
    EXPECT_FALSE(effect->GetPlayer()->isVisible());
    EXPECT_FALSE(set.mIcon->isVisible());
    EXPECT_NE(set.mIcon, mIcon);
    set.Play(true);
    EXPECT_TRUE(effect->GetPlayer()->isVisible());
    EXPECT_TRUE(set.mIcon->isVisible());
    set.Play(false);
    const int held = mManager->NumPlay();
    set.Terminate();
    EXPECT_EQ(mManager->NumPlay(), held - 1);
    EXPECT_EQ(set.mEffect, nullptr);
    EXPECT_EQ(set.mIcon, nullptr);
}

TEST_F(ScratchIconEffectTest, AnEffectTheManagerLetGoIsNeverReachedAgain) {
    WriteAnime("Effect/ef936_anime.ssba", effect_test::Strip(40));
    WritePicture("Effect/tex/dot.png");
    struct Case {
        const char* name;
        // Takes the effect away from the manager before the set is used.
        std::function<void(CEffectManager*, CEffect*)> remove;
    };
    const Case cases[] = {
        {"removed by tag, as the layer ends its effects before its ships",
         [](CEffectManager* manager, CEffect* effect) { manager->RemoveAllTag(effect->getTag()); }},
        {"removed on its own", [](CEffectManager* manager, CEffect* effect) { manager->Remove(effect); }},
        {"removed with every effect", [](CEffectManager* manager, CEffect*) { manager->RemoveAll(); }},
    };
    for (const Case& c : cases) {
        for (bool playFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (playFirst ? ", then played" : ", then terminated"));
            tScratchIconSet set;
            CEffect* effect = Prepare(&set);
            ASSERT_NE(effect, nullptr);
            c.remove(mManager, effect);
            // The removed effect and its children are freed once the frame's pool drains.
            Frame();
            // Gone from the manager: no longer waiting, so a phase does not wait on it.
            EXPECT_FALSE(set.IsWaiting());
            const int held = mManager->NumPlay();
            if (playFirst) set.Play(true);
            tScratchIconSet copy = set;
            set.Terminate();
            copy.Terminate();
            EXPECT_EQ(mManager->NumPlay(), held);
        }
    }
}

TEST_F(ScratchIconEffectTest, AMissingAnimationEndsAtOnceAndTheSetOutlivesIt) {
    // Only the test's own folder: the appear animation is not there.
    eng::FileUtils::instance()->setSearchPaths({mDir.GetPath().string()});
    ASSERT_FALSE(eng::FileUtils::instance()->isFileExist("Effect/ef936_anime.ssba"));
    testing_support::LogCapture log;
    tScratchIconSet sets[2];
    ASSERT_NE(Prepare(&sets[0]), nullptr);
    ASSERT_NE(Prepare(&sets[1]), nullptr);
    EXPECT_TRUE(log.Contains("ef936"));
    // The manager drops the finished effects at its next update.
    Frames(2);
    EXPECT_EQ(mManager->NumPlay(), 0);
    EXPECT_FALSE(sets[0].IsWaiting());
    sets[0].Play(true);
    sets[0].Null();
    sets[1].Terminate();
    EXPECT_EQ(mManager->NumPlay(), 0);
}

}  // namespace
