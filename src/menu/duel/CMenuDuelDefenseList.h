// The duel defence log, hosted by "menuduel_defenselist": one row per attack on the player's ship in the
// last day (who, whether the defence held or the points lost, when), each with the scouting and attack
// buttons of a rival; "text_nolog" when no entry is left. A row's buttons carry the entry's time as
// their tag, so the chosen entry becomes a log target. Rebuilt on every return. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIScrollButtonList;
class tItemUseParam;
struct tDuelRivalListOne;
struct tUIScrollButtonItemData;
namespace eng::ui {
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CMenuDuelDefenseList : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kScountCommand = "sco";
    static constexpr const char* kScountEndCommand = "end";
    static constexpr const char* kAttackCommand = "atk";
    static constexpr size_t kCommandPrefixLength = 3;
    static constexpr const char* kNoLogLabel = "text_nolog";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kRenewalCost = "iu0011";
    static constexpr const char* kDeckSelectScene = "menuduel_deckselect";
    static constexpr const char* kScoutConfirmScene = "menuduel_scoutconfirm";
    static constexpr const char* kDefended = "防衛成功!";
    static constexpr const char* kLostFormat = "%d海賊P奪われた!";
    static constexpr const char* kTimeFormat = "%02d/%02d %02d:%02d";
    // An entry stays in the log for one day after its attack.
    static constexpr int64_t kEntrySeconds = 86400;

    CMenuDuelDefenseList() = default;
    ~CMenuDuelDefenseList() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelDefenseList"; }
    virtual void ReInitialize(eng::Ref* param);
    virtual void KeyBackClicked();
    void callbackMenu(const char*) override {}
    void callbackScrollButtonList(const char* command, int tag) override;

    void RefreshTimeData();
    void CreateScrollList();
    void InitializeUniqueWidget();
    void CreateRivalList();
    // False for an entry older than a day at the last rebuild.
    bool SetButtonData(tUIScrollButtonItemData& item, const tDuelRivalListOne& entry) const;
    void AllReleaseScrollItem();
    void EndAddItem();
    void Terminate();

    CUIScrollButtonList* GetScrollList() const { return mList; }
    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Widget* GetNoLogLabel() const { return mNoLog; }
    time_t GetTime() const { return mTime; }

private:
    time_t mTime = 0;
    int32_t mKp = 0;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    eng::ui::Widget* mNoLog = nullptr;
    const tItemUseParam* mScoutCost = nullptr;
    const tItemUseParam* mRenewalCost = nullptr;
};
