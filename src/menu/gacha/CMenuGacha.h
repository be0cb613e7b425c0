// The gacha top "menugacha": the top panel's windows and draw buttons, the gem gacha's confirm, and the
// start of a draw: the card-box check, the request values in the player data, the draw request
// "menugachascratchstart_t" and, on its success, the scratch scene of the drawn kind in its place. Lives
// inside its scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIGachaTop;
class CUIGachaUseGemConfirm;
class tGachaParam;
namespace eng::ui {
class TouchGroup;
}

class CMenuGacha : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kRequestScene = "menugachascratchstart_t";
    static constexpr const char* kExcessScene = "menuexcesscharacard";
    static constexpr const char* kOnceScene = "menugachascratchgem";
    static constexpr const char* kGemScene = "menugachascratchgem_normal";
    static constexpr const char* kFreeScene = "menugachascratchfree";
    static constexpr const char* kCategory = "消費詳細";
    static constexpr const char* kEventGem = "秘宝石ガチャ";
    static constexpr const char* kEventJewel = "宝石ガチャ";
    static constexpr const char* kEventFree = "友情ガチャ";
    static constexpr const char* kEventCount = "%d回削る";

    CMenuGacha() = default;
    ~CMenuGacha() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuGacha"; }
    void ReInitialize();
    void KeyBackClicked();
    void Terminate();

    // "OK" (the draw request) and "push_gem_shop".
    void callbackMenu(const char* command) override;
    void callbackGachaStart(const char* gachaId, unsigned kind, unsigned count, const tItemParam* item,
                            unsigned itemCount) override;
    // The draw request's success: the scratch scene of the request's kind replaces the request.
    virtual void callbackNetworkSuccess();

    CUIGachaTop* GetTop() const { return mTop; }
    CUIGachaUseGemConfirm* GetConfirm() const { return mConfirm; }
    const tGachaParam* GetGacha() const { return mGacha; }
    bool IsGemShop() const { return mGemShop; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIGachaTop* mTop = nullptr;
    CUIGachaUseGemConfirm* mConfirm = nullptr;
    const tGachaParam* mGacha = nullptr;
    bool mGemShop = false;
};
