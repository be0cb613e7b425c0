// The base of the scroll-list screens (the quest lists and the friend lists): one GUI layer with one
// scroll list, the rows made from the player's records (maps, quests, ranks, players), the back row
// and back key, the stamina test of a quest row, the card-box check before a quest and the clean-up
// after a battle. Every term and key test of one build uses one time stamp. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "data/tFriendListData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUIScrollButtonList.h"

class tMapParam;
class tQuestParam;
class tQuestOne;
class tMapListOne;
struct tQuestRankOne;
namespace eng::ui {
class TouchGroup;
}

extern const char* const gQuestList_Text_NoContinue;
extern const char* const gQuestList_Text_HaveNum;
extern const char* const gQuestList_Text_EvertTerm;
extern const char* const gRankList_Text_Ap;
extern const char* const gRankList_Text_Star_ON;
extern const char* const gRankList_Text_Star_OFF;
extern const char* const gRankList_Text_BossRank;
extern const char* const gHelperList_Text_Player;
extern const char* const gHelperList_Text_Point;
extern const char* const gVsUserList_Text_WinNum;
extern const char* const gVsUserList_Text_LoseNum;

class CMenuQuestListBase : public eng::Node, public CUIDelegate {
public:
    // The row tags the list sends back with a row's name.
    enum nTag : int {
        kTagNormal = 0,
        kTagKeyLocked = 1,
        kTagShortAp = 2,
        kTagOverMaxAp = 3,
        kTagBossArea = 4,
    };
    static constexpr int kAttributeIconNum = 10;
    static const std::array<const char*, kAttributeIconNum> kAttributeIconNames;
    static constexpr const char* kQuestIcon = "que01.png";
    static constexpr const char* kRankIcon = "rank.png";
    static constexpr const char* kMapIcon = "que00.png";
    static constexpr const char* kClosedMapIcon = "que02.png";
    static constexpr const char* kBossPicture = "que00_boss.png";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kExcessScene = "menuexcesscharacard";
    static constexpr const char* kApRecoveryScene = "menuquest_aprecovery";
    static constexpr int kFriendPoint = 20;
    static constexpr int kOtherPoint = 5;

    // The re-entry parameter of the way into a battle: the list is left as it is.
    class CToBattleParam : public eng::Ref {
    public:
        // Autoreleased.
        static CToBattleParam* create() { return eng::MakeAutoreleased<CToBattleParam>(); }
    };

    // One candidate of the helper or rival choice.
    struct tChoiceHelperOne {
        tFriendListOne mPlayer;
        uint8_t mIsFriend = 0;
    };

    ~CMenuQuestListBase() override;
    bool init() override;
    // False, and nothing else, for a to-battle parameter; otherwise a new time stamp and the menu
    // frame refreshed.
    virtual bool ReInitialize(eng::Ref* param);
    virtual void KeyBackClicked();
    void callbackMenu(const char* command) override {}
    void callbackScrollButtonList(const char* command, int tag) override;
    virtual void callbackCommandExec(const char* command, int tag) = 0;
    virtual const char* GetClassName() const { return "CMenuQuestListBase"; }
    void Terminate();

    CUIScrollButtonList* GetScrollList() const { return mList; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    time_t GetTimeStamp() const { return mTime; }
    const tMapParam* GetMapParam() const { return mMap; }
    const tQuestParam* GetQuestParam() const { return mQuest; }

    // The row fillers; false skips the row. Exposed for the lists and their tests.
    bool SetButtonData(tUIScrollButtonItemData& row, const tQuestOne& quest) const;
    bool SetButtonData2(tUIScrollButtonItemData& row, const tQuestOne& quest) const;
    bool SetButtonData(tUIScrollButtonItemData& row, const tQuestRankOne& rank) const;
    bool SetButtonData(tUIScrollButtonItemData& row, const tQuestParam* quest, int32_t keys,
                       bool cleared) const;
    bool SetButtonData_BossRank(tUIScrollButtonItemData& row, const tQuestParam* quest, bool cleared) const;
    bool SetButtonData(tUIScrollButtonItemData& row, const tMapListOne& map) const;
    bool SetButtonData(tUIScrollButtonItemData& row, const tFriendListOne& player) const;
    bool SetButtonData(tUIScrollButtonItemData& row, const tChoiceHelperOne& helper) const;
    bool SetButtonData2(tUIScrollButtonItemData& row, const tChoiceHelperOne& rival) const;
    // Tags 0, 2 or 3 by the stamina cost against the current and the maximum stamina.
    static void ApplyStaminaTest(tUIScrollButtonItemData& row, unsigned cost);

    // The player holds more cards than the box allows.
    bool IsCheckExcessCard() const;
    void ScenePushToExcessCard() const;
    // Empties the helper, rookie and rival lists and clears the battle mark.
    static void BackFromBattle();

protected:
    CMenuQuestListBase() = default;

    void CreateScrollList(unsigned type);
    void AllReleaseScrollItem();
    void SetWidgetText(const char* name, const char* text);
    void EndAddItem();
    void SetScrollListPosByItemName(const char* name);
    void SetBackButtonEnable(bool enable);
    void AddTitle(const std::string& text);
    void AddCategory(const std::string& text);
    // Last record first; one row record refilled for every entry.
    void AddButton(const std::vector<tQuestOne>& list);
    void AddButton(const std::vector<tQuestRankOne>& list);
    void AddButton(const std::vector<tMapListOne>& list);
    void AddButton2(const std::vector<tQuestOne>& list);
    void AddButton2(const std::vector<tChoiceHelperOne>& list);
    // First record first.
    void AddButton_Ascend(const std::vector<tChoiceHelperOne>& list);
    // First record first, each row's tag its index in the list.
    void AddButtonTag(const std::vector<tFriendListOne>& list);
    void AddButtonBossArea(const tQuestParam* quest, int32_t keys, bool cleared);
    void AddButtonBossRank(const tQuestParam* quest, bool cleared);

    void SetHaveKeyString(std::string* text, int32_t count) const;
    void SetTermString(std::string* text, time_t endTime) const;
    void TakeTimeStamp();

    const tMapParam* mMap = nullptr;
    const tQuestParam* mQuest = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    time_t mTime = 0;

private:
    template <class List, class Fill>
    void AddRows(const List& list, bool lastFirst, Fill fill);
    void Add(const tUIScrollButtonItemData& row);
};
