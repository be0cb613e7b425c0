/*
 * Lays out the entries as menu labels once and scrolls by moving the whole menu. Initialize does
 * the building and takes an extra hold on the layer, which Terminate gives back. The touch
 * handlers then turn the drag into a menu offset between 0 and the height of the rows that do not
 * fit.
 */
#include "app/CAppCcsTextDebugMenu.h"

#include "engine/input/Touch.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

const CAppCcsTextDebugMenu::tItem CAppCcsTextDebugMenu::msNullItem = {"", nullptr};

CAppCcsTextDebugMenu* CAppCcsTextDebugMenu::create() {
    return eng::CreateInitialized<CAppCcsTextDebugMenu>();
}

bool CAppCcsTextDebugMenu::IsNullItem(const tItem& item) {
    // Both parts must be empty: an entry with text but no handler, or a handler but no text, does
    // not end the list.
    return (item.mText == nullptr || item.mText[0] == '\0') && item.mHandler == nullptr;
}

void CAppCcsTextDebugMenu::Initialize(eng::Ref* target, const tItem* items) {
    if (mMenu != nullptr || items == nullptr) return;
    const eng::Director& director = eng::Director::instance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Point origin = director.getVisibleOrigin();
    mMenu = eng::Menu::create();
    for (int i = 0; !IsNullItem(items[i]); ++i) {
        eng::LabelTTF* label = eng::LabelTTF::create(items[i].mText, kFontName, kFontSize);
        eng::MenuItemLabel* item = eng::MenuItemLabel::create(label, target, items[i].mHandler);
        if (item == nullptr) continue;
        // Rows count down from the top: with a visible height of 640 and origin 0, entry 0 sits at
        // y 600 and entry 14 at 40. A skipped entry leaves its row blank, as the place depends on
        // i.
        item->setPosition(eng::Point(origin.x + visible.width * 0.5f,
                                     origin.y + visible.height - kRowHeight * static_cast<float>(i + 1)));
        mMenu->addChild(item, kItemZOrder + i);
        mItemCount = i + 1;
    }
    mMenu->setContentSize(eng::Size(visible.width, kRowHeight * static_cast<float>(mItemCount) + kRowHeight));
    mMenu->setPosition(eng::Point(0.0f, 0.0f));
    addChild(mMenu);
    retain();
    mHeld = true;
    setTouchEnabled(true);
}

void CAppCcsTextDebugMenu::Terminate() {
    if (!mHeld) return;
    mHeld = false;
    release();
}

void CAppCcsTextDebugMenu::Show(bool show) {
    if (mMenu == nullptr) return;
    mMenu->setEnabled(show);
    mMenu->setVisible(show);
}

bool CAppCcsTextDebugMenu::touchBegan(eng::Touch* touch) {
    mTouchPoint = touch->getLocation();
    return true;
}

void CAppCcsTextDebugMenu::touchMoved(eng::Touch* touch) {
    if (mMenu == nullptr) return;
    const eng::Point point = touch->getLocation();
    const float y = mMenu->getPositionY() + (point.y - mTouchPoint.y);
    // The largest upward shift: 20 rows on a height of 640 give 840 - 640 = 200, which lifts the
    // last row from -160 to 40. With 5 rows it is -400, so no shift passes both tests and the list
    // stays put.
    const float top = kRowHeight * static_cast<float>(mItemCount) + kRowHeight -
                      eng::Director::instance().getVisibleSize().height;
    if (y < 0.0f) {
        mMenu->setPosition(eng::Point(0.0f, 0.0f));
        return;
    }
    if (y > top) return;
    mMenu->setPosition(eng::Point(mMenu->getPositionX(), y));
    // Moved on only with an accepted step, so the next drag is measured from the last point the
    // list followed.
    mTouchPoint = point;
    mMenuPosition = mMenu->getPosition();
}
