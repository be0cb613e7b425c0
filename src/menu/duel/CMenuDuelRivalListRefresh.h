// The rival list's renewal confirmation, hosted by "menuduel_refresh": by item (mode 0: the renewal
// cost, what is held or the shortfall, OK renews through "menuduel_refresh_t"), forced because the list
// is outdated (mode 1: back to the rival list, then a new list), or the notice that the defence log is
// outdated (mode 2: back to the log, which rebuilds). Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;
class tItemUseParam;

class CMenuDuelRivalListRefresh : public eng::Node {
public:
    enum nMode : int32_t { kModeItem = 0, kModeForce = 1, kModeDefenseTimeOut = 2 };

    // The renewal mode.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(int32_t mode) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mMode = mode;
            return data;
        }
        int32_t mMode = 0;
    };

    static constexpr int kItemDialogType = 7;
    static constexpr int kNotifyDialogType = 14;
    static constexpr const char* kRenewalCost = "iu0011";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kRequestScene = "menuduel_refresh_t";
    static constexpr const char* kRivalListScene = "menuduel_rivallist";
    static constexpr const char* kDefenseListScene = "menuduel_defenselist";
    static constexpr const char* kTitle = "相手を変更する";
    static constexpr const char* kAskFormat = "%s%sで対戦相手を変更しますか？\n(%s所持)";
    static constexpr const char* kShortFormat = "相手を変更できません。\n%sが%d不足しています";
    static constexpr const char* kForceText = "対戦リストが古くなっています。\n再取得します。";
    static constexpr const char* kDefenseText = "防衛履歴が古くなっています。\n再取得します。";

    // Null without data or when the dialog cannot be made.
    static CMenuDuelRivalListRefresh* create(const CInitializeData* data);
    ~CMenuDuelRivalListRefresh() override;
    virtual const char* GetClassName() const { return "CMenuDuelRivalListRefresh"; }
    bool Initialize(const CInitializeData* data);
    bool SetItemUseData();
    bool ForceRefreshData();
    bool TimeOutDefenseData();
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Cancel(eng::Ref* sender);
    void CallbackReleaseButton_ForceRefresh(eng::Ref* sender);
    void CallbackReleaseButton_TimeOutDefense(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    int32_t GetMode() const { return mMode; }

private:
    bool MakeNotice(const char* text, void (CMenuDuelRivalListRefresh::*handler)(eng::Ref*));

    CAppModalUI2* mDialog = nullptr;
    const tItemUseParam* mCost = nullptr;
    int32_t mMode = kModeItem;
};
