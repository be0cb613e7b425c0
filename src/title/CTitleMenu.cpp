/*
 * Hosts the title menu's panel on its own touch layer. init builds both, and a panel that fails is
 * logged without failing init. Terminate ends the panel, and the destructor releases the layer
 * after it.
 */
#include "title/CTitleMenu.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/title/CUITitleMenu.h"

namespace {

// The panel's layer takes touches before the menu swallows the rest.
constexpr int kTouchPriority = -100;

}  // namespace

CTitleMenu::~CTitleMenu() {
    Terminate();
    if (mLayer) mLayer->release();
}

bool CTitleMenu::init() {
    if (!eng::Layer::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    mLayer->retain();
    addChild(mLayer);
    // This gives -101 against the menu's own -100.
    mLayer->setTouchPriority(kTouchPriority - 1);
    mPanel = CUITitleMenu::create(mLayer);
    if (mPanel) {
        mPanel->retain();
    } else {
        eng::LogError("CTitleMenu: the title menu's panel cannot be built");
    }
    setTouchPriority(kTouchPriority);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void CTitleMenu::Terminate() {
    // The null check lets the destructor repeat an earlier Terminate.
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
}
