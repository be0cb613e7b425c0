// The command actions on the battle stage: music stops, the camera's jump, the tap-wait's arming and
// cut, a dialog whose button does not close it, the skill cut-in's text frames, the tips wait with and
// without a window, and the content the cut scenes name.
#include <gtest/gtest.h>

#include "CutSceneFixture.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "effect/CEffect.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ssplayer/SSAnimationData.h"
#include "ssplayer/SSPlayer.h"
#include "ui/common/CUITips.h"

namespace {

using cut_test::CutSceneTest;

// Runs `command` as the one step of a chain on `node`.
template <class T>
T* RunAlone(eng::Node* node, T* command) {
    // The chain holds the command and may let go of it once it has ended. A test that reads the
    // command after that point retains it first.
    node->runAction(CCSequenceEx::create({command}));
    return command;
}

// Goes straight to the button, past the touch dispatcher, so it works whatever else takes touches
// on the screen.
void Press(eng::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    const eng::Point at = button->getParent()->convertToWorldSpace(button->getPosition());
    button->onTouchBegan(at);
    button->onTouchEnded(at);
}

// Goes through the dispatcher, unlike Press, because the tap wait has no button to aim at. The
// touch begins and ends at one point with no frame between.
void TapScreen() {
    const eng::Point at(100.0f, 100.0f);
    eng::TouchDispatcher::instance().touchBegan(0, at);
    eng::TouchDispatcher::instance().touchEnded(0, at);
}

using CommandTest = CutSceneTest;

// update is called by hand, with no node running the step. One call with no time passed must
// finish it, even where the fade is half a second long.
TEST_F(CommandTest, BgmStopStopsAtOnceOrFadesAndIsDoneInItsFirstUpdate) {
    for (float seconds : {0.0f, 0.5f}) {
        CAppSound::PlayBgm("Sound/bgm/BGM02.mp3", true);
        ASSERT_TRUE(CAppSound::IsPlayBGM());
        CBCBgmStop* stop = CBCBgmStop::create(seconds);
        stop->update(0.0f);
        EXPECT_TRUE(stop->isDone()) << seconds;
        if (seconds == 0.0f) {
            EXPECT_FALSE(CAppSound::IsPlayBGM());
        } else {
            // The step is done while the fade is still running: the sound layer finishes it on its
            // own, and a chain does not wait for it.
            EXPECT_TRUE(CAppSound::IsFading());
        }
        CAppSound::StopBgm(false);
    }
}

TEST_F(CommandTest, ACameraOfUnderAHundredthOfASecondJumpsWhateverItsFlags) {
    CBCCamera::tDesc desc;
    desc.mScroll = &mScroll;
    // Below the 0.01 s limit. Both flags are set as well, to show that the jump does not heed
    // them.
    desc.mSeconds = 0.005f;
    desc.mScreen = eng::Point(kW / 2, kH / 2);
    desc.mMap = eng::Point(900.0f, 500.0f);
    desc.mZoom = 2.5f;
    desc.mDirect = true;
    desc.mLimit = true;
    CBCCamera* camera = CBCCamera::create(desc);
    // One update with no time passed does the whole jump, and no scroll is left running.
    camera->update(0.0f);
    EXPECT_TRUE(camera->isDone());
    EXPECT_FALSE(mScroll.IsBusyScroll());
    // The map point rests at the screen point: a jump, not a move to a content offset.
    const eng::Point shown = mScroll.toWorld(desc.mMap);
    EXPECT_NEAR(shown.x, desc.mScreen.x, 0.5f);
    EXPECT_NEAR(shown.y, desc.mScreen.y, 0.5f);
    EXPECT_NEAR(mMap->ScrollViewScale(), 2.5f, 0.001f);
}

// Three cases around the arming time. The tap before frame 2 falls about 0.017 s in, under 0.05,
// and is lost, so the wait runs to its limit. The tap before frame 11 falls about 0.167 s in and
// ends the wait in that frame.
TEST_F(CommandTest, TapWaitIgnoresEarlyTapsEndsAFrameAfterALaterOneOrAfterItsLimit) {
    struct Case {
        const char* name;
        int tapBeforeFrame;  // 0: no tap
        int doneAfterFrame;
    };
    // Frames of 1/60 s: the wait arms in frame 4 (elapsed 0.067 > 0.05) and runs out in frame 61.
    for (const Case& c : {Case{"no tap", 0, 61}, Case{"tap in the first 0.05 s is ignored", 2, 61},
                          Case{"a later tap", 11, 11}}) {
        CBCWaitInput* wait = RunAlone(mCut, CBCWaitInput::create(1.0f, 0.05f));
        // isDone is read after the frame that may end the chain, so the test keeps a reference of
        // its own.
        wait->retain();
        int done = 0;
        // The bound of 70 lies past the expected 61, so a wait that does not end leaves done at 0
        // and fails the comparison instead of looping on.
        for (int frame = 1; frame <= 70 && done == 0; ++frame) {
            if (frame == c.tapBeforeFrame) TapScreen();
            Frames(1);
            if (wait->isDone()) done = frame;
        }
        EXPECT_EQ(done, c.doneAfterFrame) << c.name;
        wait->release();
        // Clears the stage, so the next case starts with a fresh chain.
        mCut->ResetAll();
    }
}

TEST_F(CommandTest, ADialogWhoseButtonDoesNotCloseItRunsTheActionOnEveryTap) {
    int taps = 0;
    CBCDialog::tDesc desc;
    desc.mType = static_cast<CAppModalUI2::eModalWindowUIType>(CBattleCut::kDialogScratchChance);
    desc.mTitle = "title";
    desc.mInfo = "info";
    // The first button has an action and no close flag, the second a close flag and no action.
    // Each effect can thus be seen without the other.
    desc.mCaptions[0] = "again";
    desc.mActions[0] = Counter(&taps);
    desc.mCaptions[1] = "close";
    desc.mCloseOn[1] = true;
    CBCDialog* dialog = RunAlone(mCut, CBCDialog::create(desc));
    // Taken before the first frame: the dialog opens when the chain first runs, so the count is
    // one higher after the frames below.
    const unsigned open = CAppModalUIManager::mpInstance->Size();
    // Past the dialog's scale-in.
    Frames(20);
    ASSERT_NE(dialog->GetDialog(), nullptr);
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), open + 1);
    EXPECT_EQ(dialog->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "title");
    // With the close button disabled, the second button is the way out that this test uses.
    EXPECT_FALSE(dialog->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose)->isEnabled());
    // The frames between the presses give a wrongly closing dialog time to go, which would show in
    // the next press.
    for (int i = 0; i < 3; ++i) {
        Press(dialog->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        Frames(20);
    }
    EXPECT_EQ(taps, 3);
    EXPECT_FALSE(dialog->isDone());
    // Closing ends the step and with it the chain, the dialog leaves the manager, and the first
    // button's action does not run a fourth time.
    Press(dialog->GetDialog()->GetButtonInstance(CAppModalUI2::kButton2));
    Frames(5);
    EXPECT_FALSE(mCut->IsBusyAction());
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), open);
    EXPECT_EQ(taps, 3);
}

