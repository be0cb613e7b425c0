// A real battle layer over the booted test app: master rows of a few enemies, cards, parts and quests
// (a ten-wave quest in two records, a friendship and a duel rival), the player's decks, and the layer
// built from a quest id and terminated after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CutSceneFixture.h"
#include "ScratchSurfaceGuard.h"
#include "app/CGameTool.h"
#include "battle/CBattleLayer2.h"
#include "data/CUserData.h"

namespace battle_layer_test {

using cut_test::LoadRows;

// The player's five-card deck (cd0002 first, then cd0001) and a two-part ship, both chosen for the battle.
inline void GivePlayerDecks(CUserData& data) {
    CUserData* user = &data;
    // Emptied first, so calling this again still leaves exactly five cards.
    user->mCard.mCardList.clear();
    for (int i = 0; i < 5; ++i) {
        tUserCardOne card;
        // Serials run from 100 to 104, one for each card, while i is also the card's place in deck
        // 0.
        card.mSerial = 100 + i;
        card.mCardId = i == 0 ? "cd0002" : "cd0001";
        card.mLevel = 3;
        card.mSkillLevel = 2;
        card.mPassiveLevel = 1;
        card.SetDeckNo(0, i);
        user->mCard.mCardList.push_back(card);
    }
    tUserShipOne deck;
    deck.mDeckNo = 0;
    deck.mPartsList = {{"pt9001", 0.0f, 0.0f, false}, {"pt9002", 10.0f, 0.0f, false}};
    user->mShip.mShipList = {deck};
    // Both decks carry number 0, so 0 selects them here, once the lists are filled. These calls
    // are not given `data`, so the choice goes through shared state.
    CGameTool::MenuData::UseCardDeck(0);
    CGameTool::MenuData::UseShipDeck(0);
}

// A rival player: `firstCard` then cd0001 at level 5, a one-part ship of base bd0002 with its
// parameters raised by `shipParamRate`.
inline tQuestPCEnemy MakeRival(const char* userId, const char* firstCard, float shipParamRate) {
    tQuestPCEnemy rival;
    rival.mUserId = userId;
    rival.mShipBaseId = "bd0002";
    rival.mShipParamRate = shipParamRate;
    // Fills all kCardNum places, so a rival has no empty card.
    for (int i = 0; i < tQuestPCEnemy::kCardNum; ++i) {
        rival.mCardList[i].mCardId = i == 0 ? firstCard : "cd0001";
        rival.mCardList[i].mLevel = 5;
    }
    tUserShipOne ship;
    ship.mDeckNo = 0;
    ship.mPartsList = {{"pt9001", 0.0f, 0.0f, false}};
    rival.mShip.mShipList = {ship};
    return rival;
}

// Adds nothing of its own; it serves as the boot scene, which then becomes the running scene that
// the battle layer is added to.
class CPlainBattleBoot : public CSceneBase {};

class BattleLayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the app boots, because booting leads to the scene under this key.
        testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey,
                                              &CSceneFactory::Make<CPlainBattleBoot>);
        mApp = std::make_unique<testing_support::TestApp>(cut_test::ShipAppOptions());
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a layer that was never built.
        ASSERT_TRUE(mApp->IsRendererReady()) << "the ships' scratch surfaces need gles2";
        // Replaces the whole search list, so files are looked up in the built content directory
        // alone.
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // The tables refer to each other by id: quests name enemies, enemies name cards and the
        // decks name parts. A new id in one needs a row in the other.
        LoadRows(eMasterTable::kEnemy1,
                 R"([{"id":"en9001","type":1,"layout":"ship_small01","baseHp":100,"distance":600,
                      "cardId":["cd0001","cd0001"],"cardValueB":[3,1],"conditionRate":50},
                     {"id":"en9011","type":1,"layout":"ship_middle01","baseHp":100,"distance":600,
                      "cardId":["cd0001"],"cardValueB":[3]},
                     {"id":"en9004","type":4,"layout":"island01","baseHp":10},
                     {"id":"en9005","type":5,"layout":"ship_middle01","baseHp":10,"distance":500},
                     {"id":"en9008","type":8,"layout":"ship_small01","baseHp":10,"distance":500}])");
        // The player's deck uses the first two ids, and cd0300 is the first card of Rival().
        LoadRows(eMasterTable::kCard1,
                 R"([{"id":"cd0001"},{"id":"cd0002"},{"id":"cd0235"},{"id":"cd0300"}])");
        LoadRows(eMasterTable::kParts, R"([{"id":"pt9001","hp":120,"hardness":7,"element":2},
                                          {"id":"pt9002","hp":80,"hardness":5,"element":2}])");
        // qu9010 goes on in qu9011: ten waves in two records.
        LoadRows(eMasterTable::kQuest,
                 R"([{"id":"qu9001","mapId":"bg00","waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]},
                     {"id":"qu9002","mapId":"bg00","waveEnemyId":["en9001","en9001","en9004"],"waveLevel":[1,1,1]},
                     {"id":"qu9012","mapId":"bg00","waveEnemyId":["en9011"],"waveLevel":[1]},
                     {"id":"qu9005","mapId":"bg00","waveEnemyId":["en9005"],"waveLevel":[1]},
                     {"id":"qu9008","mapId":"bg00","waveEnemyId":["en9008"],"waveLevel":[1]},
                     {"id":"qu9010","mapId":"bg00","flags":4,
                      "waveEnemyId":["en9001","en9001","en9001","en9001","en9001","en9001","en9001","en9001"],
                      "waveLevel":[1,1,1,1,1,1,1,1]},
                     {"id":"qu9011","mapId":"bg00","flags":4,"waveEnemyId":["en9001","en9001"],"waveLevel":[1,1]}])");
        CUserData* user = TSingleton<CUserData>::mpInstance;
        ASSERT_NE(user, nullptr);
        GivePlayerDecks(*user);
        // The session, helpers and friends belong to the user data singleton, so they are put into
        // a known state before each test.
        Session().mIslandNum = 1;
        Session().mHelperId.clear();
        user->mFriend.mHelperList.clear();
        user->mFriend.mFriendList.clear();
    }
    // The order matters: the layer is terminated and removed while the app still runs, then the
    // app goes, then the touch dispatcher is reset. The scratch guard checks last, when the layer
    // and app that use scratch surfaces are gone.
    void TearDown() override {
        if (mLayer) {
            mLayer->Terminate();
            mLayer->removeFromParentAndCleanup(true);
            mLayer = nullptr;
        }
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
        mScratchGuard.Check();
    }
    // Goes through the singleton on each call, so it can be used only while the user data exists.
    static tQuestGameData& Session() { return TSingleton<CUserData>::mpInstance->mQuestGame; }
    eng::Node* Scene() const { return eng::Director::instance().getRunningScene(); }

    // The layer joins the running scene before it is initialized, and mLayer is set first, so
    // TearDown ends it even when Initialize fails. TearDown knows only the layer in mLayer, so
    // build one per test. Failures use EXPECT because gtest's ASSERT macros need a void function.
    CBattleLayer2* Build(const char* questId, int rank = 0) {
        mLayer = CBattleLayer2::create();
        EXPECT_NE(mLayer, nullptr);
        if (!mLayer) return nullptr;
        Scene()->addChild(mLayer);
        EXPECT_TRUE(mLayer->Initialize(questId, rank));
        return mLayer;
    }
    static tQuestPCEnemy Rival() { return MakeRival("20000001", "cd0300", 0.3f); }

    // Declared before the app, so it is constructed earlier and destroyed later than the app.
    battle_testing::ScratchSurfaceGuard mScratchGuard;
    std::unique_ptr<testing_support::TestApp> mApp;
    // Not owned here: the scene holds the layer as a child, and TearDown clears this pointer once
    // it is removed.
    CBattleLayer2* mLayer = nullptr;
};

}  // namespace battle_layer_test
