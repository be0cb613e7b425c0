// Scene base, registry and scene manager: show/hide, push/replace/pop with the scene flags, resident
// scenes, pop-to-key, the back key around the fade wipe, and the save write after each change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "data/CSaveData.h"
#include "engine/base/Value.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "support/TestSupport.h"

namespace {

// Journal shared by the recording scenes. Tests compare it whole, so the order of the calls is
// checked as well as their presence.
std::vector<std::string> gEvents;
int gTouchEnableCalls = 0;

// Gives "-" for a null parameter and for one that is not a string, so a lost parameter shows up in
// the journal.
std::string ParamText(eng::Ref* param) {
    auto* text = dynamic_cast<eng::String*>(param);
    return text ? text->getCString() : "-";
}

class CRecordingScene : public CSceneBase {
public:
    // The base part still exists while this body runs, so mName can be read here.
    ~CRecordingScene() override { gEvents.push_back(std::string("dtor ") + mName); }
    bool Initialize(eng::Ref* param) override {
        gEvents.push_back(std::string("init ") + mName + " " + ParamText(param));
        return true;
    }
    void ReInitialize(eng::Ref* param) override {
        gEvents.push_back(std::string("reinit ") + mName + " " + ParamText(param));
    }
    void Terminate() override {
        // Whether the scene that replaces this one already hangs under the stable node.
        size_t children = getParent() ? getParent()->getChildrenCount() : 0;
        gEvents.push_back(std::string("term ") + mName + " siblings " + std::to_string(children));
    }
    // Counts the call and then forwards it, so the base class behaviour stays in place while a
    // test watches for repeated calls.
    void SetTouchEnable(bool enable) override {
        ++gTouchEnableCalls;
        CSceneBase::SetTouchEnable(enable);
    }
    void KeyBackClicked() override { gEvents.push_back(std::string("back ") + mName); }
};

// A refused init makes Create return null, which is the failure path the manager has to survive.
class CFailingScene : public CSceneBase {
public:
    bool init() override { return false; }
};

// These constructors run during static initialisation, so the keys are registered before the tests
// start. The second template argument of Make sets the scene flags, and the registry tests compare
// the address of gMenu.
CSceneFactoryMethod gMenuBg("t_menubg", &CSceneFactory::Make<CRecordingScene>);
CSceneFactoryMethod gMenu("t_menu", &CSceneFactory::Make<CRecordingScene>);
CSceneFactoryMethod gA("t_a", &CSceneFactory::Make<CRecordingScene>);
CSceneFactoryMethod gB("t_b", &CSceneFactory::Make<CRecordingScene>);
CSceneFactoryMethod gUnder("t_under", &CSceneFactory::Make<CRecordingScene, CSceneBase::kFlagShowUnderPush>);
CSceneFactoryMethod gStay("t_stay", &CSceneFactory::Make<CRecordingScene, CSceneBase::kFlagStayOnReplace>);
CSceneFactoryMethod gResident("t_resident", &CSceneFactory::Make<CRecordingScene, CSceneBase::kFlagResident>);
CSceneFactoryMethod gFailing("t_failing", &CSceneFactory::Make<CFailingScene>);

// Stands in for the wipe's state. FakeFadeOut answers true for 1, 3 and 4, and the manager drops
// the back key while it does.
int gFadeState = 0;
bool FakeFadeOut() {
    return gFadeState == 1 || gFadeState == 3 || gFadeState == 4;
}

eng::Ref* Param(const char* text) {
    return eng::String::create(text);
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().reset();
        // Cleared after the director's reset, so entries from scenes destroyed by that reset do
        // not reach the test.
        gEvents.clear();
        gTouchEnableCalls = 0;
        gFadeState = 0;
        mManager = new CSceneManager();
        mStable = CStable::create();
        mManager->Initialize(mStable);
    }
    void TearDown() override {
        // The query is set on the class, not on one manager, so it would carry over into the next
        // test.
        CSceneManager::SetFadeOutQuery(nullptr);
        eng::Director::instance().reset();
        mManager->release();
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (CSceneBase* scene : mManager->GetStack()) names.push_back(scene->mName);
        return names;
    }
    // One frame: the scenes made so far leave the autorelease pool, as they would in the running game.
    static void Frame() { eng::Director::instance().mainLoop(1.0f / 60.0f); }
    static bool IsUpdating(CSceneBase* scene) {
        return eng::Director::instance().getScheduler().isUpdateScheduled(scene);
    }

    CSceneManager* mManager = nullptr;
    CStable* mStable = nullptr;
};

