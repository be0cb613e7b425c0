/*
 * Builds endless loops as action sequences inside a RepeatForever. The two blinks share one helper
 * and differ only in their opacity limits, while the cursor pairs a move with its exact reverse.
 * Old actions are stopped before the new loop starts, so a repeated call replaces the running loop
 * instead of adding a second one.
 */
#include "app/CAppActionUtil.h"

#include <cstdint>

#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionMotion.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kBlinkPauseSeconds = 0.5f;
constexpr uint8_t kBadgeLow = 100;
constexpr uint8_t kBadgeHigh = 255;
constexpr uint8_t kConvLow = 30;
constexpr uint8_t kConvHigh = 192;
constexpr float kCursorSeconds = 0.5f;
constexpr float kCursorDistance = 10.0f;
constexpr float kCursorEaseRate = 2.0f;

void Blink(eng::Node* widget, uint8_t low, uint8_t high) {
    if (!widget) return;
    widget->stopAllActions();
    widget->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::FadeTo::create(kFadeSeconds, low), eng::FadeTo::create(kFadeSeconds, high),
         eng::DelayTime::create(kBlinkPauseSeconds)})));
}

}  // namespace

void CAppActionUtil::NewBadgeBlink(eng::Node* widget) {
    Blink(widget, kBadgeLow, kBadgeHigh);
}

void CAppActionUtil::CardConvBlink(eng::Node* widget) {
    Blink(widget, kConvLow, kConvHigh);
}

void CAppActionUtil::CursorLRMove(eng::Node* widget, bool left) {
    if (!widget) return;
    // The moves are relative, so the sway starts from wherever the widget stands at the call, and
    // the negated step brings it back there.
    const eng::Point step(left ? -kCursorDistance : kCursorDistance, 0.0f);
    widget->stopAllActions();
    widget->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::EaseIn::create(eng::MoveBy::create(kCursorSeconds, step), kCursorEaseRate),
         eng::EaseOut::create(eng::MoveBy::create(kCursorSeconds, -step), kCursorEaseRate)})));
}
