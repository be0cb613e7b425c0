// The scouting cost confirmation, hosted by "menuduel_scoutconfirm": the chosen rival, the cost of the
// day's element (items or gold) with what is held, or the shortfall with OK dark. OK checks that the
// target is still current at the moment the dialog opened, then scouts through "menuduel_scout_t".
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

class CAppModalUI2;
class tItemUseParam;

class CMenuDuelScoutConfirm : public eng::Node {
public:
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kRequestScene = "menuduel_scout_t";
    static constexpr const char* kTitleFormat = "%s(ランク %d)";
    static constexpr const char* kAskFormat = "%s%sで偵察しますか？\n(%s所持)";
    static constexpr const char* kShortFormat = "偵察できません\n%sが%d不足しています";
    static constexpr const char* kGoldFormat = "%dゴールド";
    static constexpr const char* kCountFormat = "%d個";

    CMenuDuelScoutConfirm() = default;
    ~CMenuDuelScoutConfirm() override;
    // False when the duel record has no target or the dialog cannot be made.
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelScoutConfirm"; }
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Cancel(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    int32_t GetTime() const { return mTime; }
    const tItemUseParam* GetCost() const { return mCost; }

private:
    CAppModalUI2* mDialog = nullptr;
    int32_t mTime = 0;
    const tItemUseParam* mCost = nullptr;
};