TEST(SceneRegistryTest, FindsRegisteredKeysInAnyTableOrder) {
    EXPECT_EQ(CSceneFactory::Find("t_never"), nullptr);
    EXPECT_EQ(CSceneFactory::Find(nullptr), nullptr);
    ASSERT_NE(CSceneFactory::Find("t_menu"), nullptr);
    EXPECT_STREQ(CSceneFactory::Find("t_menu")->mKey, "t_menu");
    const size_t size = CSceneFactory::Size();
    EXPECT_GE(size, 8u);
    // An index one past the last entry gives null, so callers can walk the names until then.
    EXPECT_EQ(CSceneFactory::pName(size), nullptr);

    CSceneFactory::Initialize();
    // Strictly ascending names also prove that no key is in the table twice. One side is a
    // std::string so that the texts are compared, not the pointers.
    for (size_t i = 1; i < size; ++i)
        EXPECT_LT(std::string(CSceneFactory::pName(i - 1)), CSceneFactory::pName(i));
    ASSERT_NE(CSceneFactory::Find("t_menu"), nullptr);
    EXPECT_EQ(CSceneFactory::Find("t_menu"), &gMenu);
}

TEST(SceneRegistryTest, DuplicateAndFailingRegistrationsAndUnknownKeys) {
    testing_support::LogCapture log;
    // A local static is constructed when control reaches it, so the registration happens while the
    // log is being captured. It also stays alive after the test ends. The first registration of a
    // key wins.
    static CSceneFactoryMethod duplicate("t_menu", &CSceneFactory::Make<CFailingScene>);
    EXPECT_EQ(CSceneFactory::Find("t_menu"), &gMenu);
    EXPECT_TRUE(log.Contains("registered twice"));

    EXPECT_EQ(CSceneFactory::Create("t_failing", nullptr), nullptr);
    EXPECT_EQ(CSceneFactory::Create("t_never", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("\"t_never\" is not registered"));
}

TEST_F(SceneManagerTest, FreshSceneIsHiddenOffScreenAndShowIsIdempotent) {
    CSceneBase* scene = CSceneFactory::Create("t_a", nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->mName, "t_a");
    EXPECT_FALSE(scene->isVisible());
    EXPECT_EQ(scene->getPosition(), eng::Point(100000.0f, 100000.0f));
    EXPECT_FALSE(IsUpdating(scene));

    mManager->AddToStable(scene);
    scene->Show(true);
    EXPECT_TRUE(scene->isVisible());
    EXPECT_EQ(scene->getPosition(), eng::Point(0.0f, 0.0f));
    EXPECT_TRUE(IsUpdating(scene));
    int calls = gTouchEnableCalls;
    // The moved position is a probe: a second Show(true) must neither put the scene back at 0, 0
    // nor call SetTouchEnable again.
    scene->setPosition(30.0f, 40.0f);
    scene->Show(true);
    EXPECT_EQ(gTouchEnableCalls, calls);
    EXPECT_EQ(scene->getPosition(), eng::Point(30.0f, 40.0f));

    scene->Show(false);
    EXPECT_EQ(scene->getPosition(), eng::Point(100000.0f, 100000.0f));
    EXPECT_FALSE(IsUpdating(scene));
    // After a real hide the scene returns to 0, 0, not to the 30, 40 it had before.
    scene->Show(true);
    EXPECT_EQ(scene->getPosition(), eng::Point(0.0f, 0.0f));
}

TEST_F(SceneManagerTest, PushHidesTheTopUnlessItStaysVisible) {
    mManager->First("t_under");
    CSceneBase* under = mManager->GetStack().back();
    mManager->_State("t_a", nullptr, true);
    CSceneBase* a = mManager->GetStack().back();
    EXPECT_TRUE(under->isVisible());
    EXPECT_EQ(under->getPosition(), eng::Point(0.0f, 0.0f));
    EXPECT_TRUE(IsUpdating(under));

    // t_a has no flag, so being covered hides it, moves it off screen and stops its updates. It
    // stays on the stack, and the journal holds no "term" or "dtor" for it.
    mManager->_State("t_b", Param("p"), true);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getPosition(), eng::Point(100000.0f, 100000.0f));
    EXPECT_FALSE(IsUpdating(a));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t_under", "t_a", "t_b"}));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"init t_under -", "init t_a -", "init t_b p"}));
    EXPECT_STREQ(mManager->CurrentSceneName(), "t_b");
    EXPECT_EQ(mManager->SearchScene("t_a"), a);
    EXPECT_EQ(mManager->SearchScene("t_never"), nullptr);
}

