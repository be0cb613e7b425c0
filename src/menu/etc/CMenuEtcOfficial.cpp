/*
 * Puts the links panel on a touch layer and keeps one reference on it until Terminate, at the
 * latest in the destructor.
 */
#include "menu/etc/CMenuEtcOfficial.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/etc/CUIEtcOfficial.h"

CMenuEtcOfficial::~CMenuEtcOfficial() {
    Terminate();
}

bool CMenuEtcOfficial::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mPanel = CUIEtcOfficial::create(mLayer, this);
    if (mPanel == nullptr) {
        eng::LogError("CMenuEtcOfficial: the panel could not be made");
        // Init still succeeds without a panel; GetPanel then returns null.
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuEtcOfficial::Terminate() {
    if (mPanel == nullptr) return;
    mPanel->release();
    mPanel = nullptr;
}
