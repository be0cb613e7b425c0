// The ship menu top: construction (covered, then the editor with the ship deck selection on top and,
// the first time, the construction tutorial over both), the ship-base shop (the purchase of the next
// extension when it is unlocked, else its conditions) and the parts shop. Re-entry re-reads the NEW
// mark of the ship-base shop. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIShipTop;
namespace eng::ui {
class TouchGroup;
}

class CMenuShip : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kConstractScene = "constract";
    static constexpr const char* kDeckSelectScene = "constract_deckselect";
    static constexpr const char* kReceiveListScene = "menushippartsreceivelist";
    static constexpr const char* kBuyScene = "menushippowerupbuy";
    static constexpr const char* kConditionScene = "menushippowerupcondition";
    static constexpr const char* kPartsShopScene = "menushoppartslist";
    static constexpr const char* kTutorialScene = "Tutorial";
    static constexpr int kConstractTutorial = 5;
    // The global menu's refresh of the ship tab's badges.
    static constexpr unsigned kShipTabMask = 16;

    CMenuShip() = default;
    ~CMenuShip() override;
    bool init() override;
    void callbackMenu(const char* command) override;
    void callbackFinishFade();
    void StartConstractLoad();
    void RefreshUI();
    void Terminate();
    const char* GetClassName() const { return "CMenuShip"; }

    CUIShipTop* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIShipTop* mPanel = nullptr;
};