TEST_F(SceneManagerTest, ReplaceDestroysTheTopBeforeTheNewSceneInitialises) {
    mManager->First("t_a");
    // Lets the autorelease pool drop its hold on t_a. Without this frame the pool could keep the
    // scene alive, and "dtor t_a" would be missing from the replace.
    Frame();
    gEvents.clear();
    // The new scene is created and attached first, then the old one is terminated and destroyed,
    // and only then does the new one get Initialize. An Initialize therefore cannot count on the
    // replaced scene still being there.
    mManager->_State("t_b", nullptr, false);
    // stable node held both scenes when the old one terminated (siblings 2)
    EXPECT_EQ(gEvents, (std::vector<std::string>{"term t_a siblings 2", "dtor t_a", "init t_b -"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t_b"}));
    EXPECT_EQ(mStable->getChildrenCount(), 1u);
}

TEST_F(SceneManagerTest, ReplaceKeepsAFlagFourSceneOnTheStackAsItIs) {
    mManager->First("t_stay");
    CSceneBase* stay = mManager->GetStack().back();
    gEvents.clear();
    // A replace normally removes the top. With kFlagStayOnReplace it leaves the scene visible and
    // unterminated, so the stack grows to two as in a push.
    mManager->_State("t_a", nullptr, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"t_stay", "t_a"}));
    EXPECT_TRUE(stay->isVisible());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"init t_a -"}));

    // Popping t_a uncovers the kept scene.
    mManager->_PopStable(Param("back"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t_stay"}));
    EXPECT_EQ(gEvents.back(), "reinit t_stay back");
}

TEST_F(SceneManagerTest, ResidentSceneIsHiddenNotDestroyedAndReusedWithReInitialize) {
    mManager->First("t_resident");
    CSceneBase* resident = mManager->GetStack().back();
    // The replaced resident scene leaves the stack but stays a hidden child of the stable node,
    // and the manager keeps it under its key.
    mManager->_State("t_a", nullptr, false);
    EXPECT_FALSE(resident->isVisible());
    EXPECT_EQ(resident->getParent(), mStable);
    ASSERT_EQ(mManager->GetResident().count("t_resident"), 1u);

    gEvents.clear();
    // Asking for the key again returns the same object, with ReInitialize in place of Initialize.
    // It now lies above t_a.
    EXPECT_EQ(mManager->_State("t_resident", Param("again"), true), resident);
    EXPECT_TRUE(resident->isVisible());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"reinit t_resident again"}));
    CSceneBase* a = mManager->GetStack().front();
    Frame();
    // A pop treats the resident scene as the replace did: hidden, still attached, not destroyed.
    EXPECT_EQ(mManager->_PopStable(nullptr), a);
    EXPECT_EQ(resident->getParent(), mStable);
    EXPECT_FALSE(resident->isVisible());
}

TEST_F(SceneManagerTest, PopUncoversWithReInitializeAndAnEmptyPopIsNull) {
    mManager->First("t_a");
    mManager->_State("t_b", nullptr, true);
    CSceneBase* a = mManager->GetStack().front();
    Frame();
    gEvents.clear();
    eng::Ref* param = Param("p");
    uint32_t count = param->getReferenceCount();
    // The return value is the scene uncovered, not the one removed. The equal reference count
    // afterwards shows that the pop leaves no extra hold on the parameter.
    EXPECT_EQ(mManager->_PopStable(param), a);
    EXPECT_EQ(param->getReferenceCount(), count);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"term t_b siblings 2", "dtor t_b", "reinit t_a p"}));
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(IsUpdating(a));

    // The first call removes t_a and the second finds an empty stack. Both give null because no
    // scene is left to uncover.
    EXPECT_EQ(mManager->_PopStable(nullptr), nullptr);
    EXPECT_EQ(mManager->_PopStable(nullptr), nullptr);
    EXPECT_STREQ(mManager->CurrentSceneName(), "*unknown*");
}

TEST_F(SceneManagerTest, PopToKeyReInitialisesEverySceneUncoveredOnTheWay) {
    mManager->First("t_menubg");
    mManager->_State("t_menu", nullptr, true);
    mManager->_State("t_a", nullptr, true);
    mManager->_State("t_b", nullptr, true);
    EXPECT_EQ(mManager->PrintS(), "t_menubg < t_menu < t_a < t_b");
    Frame();
    gEvents.clear();

    // Works as a chain of single pops: t_a receives ReInitialize with the parameter even though it
    // is terminated right after. The sibling counts fall from 4 to 3 because a pop attaches no new
    // scene.
    CSceneBase* menu = mManager->_PopRepeatStable("t_menu", Param("p"));
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->mName, "t_menu");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"term t_b siblings 4", "dtor t_b", "reinit t_a p",
                                                 "term t_a siblings 3", "dtor t_a", "reinit t_menu p"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t_menubg", "t_menu"}));

    // Already on top: nothing is popped.
    gEvents.clear();
    EXPECT_EQ(mManager->_PopRepeatStable("t_menu", nullptr), menu);
    EXPECT_TRUE(gEvents.empty());

    // A key that is not on the stack does not stop the popping: every scene goes, and the answer
    // is null.
    EXPECT_EQ(mManager->_PopRepeatStable("t_never", nullptr), nullptr);
    EXPECT_TRUE(mManager->GetStack().empty());
    EXPECT_EQ(mStable->getChildrenCount(), 0u);
}

