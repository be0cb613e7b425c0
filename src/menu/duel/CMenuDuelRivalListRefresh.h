// The rival list's renewal confirmation, hosted by "menuduel_refresh": by item (mode 0: the renewal
// cost, what is held or the shortfall, OK renews through "menuduel_refresh_t"), forced because the list
// is outdated (mode 1: back to the rival list, then a new list), or the notice that the defence log is
// outdated (mode 2: back to the log, which rebuilds). Main thread only.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;
class CSceneManager;
class tDuelRivalListData;
class tItemParam;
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

    static constexpr const char* kScene = "menuduel_refresh";
    // A defence-log target stays current for one day after its attack.
    static constexpr int64_t kDefenseTargetSeconds = 86400;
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

    // Opens this screen in place of the next step when the duel target is outdated at `now`: a defence
    // entry older than a day (replacing the caller, which that destroys) or a rival list past its renewal
    // (stacked, forcing a new list). True when it did.
    static bool OpenWhenTargetOutdated(CSceneManager& scenes, const tDuelRivalListData& duel, time_t now);
    // A shown cost dialog of layout kItemDialogType: the item's icon (none for null), no close button, OK
    // and cancel texts. Null when it cannot be made.
    static CAppModalUI2* CreateCostDialog(const tItemParam* item);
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
