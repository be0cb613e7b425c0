// The medal trade, hosted by "menuduel_medaltrade": the offers of the running medal events in four
// categories (characters, ship parts, materials, jewels), each at the price step its trade count has
// reached, with the reason when it cannot be taken; a trade is confirmed, sent (action 54) and the
// list rebuilt from the new counts. Main thread only.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIConfirmMedalTrade;
class CUIInformation;
class CUIScrollButtonList;
class tMedalEventParam;
class tMedalItemBaseParam;
struct tUIScrollButtonItemData;
namespace eng::ui {
class LabelBMFont;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CMenuDuelMedalTrade : public eng::Node, public CUIDelegate {
public:
    enum eCategory : int {
        kCategoryChara = 0,
        kCategoryParts,
        kCategoryMaterial,
        kCategoryJewel,
        kCategoryNum
    };

    // One offer row's trade, found again by the row's trade button tag.
    struct tTradeEntry {
        std::string mName;
        std::string mEventId;
        std::string mOfferId;
        std::string mTargetId;
        int32_t mCount = 0;
        int32_t mCost = 0;
    };

    static constexpr const char* kMedalItemId = "it0027";
    static constexpr const char* mpButtonNames[kCategoryNum] = {"button_1", "button_2", "button_3",
                                                                "button_4"};
    static constexpr const char* mpTextNames[2] = {"text_term", "text_medal"};
    static constexpr const char* mpPanelNames[2] = {"panel_banner", "panel_item"};
    static constexpr const char* kTermNameLabel = "text_term_name";
    static constexpr const char* kTradeButtonName = "button_trade";
    static constexpr const char* kCategoryRowName = "category";
    static constexpr const char* kNoItems = "アイテムがありません";
    static constexpr const char* kTradedOut = "交換済み";
    static constexpr const char* kCardBoxFull = "カード所持上限";
    static constexpr const char* kPartOwned = "所持済み";
    static constexpr const char* kItemFull = "アイテム所持上限";
    static constexpr const char* kTooFewMedals = "メダル不足";
    static constexpr const char* kConfirmText = "メダル %d枚と\n%sを\n交換します。";
    static constexpr const char* kTraded = "交換しました。";
    static constexpr const char* kRequestScene = "menuduel_medaltrade_t";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // The price step of the next trade after `count` trades: the count under the limit, the last step the
    // limit allows at it, the tenth from ten trades on; always one of the ten.
    static int StepOf(const tMedalItemBaseParam& offer, int count);

    CMenuDuelMedalTrade() = default;
    ~CMenuDuelMedalTrade() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelMedalTrade"; }
    virtual void ReInitialize();
    virtual void KeyBackClicked();
    void callbackMenu(const char* command) override;
    void callbackScrollButtonList(const char* command, int tag) override;
    void callbackNetworkSuccess();
    void CallbackClose(eng::Ref* sender);
    void CallbackCategory(eng::Ref* sender);

    void CreateScrollList();
    void InitializeUniqueWidget();
    void SetLimitDate();
    void SetItem();
    void AddCategory(const tMedalItemBaseParam* offer);
    bool SetButtonData(const char* eventId, tUIScrollButtonItemData& item, const tMedalItemBaseParam* offer);
    bool setItemCard(const char* eventId, tUIScrollButtonItemData& item, int step,
                     const tMedalItemBaseParam* offer);
    bool setItemParts(const char* eventId, tUIScrollButtonItemData& item, int step,
                      const tMedalItemBaseParam* offer);
    bool setItemItem(const char* eventId, tUIScrollButtonItemData& item, int step,
                     const tMedalItemBaseParam* offer);
    void AllReleaseScrollItem();
    void EndAddItem();
    void Terminate();

    int GetCategory() const { return mCategory; }
    int32_t GetMedals() const { return mMedals; }
    CUIScrollButtonList* GetScrollList() const { return mList; }
    CUIConfirmMedalTrade* GetConfirm() const { return mConfirm; }
    CUIInformation* GetInformation() const { return mInformation; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    const std::vector<tTradeEntry>& GetTradeEntries() const { return mEntries; }

private:
    // The master record behind an offer of the current category is missing: the row is left out.
    bool HasTarget(const tMedalItemBaseParam* offer) const;
    // Records the trade of the row being added: the shown name and the offer's ids, count and cost at `step`.
    void AddEntry(std::string name, const char* eventId, const tMedalItemBaseParam& offer, int step);

    int mCategory = kCategoryChara;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    CUIConfirmMedalTrade* mConfirm = nullptr;
    CUIInformation* mInformation = nullptr;
    eng::ui::LabelBMFont* mTermLabel = nullptr;
    eng::ui::LabelBMFont* mMedalLabel = nullptr;
    eng::ui::Widget* mPanels[2] = {};
    eng::ui::Widget* mCategoryButtons[kCategoryNum] = {};
    int32_t mMedals = 0;
    int32_t mRows = 0;
    std::vector<const tMedalEventParam*> mEvents;
    std::vector<tTradeEntry> mEntries;
};
