// The ship deck selection over the construction editor: its panel in an empty dialog. OK opens the
// current deck in the editor below; "make main" changes the player's main ship at once (locally);
// close sends the main ship to the server and, on success, leaves the editor for the ship menu in one
// covered step. A failed save given up on returns here with the local main ship kept. The back key does
// nothing. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIShipDeckSelect;

class CMenuShipDeckSelect : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kMainSaveScene = "constractmainsave_t";

    CMenuShipDeckSelect() = default;
    ~CMenuShipDeckSelect() override;
    // False when the dialog or the panel cannot be made.
    bool init() override;
    void ReInitialize() {}
    void callbackMenu(const char* command) override;
    void SetMainDeckIcon();
    void CallbackMainNetworkSuccess();
    void CallbackFadeFinish();
    void Terminate();
    const char* GetClassName() const { return "CMenuShipDeckSelect"; }

    CAppModalUI2* GetDialog() const { return mDialog; }
    CUIShipDeckSelect* GetPanel() const { return mPanel; }

private:
    CAppModalUI2* mDialog = nullptr;
    CUIShipDeckSelect* mPanel = nullptr;
};
