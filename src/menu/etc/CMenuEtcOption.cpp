/*
 * Makes the layer, then the panel on it, and holds the panel by one reference that Terminate gives
 * back.
 */
#include "menu/etc/CMenuEtcOption.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "ui/etc/CUIEtcOption.h"

CMenuEtcOption::~CMenuEtcOption() {
    Terminate();
}

bool CMenuEtcOption::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mPanel = CUIEtcOption::create(mLayer, this);
    if (mPanel) {
        mPanel->retain();
    } else {
        eng::LogError("CMenuEtcOption: the options panel could not be made");
    }
    // Reached whether or not the panel was made, so the frame is updated for this page even after
    // a failure.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
    return true;
}

void CMenuEtcOption::Terminate() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}
