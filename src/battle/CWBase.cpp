// Panel base of the battle display: layout loading, visibility, moves and shakes with a busy flag.
#include "battle/CWBase.h"

#include "app/CAppTool.h"
#include "effect/CCExtraAction.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

void CWBase::Show(bool show) {
    setVisible(show);
}

void CWBase::SetEnabled(bool enabled) {
    if (mRoot) mRoot->setEnabled(enabled);
}

bool CWBase::IsEnabled() const {
    return mRoot && mRoot->isEnabled();
}

// A failed layout still leaves this node attached with an empty layer, so the panel can be shown
// and moved; false only reports that there is no root.
bool CWBase::Initialize(eng::Node* parent, const char* layout, int nResolutionType, int z) {
    init();
    if (parent) parent->addChild(this, z);
    mLayer = eng::ui::TouchGroup::create();
    mRoot = layout ? CAppTool::pWidget(layout, nResolutionType) : nullptr;
    if (mRoot) {
        mLayer->addWidget(mRoot);
    } else {
        eng::LogError("battle panel: no layout from %s", layout ? layout : "(null)");
    }
    mBusy = false;
    addChild(mLayer);
    return mRoot != nullptr;
}

// Removing the actions also drops the callback that would clear the busy flag at the end, so the
// flag has to be cleared here.
void CWBase::Stop() {
    stopAllActions();
    mBusy = false;
}

void CWBase::MoveTo(float duration, const eng::Point& from, const eng::Point& to) {
    // Stop must come before the flag is set, because it clears the flag. It also keeps an earlier
    // sequence from fighting over the position or ending the busy state early.
    Stop();
    mBusy = true;
    setPosition(from);
    runAction(eng::Sequence::create(eng::MoveTo::create(duration, to),
                                    eng::CallFunc::create([this] { _callbackfinishAnime(); })));
}

void CWBase::ShakeTo(float seconds, float amplitude, bool onlyWhenIdle) {
    // Without onlyWhenIdle a running move or shake is cut off and replaced by this one.
    if (mBusy && onlyWhenIdle) return;
    Stop();
    mBusy = true;
    runAction(eng::Sequence::create(CCShakeRandTo::create(seconds, eng::Point(amplitude, 0.0f)),
                                    eng::CallFunc::create([this] { _callbackfinishAnime(); })));
}

void CWBase::SetTouchPriority(int priority) {
    if (mLayer) mLayer->setTouchPriority(priority);
}

// Null when the layer was never made, the name is null or no widget matches, so callers have to
// test the result.
eng::ui::Widget* CWBase::Find(const char* name) const {
    return mLayer && name ? mLayer->getWidgetByName(name) : nullptr;
}
