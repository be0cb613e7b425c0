// The duel rival list, hosted by "menuduel_rivallist": a title, a category row with the time until the
// list may be renewed and the renewal button (dark for "duelReload" seconds after a renewal by item,
// checked once a second), and one row per rival with its leader card, points, record, and the scouting
// and attack buttons. Choosing a rival writes the duel record's target before the next screen opens.
// Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIScrollButtonList;
class tDuelRivalListData;
class tItemUseParam;
struct tDuelRivalListOne;
struct tUIScrollButtonItemData;
struct tUIScrollCategoryItemData;
struct tUIScrollTitleItemData;
namespace eng::ui {
class TouchGroup;
}

class CMenuDuelRivalList : public eng::Node, public CUIDelegate {
public:
    // The re-entry parameter of the way into a duel battle or a new list: the list is left as it is.
    class CToBattleParam : public eng::Ref {
    public:
        // Autoreleased.
        static CToBattleParam* create() {
            auto* param = eng::MakeAutoreleased<CToBattleParam>();
            return param;
        }
    };

    static constexpr int kScoutTag = 0xABC1;
    static constexpr int kScoutResultTag = 0xABC2;
    static constexpr int kAttackTag = 0xABC4;
    static constexpr int kRefreshTag = 0xAABBCC;
    static constexpr const char* kRefreshListCommand = "push_refresh";
    static constexpr const char* kRenewalCost = "iu0011";
    static constexpr const char* kReloadConstant = "duelReload";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kRefreshScene = "menuduel_refresh";
    static constexpr const char* kDeckSelectScene = "menuduel_deckselect";
    static constexpr const char* kScoutConfirmScene = "menuduel_scoutconfirm";
    static constexpr const char* kScoutRequest = "menuduel_scout_t";
    static constexpr const char* kScoutResultScene = "menuduel_scoutresult";
    static constexpr const char* kTitle = "バトル";
    static constexpr const char* kCategory = "対戦相手";
    static constexpr const char* kAttacked = "攻撃済み";
    static constexpr const char* kScouted = "偵察済み";
    static constexpr const char* kScout = "偵察";
    static constexpr const char* kNoValue = "----";

    // The part of a rival's row that the rival list and the defence log share: name and rank, points and
    // record (or "attacked"), the leader card, and the scouting (subitem 0) and attack (subitem 1) buttons,
    // whose names and tags the caller sets. `kp` is the player's points; `scoutCost` may be null.
    static void SetRivalRow(tUIScrollButtonItemData& item, const tDuelRivalListOne& rival, int32_t kp,
                            const tItemUseParam* scoutCost);
    // Makes the rival `id` (with `time`, the defence entry's time, or 0) the duel record's target for
    // today's element and the points a win would take from it; the target found, or null.
    static const tDuelRivalListOne* ChooseTarget(tDuelRivalListData& duel, std::string id, int32_t time,
                                                 int32_t kp);
    // The scene after an already scouted rival's button: its details, or the scouting request when they
    // are no longer loaded.
    static const char* ScoutedScene(const tDuelRivalListOne* target);

    CMenuDuelRivalList() = default;
    ~CMenuDuelRivalList() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelRivalList"; }
    // False when skipped (a CToBattleParam), true after a rebuild.
    virtual bool ReInitialize(eng::Ref* param);
    virtual void KeyBackClicked();
    void callbackMenu(const char*) override {}
    void callbackScrollButtonList(const char* command, int tag) override;
    void update(float dt) override;

    void RefreshTimeData();
    void CreateScrollList();
    void CreateRivalList();
    void AllReleaseScrollItem();
    void EndAddItem();
    void AddTitle(const char* text);
    void AddCategory(const char* text);
    void SetTitleData(tUIScrollTitleItemData& title, const char* text) const;
    void SetCategoryData(tUIScrollCategoryItemData& category, const char* text) const;
    bool SetButtonData(tUIScrollButtonItemData& item, const tDuelRivalListOne& rival) const;
    void CheckReloadButtonOn();
    void CheckReloadButtonOff();
    void Terminate();

    CUIScrollButtonList* GetScrollList() const { return mList; }
    time_t GetTime() const { return mTime; }

private:
    time_t mTime = 0;
    int32_t mKp = 0;
    float mElapsed = 0.0f;
    int32_t mReloadWait = 0;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    const tItemUseParam* mScoutCost = nullptr;
    const tItemUseParam* mRenewalCost = nullptr;
};
