/*
 * Builds and takes down the stage on which the cut scenes are tested, and turns a running action
 * chain into text. SetUp boots the app into an empty scene, loads small master tables, then
 * creates map, ships, camera, cockpit, cut and mediator in that order, because each later part is
 * handed pointers to earlier ones. TearDown lets go of them with the mediator first and the app
 * and server near the end. The remaining helpers swap the enemy, send a tap or count the runs of
 * an end action.
 */
#include "CutSceneFixture.h"

#include "app/CAppSound.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "effect/CMouseTap.h"
#include "engine/action/ActionInstant.h"
#include "support/SeedServer.h"

namespace cut_test {

namespace {

// An empty scene registered under the boot key, so the boot has somewhere to arrive and adds no
// content of its own to the stage.
class CPlain : public CSceneBase {};

// The dev server's seed player.
using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;

// The sounds the cut scenes play, as stand-in files.
const char* const kSounds[] = {
    "Sound/se/SE_DESTROY.mp3",
    "Sound/se/SE_START_QUEST.mp3",
    "Sound/se/SE_START_BOSS.mp3",
    "Sound/se/SE_FINALSTRIKE_CUTIN.mp3",
    "Sound/se/SE_FINALSTRIKE_START.mp3",
    "Sound/se/SE_SCRACH_MAXRARE.mp3",
    "Sound/bgm/BGM02.mp3",
    "Sound/bgm/BGM03.mp3",
    "Sound/bgm/BGM06.mp3",
    "Sound/bgm/BGM07.mp3",
    "Sound/bgm/BGM08.mp3",
    "Sound/se/SE_OK.mp3",
    "Sound/se/SE_SELECT.mp3",
    "Sound/se/SE_CANCEL.mp3",
};

}  // namespace

// Looks the chain up by the invalid tag, so it finds an action that was run without a tag. With no
// such action, or one that is not a finite-time action, the pointer is null, Walk adds nothing and
// the result is empty.
std::string Chain(eng::Node* node) {
    auto* chain = dynamic_cast<eng::FiniteTimeAction*>(node->getActionByTag(eng::Action::kInvalidTag));
    std::vector<std::string> steps;
    Walk(chain, &steps);
    std::string text;
    for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
    return text;
}

// A failed ASSERT ends this method early. GoogleTest then skips the test body but still runs
// TearDown, which is why the pointers are tested for null there.
void CutSceneTest::SetUp() {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
    for (const char* sound : kSounds) {
        // An output stream does not create missing directories, so the parent folders come first.
        std::filesystem::create_directories((mSounds.GetPath() / sound).parent_path());
        std::ofstream(mSounds.File(sound)) << "mp3";
    }
    if (WithServer()) {
        mServer = testing_support::StartSeedServer();
        ASSERT_TRUE(mServer);
        // The device id must be in place before the boot, while the network and user ids are
        // written after it.
        mJava.setAnswer("getDeviceID", std::string(kSeedDevice));
    }
    mApp = std::make_unique<testing_support::TestApp>(ShipAppOptions());
    ASSERT_TRUE(mApp->IsRendererReady()) << "the ships' scratch surfaces need gles2";
    eng::FileUtils::instance()->setSearchPaths(
        {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
    mApp->Boot();
    ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
    if (WithServer()) {
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        TSingleton<CUserData>::mpInstance->mStatus.mId = kSeedUserId;
    }
    // en9001 serves the player's ship and both cockpit parameters, en9002 the plain enemy, and
    // en9020 the one UseMonsterEnemy makes. All rows must be loaded before the Find calls below.
    LoadRows(eMasterTable::kEnemy1,
             R"([{"id":"en9001","type":1,"layout":"ship_small01","graphic":0,"baseHp":100},
                 {"id":"en9002","type":1,"layout":"ship_small01","graphic":0,"baseHp":100},
                 {"id":"en9020","type":2,"layout":"monster02","baseHp":100,"turnCycle":4}])");
    LoadRows(eMasterTable::kZako, R"([{"id":"012","value":"0"},{"id":"013","value":"3"}])");
    // cd0002's skill has a skill resource: an effect and two particles.
    LoadRows(eMasterTable::kBullet1, R"([{"id":"tm9003","type":3,"subId":"sr9001"}])");
    LoadRows(eMasterTable::kSkillResource,
             R"([{"id":"sr9001","effect":"ef600","particle":["pe90_00a","pe90_00b"],"height":[100,200]}])");
    LoadRows(eMasterTable::kCard1, R"([{"id":"cd0001","picture":"cd0001.png","skillName":"skill",
                                        "skillLabel":"label","rare":2},
                                       {"id":"cd0002","picture":"cd0002.png","skillBulletId":"tm9003"}])");
    mParam.Initialize(tEnemyParam::Find("en9001"), 1, 0);
    tCardParamEx card;
    card.mParam = tCardParam::Find("cd0001");
    for (int i = 0; i < 3; ++i) mCards.Add(card);
    // Assigned after the loop so that the delegate gets all three cards.
    mDelegate.cards = mCards;

