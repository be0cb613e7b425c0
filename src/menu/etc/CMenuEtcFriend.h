// The friend top "menuetcfriendscene": holds its panel (CUIEtcFriend), which leads to the friend list,
// the received requests and the search. Lives inside its scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcFriend;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcFriend : public eng::Node, public CUIDelegate {
public:
    CMenuEtcFriend() = default;
    ~CMenuEtcFriend() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcFriend"; }

    void ReInitialize();
    void KeyBackClicked();
    void Terminate();
    void callbackMenu(const char* word) override {}

    CUIEtcFriend* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcFriend* mPanel = nullptr;
};
