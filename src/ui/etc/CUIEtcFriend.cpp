/*
 * Builds the friend menu and sends each of its buttons to a scene, with ButtonName and kPageScene
 * paired by index. init loads the layout, wires the buttons, writes the counts and ties the slider
 * to the scroll view. SetTexts runs again through ReInitialize, so counts changed on another page
 * appear on return. The slider link is the one object the panel retains, and Terminate gives it
 * up.
 */
#include "ui/etc/CUIEtcFriend.h"

#include <cstdio>
#include <cstring>

#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tFriendListData.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "ui/etc/CUIEtcTop.h"

namespace {
constexpr const char* kLogTag = "CUIEtcFriend";
}  // namespace

CUIEtcFriend* CUIEtcFriend::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIEtcFriend();
    if (!panel->init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIEtcFriend::~CUIEtcFriend() {
    Terminate();
}

bool CUIEtcFriend::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mLayer = layer;
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (const char* name : ButtonName) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(name));
        if (!button) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, name);
            // A missing button costs only its own page; the others are still wired.
            continue;
        }
        if (eng::ui::Widget* attention = button->getChildByName("text_attention"))
            attention->setVisible(false);
        // Only the requests have news; the others' badges would claim some.
        if (eng::ui::Widget* badge = button->getChildByName("image_new")) badge->setVisible(false);
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcFriend::CallbackButton));
    }
    // Must follow the loop, which hides the attention text and badge on every button and would
    // undo what ShowFriendRequests sets on the request button.
    SetTexts();
    if (auto* back = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName("button_back"))) {
        back->setTouchEnabled(true);
        back->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcFriend::CallbackBack));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks button_back", kLayoutFile);
    }
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mRoot->getChildByName("scrollbar")),
        eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview")));
    // The panel's own reference keeps the link alive beyond this call; Terminate holds the
    // matching release.
    if (mScrollLink) mScrollLink->retain();
    return true;
}

void CUIEtcFriend::Terminate() {
    if (mScrollLink) mScrollLink->release();
    // Clearing the pointer lets Terminate run twice, once from the owner and again from the
    // destructor, without a second release.
    mScrollLink = nullptr;
}

void CUIEtcFriend::SetTexts() {
    if (!mRoot) return;
    // Index 1 is the request button and index 0 below is the friend list, so reordering ButtonName
    // would put the texts on the wrong buttons.
    CUIEtcTop::ShowFriendRequests(mRoot->getChildByName(ButtonName[1]), kNoRequest);
    if (eng::ui::Widget* list = mRoot->getChildByName(ButtonName[0])) {
        const tFriendListData* friends = tFriendListData::Instance();
        const CUserData* user = TSingleton<CUserData>::mpInstance;
        // Data that is not loaded counts as 0. With 12 friends and a limit of 50 the text ends in
        // "( 12 / 50 )".
        const int count = friends ? static_cast<int>(friends->mFriendList.size()) : 0;
        const int limit = user ? user->mStatus.FriendLimitNum() : 0;
        char text[128];
        std::snprintf(text, sizeof text, kListNum, count, limit);
        CAppUIUtil::SetText(list->getChildByName("text_2"), text);
    }
}

void CUIEtcFriend::CallbackButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return;
    for (int i = 0; i < kButtonNum; ++i) {
        if (button->getName() != ButtonName[i]) continue;
        // The index of the matching name selects the scene: "button_agree" is 1 and opens
        // "menuetcfriendagreelistscene". A name outside the table opens nothing and makes no
        // sound.
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kPageScene[i], nullptr, true);
        CAppSound::PlaySE(kSoundSelect, false);
        return;
    }
}

void CUIEtcFriend::CallbackBack(eng::Ref* sender) {
    // Shares the back key's path, so both ways of leaving behave alike.
    KeyBackClicked();
}

void CUIEtcFriend::KeyBackClicked() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}
