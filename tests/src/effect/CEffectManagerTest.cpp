// Effects and their manager: names as paths with their image folders, refused and missing files,
// parents, tags and handles, one-pass and looping lives, the life timer, removal by tag, preloaded
// effects sharing one buffer, end actions that reenter the manager, the movers and the emitter.
#include <gtest/gtest.h>

#include <string>

#include "EffectTestSupport.h"
#include "app/CAppSpeed.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "effect/CEmitter.h"
#include "engine/render/TextureCache.h"

namespace {

using effect_test::EffectTest;
using eng::Point;

class EffectManagerTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        // Two files with the same four-frame animation: the tests preload one of them and leave
        // the other alone, so that shared and unshared buffers can be compared.
        WriteAnime("Effect/strip_anime.ssba", effect_test::Strip(4));
        WriteAnime("Effect/own_anime.ssba", effect_test::Strip(4));
        WritePicture("Effect/tex/dot.png");
    }
    // A manager effect of "strip" on the manager node.
    CEffect* Make(bool loop, eng::FiniteTimeAction* end = nullptr, const char* name = "strip") {
        // The null parent hangs the effect on the manager itself, and its tag is whatever mTag
        // holds at the time of the call.
        return mManager->Create(name, nullptr, Point(), 1.0f, 0, nullptr, end, loop, false);
    }
};

TEST_F(EffectManagerTest, NamesBecomePathsWithTheirImageFolders) {
    struct Case {
        const char* name;
        const char* picture;
    };
    // A short name is completed to Effect/ef01_anime.ssba, while a full path is used as it stands.
    // The image folder next to the file is spelt tex in one case and Tex in the other.
    for (const Case& c : {Case{"ef01", "Effect/tex/ef01.png"},
                          Case{"Effect/gacha/scratch_anime.ssba", "Effect/gacha/Tex/card.png"}}) {
        CEffect* effect = Make(false, nullptr, c.name);
        ASSERT_NE(effect, nullptr) << c.name;
        ASSERT_NE(effect->GetPlayer(), nullptr) << c.name;
        EXPECT_EQ(effect->GetPlayer()->getParent(), effect);
        ASSERT_NE(effect->GetLoadSet().mpImageList, nullptr);
        eng::Texture2D* texture = effect->GetLoadSet().mpImageList->getTexture(0);
        ASSERT_NE(texture, nullptr) << c.name;
        // Searches for the picture's path inside the key, so a key that has the search folder in
        // front of it is accepted too.
        EXPECT_NE(eng::TextureCache::instance().keyForTexture(texture).find(c.picture), std::string::npos);
        EXPECT_FALSE(effect->IsFinished());
    }
}

TEST_F(EffectManagerTest, RefusedNamesMakeNoEffectYetTheEndActionRuns) {
    // "Effect/" + 245 bytes + "_anime.ssba" is 263 bytes.
    const std::string longName(245, 'n');
    // In turn: a path that gets too long, no name at all, a climb through "..", and a backslash.
    for (const char* name :
         {longName.c_str(), static_cast<const char*>(nullptr), "a/../b_anime.ssba", "a\\b"}) {
        // A fresh capture for each name, so that the message of one case cannot satisfy the check
        // of the next.
        testing_support::LogCapture log;
        int ends = 0;
        EXPECT_EQ(Make(false, Counter(&ends), name), nullptr);
        // The end action runs although no effect came of the call, so whatever waits for the end
        // is not left waiting.
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(log.Contains("CEffect")) << (name ? name : "(null)");
    }
    EXPECT_EQ(mManager->NumPlay(), 0);

    // A missing file gives an effect without a player that ends at once: gone at the next update,
    // with its end action.
    testing_support::LogCapture log;
    int ends = 0;
    CEffect* missing = Make(true, Counter(&ends), "nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetPlayer(), nullptr);
    // Holds even though a loop was asked for: without a player there is nothing to repeat.
    EXPECT_TRUE(missing->IsFinished());
    EXPECT_TRUE(log.Contains("Effect/nothing_anime.ssba"));
    Frame();
    EXPECT_EQ(mManager->NumPlay(), 0);
    EXPECT_EQ(ends, 1);
    // The effect-number forms play "dummy", which has no file.
    CEffect* dummy = mManager->Create(nEffectId{}, nullptr, Point(), 1.0f, 0, nullptr, nullptr, false, false);
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->IsFinished());
    EXPECT_TRUE(log.Contains("Effect/dummy_anime.ssba"));
}

