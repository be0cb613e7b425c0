/*
 * Looks up scroll curves in constant tables and evaluates them at a running time. A controller is
 * bound to one background row at creation; Regist then resolves part names to curves once, and Get
 * reads them by position, so the order of the Regist calls fixes the indexes.
 */
#include "data/CBGParamCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Each part ends where the part before it in its group starts, so when all jump back together the
// row of values looks unbroken: uv02 arrives at 0 just as uv01 returns to 0. The null name must
// stay last, as FindOne stops on it.
const tBGParamOne gBG00Curves[] = {
    {"bg00_yama01_uv00", 4000, -484, -938},
    {"bg00_yama01_uv01", 4000, -30, -484},
    {"bg00_yama01_uv02", 4000, 424, -30},
    {"bg00_yama01_uv03", 4000, 878, 424},
    {"bg00_uv00", 2000, -454, -908},
    {"bg00_uv01", 2000, 0, -454},
    {"bg00_uv02", 2000, 454, 0},
    {"bg00_uv03", 2000, 908, 454},
    {nullptr, 0, 0, 0},
};

const tBGParamOne gBG01Curves[] = {
    {"bg01_uv00", 2000, -453, -906}, {"bg01_uv01", 2000, 0, -453}, {"bg01_uv02", 2000, 453, 0},
    {"bg01_uv03", 2000, 906, 453},   {nullptr, 0, 0, 0},
};

const tBGParam gBGParam[] = {
    {"bg00", gBG00Curves},
    {"bg01", gBG01Curves},
};

}  // namespace

float tBGParamOne::Get(float time) const {
    // Whole periods elapsed, by integer division of the truncated values (double keeps it exact and
    // free of overflow); a period below 1 has no whole periods to count.
    const double wholePeriod = std::trunc(static_cast<double>(mPeriod));
    // For time 4500 and period 2000, k is 2, the phase 500 and x 0.25; a curve from 0 to -454 then
    // gives -113.5.
    const double k =
        wholePeriod >= 1.0 ? std::trunc(std::trunc(static_cast<double>(time)) / wholePeriod) : 0.0;
    const float phase = time - mPeriod * static_cast<float>(k);
    // The clamp holds the end value once a period below 1 has run out, and the start value for
    // negative times. A period of zero or less stays at the start, which also avoids the division.
    const float x = mPeriod > 0.0f ? std::clamp(phase / mPeriod, 0.0f, 1.0f) : 0.0f;
    return mStart + (mEnd - mStart) * x;
}

const tBGParam* tBGParam::Find(const char* id) {
    if (id == nullptr) return nullptr;
    for (const tBGParam& row : gBGParam) {
        if (std::strcmp(row.mId, id) == 0) return &row;
    }
    return nullptr;
}

const tBGParamOne* tBGParam::FindOne(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const tBGParamOne* curve = mCurves; curve->mName != nullptr; ++curve) {
        if (std::strcmp(curve->mName, name) == 0) return curve;
    }
    return nullptr;
}

std::unique_ptr<CBGParamCtrl> CBGParamCtrl::create(const char* backgroundId) {
    const tBGParam* row = tBGParam::Find(backgroundId);
    if (row == nullptr) return nullptr;
    // The constructor is private, so make_unique cannot be used. `row` is not null here, and
    // Regist relies on that.
    return std::unique_ptr<CBGParamCtrl>(new CBGParamCtrl(row));
}

void CBGParamCtrl::Regist(const char* partName) {
    mCurves.push_back(mParam->FindOne(partName));
}

void CBGParamCtrl::Get(float& out, int index) const {
    // `out` keeps its old value here, so the caller can preset a default.
    if (index < 0 || static_cast<size_t>(index) >= mCurves.size()) return;
    if (const tBGParamOne* curve = mCurves[static_cast<size_t>(index)]) out = curve->Get(mElapsed);
}
