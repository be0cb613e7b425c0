// The gem confirm of finishing a part order now, at the gem price the detail stored. Gems short: the
// gem shortage dialog, nothing sent. OK: back to the order list, then the finish-now request over it
// (which returns to the list). Close and the back key leave. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIUseGemConfirmDialog;

class CMenuShipPartsShortOfTime : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kListScene = "menushippartsreceivelist";
    static constexpr const char* kRequestScene = "menushippartsshortoftimecomplete_t";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuShipPartsShortOfTime() = default;
    ~CMenuShipPartsShortOfTime() override;
    // False (logged) when the dialog cannot be made.
    bool init() override;
    void callbackMenu(const char* command) override;
    void KeyBackClicked();
    void Terminate();
    const char* GetClassName() const { return "CMenuShipPartsShortOfTime"; }

    CUIUseGemConfirmDialog* GetGemDialog() const { return mGemDialog; }

private:
    CUIUseGemConfirmDialog* mGemDialog = nullptr;
};
