// The notices page "menuetcnoticescene": holds the notices dialog (CUIEtcNotice). Made, it clears the
// player's notice-pending mark, so the notices do not open by themselves again until the server marks
// them anew. Lives inside its scene; the back key does nothing here. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcNotice;

class CMenuEtcNotice : public eng::Node, public CUIDelegate {
public:
    CMenuEtcNotice() = default;
    ~CMenuEtcNotice() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcNotice"; }

    void callbackMenu(const char* word) override {}
    void Terminate();

    CUIEtcNotice* GetPanel() const { return mPanel; }

private:
    CUIEtcNotice* mPanel = nullptr;
};
