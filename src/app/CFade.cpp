/*
 * Runs a screen wipe as two parallel motions of equal length: an action slides the picture layer,
 * while update steps the opacity of a colour sprite that stays centred. Fade starts both and
 * stores the caller's end action; the callback at the end of the slide sets the resting state and
 * then runs that action. The state gates everything, as a new wipe starts only from idle, covered
 * or uncovered. The blocking window is shown and hidden together with the picture, so touches are
 * held exactly while the fade is visible.
 */
#include "app/CFade.h"

#include "app/CAppModalWindow.h"
#include "app/CAppSprite9.h"
#include "app/CAppTool.h"
#include "effect/CBCBattleActionPipe.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

namespace {

constexpr uint8_t kOpaque = 255;
constexpr float kOpacityShown = 255.0f;
constexpr float kOpacityGone = 0.0f;
// Off-screen offsets of the wipe layer's centre, in window widths.
constexpr float kLeftOfScreen = -0.5f;
constexpr float kRightOfScreen = 1.5f;
const eng::Point kCentreAnchor(0.5f, 0.5f);

}  // namespace

CFade::CFade() = default;

// End actions still waiting for their wipe are released here without being run.
CFade::~CFade() {
    if (mUncoverEnd) mUncoverEnd->release();
    if (mCoverEnd) mCoverEnd->release();
}

// Here covering stands for the start point of a cover, not for a moving position. In a window 640
// wide the centre x is -320 for covering, 960 for uncovered and 320 for the other states, so a
// picture one window wide rests just outside either edge.
eng::Point CFade::FadePosition(nState state) {
    const eng::Size win = CAppTool::WinSize();
    switch (state) {
        case kStateCovering:
            return eng::Point(kLeftOfScreen * win.width, win.height / 2.0f);
        case kStateUncovered:
            return eng::Point(kRightOfScreen * win.width, win.height / 2.0f);
        default:
            return eng::Point(win.width / 2.0f, win.height / 2.0f);
    }
}

eng::Color3B CFade::getFadeColor(nFadeColor colour) {
    return colour == kColorWhite ? eng::Color3B(255, 255, 255) : eng::Color3B(0, 0, 0);
}

bool CFade::init() {
    // The window test makes a second init fail before it can build a second set of children.
    if (mWindow || !eng::Node::init()) return false;
    mWindow = CAppModalWindow::create();
    mWindow->setVisible(false);
    mWindow->IsTouch(false);
    mWindow->setModalPriority(kTouchPriority);
    addChild(mWindow);

    const eng::Size win = CAppTool::WinSize();
    // White is the base because Fade tints the sprite with the requested colour.
    mColorSprite = CAppWhiteSprite::create(win, eng::Color4B(kOpaque, kOpaque, kOpaque, kOpaque));
    if (mColorSprite) mWindow->addChild(mColorSprite);

    if (!eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlasPlist, kAtlasTexture)) {
        eng::LogError("CFade: cannot load the atlas %s", kAtlasPlist);
    }

    mWipeLayer = eng::ui::TouchGroup::create();
    if (eng::ui::Widget* tree = CAppTool::pWidget(kLayoutFile, CAppTool::kResolutionCenter)) {
        mWipeLayer->addWidget(tree);
    } else {
        eng::LogError("CFade: cannot load the wipe layout %s", kLayoutFile);
    }
    mWindow->addChild(mWipeLayer);
    for (eng::Node* child : mWipeLayer->getChildren()) child->setAnchorPoint(kCentreAnchor);

    _Position(FadePosition(kStateCovering));
    _Show(false);
    scheduleUpdate();
    return true;
}

