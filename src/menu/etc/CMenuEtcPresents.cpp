/*
 * Implements two present pages with one ownership pattern: init creates a panel and retains it,
 * Terminate shuts it down and releases it, and the destructor calls Terminate. The first page can
 * also rebuild its panel on request; the second gives its panel a touch layer.
 */
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/etc/CMenuEtcAcceptPresent.h"
#include "menu/etc/CMenuEtcPresent.h"
#include "ui/etc/CUIEtcAcceptPresent.h"
#include "ui/etc/CUIEtcPresent.h"

CMenuEtcPresent::~CMenuEtcPresent() {
    Terminate();
}

bool CMenuEtcPresent::init() {
    if (!eng::Node::init()) return false;
    // The panel is a dialog: no layer of its own.
    mPanel = CUIEtcPresent::create(nullptr, this);
    if (!mPanel) {
        eng::LogError("CMenuEtcPresent: the present box could not be made");
        // The page stays up without a panel, a state that the null checks in ReInitialize and
        // Terminate allow for.
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuEtcPresent::ReInitialize() {
    if (mPanel) mPanel->ReInitialize();
}

void CMenuEtcPresent::Terminate() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}

CMenuEtcAcceptPresent::~CMenuEtcAcceptPresent() {
    Terminate();
}

bool CMenuEtcAcceptPresent::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mPanel = CUIEtcAcceptPresent::create(mLayer, this);
    if (!mPanel) {
        eng::LogError("CMenuEtcAcceptPresent: the notice could not be made");
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuEtcAcceptPresent::Terminate() {
    if (!mPanel) return;
    // The panel is shut down first, because the release may destroy it.
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}
