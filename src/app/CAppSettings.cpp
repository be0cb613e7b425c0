/*
 * Holds the program's settings in one shared object that starts out with the built-in defaults.
 * The constructor calls ResetToDefaults, so a fresh object and a reset one are the same.
 */
#include "app/CAppSettings.h"

#include <algorithm>

#ifndef BRIVEL_DEVELOPER_ACTIONS
// A build can define this itself; without that, developer actions are off by default.
#define BRIVEL_DEVELOPER_ACTIONS 0
#endif

const bool CAppSettings::kDefaultDeveloperActions = BRIVEL_DEVELOPER_ACTIONS != 0;

CAppSettings::CAppSettings() {
    ResetToDefaults();
}

CAppSettings& CAppSettings::Instance() {
    static CAppSettings settings;
    return settings;
}

void CAppSettings::ResetToDefaults() {
    mResourceFileKey = kDefaultResourceFileKey;
    mSystemFileKey = kDefaultSystemFileKey;
    // The destination must have room for every default entry, as the copy does not check its size.
    std::copy(std::begin(kDefaultFileCipherTables), std::end(kDefaultFileCipherTables),
              mFileCipherTables.begin());
    mApplicationServerUrl = kDefaultApplicationServerUrl;
    mWebServerUrl = kDefaultWebServerUrl;
    mResourceServerUrl = kDefaultResourceServerUrl;
    mReplyKey = kDefaultReplyKey;
    mMaxReplyBytes = kDefaultMaxReplyBytes;
    mMaxDownloadBytes = kDefaultMaxDownloadBytes;
    mDeveloperActions = kDefaultDeveloperActions;
    for (std::string& link : mOutsideLinkUrls) link.clear();
    mShareLinkUrl.clear();
}
