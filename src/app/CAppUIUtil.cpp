/*
 * Finds widgets in loaded layout trees and applies text, pictures, colours and touch state to
 * them, skipping widgets that are missing. Where a form takes a layer and a name, it resolves the
 * widget first, and the null test that follows also covers a failed lookup. Number and level texts
 * end in the plain text setter, which picks the call by widget kind. No state is kept here between
 * calls; results live in the widgets and in the engine's sprite frame cache.
 */
#include "app/CAppUIUtil.h"

#include <cstdio>
#include <functional>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"

namespace {

constexpr size_t kNumberTextBytes = 1024;
constexpr const char* kLevelPrefix = "Lv.";

// Indexed directly by nColorType, so the order must match the enum: kColorGold is 7 and picks
// {233, 189, 47}. An entry left out at the end would become zero, that is black.
const eng::Color3B kPalette[CAppUIUtil::kColorCount] = {
    {255, 0, 0},     {0, 255, 0},   {0, 0, 255},    {0, 0, 0},       {255, 255, 255},
    {100, 100, 100}, {255, 241, 0}, {233, 189, 47}, {255, 255, 255}, {204, 204, 204},
};

eng::ui::Widget* Find(eng::ui::TouchGroup* layer, const char* name) {
    return layer && name ? layer->getWidgetByName(name) : nullptr;
}

// Signed and unsigned overloads both end here. The result is cut to 1023 characters plus the
// terminator, so an overlong text loses its number first.
bool SetNumberText(eng::ui::Widget* widget, const char* text, int n) {
    if (!widget || !text) return false;
    char buffer[kNumberTextBytes];
    snprintf(buffer, sizeof(buffer), "%s%d", text, n);
    return CAppUIUtil::SetText(widget, buffer);
}

// The lookup comes in as a function so that both public overloads share one loop, although a layer
// and a widget are searched differently. A count of zero or less leaves the array untouched.
void InitializeButtons(eng::ui::Button** buttons, const char** names, int n, eng::Ref* target,
                       eng::SEL_CallFuncO handler, const std::function<eng::ui::Widget*(const char*)>& find) {
    for (int i = 0; i < n; ++i) {
        eng::ui::Button* button = names[i] ? eng::ui::WidgetAs<eng::ui::Button>(find(names[i])) : nullptr;
        // Stored even when null, so the array stays aligned with the names; callers must test an
        // entry before using it.
        buttons[i] = button;
        if (!button) {
            eng::LogError("CAppUIUtil: no button named %s", names[i] ? names[i] : "(null)");
            continue;
        }
        button->setTouchEnabled(true);
        button->addReleaseEvent(target, handler);
    }
}

void SetPictures(eng::ui::Button* button, const char* picture, eng::ui::TextureResType type) {
    button->loadTextureNormal(picture, type);
    button->loadTexturePressed(picture, type);
    button->loadTextureDisabled(picture, type);
}

}  // namespace

eng::Color3B CAppUIUtil::GetColor(nColorType type) {
    // The lower bound is checked too, because the enum is based on int and a negative value would
    // index before the palette.
    if (type < 0 || type >= kColorCount) return eng::Color3B(0, 0, 0);
    return kPalette[type];
}

// Tries the kinds one after another, since each has its own setter call. Other kinds are left
// unchanged.
bool CAppUIUtil::SetText(eng::ui::Widget* widget, const char* text) {
    if (!widget || !text) return false;
    if (auto* button = eng::ui::WidgetAs<eng::ui::Button>(widget)) {
        button->setTitleText(text);
        return true;
    }
    if (auto* font = eng::ui::WidgetAs<eng::ui::LabelBMFont>(widget)) {
        font->setText(text);
        return true;
    }
    if (auto* label = eng::ui::WidgetAs<eng::ui::Label>(widget)) {
        label->setText(text);
        return true;
    }
    return false;
}

bool CAppUIUtil::SetText(eng::ui::TouchGroup* layer, const char* name, const char* text) {
    return SetText(Find(layer, name), text);
}

bool CAppUIUtil::SetText(eng::ui::Widget* widget, const char* text, int n) {
    return SetNumberText(widget, text, n);
}

bool CAppUIUtil::SetText(eng::ui::Widget* widget, const char* text, unsigned n) {
    // Values above 2147483647 come out negative: 4294967295 is shown as -1.
    return SetNumberText(widget, text, static_cast<int>(n));
}

bool CAppUIUtil::SetText(eng::ui::TouchGroup* layer, const char* name, const char* text, unsigned n) {
    return SetText(Find(layer, name), text, n);
}

bool CAppUIUtil::SetLevelText(eng::ui::Widget* widget, const char* text, unsigned level, unsigned max,
                              bool prefix) {
    if (!widget || !text) return false;
    // With max 10, level 9 gives "Lv.9" and level 10 shows the text itself. The text must be given
    // even below the maximum, since the null check comes first.
    if (level < max) return SetText(widget, prefix ? kLevelPrefix : "", level);
    return SetText(widget, text);
}

