/*
 * Builds the friend top's panel on a touch layer, holds a reference on it until Terminate, and
 * passes re-entry and the back key on to it.
 */
#include "menu/etc/CMenuEtcFriend.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/etc/CUIEtcFriend.h"

CMenuEtcFriend::~CMenuEtcFriend() {
    Terminate();
}

bool CMenuEtcFriend::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mPanel = CUIEtcFriend::create(mLayer, this);
    if (!mPanel) {
        eng::LogError("CMenuEtcFriend: the friend top could not be made");
        // The scene still opens without the panel, since each forwarding method checks mPanel
        // first.
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuEtcFriend::ReInitialize() {
    if (mPanel) mPanel->ReInitialize();
}

void CMenuEtcFriend::KeyBackClicked() {
    if (mPanel) mPanel->KeyBackClicked();
}

void CMenuEtcFriend::Terminate() {
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
}
