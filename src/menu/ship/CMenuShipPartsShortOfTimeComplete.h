// The notice that a part order was finished with gems; its OK goes back to the order list. The back
// key does nothing. The finish-now flow returns to the list without it. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;

class CMenuShipPartsShortOfTimeComplete : public eng::Node, public CUIDelegate {
public:
    static constexpr int kDialogType = 14;
    static constexpr const char* kListScene = "menushippartsreceivelist";

    CMenuShipPartsShortOfTimeComplete() = default;
    ~CMenuShipPartsShortOfTimeComplete() override;
    // False (logged) when the dialog cannot be made.
    bool init() override;
    void CallbackReleaseButtonOK(eng::Ref* sender);
    void callbackMenu(const char* command) override {}
    void Terminate();
    const char* GetClassName() const { return "CMenuShipPartsShortOfTimeComplete"; }

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
