/*
 * Answers title screen queries from the save data, with 0 standing in when there is none, and
 * forwards frame rate requests to CAppSpeed.
 */
#include "app/CGameTool.h"

#include <cstdio>

#include "app/CAppSpeed.h"
#include "data/CSaveData.h"

namespace {

// The app version the title screen shows before the resource version.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 1;
constexpr int kVersionPatch = 2;
constexpr size_t kVersionTextSize = 48;

}  // namespace

void CGameTool::FixFps(bool set, uint32_t bits) {
    CAppSpeed::FixFps(set, bits);
}

int CGameTool::TitleUserId() {
    const tSaveData* save = tSaveData::Instance();
    return save ? save->GetUserId() : 0;
}

std::string CGameTool::TitleVersion() {
    const tSaveData* save = tSaveData::Instance();
    char text[kVersionTextSize];
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", kVersionMajor, kVersionMinor, kVersionPatch,
                  save ? save->GetResourceVersion() : 0);
    return text;
}
