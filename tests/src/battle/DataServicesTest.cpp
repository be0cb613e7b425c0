// The game data, storage and server link as the battle and the scene catalogue use them: one row per
// operation or type, in the order of the interface list, then one row per field that the battle and
// the catalogue read beyond that list. Request-scene rows run against the in-process dev server.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ServiceRows.h"
#include "app/CAppHttp.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSettings.h"
#include "app/CAppSprite9.h"
#include "app/CAppTool.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CStable.h"
#include "app/CStartup.h"
#include "data/CCFileUtilsBrivel.h"
#include "data/CData.h"
#include "data/CFileUtilEx.h"
#include "data/CResourceManager.h"
#include "data/CSaveData.h"
#include "data/CTextureCacheManager.h"
#include "data/tBattleTemp.h"
#include "data/tBomParam.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tEnemyParam.h"
#include "data/tItemParam.h"
#include "data/tMapParam.h"
#include "data/tMapResourceParam.h"
#include "data/tMenuTemp.h"
#include "data/tPartsParam.h"
#include "data/tQuestParam.h"
#include "data/tShipbaseParam.h"
#include "data/tShopParam.h"
#include "data/tTutorialData.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase2.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFade.h"
#include "network/CNetworkSceneGiveUpError.h"

namespace {

using services_test::kNeedsServer;
using services_test::ServiceRowTest;
using services_test::tServiceRow;
using Names = std::vector<std::string>;

constexpr float kEps = 1e-4f;

// A node kept alive across frames (scene parameters are autoreleased by their makers).
struct tHeld {
    // The extra reference is what keeps the node alive: the pool can drop its own at the end of a
    // frame while this one holds until the destructor gives it back. Declare a tHeld at the top of
    // a row so that it outlives the scenes that are handed its node.
    tHeld() : node(eng::Node::create()) { node->retain(); }
    ~tHeld() { node->release(); }
    eng::Node* node;
};

// Scans the engine's record for an effect event with this exact file name. The kind is compared as
// well, so another sort of event on the same file does not count. The answer is whether it played,
// not when or how often.
bool Played(const char* file) {
    for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
        if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file) return true;
    }
    return false;
}

std::string Label(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
    eng::ui::LabelBMFont* label = dialog ? dialog->GetLabelInstance(kind) : nullptr;
    return label ? label->getStringValue() : "<none>";
}

// The master rows most rows of this table share.
void LoadCards(ServiceRowTest& env) {
    // The curve is indexed from zero, so level 3 reads 30.7. The fraction is there on purpose: it
    // lets the attack row tell truncation from rounding.
    env.Load(eMasterTable::kCurve, R"([{"id":"cv0001","values":[0,10,20,30.7]}])");
    // A card's rare number is the zero-based position in this table. Rare 1 therefore takes the
    // second record, with a maximum level of 20 and treasure box 3, and rare 7 finds nothing.
    // Changing the order of these two records changes the results of the treasure box and level
    // rows.
    env.Load(eMasterTable::kRare, R"([{"name":"N","maxLevel":10,"treasureBox":1},
                                      {"name":"R","maxLevel":20,"treasureBox":3}])",
             false);
    // tm0004 has type 4, the buff type, and points at bf0001 through its subId. The first card
    // uses it as its skill bullet, which gives the rows a full chain from card to bullet to buff
    // id.
    env.Load(eMasterTable::kBullet1,
             R"([{"id":"tm0001","type":0},{"id":"tm0004","type":4,"subId":"bf0001"}])");
    env.Load(eMasterTable::kBuff, R"([{"id":"bf0001","type":2,"turn":3,"rateA":20,"rateB":-10,"timing":1}])");
    // The two cards are opposites. cd0001 fills nearly every column, while cd0002 leaves out the
    // skill, the bullets and the evolution flag and has a rare number outside the rarity table, so
    // the rows can check what a lookup gives when data is absent.
    env.Load(
        eMasterTable::kCard1,
        R"([{"id":"cd0001","name":"船長","speech0":"いくぞ","speech1":"まだだ","speech2":"勝った","speech3":"やられた",
                  "picture":"cd0001.png","bulletPicture":"tm010","rare":1,"element":3,"attack":100,
                  "attackCurveId":"cv0001","bulletId":"tm0001","skillName":"大砲","skillCaption":"一発[BR]撃つ",
                  "skillLabel":"どーん","skillTurn":5,"skillTurnCut":1,"skillBulletId":"tm0004","evolutionItem":1,
                  "offsetX":-12,"offsetY":34},
                 {"id":"cd0002","name":"水夫","rare":7}])");
    // This id exists in the second card table alone, so finding it proves that the search goes on
    // after the first table.
    env.Load(eMasterTable::kCard2, R"([{"id":"cd9200","name":"爆弾","element":2}])");
}

