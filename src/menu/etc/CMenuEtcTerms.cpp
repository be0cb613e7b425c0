/*
 * Builds a layer and the terms panel on it, and owns one reference to the panel until Terminate.
 */
#include "menu/etc/CMenuEtcTerms.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/etc/CUIEtcTerms.h"

CMenuEtcTerms::~CMenuEtcTerms() {
    Terminate();
}

bool CMenuEtcTerms::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mPanel = CUIEtcTerms::create(mLayer, this);
    if (mPanel == nullptr) {
        eng::LogError("CMenuEtcTerms: the panel could not be made");
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuEtcTerms::Terminate() {
    // Nothing is held when the panel could not be made or Terminate has already run.
    if (mPanel == nullptr) return;
    mPanel->release();
    mPanel = nullptr;
}
