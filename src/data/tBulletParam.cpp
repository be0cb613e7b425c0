/*
 * Answers queries about bullet rows and pairs a row with the values of the bullet in use. Bullet
 * and position lookups go through the shared master data and give null while it is absent.
 * tBulletParamEx only points to its row, which must outlive it, and forwards scale and picture
 * queries there with its own level and element. Picture ids pass through a family table that swaps
 * a base id for the one of the element.
 */
#include "data/tBulletParam.h"

#include <cmath>
#include <cstring>

#include "app/CAppTool.h"
#include "data/CResourceData.h"
#include "data/tBomParam.h"
#include "data/tCurveParam.h"

namespace {

constexpr float kBulletScaleFactor = 0.25f;
constexpr float kBomScaleFactor = 0.1f;
constexpr int kEndRuleTime = 1;
constexpr int kEndRuleTop = 2;
constexpr int kLayoutPartWay = 5;
constexpr float kDegreesToRadians = static_cast<float>(M_PI / 180.0);

// The picture families: each stands for six ids chosen by element 0..5.
constexpr int kFamilySize = 6;
struct tFamily {
    const char* mId;
    const char* mMembers[kFamilySize];
};
constexpr tFamily kFamilies[] = {
    {"tm010", {"tm010", "tm011", "tm012", "tm013", "tm014", "tm015"}},
    {"tm020", {"tm020", "tm021", "tm022", "tm023", "tm024", "tm025"}},
    {"ef021", {"ef021", "ef022", "ef023", "ef024", "ef025", "ef026"}},
    {"ef010", {"ef010", "ef011", "ef012", "ef013", "ef014", "ef015"}},
};

// Only a family's base id is swapped: element 2 turns "tm010" into "tm012", while "tm012" itself
// matches no family and stays. An element that is still outside 0 to 5 after the full-form shift
// also leaves the id as it is.
const char* FamilyMember(const char* id, nElement element) {
    if (!id) return nullptr;
    // A full form draws with the pictures of its element.
    int member = element;
    // Shifts the full forms down so that the first of them lands on kElementFirst and the others
    // follow in the same order.
    if (member >= kElementFullFirst && member <= kElementFullLast)
        member -= kElementFullFirst - kElementFirst;
    for (const tFamily& family : kFamilies) {
        if (std::strcmp(family.mId, id) != 0) continue;
        return member >= 0 && member < kFamilySize ? family.mMembers[member] : id;
    }
    return id;
}

float CurveScale(const char* curveId, unsigned level, float factor) {
    const tCurveParam* curve = tCurveParam::Find(curveId);
    return curve ? curve->Value(level) * factor : factor;
}

}  // namespace

const tBulletParam* tBulletParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pBullet(id) : nullptr;
}

float tBulletParam::BulletScale(unsigned level) const {
    return CurveScale(CurveId(), level, kBulletScaleFactor);
}

float tBulletParam::BomScale(unsigned level) const {
    return CurveScale(CurveId(), level, kBomScaleFactor);
}

float tBulletParam::LimitGunAngle() const {
    // The row holds degrees, so an end value of 90 gives about 1.571.
    return EndRule() == kEndRuleTop ? EndValue() * kDegreesToRadians : -1.0f;
}

float tBulletParam::Life() const {
    return EndRule() == kEndRuleTime ? EndValue() : LifeTime();
}

float tBulletParam::FlyWaitRate() const {
    return LayoutKind() == kLayoutPartWay ? 1.0f : 0.0f;
}

const tBomParam* tBulletParam::pBom() const {
    return tBomParam::Find(BomId());
}

const tBuffParam* tBulletParam::pBuff() const {
    // The same field names a skill resource in a skill bullet, so the type is checked before it is
    // read as a buff id.
    return Type() == kTypeBuff && SubId() ? tBuffParam::Find(SubId()) : nullptr;
}

const tSkillResourceParam* tBulletParam::pSkillResource() const {
    return tSkillResourceParam::Find(SubId());
}

const tBulletPosParam* tBulletParam::pPosParam() const {
    const char* id = PosId();
    if (!id) return nullptr;
    const CResourceData* data = CResourceData::Instance();
    if (!data) return nullptr;
    if (std::strcmp(id, "random") != 0) return data->pBulletPos(id);
    unsigned n = data->NumBulletPos();
    // An empty table must end here, because the modulo below would divide by zero.
    if (n == 0) return nullptr;
    float r = CAppTool::Rand();
    // The modulo keeps the index in range even for a draw of exactly 1: with 8 records, 0.99 picks
    // index 7 and 1.0 wraps to 0.
    return data->pBulletPosByIndex(MasterTruncate(r * static_cast<float>(n)) % n);
}

const char* tBulletParam::pBulletResource(int index, nElement element) const {
    return FamilyMember(Picture(index), element);
}

const char* tBulletParam::pBomResource(int index, nElement element) const {
    return FamilyMember(BomPicture(index), element);
}

const tBulletPosParam* tBulletPosParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pBulletPos(id) : nullptr;
}

void tBulletParamEx::Initialize(const tBulletParam* row, unsigned level, unsigned power, nElement element) {
    mParam = row;
    // Only 16 bits are kept, so a level must stay below 65536 to survive.
    mLevel = static_cast<uint16_t>(level);
    mPower = power;
    mElement = element;
    mSizeRate1 = 1.0f;
    mSizeRate2 = 1.0f;
}

float tBulletParamEx::BulletFuncScale() const {
    return mParam ? mParam->BulletScale(mLevel) : 0.0f;
}

float tBulletParamEx::BomFuncScale() const {
    return mParam ? mParam->BomScale(mLevel) : 0.0f;
}

const char* tBulletParamEx::pBulletResource(int index) const {
    return mParam ? mParam->pBulletResource(index, mElement) : nullptr;
}

const char* tBulletParamEx::pBomResource(int index) const {
    return mParam ? mParam->pBomResource(index, mElement) : nullptr;
}