// A row holds a name, a check and, where the check talks to the dev server, the kNeedsServer mark.
// A check receives the running fixture as env. A failed ASSERT returns from the lambda, and since
// the test body does nothing after calling it, that ends the row; a failed EXPECT lets the
// remaining checks run.
const tServiceRow kRows[] = {
    {"CData::PlaySE",
     [](ServiceRowTest&) {
         // Both results matter: a nonzero id shows that the call handed back a playing sound, and
         // the record shows that it was the OK effect and not some other file.
         const uint32_t id = CData::PlaySE(CNetworkSceneBase::kSoundOK, false);
         EXPECT_NE(id, 0u);
         EXPECT_TRUE(Played(CNetworkSceneBase::kSoundOK));
     }},
    {"CFileUtilEx::First",
     [](ServiceRowTest&) {
         // The static calls of CFileUtilEx are checked through this one layer object, whose state
         // they switch, so it has to exist before the first call.
         CCFileUtilsBrivel* layer = CCFileUtilsBrivel::mpInstance;
         ASSERT_NE(layer, nullptr);
         CFileUtilEx::First(true);
         CFileUtilEx::FirstEncryptMode(true);
         EXPECT_TRUE(layer->IsFirstMode());
         // One call has to end both modes. They were both switched on above, so that a
         // First(false) which left the encrypt mode running would show up in the second check.
         CFileUtilEx::First(false);
         EXPECT_FALSE(layer->IsFirstMode());
         EXPECT_FALSE(layer->IsFirstEncryptMode()) << "switching it off ends the first-encrypt mode";
     }},
    {"CFileUtilEx::WriteResident",
     [](ServiceRowTest& env) {
         // A directory iterator can be walked once, so counting uses it up and the later count
         // opens a new one. A default-built iterator stands for the end. The count covers the top
         // level of the writable folder and does not look into subfolders.
         const auto before = std::filesystem::directory_iterator(env.App().GetWritable().GetPath());
         const size_t files = std::distance(before, std::filesystem::directory_iterator());
         // The rule checked here is that the call leaves the number of entries as it was. Changes
         // inside an existing file would not be noticed.
         CFileUtilEx::WriteResident();
         EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.App().GetWritable().GetPath()),
                                 std::filesystem::directory_iterator()),
                   static_cast<std::ptrdiff_t>(files));
     }},
    {"CNetworkManager::GetURL",
     [](ServiceRowTest&) {
         const std::string twitter = CNetworkManager::GetURL(CNetworkManager::kUrlTwitterAndroid);
         const std::string facebook = CNetworkManager::GetURL(CNetworkManager::kUrlFacebookAndroid);
         EXPECT_NE(twitter.find("palvex/twitteroauth_and/index"), std::string::npos) << twitter;
         EXPECT_NE(facebook.find("palvex/facebookauth/android"), std::string::npos) << facebook;
         // Calling rfind with position 0 can match at the very start only, so a result of 0 means
         // that the address begins with the base address.
         EXPECT_EQ(twitter.rfind(CNetworkManager::BaseWebURL(), 0), 0u) << "on its server";
         // A value without an address gives an empty string, so a caller can test the result
         // instead of catching an error.
         EXPECT_EQ(CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(23)), "");
     }},
    {"CNetworkManager::nAction",
     [](ServiceRowTest&) {
         // The name table is indexed by action number, so inserting an entry in the middle would
         // shift the later ones. The total and the sampled positions below catch that. Paths are
         // not unique: actions 1 and 16 share user/set, and 34 and 36 share one too, so a path
         // cannot be turned back into an action.
         EXPECT_EQ(CNetworkManager::kActionNum, 60);
         const std::pair<int, const char*> paths[] = {
             {0, "startup"},
             {1, "user/set"},
             {3, "ship/setup"},
             {5, "questend"},
             {8, "useitem/action"},
             {16, "user/set"},
             {17, "quest/key"},
             {18, "quest/helper"},
             {29, "startup/build"},
             {31, "startup/entrytcode"},
             {32, "startup/preentrycode"},
             {34, "palvex/snsprepareauth"},
             {35, "sns/twitter"},
             {36, "palvex/snsprepareauth"},
             {37, "quest/rival"},
             {43, "sns/fb"},
             {44, "user/login"},
             {45, "user/updateend"},
             {46, "title/info"},
             {48, "startup/ask"},
             {49, "pvp"},
             {51, "pvp/getlist"},
             {52, "pvp/getlog"},
             {53, "pvpscout"},
             {54, "medal"},
             {57, "debug/develop/resetuser"},
             {58, "debug/develop/deluser"},
             {59, "debug/develop/custom"},
         };
         // The names are C strings, so they are compared by content; comparing the pointers would
         // fail even for equal text.
         for (const auto& [action, path] : paths)
             EXPECT_STREQ(CNetworkManager::gActionName[action], path) << action;
     }},
    {"CNetworkSceneAllowTheError",
     [](ServiceRowTest& env) {
         // The fault has to be in place before Enter, because entering the scene sends the request
         // straight away.
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
         // The parameter order is target, success, error, leave and message. The three actions
         // carry different names so that the list of runs tells which one the scene picked.
         env.Enter(ServiceRowTest::kRequestAllow,
                   CNetworkSceneAllowTheError::CParam::create(nullptr, env.Action("success"),
                                                              env.Action("error"), env.Action("leave"), ""));
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_NE(env.Message(), nullptr) << "one OK dialog";
         // The error action waits for this tap. Afterwards the request scene has left the stack
         // and kSceneB was not entered, which means that a tolerated error returns the player to
         // the scene the request came from.
         env.Tap(env.Message(), CAppModalUI2::kButton1);
         EXPECT_EQ(env.Runs(), (Names{"error"}));
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA}));
     },
     kNeedsServer},
    {"CNetworkSceneAllowTheError::CParam::create",
     [](ServiceRowTest& env) {
         tHeld target;
         auto* param = CNetworkSceneAllowTheError::CParam::create(target.node, env.Action("s"),
                                                                  env.Action("e"), nullptr, "済み");
         ASSERT_NE(param, nullptr);
         // The maker hands out an autoreleased object, so the caller must not release it, and
         // whoever needs it after the pool is drained has to retain it.
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(param));
         EXPECT_EQ(param->mTarget, target.node);
         EXPECT_EQ(param->mMessage, "済み");
         // A leave action that was not given stays null; create does not fill in a substitute.
         EXPECT_EQ(param->mLeave, nullptr);
     },
     kNeedsServer},
    {"CNetworkSceneAllowTheError::NetworkSuccess",
     [](ServiceRowTest& env) {
         tHeld target;
         // The last argument is the text to show on success. With it the scene puts a notice
         // between the reply and the move to the next scene.
         env.Enter(ServiceRowTest::kRequestAllow,
                   CNetworkSceneAllowTheError::CParam::create(target.node, env.Action("success"), nullptr,
                                                              nullptr, "受け取りました"));
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_NE(env.Message(), nullptr);
         EXPECT_EQ(env.Message()->GetLayoutType(), CAppModalUI2::kUINotify);
         EXPECT_EQ(Label(env.Message(), CAppModalUI2::kLabel1), "受け取りました");
         EXPECT_TRUE(env.Runs().empty()) << "moves on after OK";
         // Until this tap no action has run. It releases the success action and then the change to
         // kSceneB, which is pushed above kSceneA in place of the request scene.
         env.Tap(env.Message(), CAppModalUI2::kButton1);
         EXPECT_EQ(env.Runs(), (Names{"success"}));
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA, ServiceRowTest::kSceneB}));
     },
     kNeedsServer},
    {"CNetworkSceneBase",
     [](ServiceRowTest& env) {
         tHeld passed;
         // Creating the node leaves a release waiting in the pool. Draining first settles it, so
         // the count goes from 2 to 1 and stays there. Read before the drain, the base value would
         // be one too high and the comparisons below would be off by one.
         eng::AutoreleasePool::current().drain();
         const uint32_t before = passed.node->getReferenceCount();
         env.Enter(ServiceRowTest::kRequestBase, passed.node);
         CNetworkSceneBase* scene = env.Request();
         ASSERT_NE(scene, nullptr);
         EXPECT_STREQ(scene->GetNextKey(), ServiceRowTest::kSceneB);
         EXPECT_EQ(scene->GetAction(), CNetworkManager::kPresent);
         // The scene keeps the very node it was given, not a copy, and holds one reference of its
         // own to it. From a base of 1 the count is 2 while the request runs.
         EXPECT_EQ(scene->GetParam(), passed.node);
         EXPECT_EQ(passed.node->getReferenceCount(), before + 1) << "retained while held";
         EXPECT_NE(scene->GetConnectingDialog(), nullptr);
         EXPECT_EQ(scene->GetFailureCount(), 0u);
         ASSERT_TRUE(env.WaitForReply());
         // Once the reply has been handled the count is back at its base, so the scene gives up
         // its reference by itself and the sender has nothing to clean up.
         EXPECT_EQ(passed.node->getReferenceCount(), before);
     },
     kNeedsServer},
    {"CNetworkSceneBase2",
     [](ServiceRowTest& env) {
         tHeld target;
         // An HTTP 500 is chosen because this kind of scene treats a failure like a success: it
         // runs the done action and moves on to kSceneB without asking the player anything.
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::HttpStatus(500));
         env.Enter(ServiceRowTest::kRequestBase2,
                   CNetworkSceneBase2::CParam::create(target.node, env.Action("done"), env.Action("second")));
         ASSERT_TRUE(env.WaitForReply());
         // The second action was passed as well, and its absence from this list shows that the
         // failure did not run it.
         EXPECT_EQ(env.Runs(), (Names{"done"})) << "whatever the reply";
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA, ServiceRowTest::kSceneB}));
         EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), 0u) << "the connecting dialog is closed";
     },
     kNeedsServer},
    {"CNetworkSceneBase2::CParam::create",
     [](ServiceRowTest& env) {
         tHeld target;
         auto* param = CNetworkSceneBase2::CParam::create(target.node, env.Action("d"), env.Action("s"));
         ASSERT_NE(param, nullptr);
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(param));
         // The target and both actions must arrive in the object, because the scene has no other
         // source for them once the request is under way.
         EXPECT_EQ(param->mTarget, target.node);
         EXPECT_NE(param->mDone, nullptr);
         EXPECT_NE(param->mSecond, nullptr);
     },
     kNeedsServer},
    {"CNetworkSceneBase::Callback",
     [](ServiceRowTest& env) {
         // Server errors count, transfer failures do not.
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::HttpStatus(404));
         // A 404 is a failed transfer without an answer from the game server. The message dialog
         // replaces the connecting dialog, and the failure count stays at 0.
         env.Enter(ServiceRowTest::kRequestBase);
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_NE(env.Message(), nullptr);
         EXPECT_EQ(env.Request()->GetConnectingDialog(), nullptr);
         EXPECT_EQ(env.Request()->GetFailureCount(), 0u);
         // Goes back to kSceneA first, so that the second half starts with a new request scene
         // whose count is 0. A count of 1 below can then come from the server error alone.
         env.Scenes()._PopRepeatStable(ServiceRowTest::kSceneA, nullptr);
         // A fault stays in force over several requests, as the give-up row relies on, so the 404
         // has to be cleared before the next fault is set.
         env.Server().ClearFaults();
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
         env.Enter(ServiceRowTest::kRequestBase);
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_NE(env.Message(), nullptr);
         EXPECT_EQ(env.Request()->GetFailureCount(), 1u);
     },
     kNeedsServer},
    {"CNetworkSceneBase::CNetworkSceneBase",
     [](ServiceRowTest&) {
         // The scene is built but not entered, so no request starts and no server is needed. These
         // are the values that the rest of the code may read before Initialize has run: null
         // pointers, kActionNone and zero counters.
         CNetworkSceneBase* scene = eng::MakeAutoreleased<CNetworkSceneBase>();
         EXPECT_EQ(scene->GetNextKey(), nullptr);
         EXPECT_EQ(scene->GetAction(), CNetworkManager::kActionNone);
         EXPECT_EQ(scene->GetParam(), nullptr);
         EXPECT_EQ(scene->GetConnectingDialog(), nullptr);
         EXPECT_EQ(scene->GetMessageDialog(), nullptr);
         EXPECT_EQ(scene->GetFailureCount(), 0u);
         EXPECT_EQ(scene->mFlags, 0u);
     }},
    {"CNetworkSceneBase::Initialize",
     [](ServiceRowTest& env) {
         // The delay holds the reply back for 1.5 seconds, so that the connecting dialog is still
         // open after the frames stepped below. Without it a fast local reply could close the
         // dialog before it is looked at.
         env.Server().InjectFault(CNetworkManager::kPresent,
                                  devserver::Fault::Delay(std::chrono::milliseconds(1500)));
         env.Enter(ServiceRowTest::kRequestBase);
         CAppModalUI2* connecting = env.Request()->GetConnectingDialog();
         ASSERT_NE(connecting, nullptr);
         EXPECT_EQ(connecting->GetLayoutType(), CAppModalUI2::kUILoading);
         // The dialog takes the topmost order, so that it lies above whatever else is shown while
         // the request runs.
         EXPECT_EQ(connecting->getZOrder(), CAppModalUI2::kZorderTopmost);
         EXPECT_EQ(CNetworkManager::mpInstance->GetAction(), CNetworkManager::kPresent);
         // Sixty frames make one second. At 360 degrees in four seconds the icon turns 90 degrees
         // in that time, and the two degrees of tolerance absorb a frame more or less at either
         // end.
         env.Step(60);
         // The same dialog pointer has to be there after the second has passed, so that the
         // rotation read next belongs to the dialog opened at the start.
         ASSERT_EQ(env.Request()->GetConnectingDialog(), connecting);
         EXPECT_NEAR(connecting->GetWidgetByName("image_icon")->getRotation(), 90.0f, 2.0f) << "360 per 4 s";
         ASSERT_TRUE(env.WaitForReply());
         // One entry in the log shows that entering the scene sent the request once, with no
         // repeat while the reply was late.
         ASSERT_EQ(env.Server().GetRequestLog().size(), 1u);
         EXPECT_EQ(env.Server().GetRequestLog()[0].action, CNetworkManager::kPresent);
     },
     kNeedsServer},
    {"CNetworkSceneBase::NetworkFailedByDeviceId",
     [](ServiceRowTest& env) {
         // Code 1015 takes a different road from the code 1000 used in other rows: it leads to a
         // new scene above the request and not to a message with a retry.
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1015));
         env.Enter(ServiceRowTest::kRequestBase);
         ASSERT_TRUE(env.WaitForReply());
         // The fatal-error road goes on from the scene pushed above the failed request.
         const bool pushed = env.StackNames().size() >= 3;
         EXPECT_TRUE(pushed);
         // The expectation before this does not stop the row, so the index is guarded. With fewer
         // than three scenes the stack is not read, and the sound check below still runs.
         if (pushed) {
             EXPECT_EQ(env.StackNames()[1], ServiceRowTest::kRequestBase);
         }
         // The row taps nothing, so this sound comes from the failure handling itself.
         EXPECT_TRUE(Played(CNetworkSceneBase::kSoundOK));
     },
     kNeedsServer},
    {"CNetworkSceneBase::NetworkSuccess",
     [](ServiceRowTest& env) {
         tHeld passed;
         // This request is set up to return and not to go on. On success it leaves the stack and
         // kSceneA is on top again.
         env.Enter(ServiceRowTest::kRequestBack, passed.node);
         ASSERT_TRUE(env.WaitForReply());
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA}));
         auto* back = dynamic_cast<services_test::CRowScene*>(env.Scenes().GetStack().back());
         ASSERT_NE(back, nullptr);
         // The last call tells a return from a fresh start. A scene uncovered by a pop gets
         // reinitialize, while a newly entered one gets initialize, as the row for the
         // error-to-title success shows.
         EXPECT_EQ(back->mCalls.back(), "reinitialize");
         // A reply for a scene no longer on top changes no scene.
         env.Enter(ServiceRowTest::kRequestBack);
         // Puts kSceneB on top while the reply is still on its way. All three scenes must be in
         // place afterwards: if the late reply popped the stack, it would remove a scene that has
         // nothing to do with the request.
         env.Scenes()._State(ServiceRowTest::kSceneB, nullptr, true);
         ASSERT_TRUE(env.WaitForReply());
         EXPECT_EQ(env.StackNames(),
                   (Names{ServiceRowTest::kSceneA, ServiceRowTest::kRequestBack, ServiceRowTest::kSceneB}));
     },
     kNeedsServer},
    {"CNetworkSceneErrorToTitle",
     [](ServiceRowTest& env) {
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(-5, "x"));
         env.Enter(ServiceRowTest::kRequestToTitle,
                   CNetworkSceneErrorToTitle::CParam::create(nullptr, env.Action("success"),
                                                             env.Action("error"), env.Action("leave")));
         ASSERT_TRUE(env.WaitForReply());
         // The second button is the way out of the failed request. It runs the leave action, and
         // the success and error actions stay unused.
         env.Tap(env.Message(), CAppModalUI2::kButton2);
         EXPECT_EQ(env.Runs(), (Names{"leave"}));
         // The boot scene stands alone. The stack was emptied and not pushed onto, so no earlier
         // scene can be returned to.
         EXPECT_EQ(env.StackNames(), (Names{CStartup::kBootSceneKey}));
     },
     kNeedsServer},
    {"CNetworkSceneErrorToTitle::CParam::create",
     [](ServiceRowTest& env) {
         auto* param =
             CNetworkSceneErrorToTitle::CParam::create(nullptr, nullptr, env.Action("third"), nullptr);
         ASSERT_NE(param, nullptr);
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(param));
         // A null target is accepted and kept as null; the action itself must still arrive in
         // mError.
         EXPECT_EQ(param->mTarget, nullptr);
         EXPECT_NE(param->mError, nullptr);
     },
     kNeedsServer},
    {"CNetworkSceneErrorToTitle::NetworkSuccess",
     [](ServiceRowTest& env) {
         tHeld target;
         // No fault is injected here, so the server answers normally and the scene moves on at
         // once, with no dialog to tap.
         env.Enter(ServiceRowTest::kRequestToTitle,
                   CNetworkSceneErrorToTitle::CParam::create(target.node, env.Action("success"),
                                                             env.Action("third"), env.Action("leave")));
         ASSERT_TRUE(env.WaitForReply());
         EXPECT_EQ(env.Runs(), (Names{"success"})) << "the third action is never run";
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA, ServiceRowTest::kSceneB}));
         auto* next = dynamic_cast<services_test::CRowScene*>(env.Scenes().GetStack().back());
         ASSERT_NE(next, nullptr);
         // The first call on the new scene is initialize, which shows that kSceneB was freshly
         // entered and not uncovered by a pop.
         EXPECT_EQ(next->mCalls.front(), "initialize");
     },
     kNeedsServer},
    {"CNetworkSceneFade",
     [](ServiceRowTest& env) {
         env.Enter(ServiceRowTest::kRequestFade,
                   CNetworkSceneFade::CParam::create(env.Action("success"), env.Action("giveup")));
         // The wipe is one shared object. The row takes the pointer here and reads its final state
         // after the steps.
         CFadeST* wipe = CFadeST::mpInstance;
         ASSERT_TRUE(env.WaitForReply());
         env.Step(80);  // cover, success, uncover
         EXPECT_EQ(env.Runs(), (Names{"success"}));
         EXPECT_EQ(wipe->GetState(), CFade::kStateUncovered);
         // The wipe keeps its colour after it has uncovered, so white can still be checked at the
         // end.
         EXPECT_EQ(wipe->GetColorSprite()->GetSprite()->getColor(), CFade::getFadeColor(CFade::kColorWhite));
     },
     kNeedsServer},
    {"CNetworkSceneFade (kind)",
     [](ServiceRowTest& env) {
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
         env.Enter(ServiceRowTest::kRequestFade,
                   CNetworkSceneFade::CParam::create(env.Action("success"), env.Action("giveup")));
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_NE(env.Message(), nullptr);
         // The tap runs the give-up action. The success action was passed too and must stay out of
         // the list, since the request failed.
         env.Tap(env.Message(), CAppModalUI2::kButton1);
         EXPECT_EQ(env.Runs(), (Names{"giveup"})) << "a server error offers OK to give up";
     },
     kNeedsServer},
    {"CNetworkSceneFade::CNetworkSceneFade / NetworkSuccess",
     [](ServiceRowTest& env) {
         env.Enter(ServiceRowTest::kRequestFade,
                   CNetworkSceneFade::CParam::create(env.Action("success"), env.Action("giveup")));
         // This row steps one frame at a time instead of waiting for the reply in one go, because
         // the covering state is passed through on the way and would be over by the end.
         CFadeST* wipe = CFadeST::mpInstance;
         bool sawCover = false;
         // The loop stops as soon as an action has run. The bound of 600 frames keeps a reply that
         // does not arrive from hanging the run; the checks after the loop then report it.
         for (int i = 0; i < 600 && env.Runs().empty(); ++i) {
             env.Step(1);
             // The flag stays set once the covering state has been seen, since later frames show a
             // different state.
             sawCover = sawCover || wipe->GetState() == CFade::kStateCovering;
             // The short sleep gives the server real time to answer, as stepping frames alone
             // could use up all 600 before the reply is there.
             std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         EXPECT_TRUE(sawCover) << "covered before the success runs";
         EXPECT_EQ(env.Runs(), (Names{"success"}));
         // At the moment the success action has run, the screen is covered. That order lets the
         // action change what is shown without the player seeing it happen; 40 frames later the
         // screen is open again.
         EXPECT_TRUE(wipe->IsFadeOut());
         env.Step(40);
         EXPECT_FALSE(wipe->IsFadeOut()) << "uncovered again";
         // The request scene is still on the stack, so here it is the success action that has to
         // lead anywhere else.
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA, ServiceRowTest::kRequestFade}))
             << "the next key is not used";
     },
     kNeedsServer},
    {"CNetworkSceneFade::CParam",
     [](ServiceRowTest& env) {
         auto* param = CNetworkSceneFade::CParam::create(env.Action("s"), env.Action("g"));
         EXPECT_NE(param->mSuccess, nullptr);
         EXPECT_NE(param->mGiveUp, nullptr);
     }},
    {"CNetworkSceneFade::CParam::create",
     [](ServiceRowTest&) {
         // Both actions may be null. The object is still made and handed to the pool, which makes
         // a request without follow-up actions possible.
         auto* param = CNetworkSceneFade::CParam::create(nullptr, nullptr);
         ASSERT_NE(param, nullptr);
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(param));
     }},
    {"CNetworkSceneGiveUpError",
     [](ServiceRowTest& env) {
         // The fault is injected once and has to hit two requests in a row, the first try and the
         // retry, because the choice to give up appears with the second failure.
         env.Server().InjectFault(CNetworkManager::kPresent, devserver::Fault::ServerError(1000));
         env.Enter(ServiceRowTest::kRequestGiveUp,
                   CNetworkSceneGiveUpError::CParam::create(nullptr, env.Action("success"),
                                                            env.Action("giveup"), env.Action("leave")));
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_EQ(env.Message()->GetLayoutType(), 10) << "the first failure offers retry only";
         // In layout 10 the first button sends the request again, so the row has to wait for a
         // second reply before it reads the next dialog.
         env.Tap(env.Message(), CAppModalUI2::kButton1);
         ASSERT_TRUE(env.WaitForReply());
         ASSERT_EQ(env.Message()->GetLayoutType(), 11);
         // Layout 11 adds a second button for giving up. It runs the give-up action and takes the
         // request scene off the stack, leaving kSceneA.
         env.Tap(env.Message(), CAppModalUI2::kButton2);
         EXPECT_EQ(env.Runs(), (Names{"giveup"}));
         EXPECT_EQ(env.StackNames(), (Names{ServiceRowTest::kSceneA}));
     },
     kNeedsServer},
    {"CNetworkSceneGiveUpError::CParam::create",
     [](ServiceRowTest& env) {
         tHeld target;
         auto* param = CNetworkSceneGiveUpError::CParam::create(target.node, env.Action("s"), env.Action("g"),
                                                                env.Action("l"));
         ASSERT_NE(param, nullptr);
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(param));
         EXPECT_EQ(param->mTarget, target.node);
         EXPECT_NE(param->mGiveUp, nullptr);
     }},
    {"CResourceData::Initialize",
     [](ServiceRowTest& env) {
         // Plants a record that the built table does not hold. Its loss after Initialize proves
         // that the tables are read anew and not merged with what was loaded before.
         env.Load(eMasterTable::kZako, R"([{"id":"999","value":"1"}])");
         ASSERT_NE(tZakoParam::Find("999"), nullptr);
         EXPECT_TRUE(env.Master().Initialize());
         EXPECT_EQ(tZakoParam::Find("999"), nullptr) << "the built tables again";
         // Walks the tables by index, so a newly added table is covered without a change here. An
         // empty one is reported by its file name.
         for (size_t i = 0; i < kMasterTableCount; ++i) {
             EXPECT_GT(env.Master().NumRows(static_cast<eMasterTable>(i)), 0u)
                 << GetMasterTableLayout(static_cast<eMasterTable>(i)).mFile;
         }
     }},
    {"CResourceData::NumBulletPos",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kBulletPos, R"([{"id":"bp0001"},{"id":"bp0002"},{"id":"bp0003"}])");
         EXPECT_EQ(env.Master().NumBulletPos(), 3u);
     }},
    {"CResourceData::pBom",
     [](ServiceRowTest& env) {
         // bm0001 stands in both tables with different ring counts, so the count tells which
         // record was returned: 1 is from the first table and 2 would be from the second. bm0002
         // exists in the second table alone and must still be found.
         env.Load(eMasterTable::kBom1, R"([{"id":"bm0001","rings":1}])");
         env.Load(eMasterTable::kBom2, R"([{"id":"bm0001","rings":2},{"id":"bm0002","rings":3}])");
         ASSERT_NE(env.Master().pBom("bm0001"), nullptr);
         EXPECT_EQ(env.Master().pBom("bm0001")->NumRing(), 1u) << "the first table wins";
         ASSERT_NE(env.Master().pBom("bm0002"), nullptr);
         EXPECT_EQ(env.Master().pBom("bm0003"), nullptr);
     }},
    {"CResourceData::pBullet",
     [](ServiceRowTest& env) {
         // The same rule as for the bombs: the first table is asked before the second. tm0001
         // gives type 0, an attack, although the second table says 1; tm0002 comes from the second
         // table with type 4, a buff.
         env.Load(eMasterTable::kBullet1, R"([{"id":"tm0001","type":0}])");
         env.Load(eMasterTable::kBullet2, R"([{"id":"tm0001","type":1},{"id":"tm0002","type":4}])");
         EXPECT_EQ(env.Master().pBullet("tm0001")->Type(), tBulletParam::kTypeAttack);
         EXPECT_EQ(env.Master().pBullet("tm0002")->Type(), tBulletParam::kTypeBuff);
         EXPECT_EQ(env.Master().pBullet("tm0003"), nullptr);
     }},
    {"CResourceData::pBulletPos",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kBulletPos, R"([{"id":"bp0001","x":[1,2],"y":[3,4]}])");
         EXPECT_NE(env.Master().pBulletPos("bp0001"), nullptr);
         // A null id is allowed and finds nothing, so callers may pass on an id that was not set.
         EXPECT_EQ(env.Master().pBulletPos(nullptr), nullptr);
         // Loading replaces the whole table, so an id that was found a moment ago is gone after an
         // empty one is loaded.
         env.Load(eMasterTable::kBulletPos, "[]");
         EXPECT_EQ(env.Master().pBulletPos("bp0001"), nullptr);
     }},
    {"CResourceData::pBulletPosByIndex",
     [](ServiceRowTest& env) {
         // The index counts from zero in the order of the table: 0 is bp0001 and 1 is bp0002.
         env.Load(eMasterTable::kBulletPos, R"([{"id":"bp0001"},{"id":"bp0002"}])");
         ASSERT_NE(env.Master().pBulletPosByIndex(1), nullptr);
         EXPECT_STREQ(env.Master().pBulletPosByIndex(1)->Id(), "bp0002");
     }},
    {"CResourceData::pEnemy",
     [](ServiceRowTest& env) {
         // The enemies follow the first-table rule too. en0001 keeps type 1 although the second
         // table says 2, and en9001 is found in the second table.
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1}])");
         env.Load(eMasterTable::kEnemy2, R"([{"id":"en0001","type":2},{"id":"en9001","type":5}])");
         EXPECT_EQ(env.Master().pEnemy("en0001")->Type(), 1u);
         EXPECT_EQ(env.Master().pEnemy("en9001")->Type(), 5u);
         EXPECT_EQ(env.Master().pEnemy("en0404"), nullptr);
     }},
    {"CResourceManager::CleanupAllResource",
     [](ServiceRowTest& env) {
         // The engine has no actions of its own for layouts, so only the caches are left to empty.
         ASSERT_NE(CAppTool::pTexture("UI/w4.png"), nullptr);
         // Asking the cache by key does not load anything, so a null result means that the texture
         // was really dropped. The texture was loaded just before to give the call something to
         // drop.
         CResourceManager::CleanupAllResource();
         EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/w4.png"), nullptr);
     }},
    {"CResourceManager::DownLoad",
     [](ServiceRowTest&) {
         CResourceManager* manager = CResourceManager::mpInstance;
         ASSERT_NE(manager, nullptr);
         // With version 12 saved, a target of 12 or lower counts as present. DownLoad then returns
         // false, meaning that no transfer was started, and runs the action before it returns. A
         // caller must be ready for its action to run inside the call.
         tSaveData::Instance()->SetResourceVersion(12);
         int runs = 0;
         EXPECT_FALSE(manager->DownLoad(12, eng::CallFunc::create([&runs] { ++runs; })));
         EXPECT_EQ(runs, 1) << "already there: the action runs at once";
         EXPECT_FALSE(manager->DownLoad(3, eng::CallFunc::create([&runs] { ++runs; })));
         EXPECT_EQ(runs, 2);
     }},
    {"CResourceManager::ProgressRate",
     [](ServiceRowTest&) {
         CResourceManager::tProgressRate copy = CResourceManager::mpInstance->ProgressRate();
         // Changes the returned value and reads the manager again. The progress is handed out by
         // value, so a caller cannot disturb a running download through it.
         copy.mFilesDone = 99;
         EXPECT_EQ(copy.mFilesDone, 99u);
         EXPECT_NE(CResourceManager::mpInstance->ProgressRate().mFilesDone, 99u) << "a copy";
     }},
    {"CResourceManager::PurgeResourceCache",
     [](ServiceRowTest& env) {
         ASSERT_NE(CAppTool::pTexture("UI/wipe.png"), nullptr);
         eng::Node* node = eng::Node::create();
         env.Scenes().GetStable()->addChild(node);
         // The move lasts ten seconds and the row steps no frames, so it cannot have finished by
         // itself. A count of zero can come from the purge alone.
         node->runAction(eng::MoveBy::create(10.0f, eng::Point(1, 1)));
         CResourceManager::PurgeResourceCache();
         EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/wipe.png"), nullptr);
         EXPECT_EQ(eng::Director::instance().getActionManager().numberOfRunningActionsInTarget(node), 0u)
             << "the action manager is purged too";
         // Takes the node out of the stable layer again, so that the row leaves nothing behind in
         // the tree.
         node->removeFromParent();
     }},
    {"CResourceManager::RegistDownLoadError",
     [](ServiceRowTest& env) {
         struct CView : IDownloadErrorView {
             int errors = 0;
             eng::CallFunc* done = nullptr;
             void DownloadError(eng::CallFunc* d, const char*, const char*) override {
                 ++errors;
                 done = d;
             }
         } view;
         // The server address is passed on as a bare character pointer. Static storage keeps the
         // text alive after the row has returned, should the pointer still be held then.
         static std::string base;
         base = env.Server().GetResourceBaseUrl();
         CAppSettings::Instance().mResourceServerUrl = base;
         CResourceServer::mpInstance->ChangeServer(base.c_str());
         // The fault is set on the resource requests and not on a game action, because a download
         // does not go through the action list.
         env.Server().InjectFault(devserver::kResourceRequests, devserver::Fault::HttpStatus(503));
         CResourceManager* manager = CResourceManager::mpInstance;
         manager->RegistDownLoadError(&view);
         // Version 24 is saved and 101 is asked for, so there is something to fetch and DownLoad
         // returns true. With a target of 24 or lower it would return at once and no error could
         // arise.
         tSaveData::Instance()->SetResourceVersion(24);
         ASSERT_TRUE(manager->DownLoad(101, eng::CallFunc::create([] {})));
         const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
         // The download runs in real time while its result is delivered through stepped frames, so
         // the loop needs both the step and the sleep. The 15-second deadline keeps a lost error
         // from blocking the run.
         while (view.errors == 0 && std::chrono::steady_clock::now() < end) {
             env.Step(1);
             std::this_thread::sleep_for(std::chrono::milliseconds(5));
         }
         EXPECT_EQ(view.errors, 1) << "the error reaches the registered window";
         // The view lives on this function's stack. It has to be signed off before the row
         // returns, or the manager would be left with a pointer to an object that no longer
         // exists.
         manager->RegistDownLoadError(nullptr);
     },
     kNeedsServer},
    {"CTextureCacheManager::AllReleaseCache",
     [](ServiceRowTest&) {
         CTextureCacheManager* cache = CTextureCacheManager::mpInstance;
         ASSERT_NE(cache, nullptr);
         // Loads one texture first, so that the count of zero after the release is a change and
         // not the state the cache started in.
         ASSERT_NE(cache->LoadTex("UI/w4.png"), nullptr);
         EXPECT_GT(cache->GetEntryCount(), 0u);
         cache->AllReleaseCache();
         EXPECT_EQ(cache->GetEntryCount(), 0u);
     }},
    {"CUserData::GetGem",
     [](ServiceRowTest& env) {
         // Gems are held as two item kinds, normal and bonus, and the player's total is their sum:
         // 30 + 5 = 35. Code that looks at one kind alone would show too few.
         env.User().mItem.mItemList.clear();
         env.User().mItem.mItemList.push_back({tUserItem::kGemId, 30});
         env.User().mItem.mItemList.push_back({tUserItem::kBonusGemId, 5});
         EXPECT_EQ(env.User().GetGem(), 35);
     }},
    {"tBattleTemp::Instance",
     [](ServiceRowTest&) {
         tBattleTemp* temp = tBattleTemp::Instance();
         EXPECT_EQ(temp, tBattleTemp::Instance());
         // 0.375 is exact in binary, and any cut to a whole number would turn it into 0, so the
         // check further down is sharp. The two static asserts pin the field types at compile
         // time.
         temp->mRemainHpRate = 0.375f;
         temp->mIsContinue = 1;
         static_assert(std::is_same_v<decltype(temp->mRemainHpRate), float>);
         static_assert(sizeof(temp->mIsContinue) == 1);
         EXPECT_FLOAT_EQ(CGameTool::BattleData::RemainHpRate(), 0.375f) << "a fraction, not cut to a whole";
         temp->Clear();
         EXPECT_EQ(temp->mIsContinue, 0);
     }},
    {"tBattleTutorialData::IsAppear",
     [](ServiceRowTest&) {
         // A match gives a number of zero or more and no match gives -1, so test for -1 and not
         // for zero. The first and last calls differ in the quest id alone, which shows that the
         // id takes part in the match.
         EXPECT_EQ(tBattleTutorialData::IsAppear("qu00000", 0, 1), 2);
         EXPECT_EQ(tBattleTutorialData::IsAppear("qu00106", 2, 0), 19);
         EXPECT_EQ(tBattleTutorialData::IsAppear("qu00002", 0, 1), -1);
     }},
    {"tBuffParam::Find",
     [](ServiceRowTest& env) {
         // The negative type and the negative rateB check that both columns are read as signed
         // numbers. An unsigned read would turn -2 into a large positive type.
         env.Load(eMasterTable::kBuff,
                  R"([{"id":"bf0001","type":-2,"turn":3,"rateA":20,"rateB":-10,"timing":1}])");
         const tBuffParam* buff = tBuffParam::Find("bf0001");
         ASSERT_NE(buff, nullptr);
         EXPECT_EQ(buff->Type(), -2) << "signed 16-bit";
         EXPECT_EQ(buff->Turn(), 3);
         EXPECT_EQ(buff->RateA(), 20);
         EXPECT_EQ(buff->RateB(), -10);
         EXPECT_EQ(buff->Timming(), tBuffParam::kTimmingEnd);
         EXPECT_EQ(tBuffParam::Find("bf0002"), nullptr);
     }},
    {"tBuffParam::IsSelf",
     [](ServiceRowTest& env) {
         // The types that aim at the own side are not one unbroken range: 3 and 10 are in, while 4
         // and 9 are out. The four ids sit on both sides of those steps.
         env.Load(eMasterTable::kBuff, R"([{"id":"bf0003","type":3},{"id":"bf0004","type":4},
                                           {"id":"bf0009","type":9},{"id":"bf0010","type":10}])");
         EXPECT_TRUE(tBuffParam::Find("bf0003")->IsSelf());
         EXPECT_FALSE(tBuffParam::Find("bf0004")->IsSelf());
         EXPECT_FALSE(tBuffParam::Find("bf0009")->IsSelf());
         EXPECT_TRUE(tBuffParam::Find("bf0010")->IsSelf());
     }},
    {"tBuffParam::TypeRate",
     [](ServiceRowTest& env) {
         // A rate is a percentage added to 1, so 50 gives 1.5 and -20 gives 0.8. When the buff
         // does not apply to the arguments the result is 1.0, which leaves a multiplied value
         // unchanged. Type 2 uses both rates: a second argument of 1 takes rateA and 0 takes
         // rateB.
         env.Load(eMasterTable::kBuff, R"([{"id":"b0","type":0,"rateA":50},{"id":"b1","type":5,"rateA":50},
                                           {"id":"b2","type":2,"rateA":50,"rateB":-20},{"id":"b3","type":7,"rateA":50},
                                           {"id":"b8","type":8,"rateA":50}])");
         EXPECT_FLOAT_EQ(tBuffParam::Find("b0")->TypeRate(0, 0), 1.5f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b0")->TypeRate(1, 0), 1.0f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b1")->TypeRate(1, 1), 1.5f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b1")->TypeRate(0, 1), 1.0f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b2")->TypeRate(3, 1), 1.5f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b2")->TypeRate(3, 0), 0.8f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b3")->TypeRate(0, 2), 1.5f);
         EXPECT_FLOAT_EQ(tBuffParam::Find("b8")->TypeRate(0, 0), 1.0f);
     }},
    {"tCardParam",
     [](ServiceRowTest& env) {
         LoadCards(env);
         const tCardParam* card = tCardParam::Find("cd0001");
         ASSERT_NE(card, nullptr);
         EXPECT_STREQ(card->Id(), "cd0001");
         std::vector<std::string> speeches;
         // A speech may be null, and building a string from a null pointer is undefined, so the
         // loop puts an empty text in its place. A missing line then shows up as a difference in
         // the list.
         for (int kind = 0; kind < 4; ++kind)
             speeches.push_back(card->Speech(kind) ? card->Speech(kind) : "");
         EXPECT_EQ(speeches, (Names{"いくぞ", "まだだ", "勝った", "やられた"}));
         EXPECT_EQ(card->Element(), 3);
         EXPECT_EQ(card->OffsetX(), -12);
         EXPECT_EQ(card->OffsetY(), 34);
     }},
    {"tCardParam::Attack",
     [](ServiceRowTest& env) {
         LoadCards(env);
         // The record's base attack and the curve value at the level are added before the fraction
         // is dropped: 130.7 becomes 130. Rounding would give 131 and fail.
         EXPECT_EQ(tCardParam::Find("cd0001")->Attack(3), 130u) << "100 + 30.7, truncated";
     }},
    {"tCardParam::ConvSkillCaption",
     [](ServiceRowTest& env) {
         LoadCards(env);
         std::string text;
         // The tables keep a line break as the marker [BR]. The conversion writes the finished
         // text into the caller's string and puts a real newline where the marker was.
         tCardParam::Find("cd0001")->ConvSkillCaption(&text);
         EXPECT_EQ(text, "一発\n撃つ");
     }},
    {"tCardParam::Find, tCardParam::TreasureBox",
     [](ServiceRowTest& env) {
         LoadCards(env);
         EXPECT_NE(tCardParam::Find("cd9200"), nullptr) << "the second table";
         EXPECT_EQ(tCardParam::Find("cd0404"), nullptr);
         EXPECT_EQ(tCardParam::Find("cd0001")->TreasureBox(), 3);
         // The fallback of 2 differs from both values in the rarity table, 1 and 3, so a lookup
         // that hit a wrong record could not pass here.
         EXPECT_EQ(tCardParam::Find("cd0002")->TreasureBox(), 2) << "no rarity record";
     }},
    {"tCardParam::IsSkill",
     [](ServiceRowTest& env) {
         LoadCards(env);
         EXPECT_TRUE(tCardParam::Find("cd0001")->IsSkill());
         EXPECT_FALSE(tCardParam::Find("cd0002")->IsSkill());
     }},
    {"tCardParam::pBullet",
     [](ServiceRowTest& env) {
         LoadCards(env);
         const tCardParam* card = tCardParam::Find("cd0001");
         // The kind picks one of the card's bullet ids, which is then looked up in the bullet
         // tables. cd0001 names no second bullet, so that kind gives null, and callers have to
         // check before they use the result.
         ASSERT_NE(card->pBullet(tCardParam::kBulletNormal), nullptr);
         EXPECT_STREQ(card->pBullet(tCardParam::kBulletNormal)->Id(), "tm0001");
         EXPECT_EQ(card->pBullet(tCardParam::kBulletSecond), nullptr);
         EXPECT_STREQ(card->pBullet(tCardParam::kBulletSkill)->Id(), "tm0004");
     }},
    {"tCardParamEx",
     [](ServiceRowTest& env) {
         LoadCards(env);
         tCardParamEx card;
         // A new object has no record yet. The element value -1 means not overridden, so 0 stays
         // free as a real element.
         EXPECT_EQ(card.mParam, nullptr);
         EXPECT_EQ(card.mElement, -1);
         // These field widths are part of what is promised, so a change of type stops the build
         // here.
         static_assert(sizeof(card.mSkillLevel) == 2 && sizeof(card.mPassiveLevel) == 1);
         card.mParam = tCardParam::Find("cd0001");
         EXPECT_EQ(card.Element(), 3) << "-1 takes the card's own";
         card.mElement = 5;
         EXPECT_EQ(card.Element(), 5);
     }},
    {"tCardParamEx::AddLevelEx",
     [](ServiceRowTest& env) {
         LoadCards(env);
         tCardParamEx card;
         // Without a card record there is no rarity and so no maximum to apply. The call then
         // leaves the level alone.
         card.AddLevelEx(3, 0);
         EXPECT_EQ(card.mLevel, 0u) << "nothing without a record";
         card.mParam = tCardParam::Find("cd0001");
         card.mLevel = 18;
         // A second argument of 0 means that the rarity sets the limit: 18 + 5 would be 23 and is
         // cut to 20. A nonzero one replaces that limit, so the next call goes from 20 past the
         // rarity's maximum and stops at 22.
         card.AddLevelEx(5, 0);
         EXPECT_EQ(card.mLevel, 20u) << "the rarity's maximum";
         card.AddLevelEx(5, 22);
         EXPECT_EQ(card.mLevel, 22u);
     }},
    {"tCardParamEx::BulletEx",
     [](ServiceRowTest& env) {
         LoadCards(env);
         tCardParamEx card;
         card.mParam = tCardParam::Find("cd0001");
         card.mLevel = 1;
         // The result is returned by value and its record pointer may be null, so it is checked
         // before use. For a buff bullet the subId names the buff record; here tm0004 leads to
         // bf0001.
         const tBulletParamEx skill = card.BulletEx(tCardParam::kBulletSkill);
         ASSERT_NE(skill.mParam, nullptr);
         EXPECT_EQ(skill.mParam->Type(), tBulletParam::kTypeBuff);
         EXPECT_STREQ(skill.mParam->SubId(), "bf0001") << "the buff id";
     }},
    {"tCardParamEx::SkillTurn",
     [](ServiceRowTest& env) {
         LoadCards(env);
         tCardParamEx card;
         card.mParam = tCardParam::Find("cd0001");
         card.mSkillLevel = 1;
         // The extended card passes its own skill level to the record, so both ways of asking must
         // agree. The second check rules out that they agree on zero.
         EXPECT_EQ(card.SkillTurn(), card.mParam->SkillTurn(1));
         EXPECT_GT(card.SkillTurn(), 0);
     }},
    {"tCompositeData / tCompositeData::Instance",
     [](ServiceRowTest& env) {
         tCompositeData* data = tCompositeData::Instance();
         // The instance is a part of the player's data and not a separate object, so a write
         // through either path is seen by the other.
         EXPECT_EQ(data, &env.User().mComposite);
         tCompositeData fresh;
         // Serials start at -1, which marks an unused place; 0 would look like a real serial.
         for (int32_t serial : fresh.mFoodSerial) EXPECT_EQ(serial, -1);
         data->mBaseSerial = 4;
         data->mCost = 300;
         EXPECT_EQ(tCompositeData::Instance()->mBaseSerial, 4);
     }},
    {"tCurveParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kCurve, R"([{"id":"cv0009","values":[0,1.5,3.25]}])");
         const tCurveParam* curve = tCurveParam::Find("cv0009");
         ASSERT_NE(curve, nullptr);
         EXPECT_STREQ(curve->Id(), "cv0009");
         // The position counts from zero, so 2 is the third value. The fraction must survive,
         // since cutting it is left to the code that uses the value.
         EXPECT_FLOAT_EQ(curve->Value(2), 3.25f);
         EXPECT_EQ(tCurveParam::Find("cv0404"), nullptr);
     }},
    {"tDuelRivalListData::Instance",
     [](ServiceRowTest& env) {
         EXPECT_EQ(tDuelRivalListData::Instance(), &env.User().mDuelRival);
         EXPECT_EQ(tDuelRivalListData::Instance()->mTargetElement, 0) << "no element rule";
     }},
    {"tFriendListData::Friend",
     [](ServiceRowTest& env) {
         tFriendListOne one;
         // The same user is put in both lists and the result is compared by address. The contents
         // are equal, so nothing but the address can show that the friend list was the one that
         // answered.
         one.mUserId = "20000002";
         env.User().mFriend.mFriendList.push_back(one);
         env.User().mFriend.mHelperList.push_back(one);
         ASSERT_NE(env.User().mFriend.Friend("20000002"), nullptr);
         EXPECT_EQ(env.User().mFriend.Friend("20000002"), &env.User().mFriend.mFriendList[0]);
         EXPECT_EQ(env.User().mFriend.Friend("20000003"), nullptr);
     }},
    {"tFriendListData::ClearRaivalData",
     [](ServiceRowTest& env) {
         tFriendListData& friends = env.User().mFriend;
         // Fills the second slot as well as the index, so that a clear which handled just the
         // first slot would be caught by the loop below.
         friends.mRivalIndex = 2;
         friends.mRival[1].mQuestId = "qu00001";
         friends.mRival[1].mRivalList.resize(3);
         friends.ClearRaivalData();
         EXPECT_EQ(friends.mRivalIndex, 0);
         for (const tRivalListData& slot : friends.mRival) {
             EXPECT_TRUE(slot.mRivalList.empty());
             EXPECT_TRUE(slot.mQuestId.empty());
         }
     }},
    {"tFriendListData::Instance",
     [](ServiceRowTest& env) {
         tFriendListData* friends = tFriendListData::Instance();
         EXPECT_EQ(friends, &env.User().mFriend);
         // Writes through the instance and reads through the player's data, which shows that both
         // are one object. Resizing the lists here checks that they exist and can be filled.
         friends->mResponseStatus = 1;
         friends->mTargetUserId = "20000009";
         friends->mSearchList.resize(2);
         friends->mRookieList.resize(1);
         EXPECT_EQ(env.User().mFriend.mResponseStatus, 1);
         EXPECT_EQ(env.User().mFriend.mTargetUserId, "20000009");
     }},
    {"tFriendListOne",
     [](ServiceRowTest&) {
         tFriendListOne one;
         one.mUserId = "20000002";
         one.mName = "ロジャー";
         one.mLeaderCardId = "cd0001";
         one.mLevel = 40;
         // The copy owns its texts, so renaming the original afterwards does not reach it.
         const tFriendListOne copy = one;  // by value to the cockpit
         one.mName = "x";
         EXPECT_EQ(copy.mName, "ロジャー");
         EXPECT_EQ(copy.mLevel, 40);
     }},
    {"tGoodsParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kGoods,
                  R"([{"id":"gd0001","price":480,"bonusId":"cd0001"},{"id":"gd0002","price":120}])");
         const tGoodsParam* goods = tGoodsParam::Find("gd0001");
         ASSERT_NE(goods, nullptr);
         EXPECT_STREQ(goods->Id(), "gd0001");
         EXPECT_EQ(goods->Price(), 480u);
         EXPECT_STREQ(goods->BonusId(), "cd0001");
         // A missing bonus is a null pointer and not an empty text, so callers have to test for
         // null before they read it.
         EXPECT_EQ(tGoodsParam::Find("gd0002")->BonusId(), nullptr);
         EXPECT_EQ(tGoodsParam::Find("gd0404"), nullptr);
     }},
    {"tItemParam::Find, tItemParam::TreasureBox",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kItem, R"([{"id":"it0005","treasureBox":4}])");
         ASSERT_NE(tItemParam::Find("it0005"), nullptr);
         EXPECT_EQ(tItemParam::Find("it0005")->TreasureBox(), 4);
         EXPECT_EQ(tItemParam::Find("it0404"), nullptr);
     }},
    {"tItemUseParam::Find",
     [](ServiceRowTest& env) {
         // The two lists belong together by position: place 0 is five of it0002 and place 1 is one
         // of it0003. Changing one list without the other would pair an item with the wrong count.
         env.Load(eMasterTable::kItemUse, R"([{"id":"iu0001","itemId":["it0002","it0003"],"count":[5,1]}])");
         const tItemUseParam* use = tItemUseParam::Find("iu0001");
         ASSERT_NE(use, nullptr);
         EXPECT_STREQ(use->Id(), "iu0001");
         EXPECT_STREQ(use->ItemId(0), "it0002");
         EXPECT_EQ(use->Count(0), 5u);
         EXPECT_STREQ(use->ItemId(1), "it0003");
         EXPECT_EQ(use->Count(1), 1u);
     }},
    {"tMapListData",
     [](ServiceRowTest& env) {
         tMapListData& maps = env.User().mMapList;
         tMapListOne map;
         map.mMapId = "mp0001";
         map.mIsNew = true;
         map.mKeyUseTime = 77;
         tQuestOne quest;
         // Builds three levels, a map holding a quest holding rank 2, because FindQuestRank walks
         // all of them and returns the innermost record.
         quest.mQuestId = "qu00001";
         quest.mRankList.push_back({2, true, false, false});
         map.mQuestList.push_back(quest);
         // Empties the event maps first, so that the lookups below meet this map and nothing that
         // was already in the list.
         maps.mEventMapList.clear();
         maps.mEventMapList.push_back(map);
         maps.mQuestClearList.push_back("qu00001");
         ASSERT_NE(maps.FindQuestRank("mp0001", "qu00001", 2), nullptr);
         EXPECT_TRUE(maps.FindQuestRank("mp0001", "qu00001", 2)->mIsNew);
         EXPECT_EQ(maps.FindMap("mp0001")->mKeyUseTime, 77u);
     }},
    {"tMapParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kMap, R"([{"id":"mp0000","questId":["qu00000","qu00001"]}])");
         ASSERT_NE(tMapParam::Find("mp0000"), nullptr);
         EXPECT_STREQ(tMapParam::Find("mp0000")->QuestId(0), "qu00000");
         EXPECT_EQ(tMapParam::Find("mp0404"), nullptr);
     }},
    {"tMapResourceParam::Find",
     [](ServiceRowTest&) {
         const tMapResourceParam* fallback = tMapResourceParam::FindDefault();
         ASSERT_NE(fallback, nullptr);
         EXPECT_STREQ(fallback->mId, "bg00");
         // An unknown id gives null and not the default background, so a caller that wants the
         // fallback has to ask FindDefault itself.
         EXPECT_EQ(tMapResourceParam::Find("bg_none"), nullptr);
         const tMapResourceParam* row = tMapResourceParam::Find(fallback->mId);
         EXPECT_EQ(row, fallback);
         EXPECT_NE(row->mShipEffect, nullptr);
     }},
    {"tPartsParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kParts, R"([{"id":"pt0001","picture":"pt0001_p"}])");
         const tPartsParam* part = tPartsParam::Find("pt0001");
         ASSERT_NE(part, nullptr);
         EXPECT_STREQ(part->Picture(), "pt0001_p");
         EXPECT_EQ(tPartsParam::Find("pt0404"), nullptr);
     }},
    {"tProgressRate::NowRate",
     [](ServiceRowTest&) {
         CResourceManager::tProgressRate rate;
         // With nothing to fetch all totals are zero. The rate must then be 0 and not the result
         // of a division by zero.
         EXPECT_FLOAT_EQ(rate.NowRate(), 0.0f);
         rate.mFilesTotal = 4;
         rate.mFilesDone = 4;
         rate.mStartVersion = 0;
         rate.mTargetVersion = 1;
         rate.mCurrentVersion = 1;
         // The rate is worked out here from the counters set above, so changing a counter alone is
         // not enough. The range check fixes the promise made to a progress bar: a value from 0 to
         // 1.
         rate.UpdateRate();
         const float now = rate.NowRate();
         EXPECT_GE(now, 0.0f);
         EXPECT_LE(now, 1.0f);
     }},
    {"tQuestGameData",
     [](ServiceRowTest& env) {
         tQuestGameData& session = env.User().mQuestGame;
         session.mMapId = "mp0001";
         session.mQuestId = "qu00001";
         session.mRank = 2;
         session.mHelperId = "20000002";
         session.mEnemyBoxNum.fill(1);
         session.mIslandNum = 2;
         session.mIslandBox[1].fill(5);
         // The sizes are fixed: eight waves with one box kind each, and two islands with ten
         // places each. Code that indexes these arrays has to stay within those bounds.
         EXPECT_EQ(session.mEnemyBoxNum.size(), 8u);
         EXPECT_EQ(session.mIslandBox.size(), 2u);
         EXPECT_EQ(session.mIslandBox[0].size(), 10u);
     }},
    {"tQuestGameData::InitializeTutorial",
     [](ServiceRowTest& env) {
         tQuestGameData& session = env.User().mQuestGame;
         session.mQuestId = "qu00003";
         // Fills the boxes with 9 beforehand, so that the 0 found afterwards is known to be
         // written by the call.
         session.mEnemyBoxNum.fill(9);
         session.InitializeTutorial();
         EXPECT_EQ(session.mMapId, "mp0000");
         EXPECT_EQ(session.mIslandNum, 1);
         for (int32_t box : session.mIslandBox[0]) EXPECT_EQ(box, 4);
         EXPECT_EQ(session.mEnemyBoxNum[0], 0);
         EXPECT_EQ(session.mQuestId, "qu00003") << "the caller sets the quest";
     }},
    {"tQuestGameData::Instance",
     [](ServiceRowTest& env) {
         tQuestGameData* session = tQuestGameData::Instance();
         EXPECT_EQ(session, &env.User().mQuestGame);
         session->mIslandNum = 1;
         // With one island in the session the allowance is one.
         EXPECT_EQ(session->ScratchAllowance(), 1);
         session->mTurnNum = 12;
         session->mIsBattleEnd = 1;
         static_assert(sizeof(session->mIsBattleEnd) == 1);
         // Reset starts a new session but leaves the battle-end mark standing, so code that reads
         // the mark afterwards still sees the last battle's result. The turn counter goes from 12
         // back to 0.
         session->Reset();
         EXPECT_EQ(session->mIsBattleEnd, 1) << "the battle writes it at every end";
         EXPECT_EQ(session->mTurnNum, 0u);
         tQuestPCEnemy rival;
         rival.mUserId = "30000003";
         session->mPCEnemyList.push_back(rival);
         EXPECT_EQ(session->mPCEnemyList.front().mUserId, "30000003");
     }},
    {"tQuestGameData::TutorialReword",
     [](ServiceRowTest& env) {
         // The low and top values of money and experience are equal, which leaves a single
         // possible amount and makes the sums below exact.
         env.Load(eMasterTable::kMap, R"([{"id":"mp0000","treasureItemId":"it0005","treasureItemCount":2}])");
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00000","waveEnemyId":["en0001"],"rewardId":"cd0009",
                                             "rewardCount":1,"moneyLow":100,"moneyTop":100,"expLow":10,"expTop":10}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","moneyPerItem":10}])");
         env.User().mStatus.mIsTutorial = false;
         tQuestGameData& session = env.User().mQuestGame;
         // Clears the session before the amounts are set, so that nothing left over from earlier
         // is counted in.
         session.Reset();
         session.mScratchMoneyNum[0] = 2;
         session.mIslandMoney = 5;
         session.TutorialReword();
         ASSERT_EQ(session.mRewardList.size(), 1u);
         EXPECT_EQ(session.mRewardList[0].mKind, 5);
         EXPECT_EQ(session.mRewardList[0].mRewardId, "cd0009");
         // The first scratch count is multiplied by the money per item of the first wave's enemy,
         // 2 x 10 = 20. The island's 5 and the quest's 100 are added, which makes 125. The quest's
         // reward is the one entry in the list; the map's treasure item is not in it.
         EXPECT_EQ(session.mGainMoney, 20 + 5 + 100);
         EXPECT_EQ(session.mGainExp, 10);
     }},
    {"tQuestParam (flags), tQuestParam::Enemy",
     [](ServiceRowTest& env) {
         // Bit 4 marks a quest that is continued. The flags are separate bits, so they are tested
         // with a mask and not compared as a whole.
         env.Load(eMasterTable::kQuest,
                  R"([{"id":"qu00003","flags":4,"waveEnemyId":["en0001"],"waveLevel":[8],
                                             "rankBonus":[3,6,9,12,15]}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1}])");
         const tQuestParam* quest = tQuestParam::Find("qu00003");
         ASSERT_NE(quest, nullptr);
         EXPECT_TRUE((quest->Flags() & 4) != 0);
         EXPECT_TRUE(quest->IsContinued());
         // The wave counts from zero and the rank from one: rank 2 takes the second bonus, so the
         // level is 8 + 6 = 14.
         EXPECT_EQ(quest->Enemy(0, 2).mLevel, 8 + 6);
     }},
    {"tQuestParam::Enemy",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest,
                  R"([{"id":"qu00001","waveEnemyId":["en0001","en0002"],"waveLevel":[2,3],
                                             "rankBonus":[2,4,6,8,10]}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1},{"id":"en0002","type":2}])");
         // Wave 1 is the second enemy, with a base level of 3. Rank 7 lies past the end of the
         // five bonuses and is held at the fifth, giving 13, while rank 0 adds nothing and leaves
         // 3.
         const tEnemyParamEx enemy = tQuestParam::Find("qu00001")->Enemy(1, 7);
         ASSERT_NE(enemy.mParam, nullptr);
         EXPECT_STREQ(enemy.mParam->Id(), "en0002");
         EXPECT_EQ(enemy.mLevel, 3 + 10) << "a rank above 5 takes the fifth bonus";
         EXPECT_EQ(tQuestParam::Find("qu00001")->Enemy(1, 0).mLevel, 3);
     }},
    {"tQuestParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest,
                  R"([{"id":"qu00001","mapId":"mp0001","waveEnemyId":["en0001"],"flags":1}])");
         const tQuestParam* quest = tQuestParam::Find("qu00001");
         ASSERT_NE(quest, nullptr);
         EXPECT_STREQ(quest->MapId(), "mp0001");
         EXPECT_STREQ(quest->EnemyId(0), "en0001");
         // Bit 1 forbids continuing after a defeat. It is a different bit from the 4 that marks a
         // continued quest, in spite of the similar names.
         EXPECT_TRUE(quest->IsNoContinue());
         EXPECT_EQ(tQuestParam::Find("qu09999"), nullptr);
     }},
    {"tQuestParam::IsFriendShipBattle",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest,
                  R"([{"id":"qu00001","waveEnemyId":["en0005"]},{"id":"qu00002","waveEnemyId":["en0008"]},
                                            {"id":"qu00003","waveEnemyId":["en0001"]},{"id":"qu00004","waveEnemyId":["en0404"]}])");
         env.Load(eMasterTable::kEnemy1,
                  R"([{"id":"en0001","type":1},{"id":"en0005","type":5},{"id":"en0008","type":8}])");
         // The answer comes from the type of the wave's enemy: 5 and 8 count, 1 does not. The
         // fourth quest names an enemy without a record, which must give false and not a null
         // access.
         EXPECT_TRUE(tQuestParam::Find("qu00001")->IsFriendShipBattle());
         EXPECT_TRUE(tQuestParam::Find("qu00002")->IsFriendShipBattle());
         EXPECT_FALSE(tQuestParam::Find("qu00003")->IsFriendShipBattle());
         EXPECT_FALSE(tQuestParam::Find("qu00004")->IsFriendShipBattle());
     }},
    {"tQuestParam::NumBattle, NumEnemy",
     [](ServiceRowTest& env) {
         env.Load(
             eMasterTable::kQuest,
             R"([{"id":"qu00003","flags":4,"waveEnemyId":["en0001","en0001","en0001","en0001","en0001","en0001","en0001","en0001"]},
                      {"id":"qu00004","flags":4,"waveEnemyId":["en0001","en0001","en0004"]}])",
             false);
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1},{"id":"en0004","type":4}])");
         // qu00003 has eight waves of its own and expects 11, which equals its eight plus the
         // three of qu00004, the quest that follows it in the table. qu00004 ends in a type-4
         // enemy and counts its own three.
         EXPECT_EQ(tQuestParam::Find("qu00003")->NumBattle(), 11u);
         EXPECT_EQ(tQuestParam::Find("qu00004")->NumBattle(), 3u);
         // The battle count includes the closing type-4 wave while the enemy count leaves it out,
         // so the same quest gives 3 for one and 2 for the other. The two are not interchangeable.
         EXPECT_EQ(tQuestParam::Find("qu00004")->NumEnemy(), 2u);
     }},
    {"tQuestParam::NumEnemy",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00001","waveEnemyId":["en0001","en0004"]},
                                             {"id":"qu00002","waveEnemyId":["en0004","en0001"]}])");
         env.Load(eMasterTable::kEnemy1, R"([{"id":"en0001","type":1},{"id":"en0004","type":4}])");
         EXPECT_EQ(tQuestParam::Find("qu00001")->NumEnemy(), 1u) << "a final type-4 wave does not count";
         // Here the type-4 enemy comes first, so it is counted; the exception depends on the last
         // position and not on the type alone.
         EXPECT_EQ(tQuestParam::Find("qu00002")->NumEnemy(), 2u);
     }},
    {"tSaveData::IsOptionFlag",
     [](ServiceRowTest&) {
         tSaveData* save = tSaveData::Instance();
         ASSERT_NE(save, nullptr);
         // The flag must be clear at the start, or the check after setting it would prove nothing.
         EXPECT_FALSE(save->IsOptionFlag(tSaveData::kOptionEffect));
         save->SetOptionFlag(tSaveData::kOptionEffect);
         EXPECT_TRUE(save->IsOptionFlag(4)) << "set: battle effects switched off";
         // Clears the flag again, because the save data is one shared object and the row should
         // leave it as it was found.
         save->UnsetOptionFlag(tSaveData::kOptionEffect);
     }},
    {"tShipbaseParam::Find, tShipbaseParam::FindNow",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kShipbase,
                  R"([{"id":"bd0001","picture":"bd0001","offsetX":-3.5,"offsetY":12,"nextId":"bd0002"},
                                                {"id":"bd0002","price":5000}])");
         const tShipbaseParam* base = tShipbaseParam::Find("bd0001");
         ASSERT_NE(base, nullptr);
         EXPECT_STREQ(base->Picture(), "bd0001");
         EXPECT_FLOAT_EQ(base->OffsetX(), -3.5f);
         EXPECT_FLOAT_EQ(base->OffsetY(), 12.0f);
         // FindNow takes the id from the player's status and looks it up, so changing the status
         // is all it takes to change the current base.
         env.User().mStatus.mShipBaseId = "bd0001";
         EXPECT_EQ(tShipbaseParam::FindNow(), base);
         EXPECT_EQ(tShipbaseParam::Find("bd0404"), nullptr);
     }},
    {"tShipbaseParam::NextRelease",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kShipbase,
                  R"([{"id":"bd0001","nextId":"bd0002"},{"id":"bd0002","price":5000}])");
         env.User().mStatus.mShipBaseId = "bd0001";
         // The next base is reached in two steps, from the player's current base to its nextId and
         // from there to that record. Either step can fail: bd0002 names no successor and bd0404
         // has no record, and both give null.
         ASSERT_NE(tShipbaseParam::NextRelease(), nullptr);
         EXPECT_EQ(tShipbaseParam::NextRelease()->Price(), 5000u);
         env.User().mStatus.mShipBaseId = "bd0002";
         EXPECT_EQ(tShipbaseParam::NextRelease(), nullptr) << "the last base";
         env.User().mStatus.mShipBaseId = "bd0404";
         EXPECT_EQ(tShipbaseParam::NextRelease(), nullptr);
     }},
    {"tSkillResourceParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kSkillResource, R"([{"id":"sr0001"}])");
         ASSERT_NE(tSkillResourceParam::Find("sr0001"), nullptr);
         EXPECT_EQ(tSkillResourceParam::Find("sr0404"), nullptr);
     }},
    {"tSNSData",
     [](ServiceRowTest& env) {
         tSNSData* sns = tSNSData::Instance();
         EXPECT_EQ(sns, &env.User().mSNS);
         sns->mPrepareToken = "tok";
         sns->mShareStatus = 2;
         EXPECT_EQ(env.User().mSNS.mShareStatus, 2);
         EXPECT_EQ(env.User().mSNS.mPrepareToken, "tok");
     }},
    {"tUserCard",
     [](ServiceRowTest& env) {
         EXPECT_EQ(tUserCard::Instance(), &env.User().mCard);
         // Other rows rely on this default deck of cards, such as the one that looks up serial 7
         // without adding a card first.
         EXPECT_EQ(tUserCard::Instance()->mCardList.size(), 30u) << "the default player's cards";
     }},
    {"tUserCard::FindCardOne",
     [](ServiceRowTest& env) {
         // The argument is the card's serial and not its place in the list, and an unknown serial
         // gives null.
         const tUserCardOne* card = env.User().mCard.FindCardOne(7);
         ASSERT_NE(card, nullptr);
         EXPECT_EQ(card->mSerial, 7);
         EXPECT_FALSE(card->mCardId.empty());
         EXPECT_EQ(env.User().mCard.FindCardOne(12345), nullptr);
     }},
    {"tUserCardOne",
     [](ServiceRowTest&) {
         tUserCardOne card;
         EXPECT_EQ(card.mServerDeck.size(), 5u);
         EXPECT_EQ(card.mDeckPos.size(), 10u);
         // A position of -1 means that the card is not in that deck, so a new card belongs to none
         // of the ten. Zero would mean the first place.
         for (int32_t pos : card.mDeckPos) EXPECT_EQ(pos, -1);
         EXPECT_FALSE(card.mIsLock);
         EXPECT_FALSE(card.mIsNew);
         EXPECT_EQ(card.mGetTime, 0u);
     }},
    {"tUserCardOne::SetDeckNo",
     [](ServiceRowTest&) {
         tUserCardOne card;
         card.SetDeckNo(3, 2);
         EXPECT_EQ(card.GetDeckNo(3), 2);
         // The deck number is held within 0 to 9, so 12 lands on the last deck and -2 on the
         // first. A wrong number therefore changes a real deck instead of being ignored. The
         // position is stored as given, and -1 takes the card out again.
         card.SetDeckNo(12, 4);
         EXPECT_EQ(card.mDeckPos[9], 4) << "clamped to 9";
         card.SetDeckNo(-2, 1);
         EXPECT_EQ(card.mDeckPos[0], 1);
         card.SetDeckNo(3, -1);
         EXPECT_EQ(card.GetDeckNo(3), -1);
     }},
    {"tUserItem::Instance",
     [](ServiceRowTest& env) {
         tUserItem* items = tUserItem::Instance();
         EXPECT_EQ(items, &env.User().mItem);
         // The id of the use, the item and the amount are set together, since a use request needs
         // all three.
         items->mUseId = "iu0001";
         items->mUseItemId = "it0002";
         items->mUseItemNum = 5;
         EXPECT_EQ(env.User().mItem.mUseId, "iu0001");
         EXPECT_EQ(env.User().mItem.mUseItemNum, 5);
     }},
    {"tUserShip::Culc",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kParts, R"([{"id":"pt0001","element":1,"hp":100,"hardness":5},
                                           {"id":"pt0002","element":1,"hp":200,"hardness":12}])");
         tUserShipOne deck;
         deck.mDeckNo = 4;
         // A part is written as its id, two offsets and a flag. The totals depend on the id alone,
         // so the offsets are left at zero.
         deck.mPartsList = {{"pt0001", 0, 0, false}, {"pt0002", 0, 0, false}};
         env.User().mShip.Set(4, deck);
         int32_t hp = 0;
         int32_t hard = 0;
         // The outputs are pointers, and one that is not wanted may be null, as the element is
         // here. The sums are 100 + 200 = 300 for hp and 5 + 12 = 17 for hardness.
         env.User().mShip.Culc(4, &hp, &hard, nullptr);
         EXPECT_EQ(hp, 300);
         EXPECT_EQ(hard, 17);
     }},
    {"tUserShip::getOne",
     [](ServiceRowTest& env) {
         tUserShipOne deck;
         deck.mDeckNo = 6;
         deck.mPartsList = {{"pt0001", 1.5f, -2.0f, false}};
         env.User().mShip.Set(6, deck);
         // The argument is the deck number stored in the entry and not an index, so deck 6 is
         // found however few decks the list holds. A number without an entry gives null.
         tUserShipOne* one = env.User().mShip.getOne(6);
         ASSERT_NE(one, nullptr);
         EXPECT_FLOAT_EQ(one->mPartsList[0].mX, 1.5f);
         EXPECT_EQ(env.User().mShip.getOne(8), nullptr);
     }},
    {"tUserShip::Set",
     [](ServiceRowTest& env) {
         tUserShip& ships = env.User().mShip;
         // Empties the list so that the sizes below are exact. The first Set for a number appends
         // an entry, a second one for the same number replaces it, and another number appends
         // again.
         ships.mShipList.clear();
         tUserShipOne deck;
         deck.mDeckNo = 2;
         deck.mPartsList = {{"pt0001", 0, 0, false}};
         ships.Set(2, deck);
         deck.mPartsList = {{"pt0002", 0, 0, false}, {"pt0003", 0, 0, false}};
         ships.Set(2, deck);
         ASSERT_EQ(ships.mShipList.size(), 1u) << "replaced, not appended";
         EXPECT_EQ(ships.mShipList[0].mPartsList.size(), 2u);
         ships.Set(5, deck);
         EXPECT_EQ(ships.mShipList.size(), 2u);
     }},
    {"tUserShipOne",
     [](ServiceRowTest&) {
         tUserShipOne deck;
         EXPECT_EQ(deck.mDeckNo, 0);
         EXPECT_TRUE(deck.mPartsList.empty());
         tUserShipParts part;
         // These defaults matter because parts are often written in short form: a part that is not
         // given an offset sits at zero with its flag off.
         EXPECT_FALSE(part.mFlag);
         EXPECT_FLOAT_EQ(part.mX, 0.0f);
     }},
    {"tUserShipOne::Culc",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kParts, R"([{"id":"pt0001","element":2,"hp":10,"hardness":1},
                                           {"id":"pt0002","element":2,"hp":20,"hardness":2}])");
         tUserShipOne deck;
         // The third part has no record in the table. It stands for a part that the player owns
         // but the master data does not know.
         deck.mPartsList = {{"pt0001", 0, 0, false}, {"pt0002", 0, 0, false}, {"pt0404", 0, 0, false}};
         int32_t hp = 0;
         int32_t hard = 0;
         int32_t element = -1;
         // The capture is opened before the call, so that it is in place while the unknown part is
         // handled.
         testing_support::LogCapture log;
         deck.Culc(&hp, &hard, &element);
         EXPECT_EQ(hp, 30) << "a part without a master row is skipped";
         EXPECT_EQ(hard, 3);
         // The element starts at -1, so a result of 2 or more shows that it was written; both
         // known parts have element 2.
         EXPECT_GE(element, 2);
     }},
    {"tUserStatus (starter choice)",
     [](ServiceRowTest& env) {
         env.User().mStatus.mFirstCharaNo = 2;
         EXPECT_EQ(tUserStatus::Instance()->mFirstCharaNo, 2);
     }},
    {"tUserStatus (current ship deck)",
     [](ServiceRowTest& env) {
         // Clears the menu's own state first, so that the answer comes from the player's status
         // and not from a choice left in the menu.
         tMenuTemp::Instance()->Clear();
         env.User().mStatus.mShipDeckNo = 3;
         EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 3);
     }},
    {"tUserStatus::Instance",
     [](ServiceRowTest& env) {
         tUserStatus* status = tUserStatus::Instance();
         ASSERT_NE(status, nullptr);
         status->mMoney = 1200;
         // An empty goods id means that no purchase is open, so it has to be emptied again when
         // one ends.
         status->mPurchaseGoodsId.clear();
         EXPECT_EQ(env.User().mStatus.mMoney, 1200);
         EXPECT_TRUE(env.User().mStatus.mPurchaseGoodsId.empty()) << "no gem purchase in progress";
     }},
    {"tZakoParam::Find",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kZako, R"([{"id":"001","value":"3"}])");
         ASSERT_NE(tZakoParam::Find("001"), nullptr);
         // Find returns the value's text directly and not a record as the other tables do. A
         // caller has to convert it to a number itself, and a missing id gives null.
         EXPECT_STREQ(tZakoParam::Find("001"), "3") << "the value text, as the table holds it";
         EXPECT_EQ(tZakoParam::Find("002"), nullptr);
     }},

    // Fields the battle and the catalogue read beyond the list above.
    {"tQuestParam: campaign trigger",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kQuest, R"([{"id":"qu00006","placement":"battle lose"}])");
         // The placement is free text with a space in it, and it must come through unchanged for a
         // comparison with the trigger's name to work.
         EXPECT_STREQ(tQuestParam::Find("qu00006")->Placement(), "battle lose");
     }},
    {"tCardParam: skill name, text after the caption, image, bullet picture, rarity, evolve flag",
     [](ServiceRowTest& env) {
         LoadCards(env);
         const tCardParam* card = tCardParam::Find("cd0001");
         EXPECT_STREQ(card->SkillName(), "大砲");
         EXPECT_STREQ(card->SkillLabel(), "どーん");
         EXPECT_STREQ(card->Picture(), "cd0001.png");
         EXPECT_STREQ(card->BulletPicture(), "tm010");
         EXPECT_EQ(card->Rare(), 1u);
         // The table holds the flag as a number, and the reader turns it into a yes or no. The
         // second card leaves the column out, which counts as no.
         EXPECT_TRUE(card->IsEvolutionItem());
         EXPECT_FALSE(tCardParam::Find("cd0002")->IsEvolutionItem());
     }},
    {"tMapParam, tPartsParam: prices",
     [](ServiceRowTest& env) {
         env.Load(eMasterTable::kMap,
                  R"([{"id":"mp0030","priceItemId":["it0002"],"priceItemCount":[30],"priceMoney":900}])");
         env.Load(eMasterTable::kParts,
                  R"([{"id":"pt0005","priceItemId":["it0011","it0012"],"priceItemCount":[2,1],
                                            "priceMoney":300}])");
         // A price can ask for items and coins together. The items and their counts are matched by
         // position, so place 1 of the part asks for one it0012, and the 300 coins come on top.
         const tMapParam* map = tMapParam::Find("mp0030");
         EXPECT_STREQ(map->PriceItemId(0), "it0002");
         EXPECT_EQ(map->PriceItemCount(0), 30u);
         EXPECT_EQ(map->PriceMoney(), 900u);
         const tPartsParam* part = tPartsParam::Find("pt0005");
         EXPECT_STREQ(part->PriceItemId(1), "it0012");
         EXPECT_EQ(part->PriceItemCount(1), 1u);
         EXPECT_EQ(part->PriceMoney(), 300u);
     }},
    {"tUserStatus: chain rate, resource version, coins",
     [](ServiceRowTest& env) {
         tUserStatus& status = env.User().mStatus;
         // A quarter is exact in binary and would become 0 if the rate were stored as a whole
         // number.
         status.mShipParamRate = 0.25f;
         status.mServerResourceVersion = 41;
         status.mMoney = 321;
         EXPECT_FLOAT_EQ(tUserStatus::Instance()->mShipParamRate, 0.25f);
         EXPECT_EQ(tUserStatus::Instance()->mServerResourceVersion, 41);
         EXPECT_EQ(tUserStatus::Instance()->mMoney, 321);
     }},
    {"tQuestGameData: box kinds per wave, difficulty index, turn counter, helper ids",
     [](ServiceRowTest& env) {
         tQuestGameData& session = env.User().mQuestGame;
         session.mEnemyBoxNum[3] = 6;
         session.mRank = 4;
         session.mTurnNum = 9;
         session.mHelperId = "20000002";
         session.mRivalId = "30000003";
         // The battle asks through the helper function, and the wave it passes is the zero-based
         // index into the box array: wave 3 reads the fourth entry.
         EXPECT_EQ(CGameTool::BattleData::RoundBox(3), 6);
         EXPECT_EQ(tQuestGameData::Instance()->mRank, 4);
         EXPECT_EQ(tQuestGameData::Instance()->mTurnNum, 9u);
         EXPECT_EQ(tQuestGameData::Instance()->mHelperId, "20000002");
         EXPECT_EQ(tQuestGameData::Instance()->mRivalId, "30000003");
     }},
    {"tFriendListData: helpers of the quest",
     [](ServiceRowTest& env) {
         tFriendListOne helper;
         helper.mUserId = "20000007";
         helper.mLeaderCardId = "cd0001";
         env.User().mFriend.mHelperList = {helper};
         env.User().mQuestGame.mHelperId = "20000007";
         // Find takes the id kept in the quest session and returns the helper list's own entry,
         // which the address check confirms. The session stores the id alone, so the helper's card
         // has to be fetched through this lookup.
         const tFriendListOne* found = env.User().mFriend.Find(env.User().mQuestGame.mHelperId);
         ASSERT_NE(found, nullptr);
         EXPECT_EQ(found, &env.User().mFriend.mHelperList[0]);
         EXPECT_EQ(found->mLeaderCardId, "cd0001");
     }},
    {"CUserData: presents",
     [](ServiceRowTest& env) {
         tPresentDataOne present;
         present.mPresentId = "pr0001";
         present.mItemId = "cd0001";
         present.mNum = 2;
         // The presents and the ids being received are two separate lists, joined by the present's
         // id.
         env.User().mPresentList = {present};
         env.User().mPresentReceiveIdList = {"pr0001"};
         EXPECT_EQ(env.User().mPresentList[0].mItemId, "cd0001");
         EXPECT_EQ(env.User().mPresentList[0].mNum, 2);
     }},
    {"tGachaData: rewards",
     [](ServiceRowTest& env) {
         tRewardData reward;
         reward.mRewardId = "cd0001";
         // The same reward may be drawn twice, and both stay in the list. Treating the list as a
         // set of ids would lose one.
         env.User().mGacha.mRewardList = {reward, reward};
         EXPECT_EQ(env.User().mGacha.mRewardList.size(), 2u);
         EXPECT_EQ(env.User().mGacha.mRewardList[1].mRewardId, "cd0001");
     }},
    {"CUserData: ids being bought",
     [](ServiceRowTest& env) {
         // The id being bought is kept in three places by kind: a map in the map list, a part in
         // the order and goods in the player's data itself. Looking in the wrong one finds a
         // different purchase or none.
         env.User().mMapList.mBuyMapId = "mp0030";
         env.User().mOrder.mBuyPartsId = "pt0005";
         env.User().mBuyGoodsId = "gd0003";
         EXPECT_EQ(tMapListData::Instance()->mBuyMapId, "mp0030");
         EXPECT_EQ(tUserOrder::Instance()->mBuyPartsId, "pt0005");
         EXPECT_EQ(env.User().mBuyGoodsId, "gd0003");
     }},
    {"tSNSData: share message",
     [](ServiceRowTest& env) {
         tSNSData fresh;
         // A new object already carries the default text, so a share has something to send before
         // the player has written a message.
         EXPECT_EQ(fresh.mMessage, tSNSData::kDefaultMessage);
         env.User().mSNS.mMessage = "出航！";
         EXPECT_EQ(tSNSData::Instance()->mMessage, "出航！");
     }},
};

// Adds nothing to the base fixture; it gives the suite a name of its own to which the table can be
// attached.
class DataServices : public ServiceRowTest {};

TEST_P(DataServices, Row) {
    // The test object is itself the fixture, so it hands itself to the row's check. What the base
    // class sets up is ready by then, because the framework runs the setup before this body.
    GetParam().mCheck(*this);
}

// Makes one test per row. The framework accepts letters, digits and underscores in a test name and
// wants the names to be unique, while the row titles hold colons, spaces and commas, so RowName
// supplies the names. A new row needs a title that stays distinct after that.
INSTANTIATE_TEST_SUITE_P(GameDataAndServerLink, DataServices, ::testing::ValuesIn(kRows),
                         services_test::RowName);

}  // namespace
