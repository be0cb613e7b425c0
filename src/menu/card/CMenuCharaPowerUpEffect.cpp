/*
 * Runs the result panel as a state machine held in mState: StateStart prepares the count of one
 * level, StateCount advances it frame by frame, and StateFinish waits for the press that leaves.
 * Old values come from the shared composite record and new ones from the owned card, which must
 * already be updated when init runs. The panel reports back through callbackMenu, where its opened
 * word starts the updates and its OK word skips or leaves. A skip and a count that runs out both
 * end in FinishValues.
 */
#include "menu/card/CMenuCharaPowerUpEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaPowerUpEffect.h"

namespace {

constexpr const char* kLogTag = "CMenuCharaPowerUpEffect";

// Record and card hold signed values while the panel takes unsigned ones; a negative value becomes
// 0 instead of wrapping to a huge number.
unsigned NonNegative(int32_t value) {
    return static_cast<unsigned>(std::max(value, 0));
}

}  // namespace

CMenuCharaPowerUpEffect::~CMenuCharaPowerUpEffect() {
    Terminate();
}

void CMenuCharaPowerUpEffect::Terminate() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}

bool CMenuCharaPowerUpEffect::init() {
    if (!eng::Node::init()) return false;
    tCompositeData* record = tCompositeData::Instance();
    tUserCard* box = tUserCard::Instance();
    tUserCardOne* base = record && box ? box->FindCardOne(record->mBaseSerial) : nullptr;
    CCard* card = base ? CCard::create(base, false, false) : nullptr;
    const tCardParam* param = card ? card->GetParam() : nullptr;
    if (!param) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "base card serial %d is not in the card box or has no master record",
                       record ? static_cast<int>(record->mBaseSerial) : -1);
        // The flag makes update pop the scene instead of running a state, so no state ever works
        // without a panel.
        mLeaving = true;
        scheduleUpdate();
        return true;
    }
    mPanel = CUICharaPowerUpEffect::create(this);
    if (!mPanel) {
        mLeaving = true;
        scheduleUpdate();
        return true;
    }
    mPanel->retain();
    mPanel->SetCard(card);
    auto& values = record->mViewValue;
    // The new values are also stored in the record, next to the old ones, here and for the passive
    // level and experience below.
    values[tCompositeData::kSkillLevelAfter] = base->mSkillLevel;
    mPanel->SetSkillLevel(NonNegative(values[tCompositeData::kSkillLevelBefore]),
                          NonNegative(base->mSkillLevel), param->SkillTurnCut());
    values[tCompositeData::kPassiveLevelAfter] = base->mPassiveLevel;
    mPanel->SetPassiveLevel(NonNegative(values[tCompositeData::kPassiveLevelBefore]),
                            NonNegative(base->mPassiveLevel), kPassiveMax);
    const unsigned levelBefore = NonNegative(values[tCompositeData::kLevelBefore]);
    mLevelAfter = NonNegative(base->mLevel);
    mMaxLevel = card->GetMaxLevel();
    mShownLevel = levelBefore;
    mPanel->SetLevel(levelBefore >= mMaxLevel, levelBefore);
    mShownExp = NonNegative(values[tCompositeData::kExpBefore]);
    mExpAfter = NonNegative(base->mExp);
    values[tCompositeData::kExpAfter] = base->mExp;
    // The bar's full length is the need of the next level, so level 4 asks for NeedExp(5).
    mPanel->SetExp(mShownExp, param->NeedExp(levelBefore + 1));
    mPanel->SetSuccessType(NonNegative(record->mPowerUpResult));
    // A card already at its maximum level with unchanged experience has nothing to count. Setting
    // the state here, before the opened word arrives, keeps that word from starting a count.
    if (levelBefore == mMaxLevel && mShownExp == mExpAfter) {
        FinishValues();
        mState = &CMenuCharaPowerUpEffect::StateFinish;
    }
    // Without the scale-in (game speed 0) the dialog's open-end action never runs.
    if (mPanel->GetDialog() && !mPanel->GetDialog()->IsScalingAnime()) mPanel->CallbaclkWindowOpenEnd();
    return true;
}

void CMenuCharaPowerUpEffect::callbackMenu(const char* command) {
    if (!command || !mPanel) return;
    if (std::strcmp(command, CUICharaPowerUpEffect::kWordOpened) == 0) {
        // A state that is already set stays, so an OK pressed before the dialog finished opening
        // is not undone by a new count.
        if (!mState) mState = &CMenuCharaPowerUpEffect::StateStart;
        // The opened word may come more than once; the flag keeps the update from being scheduled
        // again.
        if (!mUpdating) {
            mUpdating = true;
            scheduleUpdate();
        }
    } else if (std::strcmp(command, CUICharaPowerUpEffect::kWordOk) == 0) {
        // The first press during the count jumps to the end values. Once finished, a press only
        // sets a flag, and StateFinish acts on it in the next update.
        if (!IsFinished()) {
            FinishValues();
            mState = &CMenuCharaPowerUpEffect::StateFinish;
        } else {
            mFinishRequested = true;
        }
    }
}

