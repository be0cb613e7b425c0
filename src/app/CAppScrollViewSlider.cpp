/*
 * Copies a scroll view's position to a slider, once when the two are linked and again on each
 * scroll event. The view has room for one listener, which this object takes, so the screen's own
 * handler is kept in mListener and called from here.
 */
#include "app/CAppScrollViewSlider.h"

#include "app/CAppUIUtil.h"
#include "engine/ui/UIControls.h"

CAppScrollViewSlider::~CAppScrollViewSlider() {
    // The view does not hold its listener: it must not call this link once it is gone.
    if (mView != nullptr) {
        mView->addEventListenerScrollView(nullptr, nullptr);
        mView->release();
    }
    if (mSlider != nullptr) mSlider->release();
}

CAppScrollViewSlider* CAppScrollViewSlider::create(eng::ui::Slider* slider, eng::ui::ScrollView* view) {
    CAppScrollViewSlider* link = eng::MakeAutoreleased<CAppScrollViewSlider>();
    link->Init(slider, view);
    return link;
}

void CAppScrollViewSlider::Init(eng::ui::Slider* slider, eng::ui::ScrollView* view) {
    // The new widgets are retained before the old ones are released, so passing the same widget
    // again cannot destroy it in between.
    if (slider != nullptr) slider->retain();
    if (view != nullptr) view->retain();
    if (mSlider != nullptr) mSlider->release();
    if (mView != nullptr) mView->release();
    mSlider = slider;
    mView = view;
    if (mSlider == nullptr || mView == nullptr) return;
    CAppUIUtil::AjustmentSliderToScrollView(mSlider, mView);
    mView->addEventListenerScrollView(
        this, eng::ui::ScrollViewEventSelector(&CAppScrollViewSlider::CallbackScrollViewMove));
}

void CAppScrollViewSlider::Ajustment() {
    CAppUIUtil::AjustmentSliderToScrollView(mSlider, mView);
}

void CAppScrollViewSlider::AddEventListenerScrollView(eng::Ref* target,
                                                      eng::ui::SEL_ScrollViewEvent handler) {
    mListener = {target, handler};
}

void CAppScrollViewSlider::CallbackScrollViewMove(eng::Ref* sender, eng::ui::ScrollViewEventType event) {
    // The slider moves first, so the screen's handler already sees it in step.
    CAppUIUtil::AjustmentSliderToScrollView(mSlider, mView);
    if (mListener) (mListener.target->*mListener.selector)(sender, event);
}