TEST_F(EffectManagerTest, ParentsTagsAndHandles) {
    eng::Node* map = eng::Node::create();
    map->setPosition(100.0f, 50.0f);
    mStable->addChild(map);
    mManager->RegistNode(CEffectManager::kNodeTypeMap, map);
    // 7 is not a node type the manager keeps, so the call must leave the registered nodes as they
    // are.
    mManager->RegistNode(7, mScene);  // ignored
    EXPECT_EQ(mManager->mpNodeBase, mStable);

    CEffect* onManager =
        mManager->Create("strip", nullptr, Point(3, 4), 0.5f, 12, nullptr, nullptr, false, false);
    CEffect* onBase = mManager->Create("strip", CEffectManager::kNodeTypeBase, Point(), 1.0f, 0, nullptr,
                                       nullptr, false, false);
    CEffect* onMap = mManager->Create("strip", CEffectManager::kNodeTypeMap, Point(), 1.0f, 0, nullptr,
                                      nullptr, false, false);
    // A type without a registered node: the effect falls back to the manager as its parent instead
    // of failing.
    CEffect* onNone = mManager->Create("strip", static_cast<CEffectManager::nNodeType>(5), Point(), 1.0f, 0,
                                       nullptr, nullptr, false, false);
    ASSERT_TRUE(onManager && onBase && onMap && onNone);
    EXPECT_EQ(onManager->getParent(), mManager);
    EXPECT_EQ(onManager->getZOrder(), 12);
    EXPECT_EQ(onManager->getPosition(), Point(3, 4));
    EXPECT_FLOAT_EQ(onManager->getScale(), 0.5f);
    EXPECT_EQ(onManager->getTag(), CEffectManager::kDefaultTag);
    EXPECT_EQ(onBase->getParent(), mStable);
    EXPECT_EQ(onMap->getParent(), map);
    EXPECT_EQ(onNone->getParent(), mManager);
    // Handles are given in order of creation, whatever the parent is.
    EXPECT_EQ(onBase->GetHandle(), onManager->GetHandle() + 1);
    EXPECT_EQ(onMap->GetHandle(), onManager->GetHandle() + 2);

    // The return value is the number of effects left. Handle 0 matches none, so all four stay, and
    // a handle that has been removed already changes nothing either.
    EXPECT_EQ(mManager->RemoveByHndl(0), 4);
    const unsigned handle = onBase->GetHandle();
    EXPECT_EQ(mManager->RemoveByHndl(handle), 3);
    EXPECT_EQ(mManager->FindByHndl(handle), nullptr);
    EXPECT_EQ(mManager->RemoveByHndl(handle), 3);

    // The map stands at (100, 50), so (110, 60) becomes (10, 10) in its coordinates.
    EXPECT_EQ(mManager->toMapNode(Point(110, 60)), Point(10, 10));
    mManager->mTag = 5;
    EXPECT_EQ(Make(false)->getTag(), 5);
}

TEST_F(EffectManagerTest, AOnePassEffectEndsOnceAndGoesAtTheNextUpdate) {
    int ends = 0;
    CEffect* effect = Make(false, Counter(&ends));
    // The manager lets go of the effect when it removes it; this reference keeps it readable for
    // the checks after that.
    effect->retain();
    int frames = 0;
    while (ends == 0 && frames < 10) {
        EXPECT_EQ(mManager->NumPlay(), 1);
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);  // four frames at 8 per second, ticks of 1/8 s
    EXPECT_TRUE(effect->IsFinished());
    // Ending and removal are two steps: in the frame where the end action runs the effect is still
    // counted, and only the next update takes it out.
    EXPECT_EQ(mManager->NumPlay(), 1);
    Frame();
    EXPECT_EQ(mManager->NumPlay(), 0);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->GetPlayer(), nullptr);
    Frames(3);
    EXPECT_EQ(ends, 1);
    effect->release();
}

