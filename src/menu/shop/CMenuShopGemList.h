// The gem pack list (on its own layer, or inside a dialog for the gem shortage and battle continue
// dialogs): the packs on sale for money, the kit start-up on every build (under the loading dialog),
// the buy confirmation, the purchase check road and, back from it, the result or the list's close when
// the gem count did not change. Main thread only.
#pragma once

#include <cstdint>

#include "menu/shop/CMenuShopBaseList.h"

class CAppModalUI2;

extern const char* const gShopMenu_GemList_Title;
extern const char* const gShopMenu_GemList_Yen;
extern const char* const gShopMenu_Confirm_Title;
extern const char* const gShopMenu_GemConfirm_Text1;
extern const char* const gShopMenu_Confirm_BonusText;
extern const char* const gShopMenu_GemConfirm_Text2;
extern const char* const gShopMenu_GemResult_Text;

class CMenuShopGemList : public CMenuShopBaseList {
public:
    static constexpr const char* kCheckScene = "menushoppreageverification_t";
    static constexpr const char* kPurchaseScene = "menushopgembuypalvex";
    static constexpr const char* kAgeScene = "menushopageverification";
    static constexpr const char* kErrorScene = "menushopgembuyerror";
    static constexpr const char* kRestoreScene = "menushopgembuyupdate_t";
    // The purchase check's answers: allowed, age not registered (anything else: over the limit).
    static constexpr int32_t kCheckAllowed = 0;
    static constexpr int32_t kCheckNoAge = -1;

    ~CMenuShopGemList() override;
    // Autoreleased; null when it cannot be built.
    static CMenuShopGemList* create(nListType type);
    const char* GetClassName() const override { return "CMenuShopGemList"; }
    void update(float dt) override;
    void ReInitialize() override;
    void callbackReleaseButton_Buy(eng::Ref* sender) override;
    void callbackReleaseButton_OK(eng::Ref* sender) override;
    void callbackScrollButtonListUnique(const char* command, int tag) override;
    void AddTitle() override;
    void AddGoodsList() override;
    // Fills the buy dialog for the goods; false (logged) for an id without a record.
    bool SetBuyConfirmParam(const char* goodsId);
    // The success action of the purchase check: the purchase run, the age question or the limit notice.
    void callbaclPreAgeCheckFinish();
    // The result dialog for the selected goods (shown only once the gems changed).
    void SetResultConfirmParam();

    bool IsStartingPurchaseKit() const { return mPollingKit; }
    int32_t GetGemsBefore() const { return mGemsBefore; }

private:
    void PollPurchaseKit();
    void CloseLoading();

    int32_t mGemsBefore = 0;
    bool mPollingKit = false;
    CAppModalUI2* mLoading = nullptr;
};
