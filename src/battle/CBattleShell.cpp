// The shell: volleys, the fixed-step update of the live bullets and the base-point rule.
#include "battle/CBattleShell.h"

#include <algorithm>

#include "battle/CBattleBullet.h"
#include "battle/CBattleDelegate.h"

// Puts the shell back to its state at a turn's start. Bullets still listed are released first, and
// the recorded hit, end state and step clock start afresh. The volley counter is left alone so
// that tags stay distinct across turns.
void CBattleShell::Initialize(float direction) {
    ReleaseAll();
    mInStep = false;
    mHitRecorded = false;
    mDirection = direction;
    mHit = eng::Point();
    mEndState = kEndNone;
    mTime.Init(0.0f);
}

namespace {
// Volley layouts that put every bullet at the gun (5 part-way along the path, 6 at the muzzle).
constexpr int kLayoutAtGunPartWay = 5;
constexpr int kLayoutAtGun = 6;
bool IsLaidAtGun(const tBulletParam& row) {
    return row.LayoutKind() == kLayoutAtGunPartWay || row.LayoutKind() == kLayoutAtGun;
}
}  // namespace

// Builds the volley in three moves: the record lays out the entries, an aimed launch may shift
// them, and one bullet is created per entry. A kind with no record returns 0 before a volley
// number is used up.
unsigned CBattleShell::Fire(CBattleDelegate* mediator, const tCardParamEx& card, int kind,
                            const tBattleGunPower& power, const eng::Point& baseL, CBattleMoveAction* monster,
                            eng::Sprite* sprite, uint8_t a, uint8_t b, const float* sizeRates,
                            const eng::Point* aimL) {
    tBulletParamEx bullet = card.BulletEx(kind);
    const tBulletParam* row = bullet.mParam;
    if (!row) return 0;
    bullet.mExtraA = a;
    bullet.mExtraB = b;
    if (sizeRates && monster) {
        bullet.mSizeRate1 = sizeRates[0];
        bullet.mSizeRate2 = sizeRates[1];
    }
    const float flyWaitRate = row->FlyWaitRate();
    // Counted up before use, so the first volley gets tag 1, and all bullets of one volley share
    // the tag.
    const int tag = static_cast<int>(++mVolley);
    const tBulletParam::nType type = row->Type();
    // Heal and shield bullets work on the firing side, so their layout is built around ship 0's
    // rectangle; all other types use ship 1's.
    const bool targetsDefender = type != tBulletParam::kTypeHeal && type != tBulletParam::kTypeShield;
    const eng::Rect target = mediator ? mediator->ShipColRect(targetsDefender ? 1 : 0) : eng::Rect();
    std::vector<tBulletAppear> entries = row->Appear(baseL, target, power.mAngle, power.mStrength,
                                                     power.mDirection >= 0.0f, targetsDefender, mediator);
    // Bullets laid on the target fly from where they appear, so a launch aimed from the gun would miss
    // the point the enemy chose; the volley keeps its shape and begins there. Volleys at the gun fly
    // from the gun along the aimed launch.
    if (aimL && !entries.empty() && !IsLaidAtGun(*row)) {
        // One shift for all entries keeps their spacing. With entries at x 400 and 430 and an aim
        // at x 500, the shift is 100 and they start at 500 and 530.
        const eng::Point shift = *aimL - entries.front().mPoint;
        for (tBulletAppear& entry : entries) entry.mPoint = entry.mPoint + shift;
    }
    unsigned fired = 0;
    for (const tBulletAppear& entry : entries) {
        const tBattleGunPower one{entry.mAngle, entry.mPower, power.mDirection};
        CBattleBullet* shot = CBattleBullet::create(mediator, card, bullet, one, entry.mPoint, entry.mDelay,
                                                    flyWaitRate, monster, sprite);
        if (!shot) continue;
        shot->setTag(tag);
        _PushBack(shot);
        // The list holds the reference create gave.
        shot->release();
        ++fired;
    }
    return fired;
}

