/*
 * Builds the ship menu's top panel on the given layer and turns each button release into a command
 * word for the delegate. Init wires the buttons, finds the NEW mark and links the scroll view to
 * its bar; Terminate gives that link back.
 */
#include "ui/ship/CUIShipTop.h"

#include "app/CAppActionUtil.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "ui/CUIDelegate.h"

namespace {
constexpr const char* kLogTag = "CUIShipTop";
}  // namespace

CUIShipTop* CUIShipTop::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* top = new CUIShipTop();
    if (!top->Init(layer, delegate)) {
        top->release();
        return nullptr;
    }
    top->autorelease();
    return top;
}

CUIShipTop::~CUIShipTop() {
    Terminate();
}

bool CUIShipTop::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (int i = 0; i < kButtonNum; ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(kButtonNames[i]));
        // A missing button is logged and skipped; only a missing root makes Init fail.
        if (!mButtons[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kButtonNames[i]);
            continue;
        }
        mButtons[i]->setTouchEnabled(true);
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUIShipTop::CallbackReleaseButton));
    }
    // The mark is a child of button_baseshop, so without that button mNewMark stays null and is
    // left alone.
    if (mButtons[1]) mNewMark = mButtons[1]->getChildByName("image_new");
    if (mNewMark) CAppActionUtil::NewBadgeBlink(mNewMark);
    RefreshPowerUpButton();
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mRoot->getChildByName("scrollbar")),
        eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview")));
    // This reference keeps the link beyond Init until Terminate releases it.
    if (mScrollLink) mScrollLink->retain();
    return true;
}

void CUIShipTop::RefreshPowerUpButton() {
    // Reads the flag afresh on each call, so call it again after the flag changes.
    if (mNewMark) mNewMark->setEnabled(CGameTool::MenuData::IsGlobalMenuNew(kNewTab, kNewShipBaseBit));
}

void CUIShipTop::CallbackReleaseButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    if (!mDelegate) return;
    for (int i = 0; i < kButtonNum; ++i) {
        // kCommands runs parallel to kButtonNames: index 1, button_baseshop, sends "baseshop".
        if (sender && sender == mButtons[i]) mDelegate->callbackMenu(kCommands[i]);
    }
}

void CUIShipTop::Terminate() {
    if (mScrollLink) mScrollLink->release();
    // Nulling the pointer stops the destructor from releasing the link a second time.
    mScrollLink = nullptr;
}
