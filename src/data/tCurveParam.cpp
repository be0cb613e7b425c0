/*
 * Static lookups into the master tables held by CResourceData, plus the small calculations that
 * belong to these records. Each lookup goes through Data() first, so until that instance exists it
 * answers null or 0, or leaves the caller's list as it was.
 */
#include "data/tCurveParam.h"

#include <cstdio>
#include <cstring>

#include "app/CAppTool.h"
#include "data/CResourceData.h"

namespace {

const CResourceData* Data() {
    return CResourceData::Instance();
}

constexpr int kFirstOtherSideType = 4;
constexpr int kLastOtherSideType = 9;
constexpr float kPercent = 100.0f;
constexpr size_t kTipIdSize = 16;
// The bullet move kind (tBulletParam::nMove) that the buff types test for.
constexpr int kMoveOne = 1;

}  // namespace

const tCurveParam* tCurveParam::Find(const char* id) {
    return Data() ? Data()->pCurve(id) : nullptr;
}

// A missing curve counts as 0, so the result can be added to a base value without a check. Index
// 150 reads entry 100.
unsigned tCurveParam::ValueOf(const char* id, unsigned index) {
    const tCurveParam* curve = Find(id);
    return curve ? MasterTruncate(curve->Value(index)) : 0;
}

const tConstParam* tConstParam::Find(const char* name) {
    return Data() ? Data()->pConst(name) : nullptr;
}

// Null means either that no row has the id or that the row's own text is null.
const char* tZakoParam::Find(const char* id) {
    const tZakoParam* row = Data() ? Data()->pZako(id) : nullptr;
    return row ? row->Value() : nullptr;
}

unsigned tZakoParam::Size() {
    return Data() ? Data()->NumZako() : 0;
}

const tBuffParam* tBuffParam::Find(const char* id) {
    return Data() ? Data()->pBuff(id) : nullptr;
}

bool tBuffParam::IsSelf() const {
    return Type() < kFirstOtherSideType || Type() > kLastOtherSideType;
}

// Rates are percentages on top of 100: RateA 50 gives 1.5, -30 gives 0.7. Types 4 to 7 repeat the
// conditions of 0 to 3; a combination that does not match gives the neutral 1.
float tBuffParam::TypeRate(int move, int status) const {
    float a = (static_cast<float>(RateA()) + kPercent) / kPercent;
    float b = (static_cast<float>(RateB()) + kPercent) / kPercent;
    switch (Type()) {
        case 0:
        case 4:
            return move != kMoveOne && status == kStatus0 ? a : 1.0f;
        case 1:
        case 5:
            return move == kMoveOne && status == kStatus1 ? a : 1.0f;
        // Only this pair uses RateB: status 1 takes a, status 0 takes b.
        case 2:
        case 6:
            return status == kStatus1 ? a : (status == kStatus0 ? b : 1.0f);
        case 3:
        case 7:
            return status == kStatus2 ? a : 1.0f;
        default:
            return 1.0f;
    }
}

const tSkillResourceParam* tSkillResourceParam::Find(const char* id) {
    return Data() ? Data()->pSkillResource(id) : nullptr;
}

const tTipsParam* tTipsParam::Find(const char* id) {
    return Data() ? Data()->pTips(id) : nullptr;
}

void tTipsParam::Find(int n, std::vector<const tTipsParam*>& list) {
    int count = static_cast<int>(Data() ? Data()->NumTips() : 0);
    for (int i = 0; i < n; ++i) {
        int index = static_cast<int>(MasterTruncate(CAppTool::RandArea(0.0f, static_cast<float>(count))));
        // A draw equal to count would be one past the last tip. With no tips this gives -1, which
        // the next line brings back to 0.
        if (index > count - 1) index = count - 1;
        if (index < 0) index = 0;
        char id[kTipIdSize];
        // The id is rebuilt from the number, 7 giving ti0007, so only tips whose ids follow this
        // pattern below the row count can be drawn.
        std::snprintf(id, sizeof(id), "ti%04d", index);
        if (const tTipsParam* tip = Find(id)) list.push_back(tip);
    }
}

const tCompositeParam* tCompositeParam::Find(const char* id) {
    return Data() ? Data()->pComposite(id) : nullptr;
}

void tCompositeParam::Find(time_t now, std::vector<const tCompositeParam*>& list) {
    if (Data()) Data()->pComposite(now, list);
}

const tDownloadMemoParam* tDownloadMemoParam::Find(const char* id) {
    return Data() ? Data()->pDownloadMemo(id) : nullptr;
}

void tDownloadMemoParam::Find(time_t now, std::vector<const tDownloadMemoParam*>& list) {
    if (Data()) Data()->pDownloadMemo(now, list);
}

const tBannerParam* tBannerParam::Find(const char* id) {
    return Data() ? Data()->pBanner(id) : nullptr;
}

void tBannerParam::Find(time_t now, std::vector<const tBannerParam*>& list) {
    if (Data()) Data()->pBanner(now, list);
}

const char* tBannerParam::ConvertToJampScene(const char* word) {
    if (!word) return nullptr;
    if (std::strcmp(word, "gacha") == 0) return "menugacha";
    if (std::strcmp(word, "shop") == 0) return "menushop";
    if (std::strcmp(word, "quest") == 0) return "menumap";
    return "menuhome";
}