void CFade::Fade(nFadeColor colour, nFade mode, float seconds, eng::FiniteTimeAction* end) {
    if (mState != kStateIdle && mState != kStateCovered && mState != kStateUncovered) return;
    const bool cover = mode == kFadeCover;
    if (seconds <= kInstantTime) {
        if (cover) {
            _Position(FadePosition(kStateCovered));
            mState = kStateCovered;
            _Show(true);
        } else {
            _Position(FadePosition(kStateUncovered));
            mState = kStateUncovered;
            _Show(false);
        }
        if (end) {
            // The reference taken here keeps the action alive through its own step, whatever its
            // callback lets go of. The state is already a resting one, so the action may start the
            // next wipe.
            end->retain();
            end->update(1.0f);
            end->release();
        }
        return;
    }
    if (mWipeLayer) mWipeLayer->stopAllActions();
    eng::Point from;
    eng::Point to;
    if (cover) {
        from = FadePosition(kStateCovering);
        to = FadePosition(kStateCovered);
        // The ramp lasts as long as the slide, from 0 to 255 here and from 255 to 0 when
        // uncovering.
        mOpacity.Initialize(seconds, kOpacityGone, kOpacityShown, 0.0f);
        mState = kStateCovering;
    } else {
        from = FadePosition(kStateCovered);
        to = FadePosition(kStateUncovered);
        mOpacity.Initialize(seconds, kOpacityShown, kOpacityGone, 0.0f);
        mState = kStateUncovering;
    }
    mOpacityRunning = true;
    if (mColorSprite) mColorSprite->setColor(getFadeColor(colour));
    _Show(true);
    // A cover after an uncover must first jump from 1.5 window widths back to -0.5, or the picture
    // would slide in from the right.
    _Position(from);
    if (!mWipeLayer) return;
    eng::FiniteTimeAction* finish = createEnd(mode, mWipeLayer, end, cover, kEndActionTag);
    mWipeLayer->runAction(eng::Sequence::create({eng::MoveTo::create(seconds, to), finish}));
}

eng::FiniteTimeAction* CFade::createEnd(nFade mode, eng::Node* node, eng::FiniteTimeAction* end,
                                        bool appeared, int tag) {
    // Each direction has its own slot. The new action is retained before the old one is released,
    // so passing the same action again cannot destroy it in between. A null end empties the slot.
    eng::FiniteTimeAction*& slot = mode == kFadeUncover ? mUncoverEnd : mCoverEnd;
    if (end) end->retain();
    if (slot) slot->release();
    slot = end;
    // A lambda, not a member call: the wipe must not hold itself through its own animation.
    eng::FiniteTimeAction* call = appeared ? eng::CallFunc::create([this] { callbackFuncAppeared(); })
                                           : eng::CallFunc::create([this] { callbackFuncHide(); });
    CBCBattleActionPipe* pipe = CBCBattleActionPipe::create(call);
    pipe->setTag(tag);
    return pipe;
}

void CFade::RunEnd(eng::FiniteTimeAction*& end) {
    eng::FiniteTimeAction* action = end;
    if (!action) return;
    // The slot is emptied before the action runs, because the action may call Fade and store a new
    // end there; clearing it afterwards would lose that one. The release pairs with the retain in
    // createEnd.
    end = nullptr;
    action->update(1.0f);
    action->release();
}

void CFade::callbackFuncAppeared() {
    // The state must change before the end action runs, as Fade ignores calls made while a wipe is
    // still marked as moving.
    mState = kStateCovered;
    RunEnd(mCoverEnd);
}

void CFade::callbackFuncHide() {
    mState = kStateUncovered;
    _Show(false);
    RunEnd(mUncoverEnd);
}

void CFade::update(float dt) {
    if (!mOpacityRunning) return;
    const float value = mOpacity.Update(dt);
    if (mColorSprite) mColorSprite->setOpacity(value);
    if (mOpacity.IsOver()) mOpacityRunning = false;
}

void CFade::_Show(bool visible) {
    // Without the sprite or the layer the window stays hidden with touch off, so an incomplete
    // fade never blocks input.
    if (!mColorSprite || !mWipeLayer) return;
    mColorSprite->setVisible(visible);
    mWipeLayer->setVisible(visible);
    mWindow->setVisible(visible);
    mWindow->IsTouch(visible);
    mShown = visible;
}

void CFade::_Position(const eng::Point& point) {
    if (mWipeLayer) mWipeLayer->setPosition(point);
    if (mColorSprite) mColorSprite->setPosition(CAppTool::WinCenter());
}

bool CFade::IsBusy() const {
    return mState == kStateCovering || mState == kStateUncovering;
}

bool CFade::IsFadeOut() const {
    // Uncovering still counts, because part of the screen remains hidden until the slide ends.
    return mState == kStateCovering || mState == kStateCovered || mState == kStateUncovering;
}

CFadeST* CFadeST::create() {
    auto* fade = new CFadeST;
    if (!fade->init()) {
        fade->release();
        return nullptr;
    }
    fade->autorelease();
    // Set only after a successful init, so a failed build leaves an earlier instance in place.
    mpInstance = fade;
    return fade;
}

CFadeST::~CFadeST() {
    if (mpInstance == this) mpInstance = nullptr;
}
