/*
 * Holds the background table and reads rows from it; the pointers returned stay valid for the
 * whole run because the table is constant and static.
 */
#include "data/tMapResourceParam.h"

#include <cstring>

namespace {

// Row 0 has to stay "bg00", since FindDefault returns the first row without checking its id.
const tMapResourceParam gMapResourceParam[] = {
    {"bg00", "ef910", "ef710", "ef720", nullptr, 0, 0, nullptr, 0, 0},
    {"bg01", "ef911", "ef711", "ef721", "pe70_01a", 820, 330, "pe70_01b", 900, 450},
    {"bg02", "ef912", "ef712", "ef722", nullptr, 0, 0, nullptr, 0, 0},
    {"bg03", "ef913", "ef713", "ef723", "pe70_03", 900, 450, nullptr, 0, 0},
    {"bg04", "ef914", "ef714", "ef724", "pe70_04", 770, 170, nullptr, 0, 0},
    {"bg05", "ef915", "ef715", "ef725", "pe70_05", 650, 190, nullptr, 0, 0},
    {"bg06", "ef916", "ef716", "ef726", nullptr, 0, 0, nullptr, 0, 0},
};

}  // namespace

const tMapResourceParam* tMapResourceParam::Find(const char* id) {
    if (id == nullptr) return nullptr;
    for (const tMapResourceParam& row : gMapResourceParam) {
        if (std::strcmp(row.mId, id) == 0) return &row;
    }
    return nullptr;
}

const tMapResourceParam* tMapResourceParam::FindDefault() {
    return &gMapResourceParam[0];
}

// Any index but 1, even 2 or -1, means particle 0. The name can be null, as for "bg00".
const char* tMapResourceParam::pParticle(int i) const {
    return i == 1 ? mParticle1 : mParticle0;
}

// A missing particle gives (0, 0), which looks like a real position, so test the name first. For
// "bg01", index 1 gives (900, 450).
eng::Point tMapResourceParam::pParticlePos(int i) const {
    if (i == 1) return {static_cast<float>(mParticle1X), static_cast<float>(mParticle1Y)};
    return {static_cast<float>(mParticle0X), static_cast<float>(mParticle0Y)};
}