TEST_F(EffectManagerTest, ALoopingEffectStaysUntilRemovedAndEndsThen) {
    int ends = 0;
    CEffect* effect = Make(true, Counter(&ends));
    // Ten passes of the four-frame strip, none of which may count as an end.
    Frames(40);
    EXPECT_EQ(mManager->NumPlay(), 1);
    EXPECT_FALSE(effect->IsFinished());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(mManager->Remove(effect), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(mManager->Remove(effect), 0);

    // An effect that goes without a removal still runs its end action, once.
    int destroyed = 0;
    // Made straight on the scene, so the manager does not hold it and has no part in its end.
    CEffect* own = CEffect::create(mScene, "strip", true, 0, nullptr, CEffect::kNoLife, false);
    own->SetEndDelegate(Counter(&destroyed));
    own->removeFromParentAndCleanup(true);
    Frame();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(EffectManagerTest, TheLifeTimerEndsAnEffectAndLongLivesHaveNone) {
    // 2 seconds are 16 ticks of 1/8 s. With the first tick not counted the life is over at the
    // 17th, which is why the check comes after 16 frames and again after one more.
    CEffect* timed = CEffect::create(mScene, "strip", true, 0, mSe.c_str(), 2.0f, false);
    CEffect* endless = CEffect::create(mScene, "strip", true, 0, nullptr, CEffect::kLifeUnlimited, false);
    ASSERT_TRUE(timed && endless);
    EXPECT_NE(timed->SeId(), 0u);
    EXPECT_EQ(PlaysOf(mSe), 1);
    // The delay's first tick counts no time.
    Frames(16);
    EXPECT_FALSE(timed->IsFinished());
    Frame();
    EXPECT_TRUE(timed->IsFinished());
    // 25 seconds at this rate, with no timer to end the effect.
    Frames(200);
    EXPECT_FALSE(endless->IsFinished());
}

TEST_F(EffectManagerTest, RemoveAllTagTakesOnlyThatTag) {
    int ends = 0;
    Make(true, Counter(&ends));
    Make(false, Counter(&ends));
    // Effects take the tag at creation, so changing mTag marks only the one made next and not the
    // two before it.
    mManager->mTag = 7;
    CEffect* other = Make(true);
    mManager->mTag = CEffectManager::kDefaultTag;
    // Matches the two effects made under the default tag, the looping and the one-pass one alike,
    // and runs both end actions.
    mManager->RemoveAllTag(-1);
    EXPECT_EQ(ends, 2);
    ASSERT_EQ(mManager->NumPlay(), 1);
    EXPECT_TRUE(mManager->IsPlaying(other));
    mManager->RemoveAll();
    EXPECT_EQ(mManager->NumPlay(), 0);
}

TEST_F(EffectManagerTest, PreloadedEffectsShareOneBufferAndCannotExchangeImages) {
    CEffect::PreLoad("strip");
    CEffect* first = Make(true);
    CEffect* second = Make(true);
    ASSERT_NE(first->GetPlayer(), nullptr);
    ASSERT_NE(second->GetPlayer(), nullptr);
    // Registering the same file again returns what the cache already holds, which gives the test
    // the pointers to compare with.
    const CSSUtil::tLoadSet cached = mCache->Regist("Effect/strip_anime.ssba", "tex");
    EXPECT_EQ(first->GetPlayer()->getAnimation(), cached.mpData);
    EXPECT_EQ(second->GetPlayer()->getAnimation(), cached.mpData);
    EXPECT_EQ(first->GetPlayer()->getImageList(), cached.mpImageList);
    eng::Texture2D* card = eng::TextureCache::instance().addImage("Card/cd0001.png");
    ASSERT_NE(card, nullptr);
    // The image list belongs to the shared buffer, so an exchange made through one effect would
    // change the picture in the others too. It is refused both by index and by name.
    EXPECT_FALSE(first->exchangeTexture(0u, card));
    EXPECT_FALSE(first->exchangeTexture("dot.png", card));

    // This file was not preloaded, so the effect has an image list of its own and the exchange
    // goes through.
    CEffect* own = Make(true, nullptr, "own");
    EXPECT_NE(own->GetPlayer()->getAnimation(), cached.mpData);
    EXPECT_TRUE(own->exchangeTexture("dot.png", card));
    EXPECT_EQ(own->GetLoadSet().mpImageList->getTexture(0), card);
    EXPECT_FALSE(own->exchangeTexture(3u, card));
}

TEST_F(EffectManagerTest, EndActionsMayRemoveAndCreateEffects) {
    int otherEnds = 0;
    CEffect* other = Make(true, Counter(&otherEnds));
    // Declared ahead of the call because the action is built before Create returns. It is captured
    // by reference and has its value by the time the action runs, four frames later.
    CEffect* first = nullptr;
    int firstEnds = 0;
    first = Make(false, eng::CallFunc::create([&] {
                     ++firstEnds;
                     mManager->Remove(first);
                     mManager->Remove(other);
                     Make(true);
                 }));
    Frames(4);
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(otherEnds, 1);
    // The action's own removals take effect at once, so only the effect it created is left,
    // without waiting for another update. Removing first from inside its own end action must not
    // run that action again.
    EXPECT_EQ(mManager->NumPlay(), 1);
    Frames(3);
    EXPECT_EQ(mManager->NumPlay(), 1);
    EXPECT_EQ(firstEnds, 1);
}

TEST_F(EffectManagerTest, TheMoversCarryThePartFromTheTargetBack) {
    CEffect* effect =
        mManager->Create("strip", mStable, Point(100, 200), 1.0f, 0, nullptr, nullptr, true, false);
    CSSUtil::Step(effect->GetPlayer(), false);
    // A part name that is not in the animation is refused and leaves the effect where it was, with
    // no move begun.
    EXPECT_FALSE(effect->InitializeMove("missing", Point(400, 300)));
    EXPECT_FALSE(effect->IsMoving());
    // Part "p" sits on the effect's origin at frame 0; frames are 4.
    ASSERT_TRUE(effect->InitializeMove("p", Point(400, 300)));
    Frame();
    EXPECT_EQ(effect->getPosition(), Point(400, 300));
    EXPECT_EQ(effect->GetLoadSet().PositionW("p"), Point(400, 300));
    effect->PlayingFrame(2);
    Frame();
    // Frame 2 of 4 is halfway from the target (400, 300) back to the start (100, 200): 400 - 300 x
    // 2/4 = 250 and 300 - 100 x 2/4 = 250.
    EXPECT_EQ(effect->getPosition(), Point(250, 250));
    effect->PlayingFrame(3);
    Frame();
    // Three quarters of the way: 400 - 225 = 175 and 300 - 75 = 225.
    EXPECT_EQ(effect->getPosition(), Point(175, 225));
    EXPECT_TRUE(effect->IsMoving());

    CEffect* curved =
        mManager->Create("strip", mStable, Point(100, 200), 1.0f, 0, nullptr, nullptr, true, false);
    CSSUtil::Step(curved->GetPlayer(), false);
    CEffectCurveMove curve;
    EXPECT_FALSE(curve.Initialize(curved, "missing", Point(10, 20), Point(300, 20), true));
    ASSERT_TRUE(curve.Initialize(curved, "p", Point(10, 20), Point(300, 20), true));
    // Initialize moves the effect to the origin, dropping the (100, 200) it was created at; the
    // first Update then puts it on the curve's start.
    EXPECT_EQ(curved->getPosition(), Point::zero());
    EXPECT_TRUE(curve.Update());
    EXPECT_EQ(curved->getPosition(), Point(10, 20));
}

TEST_F(EffectManagerTest, TheEmitterEmitsPerCycleAndSkipsEffectsAtHighSpeed) {
    CEmitter emitter;
    int actions = 0;
    emitter.Initialize("strip", 0.5f, mStable, Point(5, 6), 1.0f, 3, mSe.c_str(), false);
    emitter.RegistUpdateAction(Counter(&actions));
    EXPECT_TRUE(emitter.IsEnable());
    // The first update emits at once, although only an eighth of a second has passed.
    emitter.Update(0.125f);
    ASSERT_EQ(mManager->NumPlay(), 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(PlaysOf(mSe), 1);  // the effect played the sound
    // The manager's first effect has handle 1.
    CEffect* made = mManager->FindByHndl(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getParent(), mStable);
    EXPECT_EQ(made->getPosition(), Point(5, 6));
    EXPECT_EQ(made->getZOrder(), 3);
    emitter.Update(0.25f);
    EXPECT_EQ(mManager->NumPlay(), 1);
    // 0.125 + 0.25 + 0.125 = 0.5: the time of the first update counts towards the cycle, so the
    // second effect is due exactly here.
    emitter.Update(0.125f);
    EXPECT_EQ(mManager->NumPlay(), 2);
    EXPECT_EQ(actions, 2);

    // At high speed the action and the emitter's own sound go on without effects.
    CEmitter own;
    int ownActions = 0;
    own.Initialize("strip", 0.5f, CEffectManager::kNodeTypeBase, Point(), 1.0f, 0, mSe.c_str(), true);
    own.RegistUpdateAction(Counter(&ownActions));
    CAppSpeed::Speed(2.0f);
    own.Update(0.5f);
    own.Update(0.5f);
    EXPECT_EQ(ownActions, 2);
    // Two sounds came with the first emitter's effects and two from this emitter itself. With the
    // last argument of Initialize true the emitter plays the sound, with false the effect does.
    EXPECT_EQ(PlaysOf(mSe), 4);
    EXPECT_EQ(mManager->NumPlay(), 2);
    // Turns the skipping off while the speed is still 2, so the next cycle makes an effect again.
    own.HiSpeedEffect(false);
    own.Update(0.5f);
    EXPECT_EQ(mManager->NumPlay(), 3);
    // The skipped cycles used up no handles: the third effect made has handle 3.
    EXPECT_EQ(mManager->FindByHndl(3)->getParent(), mStable);
    // The speed is set for the whole program, so it has to be put back before other tests run.
    CAppSpeed::Speed(1.0f);

    // Disabling stops the own sound; a new cycle counts from zero.
    own.Enable(false);
    const auto& record = eng::AudioEngine::instance().getRecord();
    EXPECT_EQ(record.back().kind, eng::AudioEvent::Kind::StopEffect);
    // Two full cycles pass while the emitter is disabled, and the count stays at the 3 reached
    // above.
    own.Update(1.0f);
    EXPECT_EQ(ownActions, 3);
    own.Enable(true);
    // Makes the next cycle due after 1 second, so the first half second below brings nothing and
    // the second one completes it.
    own.ResetNextCycle(1.0f);
    own.Update(0.5f);
    EXPECT_EQ(ownActions, 3);
    own.Update(0.5f);
    EXPECT_EQ(ownActions, 4);
}

}  // namespace
