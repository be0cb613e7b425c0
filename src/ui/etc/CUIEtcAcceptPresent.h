// The notice after a receive: how many presents arrived, or that none did; its button closes it.
// Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class TouchGroup;
}
}  // namespace eng

class CUIEtcAcceptPresent : public CWidgetBase {
public:
    static constexpr int kDialogType = 14;
    static constexpr const char* kButtonText = "確認";
    static constexpr const char* kAcceptText = "%u個のプレゼントを受け取りました";
    static constexpr const char* kNotAcceptText = "プレゼントを受け取れませんでした";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    // Null (logged) when the dialog cannot be made. The layer is not used.
    static CUIEtcAcceptPresent* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIEtcAcceptPresent() override;
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate();
    void callbackOk(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
