// The base of the shop's goods lists: the list on its own layer or inside a dialog, its rows, the buy
// confirmation and the result dialog, the back key, and the re-entry after a buy request (the result
// prepared at the buy shown, the list rebuilt). The lists add their rows, fill the buy dialog and send
// their requests. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIScrollButtonList;
class tGoodsParam;
namespace eng::ui {
class TouchGroup;
}

extern const char* const gShopMenu_Category_None;
extern const char* const gShopMenu_Result_OKText;
extern const char* const gShopMenu_Result_NGText;
extern const char* const gCommonText_GoldName;

class CMenuShopBaseList : public eng::Node, public CUIDelegate {
public:
    enum nListType : int32_t {
        kListOwnLayer = 0,
        kListInDialog = 1,
        kListOwnLayerWithPartsDialog = 2,
    };
    // Dialog layouts: the part buy dialog, the other buy dialogs, the result.
    static constexpr int kBuyPartsDialog = 56;
    static constexpr int kBuyDialog = 6;
    static constexpr int kResultDialog = 14;
    static constexpr const char* kCategoryName = "category";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuShopBaseList() override;
    // Builds the list, then the two hidden dialogs; false when the list's layer cannot be made.
    bool Initialize(nListType type);
    // After a buy request returned: the result prepared at the buy, the list rebuilt.
    virtual void ReInitialize();
    void callbackMenu(const char* command) override {}
    void callbackScrollButtonList(const char* command, int tag) override;
    // A goods row was pressed (its id).
    virtual void callbackScrollButtonListUnique(const char* command, int tag) = 0;
    virtual void callbackReleaseButton_Close(eng::Ref* sender);
    virtual void CreateScrollButtonList(nListType type);
    virtual void AddTitle() = 0;
    virtual void AddSoldOutCategory();
    virtual void AddGoodsList() = 0;
    virtual const char* GetClassName() const = 0;
    virtual void callbackReleaseButton_Buy(eng::Ref* sender) = 0;
    virtual void callbackReleaseButton_OK(eng::Ref* sender) = 0;

    // Rows rebuilt from the records now.
    void RefreshList();
    // The buy dialog closes first; nothing while the result shows; else the list is left.
    void KeyBackClicked();
    void SetDialogShow_Buy(bool show);
    void SetDialogShow_Result(bool show);
    // Destroys the dialogs and releases the list; a second call does nothing.
    void Terminate();

    nListType GetType() const { return mType; }
    CUIScrollButtonList* GetScrollList() const { return mList; }
    CAppModalUI2* GetBuyDialog() const { return mBuyDialog; }
    CAppModalUI2* GetResultDialog() const { return mResultDialog; }
    CAppModalUI2* GetListDialog() const { return mListDialog; }
    bool IsLastBuyPossible() const { return mIsLastBuyPossible; }
    bool IsPurchaseSent() const { return mIsPurchaseSent; }
    const tGoodsParam* GetSelectGoods() const { return mSelectGoods; }

protected:
    CMenuShopBaseList() = default;

    // Chooses the goods record of a pressed row; false, logged, when there is none.
    bool SelectGoods(const char* goodsId);

    void AddTitleRow(const char* text);
    // The result dialog's text with its OK bound to the list's OK.
    void SetResultText(const std::string& text);
    // The OK of the card-slot, part and map lists' result.
    void ResultOk();
    // Every label of the layout a dialog does not use is emptied, so no widget name shows.
    static void ClearLabels(CAppModalUI2* dialog);
    static void PopScene();
    static void RefreshStatusBar();
    // The remaining time of a sale term as the lists show it; "" without a term.
    static std::string TermText(bool hasTerm, time_t remaining);

    nListType mType = kListOwnLayer;
    CAppModalUI2* mListDialog = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    CAppModalUI2* mBuyDialog = nullptr;
    bool mIsLastBuyPossible = false;
    CAppModalUI2* mResultDialog = nullptr;
    const tGoodsParam* mSelectGoods = nullptr;
    bool mIsPurchaseSent = false;
    // The part list keeps the time of its last cache rebuild here.
    int64_t mUniqueValue = 0;
};
