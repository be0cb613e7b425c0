// The browser confirm panel: the verify dialog asking whether to start the web browser, whose yes and
// no report "browser_ui_open" / "browser_ui_close" to the owner, and the site table that turns a site
// index into the web page to open. Owned by the browser hand-off, which terminates it before release.
#pragma once

#include <cstdint>
#include <string>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;

class CUIEtcBrowser : public CWidgetBase {
public:
    // Sites of the site table; kSiteAddress means the caller's own address.
    enum eSITE : int32_t {
        kSiteAddress = -1,
        kSiteOfficial = 0,
        kSiteTwitter,
        kSiteFacebook,
        kSiteYoutube,
        kSiteAdvertising,
        kSiteCount
    };
    // Web pages of CNetworkManager::GetURL, by site.
    static const int mURL[kSiteCount];

    // The verify dialog ("UI/dialog_verify.json").
    static constexpr int kDialogType = 15;
    static constexpr const char* kWordOpen = "browser_ui_open";
    static constexpr const char* kWordClose = "browser_ui_close";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased; the dialog is open on return. `delegate` may be null (presses then only sound).
    static CUIEtcBrowser* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, eSITE site);
    ~CUIEtcBrowser() override;
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, eSITE site);

    // The address of the site's web page; the official page's for kSiteAddress or an unknown site.
    std::string GetURL() const;
    // Re-entry of the hand-off's scene: the confirm has been answered elsewhere, so the scene goes.
    void ReInitialize();
    // Destroys the dialog; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eSITE GetSite() const { return mSite; }

private:
    void CallbackYes(eng::Ref* sender);
    void CallbackNo(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eSITE mSite = kSiteAddress;
};