TEST_F(CommandTest, TheSkillCutInShowsItsTextsInFramesNineToThirtyThreeAndStopsWatchingPastThem) {
    CBCEffect::tDesc desc;
    desc.mName = "ef990";
    desc.mParent = mCut;
    desc.mPosition = eng::Point(kW / 2, kH / 2);
    desc.mZ = 2;
    desc.mOwner = mCut;
    CBCEffectSkill* skill = CBCEffectSkill::create(desc);
    skill->retain();
    skill->Initialize2(0, mCards[0]);
    ASSERT_NE(skill->GetLayer(), nullptr);
    ASSERT_NE(skill->GetTexture(), nullptr);
    // Initialize2 builds the layer and its texture before the effect runs, but keeps the layer
    // hidden until the text frames come.
    EXPECT_FALSE(skill->GetLayer()->isVisible());
    RunAlone(mCut, skill);
    CEffect* effect = nullptr;
    bool shown = false;
    float lastWatched = -1.0f;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        // The effect appears some frames after the start. The test retains it because the skill
        // drops its own pointer past frame 33, while the checks still read the frame number.
        if (effect == nullptr && skill->GetEffect() != nullptr) {
            effect = skill->GetEffect();
            effect->retain();
        }
        if (effect == nullptr) continue;
        if (skill->GetEffect() == nullptr) {
            // The first update that saw a frame past 33 let go.
            EXPECT_GT(effect->PlayingFrame(), CBCEffectSkill::kLastTextFrame);
            EXPECT_LE(lastWatched, CBCEffectSkill::kLastTextFrame);
            break;
        }
        // Read after the null check, so when the skill lets go this still holds the last frame it
        // was watching.
        lastWatched = effect->PlayingFrame();
        const bool inside = lastWatched >= 9.0f && lastWatched <= 33.0f;
        // Both ends are inside: at 9 and at 33 the layer shows, just before 9 it does not.
        EXPECT_EQ(skill->GetLayer() != nullptr && skill->GetLayer()->isVisible(), inside) << lastWatched;
        shown = shown || inside;
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(shown);
    // Shows that the loop followed the effect close to the last text frame and was not cut short.
    EXPECT_GE(lastWatched, 32.0f);
    // It ends with its effect, and ending removes the layer.
    ASSERT_TRUE(StepUntil([&] { return skill->isDone(); }, 300));
    EXPECT_EQ(skill->GetLayer(), nullptr);
    effect->release();
    skill->release();
}