// The list owns one reference per bullet, given back when the bullet is dropped. During a step the
// bullet waits in mPending, so mBullets is not resized while Update walks it.
void CBattleShell::_PushBack(CBattleBullet* bullet) {
    if (!bullet) return;
    bullet->retain();
    (mInStep ? mPending : mBullets).push_back(bullet);
}

// Runs whole fixed steps, at most kMaxStepsPerFrame per call, so a long frame cannot cause an
// unbounded burst of work.
void CBattleShell::Update(float dt, CBattleDelegate* mediator) {
    const int steps = std::min(mTime.Update(dt), CTime60::kMaxStepsPerFrame);
    for (int s = 0; s < steps; ++s) {
        mInStep = true;
        size_t i = 0;
        while (i < mBullets.size()) {
            CBattleBullet* bullet = mBullets[i];
            bullet->Progress(CTime60::kStepSeconds, mediator);
            const CBattleBullet::nState state = bullet->GetState();
            if (state == CBattleBullet::kStateHeld || state == CBattleBullet::kStateEnd) {
                // The hit has to be read before the release below, which may destroy the bullet.
                MemHit(bullet);
                mBullets.erase(mBullets.begin() + static_cast<std::ptrdiff_t>(i));
                if (state == CBattleBullet::kStateHeld) {
                    // A gone bullet outranks a held one: once kEndGone is set, later held bullets
                    // leave it as it is.
                    if (mEndState != kEndGone) mEndState = kEndHeld;
                } else {
                    mEndState = kEndGone;
                }
                // Held bullets are kept by their controller, which took its own reference.
                bullet->release();
                // The erase moved the next bullet into slot i, so the index stays put; advancing
                // would skip that bullet.
                continue;
            }
            ++i;
        }
        mInStep = false;
        // Bullets born in this step join here and make their first progress in the next one.
        mBullets.insert(mBullets.end(), mPending.begin(), mPending.end());
        mPending.clear();
    }
}

// Keeps the first hit point only; later hits are ignored until Initialize clears the flag.
void CBattleShell::MemHit(const CBattleBullet* bullet) {
    eng::Point p;
    if (mHitRecorded || !bullet || !bullet->HitPoint(&p)) return;
    mHit = p;
    mHitRecorded = true;
}

bool CBattleShell::HitPoint(eng::Point* out) const {
    if (mHitRecorded && out) *out = mHit;
    return mHitRecorded;
}

// Looks at mBullets only, so bullets still waiting in mPending do not count.
eng::Point CBattleShell::BasePosL() const {
    std::vector<eng::Point> points;
    points.reserve(mBullets.size());
    for (const CBattleBullet* bullet : mBullets) points.push_back(bullet->BasePositionL());
    return CalcBasePosL(points, mDirection >= 0.0f);
}

// x and y are chosen separately and may come from different bullets: (300, 120) and (500, 80) give
// (500, 120) with largestX and (300, 120) without. No points give (0, 0) or (2048, 0).
eng::Point CBattleShell::CalcBasePosL(const std::vector<eng::Point>& points, bool largestX) {
    eng::Point base(largestX ? 0.0f : kSmallestXStart, 0.0f);
    for (const eng::Point& p : points) {
        base.x = largestX ? std::max(base.x, p.x) : std::min(base.x, p.x);
        base.y = std::max(base.y, p.y);
    }
    return base;
}

// Empties both lists before the first release, so code run by a bullet's destruction finds no
// half-released entries.
void CBattleShell::ReleaseAll() {
    std::vector<CBattleBullet*> all;
    all.swap(mBullets);
    all.insert(all.end(), mPending.begin(), mPending.end());
    mPending.clear();
    for (CBattleBullet* bullet : all) bullet->release();
}

void CBattleShell::Terminate() {
    ReleaseAll();
}
