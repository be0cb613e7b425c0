// The battle layer's set-up over the real boot: the ship slots a quest makes (waves, island wave,
// helper card, friendship and duel rivals, the player's hull figures), placing the ships for a wave,
// the effect manager's state around a battle and a second Terminate; and the battle scene keys: the
// build on the second frame, the wipe, and the pending item use of the second scratch chance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BattleLayerFixture.h"
#include "CutSceneFixture.h"
#include "app/CAppCall.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleScene.h"
#include "battle/CBattleSetting.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "data/tUserItem.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"
#include "network/CNetworkSceneBase.h"
#include "ui/common/CUITips.h"

namespace {

using cut_test::LoadRows;

using battle_layer_test::BattleLayerFixture;

// Builds battle layers for named quests, and battle scenes through the scene factory, and checks
// the state they set up and hand back. A layer case writes its choices into the session or the
// shared data, calls Build, then reads the result through mLayer. The order matters, because Build
// consumes those settings. Cases that build several layers terminate and detach each one before
// the next, since the layer registers itself in gInstance and takes over the shared effect
// manager. The scene cases drive the same set-up frame by frame and look at the fade, the tip and
// the scheduled call around it.
class BattleLayerTest : public BattleLayerFixture {};

TEST_F(BattleLayerTest, ConstructionValues) {
    // The layer is reference counted, so the deleter releases it instead of deleting it. That
    // release needs the reference held since construction: Terminate below must not drop one for a
    // layer that was never initialised, or the deleter would release a dead object.
    auto layer = std::unique_ptr<CBattleLayer2, void (*)(CBattleLayer2*)>(
        new CBattleLayer2(), [](CBattleLayer2* l) { l->release(); });
    EXPECT_EQ(CBattleLayer2::gInstance, layer.get());
    EXPECT_EQ(layer->nState, 1);
    EXPECT_EQ(layer->mPendingState, 1);
    EXPECT_EQ(layer->mPendingFrames, 0);
    EXPECT_EQ(layer->mCutState, 1);
    EXPECT_EQ(layer->mWaveIndex, 0);
    EXPECT_EQ(layer->mNumWaves, 4);
    EXPECT_EQ(layer->mNumEnemies, 4);
    EXPECT_EQ(layer->mPendingTutorial, -1);
    EXPECT_EQ(layer->mSavedEffectTag, -1);
    EXPECT_EQ(layer->mDuelFirst, -1);
    EXPECT_FLOAT_EQ(layer->mMaxPull, 350.0f);
    for (const CBattleLayer2::tShipSlot& slot : layer->mSlots) {
        EXPECT_EQ(slot.mTurnCount, -1);
        EXPECT_EQ(slot.mSkillCard, -1);
        EXPECT_FLOAT_EQ(slot.mCreate.mScale, 0.25f);
        EXPECT_EQ(slot.mCreate.mCards[0].mElement, -1);
        EXPECT_EQ(slot.mShip, nullptr);
        EXPECT_EQ(slot.mBomA, nullptr);
    }
    // A layer that never ran Initialize gives nothing back twice.
    layer->Terminate();
    EXPECT_EQ(CBattleLayer2::gInstance, nullptr);
}

// Waves and enemy slots a quest makes: at most eight slots, and no island wave without a scratch phase.
TEST_F(BattleLayerTest, TheQuestDecidesTheWavesAndEnemySlots) {
    // allowance goes into the session's mIslandNum. waves and enemies are the layer's own counts,
    // while slots is how many ships it really makes, which can be lower.
    struct Case {
        const char* quest;
        int allowance;
        int waves;
        int enemies;
        int slots;
    };
    // With an allowance, qu9001 gets its one enemy plus the island wave, so 2 waves and 2 ships;
    // with 0 the island goes and 1 of each is left. qu9010 counts 10 waves and 10 enemies but
    // makes 8 ships, so the counts must not be used as the number of filled slots.
    const Case cases[] = {
        {"qu9001", 1, 2, 1, 2},
        {"qu9001", 0, 1, 1, 1},
        {"qu9010", 1, 10, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quest) + " allowance " + std::to_string(c.allowance));
        Session().mIslandNum = c.allowance;
        ASSERT_NE(Build(c.quest), nullptr);
        EXPECT_EQ(mLayer->mNumWaves, c.waves);
        EXPECT_EQ(mLayer->mNumEnemies, c.enemies);
        int made = 0;
        for (int i = 0; i < CBattleLayer2::kEnemySlots; ++i) {
            const CBattleLayer2::tShipSlot& slot = mLayer->EnemyRing(i);
            // A slot without a ship is unused in this quest. Skipping it keeps the checks below
            // off a null ship and makes the count comparable with the expected number of slots.
            if (!slot.mShip) continue;
            ++made;
            EXPECT_EQ(slot.mSide, 1);
            EXPECT_NE(slot.mBomA, nullptr);
            EXPECT_NE(slot.mBomB, nullptr);
            // Ships are made hidden at set-up; being built does not mean being on show.
            EXPECT_FALSE(slot.mShip->IsShow());
        }
        EXPECT_EQ(made, c.slots);
        // The first state waits two updates.
        EXPECT_EQ(mLayer->mPendingState, 2);
        EXPECT_EQ(mLayer->mPendingFrames, 2);
        // Terminate comes first so that gInstance and the effect manager are given back before the
        // next Build takes them. Clearing mLayer keeps the fixture from holding on to a layer that
        // has left the tree.
        mLayer->Terminate();
        mLayer->removeFromParentAndCleanup(true);
        mLayer = nullptr;
    }
}

