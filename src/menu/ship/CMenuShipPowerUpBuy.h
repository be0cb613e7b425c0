// The purchase of the next ship-base extension: its price in gold, buy or not. Gold short: a result
// that says so over the purchase, nothing sent. Affordable: the purchase request, then the success
// result with the part counts of the former and the new base; its OK pops the scene. The back key
// cancels. Without a current or next ship base there is nothing to buy.
// Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;
class tShipbaseParam;

class CMenuShipPowerUpBuy : public eng::Node {
public:
    static constexpr int kBuyDialog = 11;
    static constexpr int kNoMoneyDialog = 14;
    static constexpr int kSuccessDialog = 10;
    static constexpr const char* kRequestScene = "menushippowerupbuy_t";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr unsigned kShipTabMask = 16;

    CMenuShipPowerUpBuy() = default;
    ~CMenuShipPowerUpBuy() override;
    // Without its data it closes itself on its first frame on top (logged).
    bool init() override;
    void update(float dt) override;
    void InitializePrice(const tShipbaseParam* next);
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Cancel(eng::Ref* sender);
    void CallbackReleaseButton_NoManeyOK(eng::Ref* sender);
    void CallbackReleaseButton_SuccessOK(eng::Ref* sender);
    void CreateResult_NoManey();
    void CreateResult_Success();
    void CallbackNetworkSuccess();
    void Terminate();
    const char* GetClassName() const { return "CMenuShipPowerUpBuy"; }

    CAppModalUI2* GetDialog() const { return mDialog; }
    CAppModalUI2* GetResultDialog() const { return mResultDialog; }
    bool IsAffordable() const { return mAffordable; }

    bool IsLeaving() const { return mLeaving; }

private:
    CAppModalUI2* mDialog = nullptr;
    bool mLeaving = false;
    CAppModalUI2* mResultDialog = nullptr;
    const tShipbaseParam* mNow = nullptr;
    const tShipbaseParam* mNext = nullptr;
    bool mAffordable = false;
};