void CMenuCharaPowerUpEffect::update(float dt) {
    if (mLeaving) {
        CSceneManager* scenes = CSceneManager::mpInstance;
        if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
        unscheduleUpdate();
        mLeaving = false;
        scenes->_PopStable(eng::Node::create());
        return;
    }
    // Progress grows by the frame time, so a bar from empty to its target takes one second and one
    // starting at a quarter takes three quarters of a second.
    if (mProgress < 1.0f) {
        mProgress = std::min(mProgress + dt, 1.0f);
    }
    if (mState) (this->*mState)();
}

// Prepares one level. With level 4 shown, level 6 to reach and 30 of 120 experience, the target is
// 120 and progress starts at 0.25. Once the shown level is the final one, the target is the card's
// own experience instead.
void CMenuCharaPowerUpEffect::StateStart() {
    const tCardParam* param = nullptr;
    if (const tCompositeData* record = tCompositeData::Instance()) {
        if (const tUserCardOne* base = tUserCard::Instance()->FindCardOne(record->mBaseSerial))
            param = tCardParam::Find(base->mCardId.c_str());
    }
    mNeedExp = param ? param->NeedExp(mShownLevel + 1) : 0;
    mTargetExp = mShownLevel == mLevelAfter ? mExpAfter : mNeedExp;
    // A zero target would divide by zero, so progress starts at 0.
    mProgress = mTargetExp == 0 ? 0.0f : static_cast<float>(mShownExp) / static_cast<float>(mTargetExp);
    mProgress = std::min(mProgress, 1.0f);
    mState = &CMenuCharaPowerUpEffect::StateCount;
}

void CMenuCharaPowerUpEffect::StateCount() {
    // The shown number is the rounded-down share of the target: 120 at progress 0.5 gives 60.
    const auto shown = static_cast<unsigned>(std::floor(static_cast<double>(mTargetExp) * mProgress));
    mPanel->SetExp(std::min(mTargetExp, shown), mNeedExp);
    // The counter runs on across levels, so the sound falls on each fourth counting frame whatever
    // the level.
    if (++mFrames % kSoundEveryFrames == 0) CAppSound::PlaySE(kSoundCountUp, false);
    if (mProgress < 1.0f) return;
    // Reaching the full need means a new level. On the last level the target is usually lower, say
    // 45 of 150, and the count ends there.
    if (mTargetExp >= mNeedExp) {
        ++mShownLevel;
        if (mShownLevel < mMaxLevel) {
            mPanel->SetLevel(false, mShownLevel);
            // The next level counts from an empty bar; StateStart derives its progress from this
            // value.
            mShownExp = 0;
            mState = &CMenuCharaPowerUpEffect::StateStart;
            mPanel->PlayLevelUpEffect();
        } else {
            // When the maximum is also the final level, FinishValues sees no level change and
            // plays no flash, so the flash is played here.
            FinishValues();
            mState = &CMenuCharaPowerUpEffect::StateFinish;
            mPanel->PlayLevelUpEffect();
        }
    } else {
        FinishValues();
        mState = &CMenuCharaPowerUpEffect::StateFinish;
    }
}

void CMenuCharaPowerUpEffect::StateFinish() {
    if (!mFinishRequested) return;
    mFinishRequested = false;
    CSceneManager* scenes = CSceneManager::mpInstance;
    const tCompositeData* record = tCompositeData::Instance();
    if (!scenes) return;
    // Updates stop before the scene changes, so the leave happens once and no state runs after the
    // panel is gone.
    unscheduleUpdate();
    if (!record || record->mSellRewardList.empty()) {
        // The selection rebuilds fully.
        scenes->_PopStable(eng::Node::create());
    } else {
        Terminate();
        scenes->_State(kPartingGiftKey, nullptr, false);
    }
}

void CMenuCharaPowerUpEffect::FinishValues() {
    if (!mPanel) return;
    // The comparison must come before mShownLevel is overwritten. A skip from level 12 to 15 plays
    // one flash, not three.
    const bool changed = mShownLevel != mLevelAfter;
    mShownLevel = mLevelAfter;
    mPanel->SetLevel(mLevelAfter >= mMaxLevel, mLevelAfter);
    if (changed) mPanel->PlayLevelUpEffect();
    const tCompositeData* record = tCompositeData::Instance();
    const tUserCardOne* base = record ? tUserCard::Instance()->FindCardOne(record->mBaseSerial) : nullptr;
    const tCardParam* param = base ? tCardParam::Find(base->mCardId.c_str()) : nullptr;
    mPanel->SetExp(mExpAfter, param ? param->NeedExp(mLevelAfter + 1) : 0);
    mPanel->SetButtonLabel("OK");
}