TEST_F(BattleLayerTest, ThePlayerSideTakesTheDecksAndTheHelperCard) {
    TSingleton<CUserData>::mpInstance->mFriend.mHelperList.push_back(
        {"30000001", "helper", 10, "cd0300", 7, 3, 2});
    struct Case {
        const char* helperId;
        const char* sixth;
        int level;
    };
    // The sixth card depends on the helper id. An empty id and one that is not in the helper list
    // both fall back to cd0235 at level 1; 30000001 matches the entry pushed above and brings its
    // cd0300 at level 7.
    const Case cases[] = {{"", "cd0235", 1}, {"39999999", "cd0235", 1}, {"30000001", "cd0300", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helperId);
        Session().mHelperId = c.helperId;
        ASSERT_NE(Build("qu9001"), nullptr);
        CBattleLayer2::tShipSlot& player = mLayer->PlayerSlot();
        // This has to stop the test on failure, because index 5 is read below and would run past a
        // shorter deck.
        ASSERT_EQ(player.mBattleCards.Num(), 6u);
        EXPECT_EQ(player.mCardCount, 6);
        EXPECT_STREQ(player.mBattleCards[0].mParam->Id(), "cd0002");
        EXPECT_EQ(player.mBattleCards[0].mLevel, 3u);
        EXPECT_EQ(player.mBattleCards[0].mSkillLevel, 2u);
        EXPECT_STREQ(player.mBattleCards[5].mParam->Id(), c.sixth);
        EXPECT_EQ(player.mBattleCards[5].mLevel, static_cast<unsigned>(c.level));
        EXPECT_EQ(player.mUsedMask, 0u);
        // One bit per card: six cards give the low six bits, 0x3F. The used mask starts at 0, as
        // no card has been fired.
        EXPECT_EQ(player.mAllMask, 0x3Fu);
        // Hull figures from the ship deck; lost once 80 % of the area is gone.
        const tEnemyParamEx& record = player.mCreate.mEnemy;
        ASSERT_NE(record.mParam, nullptr);
        EXPECT_STREQ(record.mParam->Id(), "player");
        EXPECT_STREQ(record.mParam->Layout(), "pl99001");
        EXPECT_EQ(record.mHp, 200u);
        EXPECT_EQ(record.mDefence, 12u);
        EXPECT_EQ(record.mParam->Element(), 2);
        // The argument is the share of the hull's area that is left. A whole hull, 1.0, gives the
        // full 200, and the two checks below bracket the limit: 0.21 still floats, 0.19 is lost.
        EXPECT_EQ(record.Hp(1.0f), 200);
        EXPECT_FALSE(record.IsDeadHp(0.21f));
        EXPECT_TRUE(record.IsDeadHp(0.19f));
        EXPECT_EQ(player.mShip->Kind(), CBattleShip::kKindPlayer);
        mLayer->Terminate();
        mLayer->removeFromParentAndCleanup(true);
        mLayer = nullptr;
    }
}

