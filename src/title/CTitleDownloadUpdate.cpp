#include "title/CTitleDownloadUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "engine/action/ActionInstant.h"
#include "network/CNetworkSceneBase.h"

const char* const gNetworkText_Error_Download = "ダウンロードに失敗しました。\nエラー番号:<%s>\n<%s>";

CTitleDownloadUpdate::~CTitleDownloadUpdate() {
    DestroyErrorDialog();
    if (mRetry) mRetry->release();
}

void CTitleDownloadUpdate::SetProgressRate(float percent) {
    if (!GetLayer()) return;
    mProgressRate = std::isnan(percent) ? kRateMin : std::clamp(percent, kRateMin, kRateMax);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(mProgressRate));
    CAppUIUtil::SetText(GetLayer(), kProgressLabel, text);
}

void CTitleDownloadUpdate::DownloadError(eng::CallFunc* retry, const char* status, const char* detail) {
    Record("DownloadError", nullptr, status ? status : "");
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
    std::snprintf(text, sizeof text, gNetworkText_Error_Download, status ? status : "", detail ? detail : "");
    mErrorDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    mErrorDialog->SetLabelScale(CAppModalUI2::kLabel1, kErrorLabelScale);
    mErrorDialog->SetButtonText(CAppModalUI2::kButton1, gNetworkText_Error_Button_Retry);
    mErrorDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CTitleDownloadUpdate::callbackReleaseButton_Retry));
}

void CTitleDownloadUpdate::callbackReleaseButton_Retry(eng::Ref* sender) {
    Record("callbackReleaseButton_Retry");
    CAppSound::PlaySE(kSoundOK, false);
    if (eng::CallFunc* retry = mRetry) {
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
