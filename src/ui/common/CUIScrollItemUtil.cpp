/*
 * Fills ready-made list rows from item data: titles, category headers and buttons with their
 * badges, icons and texts. Children are found by fixed layout names, and one that a layout lacks
 * is skipped, so different layouts share this code. SetCategoryData and SetButtonData pass their
 * nested items to SetSubItems, which calls SetButtonData for each match, so data of any depth is
 * filled recursively with one target and handler. No state is kept here between calls; the results
 * live in the widgets.
 */
#include <cstdio>

#include "app/CAppActionUtil.h"
#include "app/CAppUIUtil.h"
#include "effect/CCard.h"
#include "effect/CPart.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

constexpr const char* kTitleText = "text_title";
constexpr const char* kCategoryText = "text_category";
constexpr const char* kCategorySubText = "text_sub_1";
constexpr const char* kNewBadge = "image_new";
constexpr const char* kClearMark = "image_clear";
constexpr const char* kParamText = "text_param";
constexpr const char* kAttributeImage = "image_attribute";
constexpr const char* kAttentionText = "text_attention";
constexpr const char* kTextFormat = "text_%d";
constexpr const char* kSubButtonFormat = "button_sub_%d";
constexpr int kTextCount = 5;
// The icon button's own picture under an icon widget.
constexpr uint8_t kTransparent = 0;

// A missing label is skipped, but an empty text is still written, so it replaces whatever the
// label held.
void SetLabel(eng::ui::Widget* parent, const char* name, const std::string& text) {
    if (eng::ui::Widget* label = parent->getChildByName(name)) CAppUIUtil::SetText(label, text.c_str());
}

void SetVisibleByName(eng::ui::Widget* parent, const char* name, bool visible) {
    if (eng::ui::Widget* widget = parent->getChildByName(name)) widget->setVisible(visible);
}

// Puts the widget on the icon, fitted by its kind.
void AttachIconWidget(eng::ui::Button* icon, const tUIScrollButtonItemData& item) {
    eng::ui::Widget* widget = item.mpIconWidget;
    // A widget that already has a parent is refused before the icon is touched, so the icon keeps
    // its own picture.
    if (widget->getParent()) {
        eng::LogError("CUIScrollItemUtil: the icon widget of \"%s\" is already shown elsewhere",
                      item.mName.c_str());
        return;
    }
    // Only the opacity is lowered: the widget becomes a child of this button, and making the
    // button invisible would hide the child with it.
    icon->setOpacity(kTransparent);
    const eng::Size size = icon->getSize();
    // Half the icon's size is its centre: a 100 by 80 icon puts the widget at (50, 40).
    widget->setPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
    icon->addChild(widget);
    // The kind selects which cast to try. If it doesn't match the widget's real class, the cast
    // gives null and the widget stays attached at its own size.
    if (item.mIconWidgetKind == tUIScrollButtonItemData::kIconCard) {
        if (auto* card = dynamic_cast<CCard*>(widget)) card->SetReductionCardSize(size);
    } else if (item.mIconWidgetKind == tUIScrollButtonItemData::kIconPart) {
        if (auto* part = dynamic_cast<CPart*>(widget)) part->ShowSize(size);
    }
}

}  // namespace

// Numbers start at 1 in the callers here: 1 gives "button_sub_1". The buffer has room for the
// prefix and any int.
std::string CUIScrollItemUtil::SubButtonName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, kSubButtonFormat, i);
    return name;
}

// An empty name means "keep the current picture", not "clear it".
void CUIScrollItemUtil::SetImage(eng::ui::ImageView* image, bool fromAtlas, const std::string& name) {
    if (!image || name.empty()) return;
    image->loadTexture(name, fromAtlas ? eng::ui::TextureResType::Plist : eng::ui::TextureResType::Local);
}

void CUIScrollItemUtil::SetButtonImage(eng::ui::Button* button, bool fromAtlas, const std::string& name) {
    if (!button || name.empty()) return;
    const auto type = fromAtlas ? eng::ui::TextureResType::Plist : eng::ui::TextureResType::Local;
    // The same picture fills all three texture slots, so the button has no separate picture for
    // another state.
    button->loadTextures(name, name, name, type);
}

void CUIScrollItemUtil::SetTitleData(eng::ui::Widget* image, const tUIScrollTitleItemData& title) {
    if (!image) return;
    image->setName(title.mName);
    image->setTag(title.mTag);
    SetLabel(image, kTitleText, title.mTitle);
    // A title has no picture field of its own: mName serves both as the widget's name and as the
    // picture to load. A category, by contrast, carries a separate mPicture.
    if (title.mHasPicture)
        SetImage(eng::ui::WidgetAs<eng::ui::ImageView>(image), title.mIsAtlas, title.mName);
}