TEST_F(BattleLayerTest, FriendshipAndDuelRivalsFightWithTheirOwnDeckAndShip) {
    Session().mPCEnemyList = {Rival()};
    struct Case {
        const char* quest;
        unsigned type;
        size_t enemyCards;
    };
    // The same rival is used for both quests, so differences come from the quest's type: type 5
    // gives the enemy six cards, type 8 only the rival's five.
    for (const Case& c : {Case{"qu9005", 5, 6}, Case{"qu9008", 8, 5}}) {
        SCOPED_TRACE(c.quest);
        ASSERT_NE(Build(c.quest), nullptr);
        EXPECT_EQ(mLayer->PlayerSlot().mBattleCards.Num(), 5u) << "no helper in rival battles";
        const CBattleLayer2::tShipSlot& enemy = mLayer->EnemyRing(0);
        ASSERT_EQ(enemy.mBattleCards.Num(), c.enemyCards);
        EXPECT_STREQ(enemy.mBattleCards[0].mParam->Id(), "cd0300");
        EXPECT_EQ(enemy.mBattleCards[0].mLevel, 5u);
        // The sixth card of a type 5 rival has the same id as its first, and is told apart by its
        // bullet flag.
        if (c.type == 5) {
            EXPECT_STREQ(enemy.mBattleCards[5].mParam->Id(), "cd0300");
            EXPECT_EQ(enemy.mBattleCards[5].mBulletFlag, 1);
        }
        EXPECT_FLOAT_EQ(enemy.mChainRate, 0.3f);
        EXPECT_STREQ(enemy.mCreate.mShipBaseId, "bd0002");
        const tEnemyParamEx& record = enemy.mCreate.mEnemy;
        ASSERT_NE(record.mParam, nullptr);
        EXPECT_EQ(record.mParam->Type(), c.type);
        EXPECT_STREQ(record.mParam->CardId(0), "cd0300");
        // Hull points and defence come from the rival's ship, while the distance below still comes
        // from the quest's enemy row, so the record mixes two sources.
        EXPECT_EQ(record.mHp, 120u);
        EXPECT_EQ(record.mDefence, 7u);
        EXPECT_EQ(record.mParam->Distance(), 500) << "the quest's row gives the rest";
        // A duel draws who strikes first; other battles have no draw.
        if (c.type == 8) {
            // Either side may win the draw, so both values pass. What matters is that the -1 set
            // at construction has been replaced.
            EXPECT_TRUE(mLayer->mDuelFirst == 0 || mLayer->mDuelFirst == 1);
        } else {
            EXPECT_EQ(mLayer->mDuelFirst, -1);
        }
        mLayer->Terminate();
        mLayer->removeFromParentAndCleanup(true);
        mLayer = nullptr;
    }
    // A rival whose deck holds two cards fights with those two: the slots the reply left empty are none.
    tQuestPCEnemy small = Rival();
    // Entries 0 and 1 stay and the rest become default cards, which must be left out of the battle
    // deck and not counted as blank cards.
    for (int i = 2; i < tQuestPCEnemy::kCardNum; ++i) small.mCardList[i] = tUserCardOne();
    Session().mPCEnemyList = {small};
    ASSERT_NE(Build("qu9008"), nullptr);
    EXPECT_EQ(mLayer->EnemyRing(0).mBattleCards.Num(), 2u);
    mLayer->Terminate();
    mLayer->removeFromParentAndCleanup(true);
    mLayer = nullptr;
    // So does a player's deck of two cards on an element day: the converted deck's other slots are none.
    TSingleton<CUserData>::mpInstance->mCard.mCardList.resize(2);
    // A non-zero target element sends the player's deck through the conversion during Build. The
    // list is a shared instance, so the value is set back to 0 straight after Build.
    tDuelRivalListData::Instance()->mTargetElement = 1;
    ASSERT_NE(Build("qu9008"), nullptr);
    tDuelRivalListData::Instance()->mTargetElement = 0;
    EXPECT_EQ(mLayer->PlayerSlot().mBattleCards.Num(), 2u);
}

