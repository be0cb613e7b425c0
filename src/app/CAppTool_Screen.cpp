// The screen half of CAppTool: textures through the engine's cache, layouts with the shift of the
// fixed-height fit, and the window and frame sizes of the director. Main thread only.
#include "app/CAppTool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/GUIReader.h"

namespace {

constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
constexpr int kResolutionShowAll = static_cast<int>(eng::ResolutionPolicy::ShowAll);
constexpr int kResolutionFixedHeight = static_cast<int>(eng::ResolutionPolicy::FixedHeight);
constexpr int kResolutionTypeMask = 7;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Shared by all layouts. Until the mode is set to fixed height, WidgetResolutionOffsetX returns 0
// and pWidget leaves positions as the layout has them.
int gResolutionMode = kResolutionShowAll;

}  // namespace

eng::Texture2D* CAppTool::pTexture(const char* file) {
    if (!file) return nullptr;
    return eng::TextureCache::instance().addImage(file);
}

// Takes the address of the caller's pointer so that it can be cleared after the removal; a second
// call with the same variable then does nothing.
void CAppTool::ReleaseTexture(eng::Texture2D** texture) {
    if (!texture || !*texture) return;
    eng::TextureCache::instance().removeTexture(*texture);
    *texture = nullptr;
}

void CAppTool::WidgetResolutionMode(int mode) {
    gResolutionMode = mode;
}

int CAppTool::WidgetResolutionMode() {
    return gResolutionMode;
}

float CAppTool::WidgetResolutionOffsetX(int type) {
    if (gResolutionMode != kResolutionFixedHeight) return 0.0f;
    const eng::Size win = WinSize();
    // Guards the division below while the window has no height.
    if (win.height <= 0.0f) return 0.0f;
    // The window width is first scaled to the design height, then compared with the design width.
    // A 1024 by 768 window is about 853.3 wide at height 640, so missing is about 282.7. A window
    // wider than the design makes it negative, and the shift then goes to the right.
    const float missing = kDesignWidth - kDesignHeight / win.height * win.width;
    // Only the low three bits of type choose the alignment; higher bits are ignored. With missing
    // at 282.7, centre moves by about -141.3 and right by -282.7, while other values stay put.
    switch (type & kResolutionTypeMask) {
        case kResolutionCenter:
            return -missing / 2.0f;
        case kResolutionRight:
            return -missing;
        default:
            return 0.0f;
    }
}

float CAppTool::WidgetResolutionOffsetY(int) {
    return 0.0f;
}

eng::ui::Widget* CAppTool::pWidget(const char* file, int type) {
    if (!file) return nullptr;
    eng::ui::Widget* widget = eng::ui::GUIReader::instance().widgetFromJsonFile(file);
    // The shift is added to the position from the layout file, so it must be applied once per
    // loaded widget. It uses the mode and window size of this moment; later changes do not move
    // widgets already made.
    if (widget) widget->setPositionX(widget->getPositionX() + WidgetResolutionOffsetX(type));
    return widget;
}

eng::Point CAppTool::WinCenter() {
    const eng::Size win = WinSize();
    return eng::Point(win.width / 2.0f, win.height / 2.0f);
}

eng::Point CAppTool::WinCenterLeft() {
    return eng::Point(0.0f, WinSize().height / 2.0f);
}

eng::Point CAppTool::WinCenterRight() {
    const eng::Size win = WinSize();
    return eng::Point(win.width, win.height / 2.0f);
}

eng::Size CAppTool::WinSize() {
    return eng::Director::instance().getWinSize();
}

eng::Point CAppTool::FrameCenter() {
    const eng::Size frame = FrameSize();
    return eng::Point(frame.width / 2.0f, frame.height / 2.0f);
}

eng::Size CAppTool::FrameSize() {
    return eng::Director::instance().getFrameSize();
}

float CAppTool::dt() {
    return eng::Director::instance().getDeltaTime();
}

// A fixed nominal step, unlike dt(), which asks the director for its delta time.
float CAppTool::FrameSec() {
    return kFrameSeconds;
}

void CAppTool::SizeSamplePrint() {
    Print("frame", FrameSize());
    Print("win", WinSize());
}
