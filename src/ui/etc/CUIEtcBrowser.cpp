/*
 * Puts a yes/no dialog on screen and reports the answer to the delegate as a word; it neither
 * opens the page nor closes itself on a press. The owner reacts to the word, can ask GetURL for
 * the address of the site given at creation, and ends the dialog through Terminate or by releasing
 * the panel.
 */
#include "ui/etc/CUIEtcBrowser.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "network/CNetworkManager.h"
#include "ui/CMenuTexts.h"
#include "ui/CUIDelegate.h"

// Indexed by eSITE, so the order must follow the enum: kSiteOfficial takes 18 and
// kSiteAdvertising, the last, takes 17. A site added to the enum without an entry here would
// silently get 0.
const int CUIEtcBrowser::mURL[kSiteCount] = {18, 19, 20, 21, 17};

CUIEtcBrowser* CUIEtcBrowser::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, eSITE site) {
    return eng::MakeInitialized<CUIEtcBrowser>(
        [&](CUIEtcBrowser* panel) { return panel->init(layer, delegate, site); });
}

CUIEtcBrowser::~CUIEtcBrowser() {
    Terminate();
}

bool CUIEtcBrowser::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, eSITE site) {
    mSite = site;
    mDelegate = delegate;
    mLayer = layer;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs == nullptr) return false;
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, false, nullptr);
    if (mDialog == nullptr) return false;
    dialogs->show(mDialog, true, false);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gEtcMenu_Browser);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gShipMenu_ConstractWin_Reset_Yes);
    // The cast turns a pointer to this class's method into the general selector type; it is valid
    // because the target passed with it is this same object.
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                static_cast<eng::SEL_CallFuncO>(&CUIEtcBrowser::CallbackYes));
    mDialog->SetButtonText(CAppModalUI2::kButton2, gShipMenu_ConstractWin_Reset_No);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                static_cast<eng::SEL_CallFuncO>(&CUIEtcBrowser::CallbackNo));
    return true;
}

std::string CUIEtcBrowser::GetURL() const {
    // The range check keeps kSiteAddress, which is -1, from indexing before the table; it falls
    // back to entry 0 and so to action 18.
    const int site = mSite >= 0 && mSite < kSiteCount ? mSite : kSiteOfficial;
    return CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(mURL[site]));
}

void CUIEtcBrowser::ReInitialize() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}

void CUIEtcBrowser::Terminate() {
    CAppModalUIManager::Close(mDialog);
}

void CUIEtcBrowser::CallbackYes(eng::Ref*) {
    // The sound below reads no member, so the panel's state is not needed once the delegate has
    // acted.
    if (mDelegate != nullptr) mDelegate->callbackMenu(kWordOpen);
    CAppSound::PlaySE(kSoundOk, false);
}

void CUIEtcBrowser::CallbackNo(eng::Ref*) {
    if (mDelegate != nullptr) mDelegate->callbackMenu(kWordClose);
    CAppSound::PlaySE(kSoundCancel, false);
}