TEST_F(BattleLayerTest, ResetLengthToPlacesBothShipsAtTheEnemysDistance) {
    ASSERT_NE(Build("qu9001"), nullptr);
    // Build alone has already placed the ships for the first wave. A distance of 600 is split
    // evenly about the map's centre, 300 to each side, and both ships sit 230 below the centre's
    // height.
    const eng::Point centre(CBattleMap::kMapWidth / 2.0f, CBattleMap::kMapHeight / 2.0f);
    // en9001 stands 600 from the player.
    EXPECT_FLOAT_EQ(mLayer->PlayerSlot().mShip->Position().x, centre.x - 300.0f);
    EXPECT_FLOAT_EQ(mLayer->PlayerSlot().mShip->Position().y, centre.y - 230.0f);
    EXPECT_FLOAT_EQ(mLayer->EnemySlot().mShip->Position().x, centre.x + 300.0f);
    EXPECT_FLOAT_EQ(mLayer->EnemySlot().mShip->Position().y, centre.y - 230.0f);
    // The next wave's enemy is placed at its own distance (the island has none).
    mLayer->mWaveIndex = 1;
    mLayer->ResetLengthTo(false);
    EXPECT_FLOAT_EQ(mLayer->PlayerSlot().mShip->Position().x, centre.x);
    EXPECT_FLOAT_EQ(mLayer->EnemyRing(1).mShip->Position().x, centre.x);
}

TEST_F(BattleLayerTest, TheBattleTagsItsEffectsAndGivesTheManagerBackOnce) {
    CEffectManager* effects = CEffectManager::mpInstance;
    ASSERT_NE(effects, nullptr);
    // The base node and the tag are noted before Build because the battle replaces both, and
    // Terminate is expected to restore exactly these values. The map node has no earlier value to
    // return to and ends as null.
    eng::Node* base = effects->GetNode(CEffectManager::kNodeTypeBase);
    const int tag = effects->mTag;
    ASSERT_NE(Build("qu9001"), nullptr);
    EXPECT_EQ(effects->mTag, CBattleLayer2::kEffectTag);
    EXPECT_EQ(effects->GetNode(CEffectManager::kNodeTypeBase), mLayer);
    EXPECT_EQ(effects->GetNode(CEffectManager::kNodeTypeMap), mLayer->Map()->pNode());
    EXPECT_FLOAT_EQ(mLayer->mScratchState.Duration(), CBattleSetting::gEtc.mScratchTime);
    // Counted while the layer is still attached to its parent, so the drop of one after Terminate
    // can be put down to the layer itself and not to leaving the tree.
    const unsigned references = mLayer->getReferenceCount();

    mLayer->Terminate();
    EXPECT_EQ(CBattleLayer2::gInstance, nullptr);
    EXPECT_EQ(effects->mTag, tag);
    EXPECT_EQ(effects->GetNode(CEffectManager::kNodeTypeBase), base);
    EXPECT_EQ(effects->GetNode(CEffectManager::kNodeTypeMap), nullptr);
    EXPECT_EQ(mLayer->Map(), nullptr);
    EXPECT_FLOAT_EQ(mLayer->mScratchState.Duration(), CScratchState::kIdleDuration);
    EXPECT_EQ(mLayer->getReferenceCount(), references - 1) << "the layer's own reference went";
    for (const CBattleLayer2::tShipSlot& slot : mLayer->mSlots) EXPECT_EQ(slot.mShip, nullptr);

    // A second Terminate changes nothing.
    effects->mTag = 77;
    mLayer->Terminate();
    EXPECT_EQ(effects->mTag, 77);
    EXPECT_EQ(mLayer->getReferenceCount(), references - 1);
    effects->mTag = tag;
}

