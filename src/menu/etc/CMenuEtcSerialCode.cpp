/*
 * Creates the gift-code panel on a layer made just before it, and pairs the retain in init with
 * the release in Terminate.
 */
#include "menu/etc/CMenuEtcSerialCode.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/etc/CUIEtcSerialCode.h"

CMenuEtcSerialCode::~CMenuEtcSerialCode() {
    Terminate();
}

bool CMenuEtcSerialCode::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mPanel = CUIEtcSerialCode::create(mLayer, this);
    if (mPanel) {
        mPanel->retain();
    } else {
        eng::LogError("CMenuEtcSerialCode: the gift-code panel could not be made");
    }
    // Also reached without a panel; mPanel is then null and Terminate returns at once.
    return true;
}

void CMenuEtcSerialCode::Terminate() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}
