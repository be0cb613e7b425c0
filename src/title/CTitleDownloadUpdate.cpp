#include "title/CTitleDownloadUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/CAppUIUtil.h"

void CTitleDownloadUpdate::SetProgressRate(float percent) {
    if (!GetLayer()) return;
    mProgressRate = std::isnan(percent) ? kRateMin : std::clamp(percent, kRateMin, kRateMax);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(mProgressRate));
    CAppUIUtil::SetText(GetLayer(), kProgressLabel, text);
}