// The scene keys ------------------------------------------------------------------------------------------

TEST_F(BattleLayerTest, TheRequestKeysSendTheirActionsAndGoOnAsTheBattleEnded) {
    struct Case {
        const char* key;
        CNetworkManager::nAction action;
        uint8_t battleEnded;
        const char* next;
    };
    // PvpBattleLose_t appears twice because its next key depends on the session: null while the
    // battle has not ended, QuestReward once it has. A null next means the request names no
    // following scene.
    const Case cases[] = {
        {"battlestart_t", CNetworkManager::kQuest, 0, "dummy"},
        {"doublescratch_t", CNetworkManager::kUseItem, 0, nullptr},
        {"RaivalBattleLose_t", CNetworkManager::kQuestFailed, 0, nullptr},
        {"PvpBattleLose_t", CNetworkManager::kPvpEnd, 0, nullptr},
        {"PvpBattleLose_t", CNetworkManager::kPvpEnd, 1, "QuestReward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " ended " + std::to_string(c.battleEnded));
        // Set before the scene is created, so the flag is in place for both the creation and the
        // later GetNextKey call.
        Session().mIsBattleEnd = c.battleEnded;
        auto* request = dynamic_cast<CNetworkSceneBase*>(CSceneFactory::Create(c.key, nullptr));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetAction(), c.action);
        EXPECT_EQ(request->mFlags, 0u);
        if (c.next) {
            EXPECT_STREQ(request->GetNextKey(), c.next);
        } else {
            EXPECT_EQ(request->GetNextKey(), nullptr);
        }
    }
    CSceneBase* battle = CSceneFactory::Create("battle", nullptr);
    ASSERT_NE(dynamic_cast<CBattleScene*>(battle), nullptr);
    EXPECT_EQ(battle->mFlags, static_cast<uint32_t>(CSceneBase::kFlagShowUnderPush));
}

TEST_F(BattleLayerTest, TheSecondScratchRequestOverwritesAnEarlierPendingItemUse) {
    LoadRows(eMasterTable::kItemUse, R"([{"id":"iu0001","itemId":["it0002"],"count":[100]},
                                         {"id":"iu0002","itemId":["it0003"],"count":[60]}])");
    tUserItem* items = tUserItem::Instance();
    // An earlier item use left pending. Creating the request scene, without initialising it, must
    // replace all three fields together: iu0001 with 100 of it0002 becomes iu0002 with 60 of
    // it0003. A mix of the two would use the wrong item or count.
    items->mUseId = "iu0001";
    items->mUseItemId = "it0002";
    items->mUseItemNum = 100;
    ASSERT_NE(CSceneFactory::Create("doublescratch_t", nullptr), nullptr);
    EXPECT_EQ(items->mUseId, "iu0002");
    EXPECT_EQ(items->mUseItemId, "it0003");
    EXPECT_EQ(items->mUseItemNum, 60);
}

