// The power-up result "menucharacardpowerupeffect", entered after the server answered: the experience
// counts up level by level from where the card was (one second a full level) with a level-up flash at
// each new level, up to the card's new values; the button skips to them, and a second press leaves,
// to the parting gift when the materials left one, else back to the selection rebuilt. A base card
// missing from the card box is logged and the scene goes back to the selection. Lives inside its
// scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUICharaPowerUpEffect;

class CMenuCharaPowerUpEffect : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kPartingGiftKey = "menucharacardpartinggift";
    static constexpr const char* kSoundCountUp = "Sound/se/SE_COUNTUP_POINT.mp3";
    static constexpr int kSoundEveryFrames = 4;
    static constexpr unsigned kPassiveMax = 100;

    CMenuCharaPowerUpEffect() = default;
    ~CMenuCharaPowerUpEffect() override;

    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaPowerUpEffect"; }
    void callbackMenu(const char* command) override;
    void Terminate();

    CUICharaPowerUpEffect* GetPanel() const { return mPanel; }
    bool IsFinished() const { return mState == &CMenuCharaPowerUpEffect::StateFinish; }
    unsigned GetShownLevel() const { return mShownLevel; }

private:
    void StateStart();
    void StateCount();
    void StateFinish();
    void FinishValues();

    void (CMenuCharaPowerUpEffect::*mState)() = nullptr;
    CUICharaPowerUpEffect* mPanel = nullptr;
    unsigned mFrames = 0;
    unsigned mShownExp = 0;
    unsigned mNeedExp = 0;
    unsigned mTargetExp = 0;
    unsigned mShownLevel = 0;
    unsigned mLevelAfter = 0;
    unsigned mMaxLevel = 0;
    unsigned mExpAfter = 0;
    float mProgress = 0.0f;
    bool mFinishRequested = false;
    bool mUpdating = false;
    bool mLeaving = false;
};
