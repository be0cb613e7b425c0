/*
 * Wires the menu's buttons to one handler that passes the pressed button's name to the delegate,
 * which alone decides what to open. setFriendInfo fills in the friend button through
 * ShowFriendRequests, both at Init and on each ReInitialize. Terminate gives back the scroll bar
 * link and also runs from the destructor.
 */
#include "ui/etc/CUIEtcTop.h"

#include <cstdio>

#include "app/CAppActionUtil.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppUIUtil.h"
#include "data/tFriendListData.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "ui/CUIDelegate.h"

namespace {
constexpr const char* kLogTag = "CUIEtcTop";
}  // namespace

CUIEtcTop* CUIEtcTop::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* top = new CUIEtcTop();
    if (!top->Init(layer, delegate)) {
        top->release();
        return nullptr;
    }
    top->autorelease();
    return top;
}

CUIEtcTop::~CUIEtcTop() {
    Terminate();
}

bool CUIEtcTop::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mLayer = layer;
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (const char* name : ButtonName) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(name));
        if (!button) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, name);
            // A button the layout lacks is skipped after the log, so the others still work.
            continue;
        }
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcTop::buttonPush));
    }
    setFriendInfo();
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mRoot->getChildByName("scrollbar")),
        eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview")));
    // Kept past the autorelease pool by this reference; Terminate releases it and clears the
    // pointer, which makes a second call harmless.
    if (mScrollLink) mScrollLink->retain();
    return true;
}

void CUIEtcTop::Terminate() {
    if (mScrollLink) mScrollLink->release();
    mScrollLink = nullptr;
}

void CUIEtcTop::setFriendInfo() {
    // Entry 0 of ButtonName is the friend button, so the order of that table matters here.
    ShowFriendRequests(mRoot ? mRoot->getChildByName(ButtonName[0]) : nullptr, kNoFriendRequest);
}

void CUIEtcTop::ShowFriendRequests(eng::ui::Widget* button, const char* none) {
    if (!button) return;
    const tFriendListData* friends = tFriendListData::Instance();
    // Friend data that is not there yet counts as no requests.
    const auto requests = static_cast<unsigned>(friends ? friends->mRequestList.size() : 0);
    eng::ui::Widget* label = button->getChildByName("text_2");
    eng::ui::Widget* badge = button->getChildByName("image_new");
    if (requests == 0) {
        CAppUIUtil::SetText(label, none);
        if (badge) {
            // The pulse repeats, so it is stopped before the badge is hidden.
            badge->stopAllActions();
            badge->setVisible(false);
        }
        return;
    }
    // Large enough for any count: in UTF-8 the fixed text takes 33 bytes, an unsigned 32-bit
    // number at most 10 digits and the terminator 1, together 44 of 64.
    char text[64];
    std::snprintf(text, sizeof text, kFriendText, requests);
    CAppUIUtil::SetText(label, text);
    if (badge) {
        badge->setVisible(true);
        CAppActionUtil::NewBadgeBlink(badge);
    }
}

void CUIEtcTop::buttonPush(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return;
    if (mDelegate) mDelegate->callbackMenu(button->getName().c_str());
}