class BattleSceneTest : public BattleLayerTest {
protected:
    // Makes the scene and fills in the session's quest and rank, but leaves Initialize to the
    // test, so that the fade can be checked or prepared first. The extra retain keeps the returned
    // pointer valid after the scene leaves its parent; Drop gives it back. The function returns a
    // value, so it cannot use a fatal assertion and returns null for the caller to check.
    CBattleScene* MakeScene() {
        auto* scene = dynamic_cast<CBattleScene*>(CSceneFactory::Create("battle", nullptr));
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        scene->retain();
        Scene()->addChild(scene);
        Session().mQuestId = "qu9001";
        Session().mRank = 0;
        return scene;
    }
    // Ends the scene while it is still attached, then detaches it, and releases last the reference
    // MakeScene took. The pointer must not be used afterwards.
    void Drop(CBattleScene* scene) {
        scene->Terminate();
        scene->removeFromParentAndCleanup(true);
        scene->release();
    }
};

TEST_F(BattleSceneTest, TheLayerIsBuiltOnTheSecondFrameBehindTheCoveredScreen) {
    CFadeST* fade = CFadeST::mpInstance;
    ASSERT_NE(fade, nullptr);
    CBattleScene* scene = MakeScene();
    ASSERT_NE(scene, nullptr);
    // The screen has to start open, or the covered state below would not show that Initialize
    // caused it.
    ASSERT_FALSE(fade->IsFadeOut());
    ASSERT_TRUE(scene->Initialize(nullptr));
    EXPECT_EQ(fade->GetState(), CFade::kStateCovered) << "covered at once";
    EXPECT_NE(scene->GetTips(), nullptr);
    // A non-zero id means the build is still waiting as a scheduled call. It returns to 0 once the
    // layer exists, together with the tip being taken down.
    EXPECT_NE(scene->GetCallId(), 0u);
    mApp->StepFrames(1);
    EXPECT_EQ(scene->GetLayer(), nullptr) << "one whole frame shows the tip";
    mApp->StepFrames(1);
    ASSERT_NE(scene->GetLayer(), nullptr);
    EXPECT_EQ(scene->GetLayer(), CBattleLayer2::gInstance);
    EXPECT_STREQ(scene->GetLayer()->mQuestId, "qu9001");
    EXPECT_EQ(scene->GetTips(), nullptr);
    EXPECT_EQ(scene->GetCallId(), 0u);
    Drop(scene);
    EXPECT_EQ(CBattleLayer2::gInstance, nullptr);
}

TEST_F(BattleSceneTest, ASceneEndedBeforeItsSecondFrameBuildsNothing) {
    CBattleScene* scene = MakeScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Initialize(nullptr));
    mApp->StepFrames(1);
    // Ends the scene after one frame, when the build is due on the next. The three further frames
    // would run that call if Terminate had not cancelled it. Drop then terminates the scene again,
    // so a repeated call has to be harmless.
    scene->Terminate();
    EXPECT_EQ(scene->GetTips(), nullptr);
    EXPECT_EQ(scene->GetCallId(), 0u);
    mApp->StepFrames(3);
    EXPECT_EQ(scene->GetLayer(), nullptr);
    EXPECT_EQ(CBattleLayer2::gInstance, nullptr);
    Drop(scene);
}

TEST_F(BattleSceneTest, EnteringWhileCoveredStartsNoSecondWipe) {
    CFadeST* fade = CFadeST::mpInstance;
    ASSERT_NE(fade, nullptr);
    int ends = 0;
    // A half-second cover is already running when the scene starts. The callback counts its
    // endings: exactly 1 shows that the scene neither dropped this wipe nor ran it again. It holds
    // a reference to a local, so the test waits for the fade to finish before it returns.
    fade->Fade(CFade::kColorWhite, CFade::kFadeCover, 0.5f, eng::CallFunc::create([&ends] { ++ends; }));
    ASSERT_TRUE(fade->IsBusy());
    CBattleScene* scene = MakeScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Initialize(nullptr));
    EXPECT_EQ(fade->GetState(), CFade::kStateCovering) << "the running wipe goes on";
    ASSERT_TRUE(mApp->StepUntil([&] { return !fade->IsBusy(); }, 120));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(fade->GetState(), CFade::kStateCovered);
    Drop(scene);
}

}  // namespace