TEST_F(CommandTest, TheTipsWaitHoldsUntilTheWindowIsTappedAwayAndEndsAtOnceWithoutOne) {
    CBCWaitTips* tips = RunAlone(mCut, CBCWaitTips::create());
    Frames(30);
    ASSERT_NE(tips->GetTips(), nullptr);
    EXPECT_FALSE(tips->isDone());
    // Calls what the window calls on being tapped away, and the wait is done at once, without
    // another frame.
    tips->endCallback(tips->GetTips());
    EXPECT_TRUE(tips->isDone());
    mCut->ResetAll();

    // No dialog manager, no window: going on beats stalling the battle's end.
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // The manager's pointer is taken out for this half and put back below. The checks between are
    // EXPECTs, which do not return early, so the line that restores it is reached even when one
    // fails.
    CAppModalUIManager::mpInstance = nullptr;
    CBCWaitTips* alone = RunAlone(mCut, CBCWaitTips::create());
    Frames(1);
    EXPECT_EQ(alone->GetTips(), nullptr);
    EXPECT_TRUE(alone->isDone());
    CAppModalUIManager::mpInstance = dialogs;
    mCut->ResetAll();
}

TEST_F(CommandTest, TheNamedContentIsBuilt) {
    // Every effect the cut scenes play loads; the cut-ins run past their text frames with the picture
    // the character replaces, and the battle-start banner carries the counter's part; the weak-point
    // marker, which loops, moves from frame to frame.
    std::vector<std::string> effects = {"ef990", "ef991", "ef992", "ef931",
                                        "ef600", "ef740", "ef763", "ef730"};
    // Adds the seventeen names from ef990_00 to ef990_16; the longest has eight characters, which
    // fits the buffer of 16.
    for (int i = 0; i <= 16; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ef990_%02d", i);
        effects.push_back(name);
    }
    for (const std::string& name : effects) {
        CEffect* effect = CEffect::create(mCut, name.c_str(), false, 0, nullptr, CEffect::kNoLife, false);
        ASSERT_NE(effect, nullptr) << name;
        SSPlayer* player = effect->GetPlayer();
        ASSERT_NE(player, nullptr) << name;
        ASSERT_TRUE(player->hasAnimation()) << name;
        // The skill lets go of its effect once it sees a frame past 33, so these two need more
        // than 34 frames. The dummy texture must be in the image list, since it is the one the
        // character's picture replaces.
        if (name == "ef990" || name == "ef991") {
            EXPECT_GT(player->getAnimation()->GetNumFrames(), 34) << name;
            EXPECT_NE(player->getImageList()->getTextureForName(CBCEffectSkill::kDummyTexture), nullptr)
                << name;
        }
        if (name == "ef740") {
            EXPECT_GT(player->getAnimation()->GetNumFrames(), 1);
        }
        // A part that is found has an index of 0 or more, so a negative result means the counter
        // would have nothing to attach to.
        if (name == "ef990_10") {
            EXPECT_GE(player->getAnimation()->FindPart(CBCEffectBattleCnt::kAttachPart), 0);
        }
        // Removed at once, so the effects do not pile up on the stage over the loop.
        effect->removeFromParentAndCleanup(true);
    }
    for (const char* particle : {"pe60_00a", "pe60_00b", "pe60_00c", "pe90_00a", "pe90_00b"}) {
        CBattleParticle system;
        system.Initialize(mCut, particle, 0, false);
        EXPECT_TRUE(system.IsExist()) << particle;
        // Ended by hand before the local object goes out of scope, while its parent is still
        // there.
        system.Terminate();
    }
    for (unsigned rarity : {0u, 2u, 5u}) {
        for (unsigned side : {0u, 1u}) {
            for (int i = 0; i < CBCEffectSkill::kParticles; ++i) {
                const char* name = CBCEffectSkill::ParticleName(rarity, side, i);
                // A null name marks a slot without a particle for this rarity and side, which is
                // allowed.
                if (name == nullptr) continue;
                CBattleParticle system;
                system.Initialize(mCut, name, 0, false);
                EXPECT_TRUE(system.IsExist()) << name;
                system.Terminate();
            }
        }
    }
    // The counter reads "number/count" on its layout.
    CBCEffect::tDesc desc;
    desc.mName = "ef990_10";
    desc.mParent = mCut;
    CBCEffectBattleCnt* counter = CBCEffectBattleCnt::create(desc, 2, 5);
    ASSERT_NE(counter->GetLayer(), nullptr);
    auto* label = dynamic_cast<eng::ui::LabelBMFont*>(counter->GetLayer()->getWidgetByName("text"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), "2/5");
    // Each side is checked, and on both the layout must have the two text labels the cut-in fills
    // in.
    for (unsigned side : {0u, 1u}) {
        CBCEffectSkill* skill = CBCEffectSkill::create(desc);
        skill->Initialize2(side, mCards[0]);
        ASSERT_NE(skill->GetLayer(), nullptr) << side;
        for (const char* name : {"text_1", "text_2"}) {
            auto* text = dynamic_cast<eng::ui::LabelBMFont*>(skill->GetLayer()->getWidgetByName(name));
            ASSERT_NE(text, nullptr) << name;
        }
        EXPECT_EQ(dynamic_cast<eng::ui::LabelBMFont*>(skill->GetLayer()->getWidgetByName("text_2"))
                      ->getStringValue(),
                  "skill");
    }
}

}  // namespace