TEST_F(SceneManagerTest, BackKeyReachesTheTopOnlyWhileTheWipeIsAtRest) {
    eng::KeypadDispatcher::instance().backClicked();  // empty stack: dropped
    mManager->First("t_a");
    mManager->_State("t_b", nullptr, true);
    gEvents.clear();
    CSceneManager::SetFadeOutQuery(&FakeFadeOut);
    struct Case {
        int state;
        bool reaches;
    };
    // The table covers the three states the fake reports as fading and two it does not. Only the
    // top scene, t_b, receives the key.
    for (Case c : {Case{1, false}, Case{3, false}, Case{4, false}, Case{6, true}, Case{0, true}}) {
        gEvents.clear();
        gFadeState = c.state;
        eng::KeypadDispatcher::instance().backClicked();
        EXPECT_EQ(gEvents, c.reaches ? std::vector<std::string>{"back t_b"} : std::vector<std::string>{})
            << "wipe state " << c.state;
    }
}

TEST_F(SceneManagerTest, UnregisteredOrFailingKeyIsLoggedAndChangesNothing) {
    mManager->First("t_a");
    testing_support::LogCapture log;
    for (const char* key : {"t_never", "t_failing"}) {
        // The replace is the critical call: the new scene must exist before the old top is
        // touched, or a bad key would leave the stack without t_a.
        EXPECT_EQ(mManager->_State(key, nullptr, false), nullptr);
        EXPECT_EQ(mManager->_State(key, nullptr, true), nullptr);
    }
    EXPECT_TRUE(log.Contains("\"t_never\" is not registered"));
    EXPECT_TRUE(log.Contains("\"t_failing\" failed to initialise"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t_a"}));
    EXPECT_TRUE(mManager->GetStack().back()->isVisible());
}

TEST_F(SceneManagerTest, EveryChangeWritesTheSaveDataWhenItChanged) {
    mManager->First("t_a");  // no save data yet: nothing to write, nothing breaks
    testing_support::TempDir dir;
    eng::FileUtils::instance()->setWritablePath(dir.GetPath().string());
    CSaveData save;
    const std::string file = dir.File(CSaveData::kFileName);
    // Each change, even a pop of an empty stack, writes a changed record.
    struct Step {
        const char* what;
        void (*change)(CSceneManager*);
    };
    // The steps share one stack, so their order matters. It goes from t_a to t_a and t_b, back to
    // t_a, stays there because the key is already on top, becomes t_b, and is empty for the last
    // step.
    const Step steps[] = {
        {"push", [](CSceneManager* m) { m->_State("t_b", nullptr, true); }},
        {"pop", [](CSceneManager* m) { m->_PopStable(nullptr); }},
        {"pop to key", [](CSceneManager* m) { m->_PopRepeatStable("t_a", nullptr); }},
        {"replace", [](CSceneManager* m) { m->_State("t_b", nullptr, false); }},
        {"pop", [](CSceneManager* m) { m->_PopStable(nullptr); }},
        {"pop of an empty stack", [](CSceneManager* m) { m->_PopStable(nullptr); }},
    };
    for (const Step& step : steps) {
        // Removing the file first means that finding it afterwards proves this very step wrote it.
        std::filesystem::remove(file);
        // Whatever the flag was, one of the two calls changes it. From the second round on the
        // pair ends where it began, yet the record must still count as dirty.
        save.Data().SetOptionFlag(tSaveData::kOptionEffect);
        save.Data().UnsetOptionFlag(tSaveData::kOptionEffect);
        ASSERT_TRUE(save.IsDirty());
        step.change(mManager);
        EXPECT_FALSE(save.IsDirty()) << step.what;
        EXPECT_TRUE(std::filesystem::exists(file)) << step.what;
    }
    // An unchanged record is not written again.
    std::filesystem::remove(file);
    // The last step left the record clean, so this push has nothing to write and the removed file
    // stays away.
    mManager->_State("t_a", nullptr, true);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