void CAppUIUtil::SetVisible(eng::ui::TouchGroup* layer, const char* name, bool on) {
    if (eng::ui::Widget* widget = Find(layer, name)) widget->setEnabled(on);
}

void CAppUIUtil::SetTextureWithFile(eng::ui::ImageView* image, const char* file) {
    if (image && file) image->loadTexture(file, eng::ui::TextureResType::Local);
}

void CAppUIUtil::SetTextureWithPList(eng::ui::ImageView* image, const char* frame, const char* plist) {
    if (!image || !frame) return;
    // The frames have to be in the cache before the picture is loaded by frame name; without a
    // plist they must be there already.
    if (plist) eng::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    image->loadTexture(frame, eng::ui::TextureResType::Plist);
}

void CAppUIUtil::SetTextureWithFile(eng::ui::Button* button, const char* file) {
    if (button && file) SetPictures(button, file, eng::ui::TextureResType::Local);
}

void CAppUIUtil::SetTextureWithPList(eng::ui::Button* button, const char* frame, const char* plist) {
    if (!button || !frame) return;
    if (plist) eng::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    SetPictures(button, frame, eng::ui::TextureResType::Plist);
}

void CAppUIUtil::SetButtonsInitialize(eng::ui::Button** buttons, const char** names, int n,
                                      eng::ui::Widget* parent, eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (!buttons || !names || !parent || !target) return;
    InitializeButtons(buttons, names, n, target, handler,
                      [parent](const char* name) { return parent->getChildByName(name); });
}

void CAppUIUtil::SetButtonsInitialize(eng::ui::Button** buttons, const char** names, int n,
                                      eng::ui::TouchGroup* parent, eng::Ref* target,
                                      eng::SEL_CallFuncO handler) {
    if (!buttons || !names || !parent || !target) return;
    InitializeButtons(buttons, names, n, target, handler,
                      [parent](const char* name) { return parent->getWidgetByName(name); });
}

void CAppUIUtil::SetWidgetColor(eng::ui::Widget* widget, nColorType type) {
    if (widget) widget->setColor(GetColor(type));
}

void CAppUIUtil::SetButtonBright(eng::ui::Button* button, bool bright) {
    if (!button) return;
    button->setBright(bright);
    const eng::Color3B caption = GetColor(bright ? kColorButtonBright : kColorButtonDark);
    for (eng::ui::Widget* child : button->getWidgetChildren()) {
        if (child->isKind(eng::ui::WidgetKind::LabelBMFont)) child->setColor(caption);
    }
}

void CAppUIUtil::TouchEnableAllChildren(eng::ui::Widget* widget, bool on) {
    if (!widget) return;
    for (eng::ui::Widget* child : widget->getWidgetChildren()) TouchEnableAllChildren(child, on);
    // Runs after the children, so they are visited even under a hidden button. The hidden button
    // keeps its old touch state, and showing it later does not change that by itself.
    if (widget->isKind(eng::ui::WidgetKind::Button) && widget->isVisible()) widget->setTouchEnabled(on);
}

void CAppUIUtil::TouchEnableAllChildren2(eng::ui::Widget* widget, bool on) {
    if (!widget) return;
    widget->setTouchEnabled(on);
    // The two functions call each other, one tree level deeper each time, until a widget has no
    // children.
    TouchEnableDescendants(widget, on);
}

void CAppUIUtil::TouchEnableDescendants(eng::ui::Widget* widget, bool on) {
    if (!widget) return;
    for (eng::ui::Widget* child : widget->getWidgetChildren()) TouchEnableAllChildren2(child, on);
}

void CAppUIUtil::TouchEnableAllChildren(eng::ui::TouchGroup& layer, bool on) {
    // A null root is accepted by the callee, so the layer's own touch is switched even then. The
    // root widget itself keeps its state.
    TouchEnableDescendants(layer.getRootWidget(), on);
    layer.setTouchEnabled(on);
}

bool CAppUIUtil::SetReleaseDelegate(eng::ui::TouchGroup* layer, const char* name,
                                    eng::SEL_CallFuncO handler) {
    return SetReleaseDelegate(Find(layer, name), handler);
}

bool CAppUIUtil::SetReleaseDelegate(eng::ui::Widget* widget, eng::SEL_CallFuncO handler) {
    if (!widget) return false;
    switch (widget->getKind()) {
        case eng::ui::WidgetKind::PageView:
        case eng::ui::WidgetKind::Button:
        case eng::ui::WidgetKind::CheckBox:
        case eng::ui::WidgetKind::ImageView:
        case eng::ui::WidgetKind::LabelAtlas:
        case eng::ui::WidgetKind::LabelBMFont:
        case eng::ui::WidgetKind::LoadingBar:
        case eng::ui::WidgetKind::Slider:
        case eng::ui::WidgetKind::Label:
        case eng::ui::WidgetKind::Panel:
        case eng::ui::WidgetKind::ScrollView:
            widget->addReleaseEvent(widget, handler);
            return true;
        // A new kind that should take taps must be added to the list above, or its callers get
        // false and no handler.
        default:
            return false;
    }
}
