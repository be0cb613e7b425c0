// The friend top's panel: the friend list with the friend count against the limit, the received
// requests with their count and badge, and the search; its back button and the back key leave the
// page. Built on its owner's UI layer. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppScrollViewSlider;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIEtcFriend : public CWidgetBase {
public:
    static constexpr int kButtonNum = 3;
    static constexpr const char* ButtonName[kButtonNum] = {"button_list", "button_agree", "button_search"};
    static constexpr const char* kPageScene[kButtonNum] = {
        "menuetcfriendlistscene", "menuetcfriendagreelistscene", "menuetcfriendsearchscene"};
    static constexpr const char* kLayoutFile = "UI/menu_friend.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kNoRequest = "フレンドの申請状況を確認します";
    static constexpr const char* kListNum = "あなたのフレンド一覧です ( %d / %d )";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Null (logged) without a layer or a readable layout.
    static CUIEtcFriend* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIEtcFriend() override;
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate();
    // The two buttons' texts again (friends or requests may have changed on the pages above).
    void ReInitialize() { SetTexts(); }
    void KeyBackClicked();

    void CallbackButton(eng::Ref* sender);
    void CallbackBack(eng::Ref* sender);
    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    void SetTexts();

    CUIDelegate* mDelegate = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    eng::ui::Widget* mRoot = nullptr;
};
