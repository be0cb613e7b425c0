// The cut scenes' stage over the real boot: the built content, a battle map with its camera, the player
// ship and an enemy (plain or carrying monsters) made by the ship factory with the program's own parts,
// the cockpit, the mediator, and a CBattleCut initialised over them; plus a walker that writes a chain of
// command actions as text ("cam:100, fx ef990_01, pipe:101") and sound stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FakeUIDelegate.h"
#include "ScratchSurfaceGuard.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleCommand.h"
#include "battle/CBattleCut.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleMapScroll.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleScratchItem.h"
#include "battle/CBattleShip.h"
#include "battle/tShipCreate.h"
#include "data/CResourceData.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "devserver/DevServer.h"
#include "effect/CBCBattleActionPipe.h"
#include "effect/CCExtraAction.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"

namespace cut_test {

inline void LoadRows(eMasterTable table, const std::string& rows) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table), "{\"sorted\": false, \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(CResourceData::Instance()->LoadTable(table, std::move(bytes), image.size()));
}

// The plays of a sound effect in the audio record.
inline int PlaysOf(const std::string& file) {
    int plays = 0;
    for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
        if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file) ++plays;
    }
    return plays;
}

// One step as text: its kind, what it names and its tag when it has one.
inline std::string Step(eng::FiniteTimeAction* action) {
    std::string text;
    if (auto* cnt = dynamic_cast<CBCEffectBattleCnt*>(action)) {
        text = "cnt " + cnt->GetName();
    } else if (auto* skill = dynamic_cast<CBCEffectSkill*>(action)) {
        text = "cutin " + skill->GetName();
    } else if (auto* effect = dynamic_cast<CBCEffect*>(action)) {
        text = "fx " + effect->GetName();
    } else if (dynamic_cast<CBCCamera*>(action)) {
        text = "cam";
    } else if (auto* wait = dynamic_cast<CBCWaitInput*>(action)) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "tap(%g,%g)", wait->GetLimit(), wait->GetInputAfter());
        text = buffer;
    } else if (dynamic_cast<CBCWait*>(action)) {
        text = "wait";
    } else if (dynamic_cast<CBCBattleActionPipe*>(action)) {
        text = "pipe";
    } else if (auto* fade = dynamic_cast<CBCFade*>(action)) {
        text = fade->GetMode() == CFade::kFadeCover ? "cover" : "uncover";
    } else if (auto* ui = dynamic_cast<CBCBattleUI*>(action)) {
        text = "ui(" + std::to_string(ui->GetKind()) + "," + std::to_string(ui->GetCommand()) + ")";
    } else if (auto* bgm = dynamic_cast<CBCBgm*>(action)) {
        text = std::string("bgm ") + std::filesystem::path(bgm->GetFile()).stem().string();
    } else if (auto* se = dynamic_cast<CBCSe*>(action)) {
        text = std::string("se ") + std::filesystem::path(se->GetFile()).stem().string();
    } else if (dynamic_cast<CBCMoveShip*>(action)) {
        text = "move";
    } else if (auto* particle = dynamic_cast<CBCParticle*>(action)) {
        text = "pt " + particle->GetName();
    } else if (auto* bg = dynamic_cast<CBCBgShow*>(action)) {
        text = bg->IsShow() ? "bg on" : "bg off";
    } else if (auto* shadow = dynamic_cast<CBCShipShadow*>(action)) {
        text = shadow->IsShadow() ? "shadow on" : "shadow off";
    } else if (dynamic_cast<CBCDialog*>(action)) {
        text = "dialog";
    } else if (dynamic_cast<CBCWaitTips*>(action)) {
        text = "tips";
    } else if (dynamic_cast<CBCBarrier*>(action)) {
        text = "barrier";
    } else if (dynamic_cast<CBCWaitTutorial*>(action)) {
        text = "waitdialogs";
    } else if (dynamic_cast<CBCTutorialEnd*>(action)) {
        text = "tutorialend";
    } else if (dynamic_cast<CBCBattleDamage2*>(action)) {
        text = "number";
    } else if (auto* state = dynamic_cast<CBCBattleShipState*>(action)) {
        text = "state " + std::to_string(state->GetShipState());
    } else {
        text = "?";
    }
    if (action->getTag() != eng::Action::kInvalidTag) text += ":" + std::to_string(action->getTag());
    return text;
}

inline void Walk(eng::FiniteTimeAction* action, std::vector<std::string>* out) {
    if (action == nullptr || dynamic_cast<ExtraAction0*>(action)) return;
    if (auto* sequence = dynamic_cast<CCSequenceEx*>(action)) {
        Walk(sequence->Child(0), out);
        Walk(sequence->Child(1), out);
        return;
    }
    if (auto* spawn = dynamic_cast<CCSpawnEx*>(action)) {
        std::vector<std::string> first, second;
        Walk(spawn->First(), &first);
        Walk(spawn->Second(), &second);
        auto join = [](const std::vector<std::string>& steps) {
            std::string text;
            for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
            return text;
        };
        out->push_back("spawn(" + join(first) + " | " + join(second) + ")");
        return;
    }
    out->push_back(Step(action));
}

// The test app of a fixture that makes ships: gles2, whose pixels the ships' scratch surfaces read back,
// in the design space on a quarter of the pixels so that the software rasteriser does not dominate.
inline testing_support::TestApp::Options ShipAppOptions() {
    testing_support::TestApp::Options options;
    options.renderer = eng::RendererKind::Gles2;
    options.width = 284;
    options.height = 160;
    return options;
}

// The chain running on `node` as text ("" without one).
std::string Chain(eng::Node* node);

class CutSceneTest : public ::testing::Test {
protected:
    static constexpr float kW = 1136.0f;
    static constexpr float kH = 640.0f;
    // Where the ships stand on the map.
    static constexpr float kPlayerX = 700.0f;
    static constexpr float kEnemyX = 1500.0f;
    static constexpr float kShipY = 500.0f;

    void SetUp() override;
    void TearDown() override;
    // With the dev server as the game server and the seed player's identity (before the boot).
    virtual bool WithServer() const { return false; }

    // Remakes the enemy as the ship with monsters.
    void UseMonsterEnemy();
    CBattleShip* MakeShip(const char* id, const eng::Point& at, bool player);
    // Runs frames until `done` holds; false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return mApp->StepUntil(done, maxFrames);
    }
    void Frames(int n) { mApp->StepFrames(n); }
    // A tap anywhere, as the tap-marker layer sees it.
    static void Tap();
    // An end action that counts its runs.
    static eng::FiniteTimeAction* Counter(int* count);
    // The running engine scene: it outlives the scene changes the boot and the cut scenes make.
    eng::Node* Scene() const { return eng::Director::instance().getRunningScene(); }

    battle_testing::ScratchSurfaceGuard mScratchGuard;
    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<testing_support::TestApp> mApp;
    CBattleMap* mMap = nullptr;
    CBattleMapScroll mScroll;
    CBattleShip* mPlayer = nullptr;
    CBattleShip* mEnemy = nullptr;
    CBattleCockpit0* mCockpit = nullptr;
    CBattleCut* mCut = nullptr;
    tEnemyParamEx mParam;
    CBattleCockpit0::tCards mCards;
    battle_testing::FakeUIDelegate mDelegate;
    // The battle's mediator with the box pictures and the scratch-item display it drops boxes into.
    CBattleResource mResource;
    CBattleScratchItem mItems;
    std::unique_ptr<CBattleDelegate> mMediator;
};

}  // namespace cut_test
