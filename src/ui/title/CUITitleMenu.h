// The title menu's panel: close, the notices, account transfer by code, the cache repair (with its
// confirmation dialog) and the inquiry page. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

namespace eng {
class Ref;
namespace ui {
class TouchGroup;
}
}  // namespace eng

class CAppModalUI2;

// The cache repair's confirmation (UTF-8).
extern const char* const gCleanCache_Confirm_Title;
extern const char* const gCleanCache_Confirm_Text;

class CUITitleMenu : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/dialog_title_menu.json";
    static constexpr int kResolutionType = 1;
    static constexpr int kButtonNum = 5;
    static constexpr const char* ButtonNames[kButtonNum] = {"button_close", "button_info", "button_change",
                                                            "button_reset", "button_ask"};
    static constexpr int kConfirmDialogType = 11;
    static constexpr const char* kNoticeScene = "titlenotice_t";
    static constexpr const char* kTransferScene = "titledevicechangecodeinput";
    static constexpr const char* kWebViewScene = "menuwebview";

    // Null (logged) when the layout cannot be read.
    static CUITitleMenu* create(eng::ui::TouchGroup* layer);
    ~CUITitleMenu() override;
    bool init(eng::ui::TouchGroup* layer);

    void callbackToBack(eng::Ref* sender);
    void callbackToInfo(eng::Ref* sender);
    void callbackToChange(eng::Ref* sender);
    void callbackToCache(eng::Ref* sender);
    void CallbackToAsk(eng::Ref* sender);
    void CallbackCleanCacheOK(eng::Ref* sender);
    void CallbackCleanCacheClose(eng::Ref* sender);
    void ReInitialize() {}
    // Destroys the open dialog.
    void Terminate();
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void DestroyDialog();

    eng::ui::TouchGroup* mLayer = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
