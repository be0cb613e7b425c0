/*
 * Shows download progress and lets the player repeat a failed step. init stacks a touch layer with
 * the panel on a modal window, and SetProgressRate feeds that panel. DownloadError stores the
 * retry action and opens a dialog whose button runs it. The window owns one reference each to the
 * layer, the panel and the stored retry.
 */
#include "title/CTitleDownloadUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "network/CNetworkSceneBase.h"
#include "ui/title/CUIDownloadUpdate.h"

const char* const gNetworkText_Error_Download = "ダウンロードに失敗しました。\nエラー番号:<%s>\n<%s>";

CTitleDownloadUpdate::~CTitleDownloadUpdate() {
    Terminate();
    // Terminate closes the dialog but keeps the retry, so its reference is given back here.
    if (mRetry) mRetry->release();
    mRetry = nullptr;
    if (mLayer) mLayer->release();
}

bool CTitleDownloadUpdate::init() {
    if (!CAppModalWindow::init()) return false;
    setModalPriority(kWindowPriority);
    IsTouch(true);
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    mLayer->retain();
    addChild(mLayer);
    // This gives -1001 against the window's -1000, which puts the panel's layer ahead of the
    // window.
    mLayer->setTouchPriority(kWindowPriority - 1);
    mPanel = CUIDownloadUpdate::create(mLayer, this);
    if (mPanel) {
        mPanel->retain();
    } else {
        eng::LogError("the download panel cannot be built; the download goes on without it");
    }
    return true;
}

void CTitleDownloadUpdate::Terminate() {
    if (mPanel) {
        mPanel->release();
        mPanel = nullptr;
    }
    DestroyErrorDialog();
}

void CTitleDownloadUpdate::callbackMenu(const char* command) {
    // The null check comes first because building a string_view from a null pointer is undefined.
    if (command && std::string_view(command) == CUIDownloadUpdate::kFinishCommand) {
        ++mFinishCount;
        SetNextScene();
    }
}

void CTitleDownloadUpdate::SetProgressRate(float percent) {
    if (!mPanel) return;
    // NaN is sorted out first since std::clamp would pass it through: its comparisons with NaN are
    // all false. So 130 becomes 100, -5 becomes 0 and NaN becomes 0.
    mProgressRate = std::isnan(percent) ? kRateMin : std::clamp(percent, kRateMin, kRateMax);
    mPanel->SetProgress(mProgressRate, kRateMax);
}

void CTitleDownloadUpdate::DownloadError(eng::CallFunc* retry, const char* status, const char* detail) {
    // The new retry is retained before the old one is released, so passing the same action again
    // cannot destroy it in between.
    if (retry) retry->retain();
    if (mRetry) mRetry->release();
    mRetry = retry;
    DestroyErrorDialog();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return;
    mErrorDialog =
        dialogs->CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, true, nullptr);
    if (!mErrorDialog) return;
    char text[512];
    // Null strings become empty ones, as "%s" must not get a null pointer. Text beyond 511 bytes
    // is cut off.
    std::snprintf(text, sizeof text, gNetworkText_Error_Download, status ? status : "", detail ? detail : "");
    mErrorDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    mErrorDialog->SetLabelScale(CAppModalUI2::kLabel1, kErrorLabelScale);
    mErrorDialog->SetButtonText(CAppModalUI2::kButton1, gNetworkText_Error_Button_Retry);
    mErrorDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CTitleDownloadUpdate::callbackReleaseButton_Retry));
}

void CTitleDownloadUpdate::callbackReleaseButton_Retry(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    if (eng::CallFunc* retry = mRetry) {
        // Clearing the member first makes the retry run once; the local pointer carries the
        // reference that is released after execute().
        mRetry = nullptr;
        retry->execute();
        retry->release();
    }
    DestroyErrorDialog();
}

void CTitleDownloadUpdate::DestroyErrorDialog() {
    if (mErrorDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance)
            dialogs->DestroyModalUI(mErrorDialog);
    }
    mErrorDialog = nullptr;
}
