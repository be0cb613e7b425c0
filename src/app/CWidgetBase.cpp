/*
 * Binds a named panel out of a loaded layout and moves it from Update. Both Initialize overloads
 * end in Bind, which stores the panel and its home position; MoveTo and ShakeTo only arm their
 * movers, and the panel shifts on the next Update. With no panel bound, the setters do nothing and
 * the getters return false or 0.
 */
#include "app/CWidgetBase.h"

#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIPanel.h"

namespace {

// The finish action runs as an instant action: one update at its end.
constexpr float kRunToEnd = 1.0f;

}  // namespace

CWidgetBase::~CWidgetBase() {
    SetFinishAction(nullptr);
}

void CWidgetBase::Initialize(eng::ui::TouchGroup* layer, const char* name) {
    Bind(layer && name ? layer->getWidgetByName(name) : nullptr, name);
}

eng::ui::Widget* CWidgetBase::BuildOnLayer(eng::ui::TouchGroup* layer, const char* file, int resolutionType,
                                           const char* tag) {
    if (!layer) {
        eng::LogTagged(eng::LogLevel::Error, tag, "no layer to build on");
        return nullptr;
    }
    eng::ui::Widget* root = CAppTool::pWidget(file, resolutionType);
    if (!root) {
        eng::LogTagged(eng::LogLevel::Error, tag, "the layout %s cannot be read", file);
        return nullptr;
    }
    layer->addWidget(root);
    Initialize(root, "root");
    return root;
}

void CWidgetBase::Initialize(eng::ui::Widget* widget, const char* name) {
    // Tested first, since the lookup below searches under the widget and would miss the widget
    // itself.
    if (widget && name && widget->getName() == name) {
        Bind(widget, name);
        return;
    }
    Bind(widget && name ? widget->getChildByName(name) : nullptr, name);
}

void CWidgetBase::Bind(eng::ui::Widget* found, const char* name) {
    mWidget = eng::ui::WidgetAs<eng::ui::Panel>(found);
    if (!mWidget) {
        eng::LogError("CWidgetBase: no panel named %s", name ? name : "(null)");
        return;
    }
    // Home is wherever the panel stands at binding, so bind before anything moves it; ShakeTo
    // centres on this point.
    mHome = mWidget->getPosition();
}

void CWidgetBase::SetFinishAction(eng::FiniteTimeAction* action) {
    // Retained before the old one is released, so passing the action already held does not destroy
    // it.
    if (action) action->retain();
    if (mFinishAction) mFinishAction->release();
    mFinishAction = action;
}

void CWidgetBase::MoveTo(float duration, const eng::Point& from, const eng::Point& to,
                         eng::FiniteTimeAction* action) {
    mMover.Initialize(duration, from, to, kMovePower);
    mMoving = true;
    // With a null action, one still pending from an interrupted slide stays and runs when this
    // slide ends.
    if (action) SetFinishAction(action);
}

void CWidgetBase::ShakeTo(float duration, float amplitude) {
    mShaker.Initialize(duration, mHome, amplitude);
}

void CWidgetBase::Update(float dt) {
    if (IsBusyAnim()) {
        eng::Point point = mMover.Update(dt);
        // Busy before the step and not after it marks the slide's last frame, so this branch runs
        // at most once per slide and takes the mover's end point.
        if (!IsBusyAnim()) {
            point = mMover.Finish();
            mMoving = false;
            if (eng::FiniteTimeAction* action = mFinishAction) {
                // Held for the call: the action may drop the panel's owner.
                action->retain();
                action->update(kRunToEnd);
                SetFinishAction(nullptr);
                action->release();
            }
        }
        if (mWidget) mWidget->setPosition(point);
    }
    // Placed after the slide: while both run, the shake's position around home overrides the
    // slide's for the frame.
    if (IsBusyShake()) {
        eng::Point point = mShaker.Update(dt);
        if (!IsBusyShake()) {
            point = mShaker.Finish();
            mShaker.Terminate();
        }
        if (mWidget) mWidget->setPosition(point);
    }
}

void CWidgetBase::Show(bool show) {
    if (mWidget) mWidget->setVisible(show);
}

void CWidgetBase::SetEnabled(bool enabled) {
    if (mWidget) mWidget->setEnabled(enabled);
}

bool CWidgetBase::IsEnabled() const {
    return mWidget && mWidget->isEnabled();
}

void CWidgetBase::SetZOrder(int zOrder) {
    if (mWidget) mWidget->setZOrder(zOrder);
}

int CWidgetBase::GetZOrder() const {
    return mWidget ? mWidget->getZOrder() : 0;
}

bool CWidgetBase::SetWidgetText(const char* name, const char* text) {
    if (!mWidget || !name || !text) return false;
    return CAppUIUtil::SetText(mWidget->getChildByName(name), text);
}
