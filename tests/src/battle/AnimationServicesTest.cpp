// The animation and effects layer as the battle and the scene catalogue use it: one row per operation or
// type, in the order of the interface list, over the built content's effects ("ef01": a spark of four
// frames at 16 a second), its motion file and its cards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ServiceRows.h"
#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "app/CStable.h"
#include "effect/CBCBattleActionPipe.h"
#include "effect/CCCustomSprite.h"
#include "effect/CCExtraAction.h"
#include "effect/CCard.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "effect/CEmitter.h"
#include "effect/CMouseTap.h"
#include "effect/CNodeContainer.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIControls.h"
#include "ssplayer/CSSCache2.h"
#include "ssplayer/CSSUtil.h"
#include "ssplayer/SSImageList.h"
#include "ssplayer/SSPlayer.h"

namespace {

using services_test::ServiceRowTest;
using services_test::tServiceRow;

// The effect is known by its bare name. The PreLoad row shows that the manager's cache keeps it
// under the full path in kSparkFile, so the two constants must change together.
constexpr const char* kSpark = "ef01";
constexpr const char* kSparkFile = "Effect/ef01_anime.ssba";
constexpr const char* kMotionFile = "motion/cn00_00_anime.ssba";
// The image folder below an animation's own.
constexpr const char* kImages = "tex";
// Frames of 1/60 s after which the four-frame spark has ended.
constexpr int kSparkFrames = 20;

// Goes straight through the singleton pointer without a check, so it may only be called while the
// fixture's effect manager is alive.
CEffectManager& Effects() {
    return *CEffectManager::mpInstance;
}

// The node that the rows hang their own nodes on, so that actions and players are driven by
// env.Step.
eng::Node* Stable(ServiceRowTest& env) {
    return env.Scenes().GetStable();
}

// A loaded motion player on the stable node.
CSSUtil::tLoadSet Motion(ServiceRowTest& env) {
    // The third argument asks for a player as well as the data; the CSSUtil::Load row shows what
    // comes back without it. A failed load gives a set whose player is null, which is why the rows
    // assert mpPlayer before they use it.
    CSSUtil::tLoadSet set = CSSUtil::Load(kMotionFile, kImages, true, false);
    if (set.mpPlayer) Stable(env)->addChild(set.mpPlayer);
    return set;
}

// Records how often the after-update callback came and which player it was for. It has to be a
// Ref, because the player takes a target object and a member function.
class CPlayerWatch : public eng::Ref {
public:
    void AfterUpdate(SSPlayer* player) {
        ++mCalls;
        mPlayer = player;
    }
    int mCalls = 0;
    SSPlayer* mPlayer = nullptr;
};

// A call as the battle's command chains carry one: through a pipe (a plain call-function action reports
// done before its first step, so a done-driven sequence would never run it).
eng::FiniteTimeAction* Call(std::function<void()> call) {
    return CBCBattleActionPipe::create(eng::CallFunc::create(std::move(call)));
}

// Steps an action by hand as its runner would: start, then updates until done.
int StepUntilDone(eng::FiniteTimeAction* action, eng::Node* target, int limit) {
    // The target must be set before the first isDone or step. Done is asked before each step, so
    // an action that is finished at the start returns 0, and the limit ends the loop for one that
    // never finishes.
    action->startWithTarget(target);
    int steps = 0;
    while (!action->isDone() && steps < limit) {
        action->step(1.0f / 60.0f);
        ++steps;
    }
    return steps;
}

// One row is a name and a check that is handed the fixture. Each row becomes a test of its own, so
// rows share no fixture, but global state such as the game speed has to be put back by the row
// that changed it. An ASSERT only leaves the row's lambda.
const tServiceRow kRows[] = {
    {"CBCBattleActionPipe::create",
     [](ServiceRowTest&) {
         int runs = 0;
         float seen = -1.0f;
         // Notes each update and the time it was given. The results go through pointers to the
         // row's locals, which are set after construction because MakeAutoreleased is called
         // without arguments.
         struct CProbe : eng::ActionInstant {
             int* runs;
             float* seen;
             void update(float t) override {
                 ++*runs;
                 *seen = t;
             }
         };
         auto* probe = eng::MakeAutoreleased<CProbe>();
         probe->runs = &runs;
         probe->seen = &seen;
         CBCBattleActionPipe* pipe = CBCBattleActionPipe::create(probe);
         EXPECT_FALSE(pipe->isDone());
         // Three updates must reach the inner action once, with the time 1, although the pipe
         // itself was given 0. Only after that does the pipe say it is done, which is what lets a
         // done-driven sequence run an instant action.
         for (int i = 0; i < 3; ++i) pipe->update(0.0f);
         EXPECT_EQ(runs, 1);
         EXPECT_FLOAT_EQ(seen, 1.0f);
         EXPECT_TRUE(pipe->isDone());
     }},
    {"CBCWait::create",
     [](ServiceRowTest& env) {
         // As the battle runs its commands: inside a done-driven sequence on a node.
         int frames = 0;
         int doneAt = -1;
         eng::Node* node = eng::Node::create();
         Stable(env)->addChild(node);
         // The typed null closes the list of actions. The callback stores the loop counter, so it
         // tells in which frame the wait was over.
         node->runAction(CCSequenceEx::create(CBCWait::create(0.5f), Call([&] { doneAt = frames; }),
                                              static_cast<eng::FiniteTimeAction*>(nullptr)));
         // The counter goes up after the step, so the callback sees a count from zero. Half a
         // second is 30 steps of 1/60 s, and the 30th step runs with frames at 29, the lower bound
         // below. The limit of 60 ends the loop if the wait never finishes.
         for (; frames < 60 && doneAt < 0; ++frames) env.Step(1);
         EXPECT_GE(doneAt, 29) << "not before half a second of frame time";
         EXPECT_LE(doneAt, 32);
         // At half speed each step brings only 1/120 s, so the same wait takes 60 steps and ends
         // with the counter at 59. The limit of the loop is doubled to match.
         CAppSpeed::Speed(0.5f);
         doneAt = -1;
         frames = 0;
         node->runAction(CCSequenceEx::create(CBCWait::create(0.5f), Call([&] { doneAt = frames; }),
                                              static_cast<eng::FiniteTimeAction*>(nullptr)));
         for (; frames < 120 && doneAt < 0; ++frames) env.Step(1);
         EXPECT_GE(doneAt, 59) << "the frame delta is the scaled one";
         // The speed is global, so it goes back to 1 before the row ends; otherwise later rows
         // would run at half speed.
         CAppSpeed::Speed(1.0f);
         node->removeFromParent();
     }},
    {"CCard::createFromCardId",
     [](ServiceRowTest&) {
         // The level and the "new" mark come from the arguments, while the picture path is made
         // from the card id.
         CCard* card = CCard::createFromCardId("cd0001", 5, true, false, false);
         ASSERT_NE(card, nullptr);
         EXPECT_EQ(card->GetLevel(), 5u);
         EXPECT_TRUE(card->IsNew());
         EXPECT_EQ(card->GetTexPath(), "Card/cd0001.png");
         // An id without a card gives null instead of a half-built card, so callers must check the
         // result.
         EXPECT_EQ(CCard::createFromCardId("cd9999", 1, false, false, false), nullptr);
     }},
    {"CCard::setTouchEnables",
     [](ServiceRowTest&) {
         CCard* card = CCard::createFromCardId("cd0001", 1, false, false, false);
         ASSERT_NE(card, nullptr);
         // The flags go to the card, attribute and rarity buttons in that order. Only the middle
         // one is true, so a mix-up of the order would show.
         card->setTouchEnables(false, true, false);
         EXPECT_FALSE(card->GetCardButton()->isTouchEnabled());
         EXPECT_TRUE(card->GetAttrButton()->isTouchEnabled());
         EXPECT_FALSE(card->GetRareButton()->isTouchEnabled());
     }},
    {"CCard::SetUse",
     [](ServiceRowTest&) {
         CCard* card = CCard::createFromCardId("cd0001", 1, false, true, false);  // the bullet mode's cross
         ASSERT_NE(card, nullptr);
         // An unused card shows its cross and has its parts tinted black; using it again must undo
         // both. The cross button is checked for null first because it is asked for by the fourth
         // creation flag.
         card->SetUse(false);
         ASSERT_NE(card->GetCrossButton(), nullptr);
         EXPECT_TRUE(card->GetCrossButton()->isVisible());
         EXPECT_EQ(card->GetAttrButton()->getColor(), eng::Color3B(0, 0, 0));
         card->SetUse(true);
         EXPECT_FALSE(card->GetCrossButton()->isVisible());
         EXPECT_EQ(card->GetAttrButton()->getColor(), CCard::kWhite);
     }},
    {"CCard::setVisibles",
     [](ServiceRowTest&) {
         CCard* card = CCard::createFromCardId("cd0001", 1, false, false, false);
         ASSERT_NE(card, nullptr);
         // Again a different value for the first flag than for the others, so that swapped parts
         // are noticed.
         card->setVisibles(true, false, false);
         EXPECT_TRUE(card->GetCardButton()->isVisible());
         EXPECT_FALSE(card->GetAttrButton()->isVisible());
         EXPECT_FALSE(card->GetRareButton()->isVisible());
     }},
    {"CCCustomSprite",
     [](ServiceRowTest&) {
         CCCustomSprite* sprite = CCCustomSprite::create("UI/w4.png");
         ASSERT_NE(sprite, nullptr);
         // Kept so that the default can be recognised later by its address after another shader
         // has been set.
         eng::GLProgram* own = sprite->getShaderProgram();
         sprite->setShaderIndex(2);
         EXPECT_EQ(sprite->getShaderIndex(), 2);
         sprite->setShaderIndex(-1);
         EXPECT_EQ(sprite->getShaderProgram(), own) << "a negative index restores the default";
         eng::Texture2D* mask = CAppTool::pTexture("UI/wipe.png");
         sprite->setShaderIndex(3, mask, eng::Rect(0, 0, 4, 4), false);
         EXPECT_EQ(sprite->getMaskTexture(), mask);
     }},
    {"CCCustomSprite::create",
     [](ServiceRowTest&) {
         CCCustomSprite* sprite = CCCustomSprite::create("UI/w4.png");
         ASSERT_NE(sprite, nullptr);
         // The sprite comes back autoreleased. The rows therefore never release it, and code that
         // wants to keep it must retain it or add it to a parent.
         EXPECT_TRUE(eng::AutoreleasePool::current().contains(sprite));
         testing_support::LogCapture log;
         EXPECT_EQ(CCCustomSprite::create("UI/no_such.png"), nullptr);
     }},
    {"CCCustomSprite::createClone",
     [](ServiceRowTest&) {
         CCCustomSprite* source = CCCustomSprite::create("UI/w4.png");
         // The two scales and the two anchor values differ from each other, so a clone that swaps
         // x and y fails. None of the values is the usual default, so a property that was not
         // copied shows up too.
         source->setScaleX(2.0f);
         source->setScaleY(3.0f);
         source->setFlipX(true);
         source->setRotation(30.0f);
         source->setAnchorPoint(eng::Point(0.2f, 0.8f));
         source->setPosition(eng::Point(7, 8));
         CCCustomSprite* clone = CCCustomSprite::createClone(source);
         ASSERT_NE(clone, nullptr);
         EXPECT_EQ(clone->getTexture(), source->getTexture());
         EXPECT_EQ(clone->getTextureRect(), source->getTextureRect());
         EXPECT_FLOAT_EQ(clone->getScaleX(), 2.0f);
         EXPECT_FLOAT_EQ(clone->getScaleY(), 3.0f);
         EXPECT_TRUE(clone->isFlipX());
         EXPECT_FLOAT_EQ(clone->getRotation(), 30.0f);
         EXPECT_EQ(clone->getAnchorPoint(), eng::Point(0.2f, 0.8f));
         EXPECT_EQ(clone->getPosition(), eng::Point(7, 8));
     }},
    {"CCCustomSprite::createWithTexture",
     [](ServiceRowTest&) {
         eng::Texture2D* texture = CAppTool::pTexture("UI/w4.png");
         CCCustomSprite* sprite = CCCustomSprite::createWithTexture(texture);
         ASSERT_NE(sprite, nullptr);
         EXPECT_EQ(sprite->getTexture(), texture);
     }},
    {"CCCustomSprite::setShaderChild",
     [](ServiceRowTest&) {
         eng::Node* parent = eng::Node::create();
         CCCustomSprite* a = CCCustomSprite::create("UI/w4.png");
         CCCustomSprite* ignored = CCCustomSprite::create("UI/w4.png");
         // The tag takes this sprite out of the shader pass over the parent's children. It must
         // keep the "none" index although its sibling is changed.
         ignored->setTag(CCCustomSprite::kTagIgnoreShader);
         parent->addChild(a);
         parent->addChild(ignored);
         eng::Texture2D* mask = CAppTool::pTexture("UI/wipe.png");
         CCCustomSprite::setShaderChild(parent, 4, mask, eng::Rect(0, 0, 2, 2), false);
         EXPECT_EQ(a->getShaderIndex(), 4);
         EXPECT_EQ(a->getMaskTexture(), mask);
         EXPECT_EQ(ignored->getShaderIndex(), CCCustomSprite::kShaderIndexNone);
         // The second call leaves out the mask. A mask that stayed from the first call would then
         // be used with a shader it was not meant for.
         CCCustomSprite::setShaderChild(parent, 1);
         EXPECT_EQ(a->getShaderIndex(), 1);
         EXPECT_EQ(a->getMaskTexture(), nullptr) << "the short form clears the mask";
     }},
    {"CCCustomSprite::setShaderChildByTag",
     [](ServiceRowTest&) {
         eng::Node* parent = eng::Node::create();
         CCCustomSprite* a = CCCustomSprite::create("UI/w4.png");
         CCCustomSprite* b = CCCustomSprite::create("UI/w4.png");
         a->setTag(2);
         b->setTag(5);
         parent->addChild(a);
         parent->addChild(b);
         // No index is passed: each child takes its own tag as its shader index, so tags 2 and 5
         // give shaders 2 and 5 in a single call.
         CCCustomSprite::setShaderChildByTag(parent, nullptr, eng::Rect(0, 0, 2, 2), false);
         EXPECT_EQ(a->getShaderIndex(), 2);
         EXPECT_EQ(b->getShaderIndex(), 5);
     }},
    {"CCFadeLoopTo::create",
     [](ServiceRowTest&) {
         eng::Sprite* sprite = eng::Sprite::create("UI/w4.png");
         ASSERT_NE(sprite, nullptr);
         // The opacity of 10 is a decoy. Halfway between 200 and 100 is 150, whereas a fade
         // starting from the sprite's own value would give 55.
         sprite->setOpacity(10);
         CCFadeLoopTo* fade = CCFadeLoopTo::create(1.0f, 200, 100);
         fade->startWithTarget(sprite);
         fade->update(0.5f);
         EXPECT_EQ(sprite->getOpacity(), 150) << "from the given start, whatever the target had";
         fade->update(1.0f);
         EXPECT_EQ(sprite->getOpacity(), 100);
     }},
    {"CCNodeAnimeContainer::Initialize, Update, ClearAll, Terminate",
     [](ServiceRowTest& env) {
         CCNodeAnimeContainer container;
         container.Initialize(4);
         eng::Node* busy = eng::Node::create();
         eng::Node* idle = eng::Node::create();
         Stable(env)->addChild(busy);
         Stable(env)->addChild(idle);
         // A move of ten seconds is sure to be still running at the Update below, while the other
         // node has no action at all. Update must keep the first and take the second off its
         // parent.
         busy->runAction(eng::MoveBy::create(10.0f, eng::Point(1, 0)));
         container.Regist(busy);
         container.Regist(idle);
         container.Update();
         EXPECT_EQ(container.Size(), 1u) << "a node whose actions ended goes";
         EXPECT_EQ(idle->getParent(), nullptr);
         // Drops every node whether its actions have ended or not, which is why the busy one loses
         // its parent here.
         container.ClearAll();
         EXPECT_EQ(container.Size(), 0u);
         EXPECT_EQ(busy->getParent(), nullptr);
         container.Terminate();
     }},
    {"CCNodeAnimeContainer::Regist",
     [](ServiceRowTest&) {
         CCNodeAnimeContainer container;
         eng::Node* node = eng::Node::create();
         // Without Initialize there is no room in the container, so the node is ignored and not
         // retained. The reference count is therefore read only after Initialize.
         container.Regist(node);
         EXPECT_EQ(container.Size(), 0u) << "nothing before Initialize";
         container.Initialize(2);
         const uint32_t before = node->getReferenceCount();
         container.Regist(node);
         EXPECT_EQ(container.Size(), 1u);
         EXPECT_EQ(node->getReferenceCount(), before + 1) << "retained";
         container.Terminate();
     }},
    {"CCSequenceEx::create",
     [](ServiceRowTest& env) {
         std::vector<std::string> order;
         eng::Node* node = eng::Node::create();
         Stable(env)->addChild(node);
         // The null in the middle stands where an action could not be made. Everything behind it
         // is dropped, so the second callback must never run, and the sequence still finishes
         // instead of hanging.
         node->runAction(CCSequenceEx::create(
             CBCWait::create(0.05f), Call([&order] { order.push_back("a"); }),
             static_cast<eng::FiniteTimeAction*>(nullptr), Call([&order] { order.push_back("after none"); }),
             static_cast<eng::FiniteTimeAction*>(nullptr)));
         // The wait of 0.05 s takes about 3 steps, so 20 leave plenty of time for the second
         // callback to show itself if it were wrongly in the list.
         env.Step(20);
         EXPECT_EQ(order, (std::vector<std::string>{"a"})) << "a none inside the list ends it";
         EXPECT_EQ(node->numberOfRunningActions(), 0u) << "done after the last action";
         node->removeFromParent();
     }},
    {"CCShakeRandTo::create, CCBoundTo::create, CCSlipTo::create",
     [](ServiceRowTest&) {
         eng::Node* node = eng::Node::create();
         srand48(21);
         // The shake's path is random, so the row does not check positions. It only compares the
         // number of draws before and after, which shows that the action uses the shared random
         // source.
         const uint64_t draws = CAppTool::RandCount();
         CCShakeRandTo* shake = CCShakeRandTo::create(1.0f, eng::Point(10, 0));
         // One second is about 60 steps of 1/60 s; the limit of 200 only stops a shake that never
         // ends.
         StepUntilDone(shake, node, 200);
         EXPECT_GT(CAppTool::RandCount(), draws) << "its turns draw through CAppTool::Rand";
         CCBoundTo* bound = CCBoundTo::create(1.0f, 2.0f, 0.5f);
         bound->startWithTarget(node);
         bound->update(0.25f);
         // At a quarter of the time the swing has faded to 0.75 of its height of 0.5 and the sine
         // is 1, so x is 1 + 0.375 = 1.375. The y scale is the inverse, about 0.727, so the area
         // stays the same.
         const float a = 1.0f + 0.5f * 0.75f * std::sin(2.0f * 3.14159265f * 0.25f);
         EXPECT_NEAR(node->getScaleX(), a, 1e-3f);
         EXPECT_NEAR(node->getScaleY(), 1.0f / a, 1e-3f);
         node->setPosition(eng::Point(5, 5));
         // The offset is added to where the node stands: (5, 5) plus (3, -2) is (8, 3). The second
         // update must not add it again.
         CCSlipTo* slip = CCSlipTo::create(0.5f, eng::Point(3, -2));
         slip->startWithTarget(node);
         slip->update(0.1f);
         slip->update(0.6f);
         EXPECT_EQ(node->getPosition(), eng::Point(8, 3)) << "moved once by the offset";
     }},
    {"CCSpawnEx::create, CCSpawnEx::createWithTwoActions",
     [](ServiceRowTest& env) {
         eng::Node* node = eng::Node::create();
         Stable(env)->addChild(node);
         int doneAt = -1;
         int frames = 0;
         // The callback can only run when the whole spawn is done. The longer wait of 0.2 s takes
         // 12 steps, so the counter, which starts at zero, reads 11 at the earliest; ending with
         // the shorter wait would give about 2.
         node->runAction(CCSequenceEx::create(
             CCSpawnEx::createWithTwoActions(CBCWait::create(0.05f), CBCWait::create(0.2f)),
             Call([&] { doneAt = frames; }), static_cast<eng::FiniteTimeAction*>(nullptr)));
         for (; frames < 60 && doneAt < 0; ++frames) env.Step(1);
         EXPECT_GE(doneAt, 11) << "done when all are done, the longer wait included";
         EXPECT_LE(doneAt, 14);
         bool listedDone = false;
         // The form with a list also has to work with a single action before the closing null.
         node->runAction(CCSequenceEx::create(
             CCSpawnEx::create(CBCWait::create(0.01f), static_cast<eng::FiniteTimeAction*>(nullptr)),
             Call([&] { listedDone = true; }), static_cast<eng::FiniteTimeAction*>(nullptr)));
         env.Step(5);
         EXPECT_TRUE(listedDone);
         node->removeFromParent();
     }},
    {"CEffect::exchangeTexture",
     [](ServiceRowTest&) {
         // The rows that wait for an effect to end by itself pass false for the first of the two
         // closing flags. Rows like this one, which need the effect to stay, pass true.
         CEffect* effect = Effects().Create(kSpark, CEffectManager::kNodeTypeBase, eng::Point(), 1.0f, 0,
                                            nullptr, nullptr, true, false);
         ASSERT_NE(effect, nullptr);
         eng::Texture2D* texture = CAppTool::pTexture("UI/w4.png");
         // The picture is chosen by the file name the animation uses. The load set must afterwards
         // hand out the new texture under the old name, and an unknown name must be refused with
         // false.
         EXPECT_TRUE(effect->exchangeTexture("ef01.png", texture));
         EXPECT_EQ(effect->GetLoadSet().GetTexture("ef01.png"), texture);
         EXPECT_FALSE(effect->exchangeTexture("no_such.png", texture));
         Effects().Remove(effect);
     }},
    {"CEffect::PreLoad",
     [](ServiceRowTest&) {
         CSSCache2* cache = CSSCache2::mpInstance;
         ASSERT_NE(cache, nullptr);
         // The row only means something if the cache starts without the spark, so it relies on the
         // fixture giving each test an empty cache.
         EXPECT_FALSE(cache->IsCached(kSparkFile));
         CEffect::PreLoad(kSpark);
         EXPECT_TRUE(cache->IsCached(kSparkFile));
         // The count is compared before and after a second preload, so a second entry for the same
         // file would be noticed.
         const size_t count = cache->GetCount();
         CEffect::PreLoad(kSpark);
         EXPECT_EQ(cache->GetCount(), count) << "once";
     }},
    {"CEffect::SetZeroMoveEnable",
     [](ServiceRowTest& env) {
         CEffect* effect = Effects().Create(kSpark, CEffectManager::kNodeTypeBase, eng::Point(), 1.0f, 0,
                                            nullptr, nullptr, true, false);
         ASSERT_NE(effect, nullptr);
         // The flag is set before the game speed goes to zero. From then on the steps carry no
         // game time, so progress can only come from the flag.
         effect->SetZeroMoveEnable(true);
         CAppSpeed::Speed(0.0f);
         const float before = effect->PlayingFrame();
         env.Step(10);
         EXPECT_GT(effect->PlayingFrame(), before) << "advances while the game speed is zero";
         // The game speed is global and must not stay at zero, or the waits and effects of later
         // tests would stand still.
         CAppSpeed::Speed(1.0f);
         Effects().Remove(effect);
     }},
    {"CEffect::ShowAndPlay",
     [](ServiceRowTest& env) {
         CEffect* effect = Effects().Create(kSpark, CEffectManager::kNodeTypeBase, eng::Point(), 1.0f, 0,
                                            nullptr, nullptr, true, false);
         ASSERT_NE(effect, nullptr);
         effect->ShowAndPlay(false);
         EXPECT_FALSE(effect->GetPlayer()->isVisible());
         // Ten steps while hidden must leave the position untouched, so hiding an effect also
         // pauses it.
         const float before = effect->PlayingFrame();
         env.Step(10);
         EXPECT_FLOAT_EQ(effect->PlayingFrame(), before) << "hidden: no advance";
         effect->ShowAndPlay(true);
         // Ten steps are 1/6 s, or about 2.7 frames at 16 a second. That is less than the four
         // frames of the spark, so a full round cannot bring it back to the position it started
         // from.
         env.Step(10);
         EXPECT_NE(effect->PlayingFrame(), before);
         Effects().Remove(effect);
     }},
    {"CEffectManager (tag and base node)",
     [](ServiceRowTest& env) {
         // The tag and the base node are shared settings of the manager that new effects pick up.
         // Both are saved here so they can be put back.
         const int savedTag = Effects().mTag;
         eng::Node* savedBase = Effects().mpNodeBase;
         eng::Node* battle = eng::Node::create();
         Stable(env)->addChild(battle);
         Effects().mTag = 8000;
         Effects().RegistNode(CEffectManager::kNodeTypeBase, battle);
         CEffect* effect = Effects().Create(kSpark, CEffectManager::kNodeTypeBase, eng::Point(), 1.0f, 0,
                                            nullptr, nullptr, false, false);
         ASSERT_NE(effect, nullptr);
         EXPECT_EQ(effect->getTag(), 8000);
         EXPECT_EQ(effect->getParent(), battle);
         Effects().mTag = savedTag;
         Effects().mpNodeBase = savedBase;
         // The settings are already restored at this point, yet the effect is still found: it kept
         // the tag it was created with. It is removed before its parent node leaves the scene.
         Effects().RemoveAllTag(8000);
         battle->removeFromParent();
     }},
    {"CEffectManager map layer",
     [](ServiceRowTest& env) {
         eng::Node* map = eng::Node::create();
         Stable(env)->addChild(map);
         Effects().RegistNode(CEffectManager::kNodeTypeMap, map);
         EXPECT_EQ(Effects().GetNode(CEffectManager::kNodeTypeMap), map);
         eng::Node* sparkles = eng::Node::create();
         Effects().GetNode(CEffectManager::kNodeTypeMap)->addChild(sparkles);
         EXPECT_EQ(sparkles->getParent(), map);
         // The layer is unregistered before the node is taken away, so the manager does not go on
         // handing out a node that has left the scene.
         Effects().RegistNode(CEffectManager::kNodeTypeMap, nullptr);
         map->removeFromParent();
     }},
    {"CEffectManager::Create (layer)",
     [](ServiceRowTest& env) {
         eng::Node* map = eng::Node::create();
         Stable(env)->addChild(map);
         Effects().RegistNode(CEffectManager::kNodeTypeMap, map);
         int ends = 0;
         // Position, scale and z order all have values of their own, so each argument can be seen
         // to reach the effect. The callback is the action to run at its end.
         CEffect* effect =
             Effects().Create(kSpark, CEffectManager::kNodeTypeMap, eng::Point(10, 20), 2.0f, 3, nullptr,
                              eng::CallFunc::create([&ends] { ++ends; }), false, false);
         ASSERT_NE(effect, nullptr);
         EXPECT_EQ(effect->getParent(), map);
         EXPECT_EQ(effect->getPosition(), eng::Point(10, 20));
         EXPECT_FLOAT_EQ(effect->getScaleX(), 2.0f);
         EXPECT_EQ(effect->getZOrder(), 3);
         // Four frames at 16 a second last 0.25 s, which is 15 steps of 1/60 s. The constant of 20
         // leaves five to spare, and the end action must have run exactly once by then.
         env.Step(kSparkFrames);
         EXPECT_EQ(ends, 1);
         EXPECT_FALSE(Effects().IsPlaying(effect));
         Effects().RegistNode(CEffectManager::kNodeTypeMap, nullptr);
         map->removeFromParent();
     }},
    {"CEffectManager::Create (parent)",
     [](ServiceRowTest& env) {
         eng::Node* parent = eng::Node::create();
         Stable(env)->addChild(parent);
         // The counts are taken relative to this value, so the row does not depend on the list
         // being empty at the start.
         const int before = Effects().NumPlay();
         CEffect* first =
             Effects().Create(kSpark, parent, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         CEffect* second =
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         ASSERT_NE(first, nullptr);
         ASSERT_NE(second, nullptr);
         EXPECT_EQ(first->getParent(), parent);
         EXPECT_EQ(second->getParent(), &Effects()) << "no parent: the manager itself";
         EXPECT_NE(first->GetHandle(), second->GetHandle());
         EXPECT_EQ(Effects().NumPlay(), before + 2);
         // A handle differs for each effect and leads back to it. Code that keeps an effect for
         // longer can hold the handle instead of a pointer.
         EXPECT_EQ(Effects().FindByHndl(first->GetHandle()), first);
         int ends = 0;
         testing_support::LogCapture log;
         // A name that would lead out of the effect folder is refused and gives null. The end
         // action still runs, so a caller that waits for it is not left hanging.
         EXPECT_EQ(Effects().Create("../ef01", parent, eng::Point(), 1.0f, 0, nullptr,
                                    eng::CallFunc::create([&ends] { ++ends; }), false, false),
                   nullptr);
         EXPECT_EQ(ends, 1) << "a refused name runs the end action at once";
         // The effects go first, while their parent is still in place.
         Effects().RemoveAll();
         parent->removeFromParent();
     }},
    {"CEffectManager::NumPlay",
     [](ServiceRowTest& env) {
         const int before = Effects().NumPlay();
         Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, false, false);
         EXPECT_EQ(Effects().NumPlay(), before + 1);
         env.Step(kSparkFrames);
         EXPECT_EQ(Effects().NumPlay(), before) << "finished ones leave the list";
     }},
    {"CEffectManager::RegistNode",
     [](ServiceRowTest& env) {
         eng::Node* base = eng::Node::create();
         Effects().RegistNode(CEffectManager::kNodeTypeBase, base);
         EXPECT_EQ(Effects().GetNode(CEffectManager::kNodeTypeBase), base);
         // A type that is neither base nor map must not overwrite one of the two layers, and
         // asking for it gives null.
         Effects().RegistNode(7, base);
         EXPECT_EQ(Effects().GetNode(7), nullptr) << "other types are ignored";
         // Registering null is the way to clear a layer.
         Effects().RegistNode(CEffectManager::kNodeTypeBase, nullptr);
         EXPECT_EQ(Effects().GetNode(CEffectManager::kNodeTypeBase), nullptr);
     }},
    {"CEffectManager::Remove",
     [](ServiceRowTest& env) {
         eng::Node* parent = eng::Node::create();
         Stable(env)->addChild(parent);
         int ends = 0;
         CEffect* effect = Effects().Create(kSpark, parent, eng::Point(), 1.0f, 0, nullptr,
                                            eng::CallFunc::create([&ends] { ++ends; }), true, false);
         ASSERT_NE(effect, nullptr);
         // Remove returns how many effects are left in the list, which is what NumPlay says
         // afterwards.
         const int left = Effects().Remove(effect);
         EXPECT_EQ(left, Effects().NumPlay());
         EXPECT_EQ(ends, 1) << "terminated: the pending end action runs";
         EXPECT_EQ(parent->getChildrenCount(), 0u);
         // This effect was made outside the manager. Removing it must change nothing and simply
         // report the current count.
         CEffect* stranger = eng::MakeAutoreleased<CEffect>();
         EXPECT_EQ(Effects().Remove(stranger), Effects().NumPlay()) << "not in the list: ignored";
         parent->removeFromParent();
     }},
    {"CEffectManager::RemoveAllTag",
     [](ServiceRowTest&) {
         const int savedTag = Effects().mTag;
         Effects().mTag = 8000;
         Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         // The manager's tag is copied at creation. The first two effects carry 8000 and this one
         // 5, although all three are made through the same setting.
         Effects().mTag = 5;
         CEffect* other =
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         Effects().mTag = savedTag;
         Effects().RemoveAllTag(8000);
         // The exact count of 1 assumes that nothing else was playing when the row began.
         ASSERT_EQ(Effects().NumPlay(), 1);
         EXPECT_TRUE(Effects().IsPlaying(other));
         Effects().RemoveAll();
     }},
    {"CEffectManager::toMapNode",
     [](ServiceRowTest& env) {
         eng::Node* map = eng::Node::create();
         map->setPosition(eng::Point(100, 50));
         map->setScale(2.0f);
         Stable(env)->addChild(map);
         // Asked before a map is registered, so the point must come back as it went in.
         EXPECT_EQ(Effects().toMapNode(eng::Point(10, 10)), eng::Point(10, 10)) << "unchanged without a map";
         Effects().RegistNode(CEffectManager::kNodeTypeMap, map);
         // The map's position is taken off and its scale divided out: (120 - 100) / 2 = 10 and (70
         // - 50) / 2 = 10.
         EXPECT_EQ(Effects().toMapNode(eng::Point(120, 70)), eng::Point(10, 10));
         Effects().RegistNode(CEffectManager::kNodeTypeMap, nullptr);
         map->removeFromParent();
     }},
    {"CEmitter",
     [](ServiceRowTest& env) {
         // An emitter is disabled until Initialize, which both stores the effect's settings and
         // switches it on.
         CEmitter emitter;
         EXPECT_FALSE(emitter.IsEnable());
         eng::Node* parent = eng::Node::create();
         Stable(env)->addChild(parent);
         const int before = Effects().NumPlay();
         emitter.Initialize(kSpark, 0.5f, parent, eng::Point(), 1.0f, 0, nullptr, false);
         EXPECT_TRUE(emitter.IsEnable());
         emitter.Update(1.0f / 60.0f);
         EXPECT_EQ(Effects().NumPlay(), before + 1) << "the first update emits at once";
         emitter.Enable(false);
         // One second is twice the 0.5 given to Initialize, so an enabled emitter would be due
         // again. The unchanged count therefore shows that the switch works, not just that time
         // was short.
         emitter.Update(1.0f);
         EXPECT_EQ(Effects().NumPlay(), before + 1) << "disabled: no re-emission";
         Effects().RemoveAll();
         parent->removeFromParent();
     }},
    {"CLoopEffectContainer",
     [](ServiceRowTest&) {
         CLoopEffectContainer loops;
         loops.Regist(
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false));
         // Create can return null, and that result may be passed straight on: the container
         // ignores it and the size stays 1.
         loops.Regist(nullptr);
         EXPECT_EQ(loops.Size(), 1u);
         // Clear does more than empty the container; it also removes the effects from the manager.
         loops.Clear();
         EXPECT_EQ(Effects().NumPlay(), 0);
     }},
    {"CLoopEffectContainer::Clear, Terminate",
     [](ServiceRowTest&) {
         CLoopEffectContainer loops;
         loops.Regist(
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false));
         loops.Regist(
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false));
         // Terminate is called without a Clear before it and must still take both effects off the
         // manager.
         loops.Terminate();
         EXPECT_EQ(loops.Size(), 0u);
         EXPECT_EQ(Effects().NumPlay(), 0);
     }},
    {"CLoopEffectContainer::Regist, Clear, Terminate",
     [](ServiceRowTest&) {
         CLoopEffectContainer loops;
         CEffect* effect =
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         loops.Regist(effect);
         // The effect is removed behind the container's back, so the container still holds an
         // entry for something that is gone. Clear has to skip that entry and leave the newer
         // effect alone.
         Effects().Remove(effect);
         // A newer effect may take the same address; the container knows its effect by handle.
         CEffect* newer =
             Effects().Create(kSpark, nullptr, eng::Point(), 1.0f, 0, nullptr, nullptr, true, false);
         loops.Clear();
         EXPECT_TRUE(Effects().IsPlaying(newer));
         Effects().RemoveAll();
     }},
    {"CMouseTap::OverShow",
     [](ServiceRowTest&) {
         CMouseTapST* taps = CMouseTapST::mpInstance;
         ASSERT_NE(taps, nullptr);
         taps->Tap(eng::Point(100, 100));
         const CMouseTap::COne* marker = nullptr;
         // The tap switches on one of a fixed set of markers, and which one is not promised, so
         // all of them are searched.
         for (int i = 0; i < CMouseTap::kMarkerCount; ++i) {
             if (taps->GetMarker(i)->IsActive()) marker = taps->GetMarker(i);
         }
         ASSERT_NE(marker, nullptr);
         taps->OverShow(false);
         EXPECT_FALSE(marker->GetSprite()->isVisible());
         taps->OverShow(true);
         EXPECT_TRUE(marker->GetSprite()->isVisible());
         // Showing again must bring back only markers in use. An idle marker that became visible
         // here would appear on screen without a tap.
         for (int i = 0; i < CMouseTap::kMarkerCount; ++i) {
             if (!taps->GetMarker(i)->IsActive()) {
                 EXPECT_FALSE(taps->GetMarker(i)->GetSprite()->isVisible());
             }
         }
     }},
    {"CMouseTap::ResetTapped, CMouseTap::Tapped",
     [](ServiceRowTest& env) {
         CMouseTapST* taps = CMouseTapST::mpInstance;
         ASSERT_NE(taps, nullptr);
         taps->ResetTapped();
         EXPECT_FALSE(taps->Tapped());
         // The touch goes through the dispatcher, as a real one would, and not through Tap. It
         // begins and ends before the next step, and even so short a touch must be remembered
         // until ResetTapped.
         eng::TouchDispatcher::instance().touchBegan(3, eng::Point(40, 40));
         eng::TouchDispatcher::instance().touchEnded(3, eng::Point(40, 40));
         env.Step(1);
         EXPECT_TRUE(taps->Tapped());
         taps->ResetTapped();
         EXPECT_FALSE(taps->Tapped());
     }},
    {"CNodeContainer::Regist, Clear, Terminate",
     [](ServiceRowTest& env) {
         CNodeContainer nodes;
         eng::Node* a = eng::Node::create();
         // A node without a parent can be registered too, and Clear must cope with having nothing
         // to detach it from.
         eng::Node* orphan = eng::Node::create();
         Stable(env)->addChild(a);
         nodes.Regist(a);
         nodes.Regist(orphan);
         EXPECT_EQ(nodes.Size(), 2u);
         nodes.Clear();
         EXPECT_EQ(a->getParent(), nullptr);
         EXPECT_EQ(nodes.Size(), 0u);
         nodes.Regist(eng::Node::create());
         nodes.Terminate();
         EXPECT_EQ(nodes.Size(), 0u);
     }},
    {"CSSCache2::Get",
     [](ServiceRowTest&) {
         CSSCache2* cache = CSSCache2::mpInstance;
         // The third argument says whether to keep the file in the cache. With false and an empty
         // cache the load belongs to the caller alone and leaves no entry.
         CSSUtil::tLoadSet once = cache->Get(kSparkFile, "tex", false, false);
         EXPECT_NE(once.mpPlayer, nullptr);
         EXPECT_FALSE(cache->IsCached(kSparkFile)) << "without keep-in-cache a private load";
         once.Release();
         CSSUtil::tLoadSet kept = cache->Get(kSparkFile, "tex", true, false);
         EXPECT_NE(kept.mpPlayer, nullptr);
         EXPECT_TRUE(cache->IsCached(kSparkFile));
         // False again, but now the file is cached. The flag only decides about storing, not about
         // looking, so the same image list comes back.
         CSSUtil::tLoadSet shared = cache->Get(kSparkFile, "tex", false, false);
         EXPECT_EQ(shared.mpImageList, kept.mpImageList) << "cached data and list are used";
         kept.Release();
         shared.Release();
         testing_support::LogCapture log;
         // A missing file gives a set without a player, so the caller has to check mpPlayer before
         // using it.
         CSSUtil::tLoadSet missing = cache->Get("Effect/no_such_anime.ssba", "tex", false, false);
         EXPECT_EQ(missing.mpPlayer, nullptr);
     }},
    {"CSSCache2::Terminate",
     [](ServiceRowTest&) {
         CSSCache2* cache = CSSCache2::mpInstance;
         CEffect::PreLoad(kSpark);
         // Makes sure there is something to drop, since a count of zero after Terminate would
         // otherwise prove nothing.
         ASSERT_GT(cache->GetCount(), 0u);
         cache->Terminate();
         EXPECT_EQ(cache->GetCount(), 0u);
     }},
    {"CSSUtil::Load",
     [](ServiceRowTest&) {
         CSSUtil::tLoadSet set = CSSUtil::Load(kMotionFile, kImages, true, false);
         ASSERT_NE(set.mpPlayer, nullptr);
         EXPECT_NE(set.mpImageList, nullptr);
         EXPECT_NE(set.mpData, nullptr);
         set.Release();
         // With false for the third argument only the animation data is wanted, so a null player
         // is not a sign of failure here; mpData is what tells.
         CSSUtil::tLoadSet dataOnly = CSSUtil::Load(kMotionFile, kImages, false, false);
         EXPECT_EQ(dataOnly.mpPlayer, nullptr);
         EXPECT_NE(dataOnly.mpData, nullptr);
         dataOnly.Release();
         testing_support::LogCapture log;
         // A path that climbs out of the content folder is refused: no player, and an error in the
         // log.
         EXPECT_EQ(CSSUtil::Load("../motion/x_anime.ssba", nullptr, true, false).mpPlayer, nullptr);
         EXPECT_TRUE(log.HasErrors());
     }},
    {"CSSUtil::Loop",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         CSSUtil::Loop(set.mpPlayer, true);
         // The player's loop value is a number of rounds: 0 stands for endless and 1 for a single
         // run.
         EXPECT_EQ(set.mpPlayer->getLoop(), 0);
         CSSUtil::Loop(set.mpPlayer, false);
         EXPECT_EQ(set.mpPlayer->getLoop(), 1);
         // A null player must be accepted; the line passes if it does not crash.
         CSSUtil::Loop(nullptr, true);
         set.Release();
     }},
    {"CSSUtil::SetAllColor",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         CSSUtil::SetAllColor(set.mpPlayer, eng::Color3B(255, 0, 0), 128);
         int parts = 0;
         set.mpPlayer->query([&parts](const char*, SSPlayer::PartState& state) {
             // Parts without a node are passed over. The counter shows afterwards that at least
             // one part was really checked, because the checks sit inside the callback and would
             // be missed silently if it never ran.
             if (state.mNode) {
                 ++parts;
                 EXPECT_EQ(state.mNode->getColor(), eng::Color3B(255, 0, 0));
                 EXPECT_EQ(state.mNode->getOpacity(), 128);
             }
         });
         EXPECT_GT(parts, 0);
         set.Release();
     }},
    {"CSSUtil::Start",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         // Moves the player away from its first frame, so that the frame number of 0 below is the
         // work of Start.
         env.Step(10);
         CSSUtil::Start(set.mpPlayer, false);
         EXPECT_EQ(set.mpPlayer->getFrameNo(), 0);
         EXPECT_EQ(set.mpPlayer->getLoop(), 1);
         EXPECT_FLOAT_EQ(set.mpPlayer->getStep(), 1.0f);
         CSSUtil::tLoadSet target = CSSUtil::Load(kMotionFile, kImages, true, false);
         // This form starts one set with the animation of another: the movement comes from the
         // source, the pictures stay those of the target.
         CSSUtil::Start(target, set, true);
         EXPECT_EQ(target.mpPlayer->getAnimation(), set.mpData) << "the source's animation data";
         EXPECT_EQ(target.mpPlayer->getImageList(), target.mpImageList) << "the target's images";
         // The target goes first because it is playing the data that belongs to the other set.
         target.Release();
         set.Release();
     }},
    {"CSSUtil::Step, CSSUtil::Loop",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         // Stepping off sets the step to 0, which halts the player without hiding it or taking it
         // off the scheduler. Stepping on goes back to the normal step of 1.
         CSSUtil::Step(set.mpPlayer, false);
         EXPECT_FLOAT_EQ(set.mpPlayer->getStep(), 0.0f);
         CSSUtil::Step(set.mpPlayer, true);
         EXPECT_FLOAT_EQ(set.mpPlayer->getStep(), 1.0f);
         set.Release();
     }},
    {"CSSUtil::tLoadSet",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         {
             // The set is a plain handle without ownership of its own: copies share the same
             // player, and only an explicit Release frees it. So every load needs one Release,
             // however many copies are made.
             CSSUtil::tLoadSet copy = set;  // a copy going away frees nothing
         }
         EXPECT_NE(set.mpPlayer->getParent(), nullptr);
         set.enableUpdate(false);
         // Asks the scheduler itself, since a player that is merely paused would look the same
         // from outside. Show changes only the visibility, while ShowAndUpdate sets both.
         EXPECT_FALSE(eng::Director::instance().getScheduler().isUpdateScheduled(set.mpPlayer));
         set.enableUpdate(true);
         EXPECT_TRUE(eng::Director::instance().getScheduler().isUpdateScheduled(set.mpPlayer));
         set.Show(false);
         EXPECT_FALSE(set.mpPlayer->isVisible());
         set.ShowAndUpdate(true);
         EXPECT_TRUE(set.mpPlayer->isVisible());
         EXPECT_TRUE(eng::Director::instance().getScheduler().isUpdateScheduled(set.mpPlayer));
         set.Release();
         // A set that was never loaded must take these calls without a player and do nothing.
         CSSUtil::tLoadSet empty;
         empty.Show(true);
         empty.enableUpdate(true);
     }},
    {"CSSUtil::tLoadSet::Find",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         const char* firstPart = nullptr;
         // Picks up the name of some part that really has a node, so the lookup does not depend on
         // knowing the file's contents. The name belongs to the player and is used only before
         // Release.
         set.mpPlayer->query([&firstPart](const char* name, SSPlayer::PartState& state) {
             if (!firstPart && state.mNode) firstPart = name;
         });
         ASSERT_NE(firstPart, nullptr);
         EXPECT_NE(set.Find(firstPart), nullptr);
         EXPECT_NE(set.Find("head"), nullptr);
         EXPECT_EQ(set.Find("no_such_part"), nullptr);
         set.Release();
     }},
    {"CSSUtil::tLoadSet::IsFrameOver",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         set.mpPlayer->setFrameNo(2);
         // "Over" means strictly past: frame 2 is over 1 but not over 2.
         EXPECT_TRUE(set.IsFrameOver(1));
         EXPECT_FALSE(set.IsFrameOver(2));
         set.Release();
         // Any real frame number is greater than -1, so false can only come from the missing
         // player.
         EXPECT_FALSE(CSSUtil::tLoadSet().IsFrameOver(-1)) << "false without a player";
     }},
    {"CSSUtil::tLoadSet::Release",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         SSPlayer* player = set.mpPlayer;
         // Holds the player past Release, which may drop the last other reference; without this
         // the parent check would read a destroyed object. The release at the end of the row gives
         // the hold back.
         player->retain();
         set.Release();
         EXPECT_EQ(player->getParent(), nullptr);
         EXPECT_EQ(set.mpPlayer, nullptr);
         EXPECT_EQ(set.mpImageList, nullptr);
         EXPECT_EQ(set.mpData, nullptr);
         player->release();
     }},
    {"CSSUtil::tLoadSet::SetFinishFrame",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         set.SetFinishFrame();
         // Frames count from 0, so the last one is the number of frames minus one.
         EXPECT_EQ(set.mpPlayer->getFrameNo(), set.mpPlayer->getNumFrames() - 1);
         set.Release();
     }},
    {"CSSUtil::tLoadSet::Speed",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         // The speed is stored as the player's step, the same value that CSSUtil::Step sets to 0
         // or 1, so a later call to either replaces the other.
         set.Speed(0.5f);
         EXPECT_FLOAT_EQ(set.mpPlayer->getStep(), 0.5f);
         set.Release();
     }},
    {"CSSUtil::tLoadSet::tLoadSet",
     [](ServiceRowTest&) {
         CSSUtil::tLoadSet set;
         EXPECT_EQ(set.mpPlayer, nullptr);
         EXPECT_EQ(set.mpImageList, nullptr);
         EXPECT_EQ(set.mpData, nullptr);
     }},
    {"CSSUtil::tLoadSet::UnionVisibleUpdate",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         set.UnionVisibleUpdate(true);
         EXPECT_TRUE(set.mpPlayer->isUnionVisibleUpdate());
         // With the union flag on, hiding the player must also stop its clock. The position is
         // read after hiding, so the ten steps may not move it at all.
         set.mpPlayer->setVisible(false);
         const float before = set.mpPlayer->getFramePosition();
         env.Step(10);
         EXPECT_FLOAT_EQ(set.mpPlayer->getFramePosition(), before);
         set.Release();
     }},
    {"SSPlayer::getLoopCount",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         CSSUtil::Start(set.mpPlayer, true);
         EXPECT_EQ(set.mpPlayer->getLoopCount(), 0);
         const int frames = set.mpPlayer->getNumFrames();
         const int fps = set.mpPlayer->getFps();
         ASSERT_GT(fps, 0);
         // One run takes frames * 60 / fps steps. Multiplying first keeps the integer division
         // exact for longer: 4 frames at 16 a second give 15, whereas 60 / 16 first would give
         // only 12. Two runs and five spare steps must count at least two loops.
         env.Step((frames * 60 / fps) * 2 + 5);
         EXPECT_GE(set.mpPlayer->getLoopCount(), 2);
         set.Release();
     }},
    {"SSPlayer::setAfterUpdateCallback",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         CPlayerWatch watch;
         set.mpPlayer->setAfterUpdateCallback(&watch, SSPlayerSelector(&CPlayerWatch::AfterUpdate));
         // One call for each step, so the number of calls equals the number of steps.
         env.Step(3);
         EXPECT_EQ(watch.mCalls, 3);
         EXPECT_EQ(watch.mPlayer, set.mpPlayer);
         // The watch is a local object, so the player has to forget it before the row ends.
         set.mpPlayer->setAfterUpdateCallback(nullptr, nullptr);
         set.Release();
     }},
    {"SSPlayer::setEndDelegate",
     [](ServiceRowTest& env) {
         CSSUtil::tLoadSet set = Motion(env);
         ASSERT_NE(set.mpPlayer, nullptr);
         int ends = 0;
         CSSUtil::Start(set.mpPlayer, false);
         // Set after Start, so that the action belongs to the run that has just begun. The player
         // runs a single round.
         set.mpPlayer->setEndDelegate(eng::CallFunc::create([&ends] { ++ends; }));
         const int frames = set.mpPlayer->getNumFrames();
         const int fps = set.mpPlayer->getFps();
         // Waits for three times the length of the animation, so an end action that fired again
         // after the first run would be counted.
         env.Step((frames * 60 / fps) * 3 + 5);
         EXPECT_EQ(ends, 1) << "once";
         // The callback refers to the local counter, so it is taken off before the counter goes
         // out of scope.
         set.mpPlayer->setEndDelegate(nullptr);
         set.Release();
     }},
};

class AnimationServices : public ServiceRowTest {};

// Runs the check of a single row with the fixture itself, which gives the row its Step and Scenes.
TEST_P(AnimationServices, Row) {
    GetParam().mCheck(*this);
}

// Makes one test out of each row, with RowName supplying the test's name. Adding a row to the
// table is therefore enough to add a test.
INSTANTIATE_TEST_SUITE_P(AnimationAndEffects, AnimationServices, ::testing::ValuesIn(kRows),
                         services_test::RowName);

}  // namespace
