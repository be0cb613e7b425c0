// The present box dialog: a grid of the waiting presents (an item's picture and count, or a card),
// marked one by one or all at once and received together; the chosen present's message shows below
// the grid. Receiving hands the marked ids to the player data and enters the receive request. Main
// thread only.
#pragma once

#include <memory>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CAppScrollViewSlider;
class CUIDelegate;
struct tPresentDataOne;
namespace eng {
class Ref;
namespace ui {
class Button;
class LabelBMFont;
class ScrollView;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIEtcPresent : public CWidgetBase {
public:
    static constexpr int kDialogType = 43;
    static constexpr const char* kReceiveScene = "menuetcpersent_t";
    static constexpr const char* kCardIdMark = "cd";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Null (logged) when the dialog cannot be made. The layer is not used.
    static CUIEtcPresent* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIEtcPresent() override;
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate();

    // Rebuilds the grid from the player's present box; marks and highlight are cleared.
    void setPresent();
    void ReInitialize() { setPresent(); }
    void CallbaclkWindowOpenEnd();

    void callbackSetMark(eng::Ref* sender);
    void callbackToAll(eng::Ref* sender);
    void callbackToGet(eng::Ref* sender);
    void callbackClose(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::ScrollView* GetScrollView() const { return mView; }
    int GetMarkCount() const { return mMarkCount; }

private:
    void SetGetButton();
    eng::ui::Widget* RowOf(eng::ui::Widget* widget) const;

    CUIDelegate* mDelegate = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mSelect = nullptr;
    int mMarkCount = 0;
    eng::ui::LabelBMFont* mMessage = nullptr;
    eng::ui::Widget* mTemplate = nullptr;
    eng::ui::ScrollView* mView = nullptr;
    eng::ui::Button* mGetButton = nullptr;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