    // The map comes before the ships because MakeShip hands them its node.
    mMap = CBattleMap::create("bg00");
    ASSERT_NE(mMap, nullptr);
    Scene()->addChild(mMap);
    mPlayer = MakeShip("en9001", eng::Point(kPlayerX, kShipY), true);
    mEnemy = MakeShip("en9002", eng::Point(kEnemyX, kShipY), false);
    ASSERT_NE(mPlayer, nullptr);
    ASSERT_NE(mEnemy, nullptr);
    // The camera's two end points are the ships' gun heads, so both ships must exist by now.
    mScroll.Initialize(mMap, eng::Point(340.8f, 320.0f), mScroll.toLocal(mPlayer->GunHeadW()),
                       eng::Point(kW / 2, kH / 2), mScroll.toLocal(mEnemy->GunHeadW()), 3.0f, 0.0f, 100.0f,
                       100.0f, 1.0f);
    mCockpit = new CBattleCockpit0();
    mCockpit->Initialize(mCards, mCards, &mParam, &mParam, &mDelegate, tFriendListOne{});
    Scene()->addChild(mCockpit);
    mCut = CBattleCut::create();
    Scene()->addChild(mCut);
    mCut->Initialize(Scene(), mPlayer, mEnemy, &mScroll, mCockpit);
    mResource.Initialize(Scene());
    mItems.Initialize(Scene(), 0, 4);
    mMediator = std::make_unique<CBattleDelegate>();
    // The null arguments are battle parts that this stage does not create.
    mMediator->Initialize(mMap, &mScroll, nullptr, mCockpit, nullptr, &mResource, &mItems, nullptr, mCut,
                          nullptr, nullptr);
}

void CutSceneTest::TearDown() {
    // The mediator goes first because it was given pointers to nearly everything released below.
    mMediator.reset();
    mItems.Terminate();
    mResource.Terminate();
    if (mCut != nullptr) {
        // Terminate comes before the removal, since the node may be gone once its parent lets go
        // of it.
        mCut->Terminate();
        mCut->removeFromParentAndCleanup(true);
    }
    for (CBattleShip* ship : {mPlayer, mEnemy}) {
        // The ships were made on the map's node, so they are terminated while the map is still
        // there.
        if (ship != nullptr) ship->Terminate();
    }
    if (mCockpit != nullptr) mCockpit->removeFromParentAndCleanup(true);
    if (mMap != nullptr) mMap->removeFromParentAndCleanup(true);
    mApp.reset();
    eng::TouchDispatcher::instance().reset();
    // The server stops only after the app is destroyed, so the game never runs without the server
    // it was started with.
    if (mServer) mServer->Stop();
    mServer.reset();
    // Checked last, once the ships, the map and the app have been released.
    mScratchGuard.Check();
}

// Returns null when the factory yields nothing or something other than a CBattleShip, so callers
// assert on the result. The player's ship faces right and the enemy's left. The enemy table
// supplies the parameters for both.
CBattleShip* CutSceneTest::MakeShip(const char* id, const eng::Point& at, bool player) {
    tShipCreate create;
    create.mEnemy.Initialize(tEnemyParam::Find(id), 1, 0);
    create.mMapNode = mMap->pNode();
    create.mPosition = at;
    create.mScale = 1.0f;
    create.mFacingLeft = !player;
    create.mIsPlayer = player;
    create.mMapId = "mp9999";
    return dynamic_cast<CBattleShip*>(CBattleShipFactoryMethod::Create("normal", &create));
}

void CutSceneTest::UseMonsterEnemy() {
    mEnemy->Terminate();
    mEnemy->removeFromParentAndCleanup(true);
    mEnemy = MakeShip("en9020", eng::Point(kEnemyX, kShipY), false);
    ASSERT_NE(mEnemy, nullptr);
    // The cut still holds the pointer to the removed enemy, so it must be initialised again. The
    // camera is not, and keeps the end point measured from the first enemy.
    mCut->Initialize(Scene(), mPlayer, mEnemy, &mScroll, mCockpit);
}

void CutSceneTest::Tap() {
    // Does nothing while there is no tap layer.
    if (CMouseTapST* taps = CMouseTapST::mpInstance) taps->Tap(eng::Point(kW / 2, kH / 2));
}

eng::FiniteTimeAction* CutSceneTest::Counter(int* count) {
    // The action keeps the pointer itself, so the counter must outlive every run of the action.
    return eng::CallFunc::create([count] { ++*count; });
}

}  // namespace cut_test
