// Base of the screen panels: binds one layout panel of a loaded widget tree and adds a remembered home
// position, an eased slide with an optional action run at its end, a shake around home, and a busy test
// the menus use to ignore input while a panel moves. The owner calls Update every frame. Main thread only.
#pragma once

#include "app/CAppEaseMove.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class FiniteTimeAction;
namespace ui {
class Panel;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CWidgetBase : public eng::Ref {
public:
    // The slide's ease-out power (quartic).
    static constexpr float kMovePower = 4.0f;

    CWidgetBase() = default;
    ~CWidgetBase() override;

    // Advances the slide, then the shake, and places the panel.
    virtual void Update(float dt);
    virtual void Show(bool show);
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual void SetZOrder(int zOrder);
    virtual int GetZOrder() const;
    virtual bool IsBusy() const { return IsBusyAnim() || IsBusyShake(); }

    // Binds the panel named `name` in the layer (or `widget` itself, or under it) and takes its position
    // as home.
    // A missing name, or a widget that is not a panel, is logged and leaves the panel unbound.
    void Initialize(eng::ui::TouchGroup* layer, const char* name);
    void Initialize(eng::ui::Widget* widget, const char* name);
    // Reads the layout `file`, adds it to `layer` and binds its "root"; null, logged under `tag`, when there
    // is no layer or the file cannot be read.
    eng::ui::Widget* BuildOnLayer(eng::ui::TouchGroup* layer, const char* file, int resolutionType,
                                  const char* tag);

    // Slides from `from` to `to` over `duration` seconds; `action` (may be null) runs once at the end.
    void MoveTo(float duration, const eng::Point& from, const eng::Point& to, eng::FiniteTimeAction* action);
    // Shakes around home for `duration` seconds.
    void ShakeTo(float duration, float amplitude);
    // Sets the text of the widget named `name` anywhere under the panel.
    bool SetWidgetText(const char* name, const char* text);
    bool IsBusyAnim() const { return mMoving && !mMover.IsOver(); }
    bool IsBusyShake() const { return mShaker.IsActive() && !mShaker.IsOver(); }

    eng::ui::Panel* GetWidget() const { return mWidget; }
    const eng::Point& GetHomePosition() const { return mHome; }

private:
    void Bind(eng::ui::Widget* found, const char* name);
    void SetFinishAction(eng::FiniteTimeAction* action);

    eng::ui::Panel* mWidget = nullptr;
    eng::Point mHome;
    CAppEaseMove mMover;
    // The mover has no off switch of its own.
    bool mMoving = false;
    CAppShakeTo mShaker;
    eng::FiniteTimeAction* mFinishAction = nullptr;
};
