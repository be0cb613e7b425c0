// The once-only gem gacha's scratch scene: five cards, one to uncover at first; after each reveal the
// continue button offers one more scratch for gems ("iu0003"), bought through the add-one request, whose
// card goes under the next seal broken. Main thread only.
#pragma once

#include "menu/gacha/CMenuGachaBase.h"

class CUIGachaContinueConfirm;
class tItemUseParam;

class CMenuGachaGem : public CMenuGachaBase {
public:
    static constexpr const char* kContinueItemUse = "iu0003";
    static constexpr const char* kAddOneScene = "menugachascratchgemaddone_t";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuGachaGem() override { Terminate(); }
    bool init() override;
    const char* GetClassName() const override { return "CMenuGachaGem"; }
    void callbackMenu(const char* command) override;
    void callbackGachaScratchStart(const char* command, unsigned card, unsigned order) override;
    void KeyBackClicked();
    void Terminate() override;

    CUIGachaContinueConfirm* GetContinueDialog() const { return mContinue; }

private:
    CUIGachaContinueConfirm* mContinue = nullptr;
    const tItemUseParam* mItemUse = nullptr;
};