void CUIScrollItemUtil::SetCategoryData(eng::ui::Widget* image, const tUIScrollCategoryItemData& category,
                                        eng::Ref* target, eng::ui::SEL_TouchEvent handler) {
    if (!image) return;
    image->setName(category.mName);
    image->setTag(category.mTag);
    SetLabel(image, kCategoryText, category.mCategory);
    if (category.mHasPicture) {
        SetImage(eng::ui::WidgetAs<eng::ui::ImageView>(image), category.mIsAtlas, category.mPicture);
    }
    SetLabel(image, kCategorySubText, category.mSubText);
    SetSubItems(image, category.mSubItems, target, handler);
}

void CUIScrollItemUtil::SetSubItems(eng::ui::Widget* parent,
                                    const std::vector<tUIScrollButtonItemData>& items, eng::Ref* target,
                                    eng::ui::SEL_TouchEvent handler) {
    // Item 0 goes to "button_sub_1", item 1 to "button_sub_2". A gap in the layout's numbers loses
    // only that item. Each lookup uses the layout name, which SetButtonData then replaces with the
    // item's name.
    for (size_t i = 0; i < items.size(); ++i) {
        // Sub-items beyond the row's sub-buttons are skipped.
        auto* sub = eng::ui::WidgetAs<eng::ui::Button>(
            parent->getChildByName(SubButtonName(static_cast<int>(i) + 1)));
        if (sub) SetButtonData(sub, items[i], target, handler);
    }
}

// Fills one button and then its sub-buttons through SetSubItems, which calls back here. The
// recursion ends where an item has no sub-items or the layout has no matching button.
void CUIScrollItemUtil::SetButtonData(eng::ui::Button* button, const tUIScrollButtonItemData& item,
                                      eng::Ref* target, eng::ui::SEL_TouchEvent handler) {
    if (!button) return;
    // Sub-buttons get this same handler, so the name and tag set next are what let it tell the
    // senders apart.
    button->addTouchEventListener(target, handler);
    button->setName(item.mName);
    button->setTag(item.mTag);
    if (eng::ui::Widget* badge = button->getChildByName(kNewBadge)) {
        badge->setVisible(item.mIsNew);
        if (item.mIsNew) CAppActionUtil::NewBadgeBlink(badge);
    }
    SetVisibleByName(button, kClearMark, item.mIsClear);
    if (auto* icon = eng::ui::WidgetAs<eng::ui::Button>(
            button->getChildByName(CUIScrollButtonList::kIconButtonName))) {
        SetButtonImage(icon, item.mIsIconAtlas, item.mIconPicture);
        // Touch and long tap are switched together, so an icon without a long tap doesn't take
        // touches itself.
        icon->setTouchEnabled(item.mIsIconLongTap);
        icon->setLongTapEnabled(item.mIsIconLongTap);
        icon->setLongTapThreshold(CUIScrollButtonList::kLongTapSeconds);
        if (item.mIsIconLongTap) icon->addLongTapEvent(item.mpLongTapTarget, item.mLongTapHandler);
        if (item.mpIconWidget) AttachIconWidget(icon, item);
        // Set after attaching, and it governs the attached widget too, since that is now the
        // icon's child.
        icon->setVisible(item.mIsIconVisible);
    }
    SetLabel(button, kParamText, item.mParamText);
    if (eng::ui::Widget* attribute = button->getChildByName(kAttributeImage)) {
        // An empty picture name disables the attribute image and loads nothing; otherwise the
        // picture comes from the atlas.
        const bool shown = !item.mAttributePicture.empty();
        attribute->setEnabled(shown);
        if (shown) SetImage(eng::ui::WidgetAs<eng::ui::ImageView>(attribute), true, item.mAttributePicture);
    }
    // Indices 0 to 4 of mText fill "text_1" to "text_5".
    for (int i = 0; i < kTextCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, kTextFormat, i + 1);
        SetLabel(button, name, item.mText[i]);
    }
    SetLabel(button, kAttentionText, item.mAttentionText);
    // Brightness and touch are independent flags: a dimmed button can still accept taps.
    button->setBright(item.mIsBright);
    button->setTouchEnabled(item.mIsTouchEnable);
    button->setVisible(item.mIsVisible);
    SetSubItems(button, item.mSubItems, target, handler);
}
