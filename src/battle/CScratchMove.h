// The touch layer of the scratch phase: while shown it takes single touches, and each finger move
// stretches a nine-slice stroke from the last touch point to the new one. The phase visits one stroke a
// frame: it is scratched into the defender's surface, opens the targets under it and looks for sparkles;
// moves that come before the last stroke was visited are dropped. Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/input/GestureLayer.h"

class CAppSprite9;
class CBattleDelegate;
class CScratchEffect;

class CScratchMove : public eng::GestureLayer {
public:
    static constexpr const char* kLineFile = "UI/marker.png";

    // Made, initialised as a layer and autoreleased; null when the layer cannot be made.
    static CScratchMove* create();
    // The settings' scratch level as an alpha threshold (0.25 of full: 63): cells at or below it are open.
    static uint8_t SettingLevel();

    // Makes the stroke (hidden, at the settings' scale and opacity), puts the layer into `parent` and
    // the stroke into the layer, takes the settings' scratch level and single touches, and hides itself.
    void Initialize(eng::Node* parent);
    // Touches on or off together with the layer's visibility. Showing drops a stroke left unvisited.
    void Show(bool show);
    bool IsShow() const { return mShow; }
    // Scratches the stroke made since the last visit into the defender; true when it opened any cell
    // (the targets under it are then opened and `effect` looks for new patches).
    bool Visit(CBattleDelegate* mediator, CScratchEffect* effect);

    bool isViewArea(eng::Touch* touch) override { return IsShow(); }
    bool xtTouchesBegan(const eng::Point& point) override;
    void xtTouchesMoved(const eng::Point& point) override;
    void xtTouchesEnded(const eng::Point& point) override {}

    CAppSprite9* Line() const { return mLine; }
    const eng::Point& LastPoint() const { return mLast; }
    bool IsNewStretch() const { return mNew; }
    uint8_t Level() const { return mLevel; }

private:
    eng::Point mLast;
    CAppSprite9* mLine = nullptr;
    bool mNew = true;
    bool mShow = true;
    uint8_t mLevel = 0;
};
