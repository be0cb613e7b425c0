/*
 * Creates the node in two steps and returns it only when both succeed. Hit tests use the kept
 * rectangle, because the node itself is placed at (0, 0).
 */
#include "app/CAppScreenButton.h"

CAppScreenButton* CAppScreenButton::create(const eng::Rect& rect) {
    auto* button = new CAppScreenButton();
    if (!button->init() || !button->Initialize(rect)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool CAppScreenButton::Initialize(const eng::Rect& rect) {
    mRect = rect;
    setContentSize(rect.size);
    setAnchorPoint(eng::Point(0.0f, 0.0f));
    setPosition(eng::Point(0.0f, 0.0f));
    mFloatSetting = kFloatSetting;
    return true;
}
