/*
 * Runs the boot logo as a small state machine: init() builds the layers and sets the first state,
 * and update() calls whichever state mState points to. The first state starts the timed fades and
 * stops the updates; the end of the fades sets the last state and schedules them again. That state
 * hands over to the next scene once this layer's scene is on top.
 */
#include "title/CTitleBoot.h"

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TouchGroup.h"

namespace {

constexpr eng::Color4B kBlack{0, 0, 0, 255};

}  // namespace

CTitleBoot::~CTitleBoot() {
    // Pairs with the retain in init(); mLayer is null when init() stopped before creating it.
    if (mLayer) mLayer->release();
}

bool CTitleBoot::init() {
    if (!eng::Layer::init()) return false;
    CAppSound::StopBgm(false);
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    mLayer->retain();
    addChild(mLayer);
    if (eng::ui::Widget* logo = CAppTool::pWidget(kLayoutFile, kResolutionType)) {
        mLayer->addWidget(logo);
    } else {
        eng::LogError("the boot logo %s cannot be read; the boot goes on without it", kLayoutFile);
    }
    mBlack = eng::LayerColor::create(kBlack);
    // Added after mLayer, so it covers the logo until its fade-out.
    if (mBlack) addChild(mBlack);
    mState = &CTitleBoot::StateInitializeWait;
    scheduleUpdate();
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut()) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    }
    return true;
}

void CTitleBoot::update(float dt) {
    if (mState) (this->*mState)();
}

void CTitleBoot::StateInitializeWait() {
    // Both the schedule and the state are cleared, so the sequence cannot be started twice.
    unscheduleUpdate();
    mState = nullptr;
    // Without the black layer nothing can run the timed actions, so the hand-over is prepared at
    // once.
    if (!mBlack) {
        CallbackFadeFinish();
        return;
    }
    eng::FiniteTimeAction* finish =
        eng::CallFunc::create(this, eng::CallFuncSelector(&CTitleBoot::CallbackFadeFinish));
    // Fading the black layer out reveals the logo and fading it in hides it: 1 + 3 + 1 + 1 = 6
    // seconds in total.
    mBlack->runAction(eng::Sequence::create(
        {eng::FadeOut::create(kFadeOutSeconds), eng::DelayTime::create(kLogoSeconds),
         eng::FadeIn::create(kFadeInSeconds), eng::DelayTime::create(kBlackHoldSeconds), finish}));
}

void CTitleBoot::CallbackFadeFinish() {
    // The change runs from this layer's own update, never from inside the black layer's action.
    mState = &CTitleBoot::StateNextScene;
    scheduleUpdate();
}

void CTitleBoot::StateNextScene() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Returns with the update still scheduled, so the test repeats on each update until the scene
    // is on top.
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    mState = nullptr;
    mHandedOver = true;
    // The replacement destroys this layer with its scene.
    retain();
    scenes->_State(kNextScene, nullptr, false);
    // May destroy this layer, so no member is touched afterwards.
    release();
}
