// Keeps a slider in step with a scroll view: the link listens to the view's scroll events, sets the
// slider from the scroll position and forwards each event to the screen's own listener. It holds both
// widgets while it lives and takes its listener off the view when it goes. Main thread only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/UIScrollView.h"

namespace eng::ui {
class Slider;
}

class CAppScrollViewSlider : public eng::Ref {
public:
    CAppScrollViewSlider() = default;
    ~CAppScrollViewSlider() override;

    // Autoreleased; the screen that creates it retains it.
    static CAppScrollViewSlider* create(eng::ui::Slider* slider, eng::ui::ScrollView* view);
    // Holds both; with both present syncs the slider and becomes the view's listener (replacing the
    // screen's: set that one through AddEventListenerScrollView).
    void Init(eng::ui::Slider* slider, eng::ui::ScrollView* view);
    // Re-syncs the slider after the list was rebuilt.
    void Ajustment();
    // The listener that hears every scroll event after the slider moved (replaces the previous one).
    void AddEventListenerScrollView(eng::Ref* target, eng::ui::SEL_ScrollViewEvent handler);
    void CallbackScrollViewMove(eng::Ref* sender, eng::ui::ScrollViewEventType event);

private:
    eng::ui::Slider* mSlider = nullptr;
    eng::ui::ScrollView* mView = nullptr;
    eng::ui::Listener<eng::ui::SEL_ScrollViewEvent> mListener;
};
