// The battle mediator's bullet side: hit tests of flying bullets against shields and monsters, chain
// explosions of lying bombs, the bites of explosions, spawning bombs and heals, and the volleys of
// monsters and found scratch bombs.
#include "battle/CBattleDelegate.h"

#include <cmath>

#include "battle/CBattleBom.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleMoveAction.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShip.h"
#include "battle/tBomAppear.h"
#include "data/tBomParam.h"
#include "effect/CEffectManager.h"
#include "engine/base/Log.h"

namespace {

// Resolves bullets in flight and bombs lying on the map for the current turn; in the per-side
// arrays, index 0 is the attacker and 1 the defender. Flying bullets are tested against mShield[1]
// and mShips[1], while Bom adds lying bombs to mStay[0] and ChainBom sets them off from there. An
// explosion enters through ClipBom, which bites the defender and then chains to the bombs it
// touches. A bomb or breaking shield is pushed to the shell before its state changes. Monster and
// scratch volleys fill a card and pass it to the shell's Fire.
CBattleBullet* BulletAt(const CBattleBomCtrl* ctrl, size_t index) {
    return ctrl ? dynamic_cast<CBattleBullet*>(ctrl->pAtBullet(index)) : nullptr;
}

constexpr float kRadToDeg = 180.0f / 3.14159265f;

}  // namespace

// Stops at the first shield in list order that collides. `give` ends as -1 for no effect on a
// shield, 1 for a broken shield and 2 for a bounce. Both outputs are reset before the early
// returns, so they are defined even when false comes back.
bool CBattleDelegate::HitShield(CBattleBulletSprite* sprite, const tBulletParamEx& bullet, int* give,
                                eng::Point* direction) {
    if (direction) *direction = eng::Point();
    if (give) *give = -1;
    CBattleBomCtrl* shields = mShield[1];
    if (!sprite || !shields || !mMap) return false;
    const tPosScale me = sprite->ClipPosScaleN(mMap->pNode());
    for (size_t i = 0; i < shields->SizeOfBullet(); ++i) {
        CBattleBullet* shield = BulletAt(shields, i);
        if (!shield || !shield->Sprite() || !shield->Sprite()->Collide(mMap->pNode(), me)) continue;
        // A pass-through bullet reports true with `give` still -1 and no direction, and the shield
        // is left untouched. Callers that need the effect must read `give`, not just the result.
        if (bullet.mParam && (bullet.mParam->Flags() & tBulletParam::kFlagPassThrough)) return true;
        if (shield->IsFlag(CBattleBullet::kFlagBoundShield)) {
            // Taken before the shield changes its picture.
            eng::Point d = shield->Sprite()->PositionW() - sprite->PositionW();
            // The vector runs from the bullet to the shield. A difference of (3, 4) has length 5
            // and becomes (0.6, 0.8).
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // Coinciding centres give no direction rather than a division by zero.
            if (length > 0.0f) d = eng::Point(d.x / length, d.y / length);
            if (direction) *direction = *direction + d;
            shield->State(CBattleBullet::kStateBoundShieldHit, this);
            if (give) *give = 2;
            return true;
        }
        // The extra reference keeps the shield alive through the hand-over and the break, even if
        // its list lets go of it in between.
        shield->retain();
        if (mShell) mShell->_PushBack(shield);
        shield->StateShieldBreak(this, bullet.mElement);
        shield->release();
        if (give) *give = 1;
        return true;
    }
    return false;
}

// The defender's ship does the test, with the bullet's rectangle given in the map node's space.
// Unlike HitShield, an early return leaves the outputs as the caller set them.
int CBattleDelegate::HitMonster(CBattleBulletSprite* sprite, const tBulletParamEx& bullet, uint32_t* give,
                                uint32_t* take, eng::Point* direction) {
    if (!sprite || !mShips[1] || !mMap || !bullet.mParam) return 0;
    const bool pass = (bullet.mParam->Flags() & tBulletParam::kFlagPassThrough) != 0;
    return mShips[1]->HitMonster(sprite->CollRect(mMap->pNode()), bullet.mParam->Move(), bullet.mElement,
                                 this, give, take, direction, pass);
}

// Explodes the attacker's held bombs that touch `sprite`. A tag of 0 excludes nobody, while
// another value spares bombs carrying that tag; the sprite itself is skipped by pointer. Returns
// whether at least one bomb went off.
bool CBattleDelegate::ChainBom(const CBattleScratchSprite* sprite, int tag) {
    CBattleBomCtrl* stay = mStay[0];
    if (!sprite || !stay || !mMap) return false;
    // Read once before the loop, so the whole pass tests the same area whatever the explosions do
    // to the sprite.
    const tPosScale at = sprite->ClipPosScaleN(mMap->pNode());
    bool any = false;
    size_t i = 0;
    while (i < stay->SizeOfBullet()) {
        CBattleBullet* bom = BulletAt(stay, i);
        const bool hit = bom && bom->Sprite() && bom->Sprite() != sprite &&
                         (tag == 0 || bom->getTag() != tag) && bom->GetState() == CBattleBullet::kStateHeld &&
                         bom->Sprite()->Collide(mMap->pNode(), at);
        if (!hit) {
            ++i;
            continue;
        }
        const size_t before = stay->SizeOfBullet();
        bom->retain();
        if (mShell) mShell->_PushBack(bom);
        bom->StateChainBom(this);
        bom->release();
        any = true;
        // The exploded bomb left the list; the next one moved into its place.
        if (stay->SizeOfBullet() >= before) ++i;
    }
    return any;
}

bool CBattleDelegate::HandAllToShell(CBattleBomCtrl* ctrl, bool explode) {
    if (!ctrl) return false;
    bool any = false;
    // The front entry is taken each time, so the starting count caps the passes: three bombs allow
    // three, even if one fails to leave the list. The size is checked as well because one
    // explosion may remove several.
    size_t guard = ctrl->SizeOfBullet();
    while (ctrl->SizeOfBullet() > 0 && guard-- > 0) {
        CBattleBullet* bom = BulletAt(ctrl, 0);
        if (!bom) break;
        bom->retain();
        if (mShell) mShell->_PushBack(bom);
        if (explode) {
            bom->StateChainBom(this);
        } else {
            bom->State(CBattleBullet::kStateEnd, this);
        }
        bom->release();
        any = true;
    }
    return any;
}

bool CBattleDelegate::ChainBomAll() {
    return HandAllToShell(mStay[0], true);
}

// Works on the defender's list and uses the end state, so these bombs vanish without chaining.
void CBattleDelegate::ChainBomEraseAll() {
    HandAllToShell(mStay[1], false);
}

// The result tells whether other bombs were set off, not whether the defender was hit: a hit that
// touches no lying bomb still returns false. The immunity check comes first, so an immune
// defender's monsters, hull and status display are all left alone.
bool CBattleDelegate::ClipBom(CBattleBom* bom) {
    CBattleShip* defender = mShips[1];
    if (!bom || !defender) return false;
    const tBattleBuffResult* buff = DefenceBuffResult();
    if (buff && buff->IsBuff(kImmuneBuffType)) return false;
    bom->HitMonster(this);
    if (!defender->Hit(bom, nullptr)) return false;
    ShakeUI(defender->IsPlayerSide() ? 0 : 1);
    return ChainBom(bom, 0);
}

void CBattleDelegate::Bom(const eng::Point& point, float angle, float direction, const tBulletParamEx& bullet,
                          const tDefenceParam& defence, bool chained, uint32_t monsterMask) {
    CBattleBomCtrl* stay = mStay[0];
    if (!stay || !mMap) return;
    const tBattleBuffResult* attack = AttackBuffResult();
    const tBattleBuffResult* defenceBuff = DefenceBuffResult();
    const tBomParam* record = bullet.mParam ? bullet.mParam->pBom() : nullptr;
    // Without a bomb record, a single bomb appears at `point` with scale 1 and no delay. With one,
    // each entry of Appear brings its own point, scale and delay, and an empty list creates
    // nothing.
    if (!record) {
        stay->CreateBom(tBomCreateParam(mMap->pNode(), point, bullet, defence, chained, monsterMask, 1.0f,
                                        0.0f, attack, defenceBuff));
        return;
    }
    for (const tBomAppear& entry : record->Appear(point, angle, direction)) {
        stay->CreateBom(tBomCreateParam(mMap->pNode(), entry.mPoint, bullet, defence, chained, monsterMask,
                                        entry.mScale, entry.mDelay, attack, defenceBuff));
    }
}

void CBattleDelegate::Heal(const eng::Point& point, const tBulletParamEx& bullet,
                           eng::FiniteTimeAction* done) {
    // The hull is healed before the effect is considered, so a missing effect manager costs only
    // the picture.
    if (mShips[0] && mResource) mShips[0]->Heal(point, mResource->pMarker(), kHealRadius, false);
    CEffectManager* effects = CEffectManager::mpInstance;
    if (!effects || !mMap) {
        if (done) {
            done->retain();
            // With no effect to wait for, the action is completed here; otherwise whatever waits
            // on it would hang.
            done->update(1.0f);
            done->release();
        }
        return;
    }
    // A missing name ends at once through the manager, so the heal bullet is never left waiting.
    effects->Create(bullet.pBomResource(0), mMap->pNode(), mMap->toLocal(point), kHealEffectScale,
                    kHealEffectZ, nullptr, done, false, false);
}

void CBattleDelegate::Hazard(const eng::Point& point, eng::FiniteTimeAction* done, bool flag) {
    if (mMap) mMap->HazardEffect(point, done, flag);
}

void CBattleDelegate::RareBomMap() {
    if (mMap) mMap->BgEffect(nullptr, true, this);
}

// The explosion takes the monster's own element and its defence size rates, where BossFire uses
// the attack rates. The level stays as FindBossBom returned it.
void CBattleDelegate::BossBom(CBattleMoveAction* monster, unsigned, const tEnemyParamEx&,
                              const eng::Point& direction) {
    if (!monster || !mShell || !mMap) return;
    tCardParamEx card = FindBossBom(monster);
    if (!card.mParam) return;
    card.mElement = static_cast<int8_t>(monster->Info().mElement);
    // The direction becomes an angle in degrees: (0, 1) gives 90 and (1, 0) gives 0.
    const tBattleGunPower power{std::atan2(direction.y, direction.x) * kRadToDeg, 1.0f, 1.0f};
    const float rates[2] = {monster->Info().DefenceSizeRateT(), monster->Info().DefenceSizeRateB()};
    mShell->Fire(this, card, 0, power, eng::Point(), monster, monster->pSprite(), 0, 0, rates);
}

void CBattleDelegate::BossFire(CBattleMoveAction* monster, unsigned, const tEnemyParamEx& record) {
    if (!monster || !mShell || !mMap || !mShips[1]) return;
    const std::string id = BossFireCardId(monster->Info().mKind);
    tCardParamEx card;
    card.mParam = tCardParam::Find(id.c_str());
    if (!card.mParam) {
        eng::LogError("battle: no monster shot card \"%s\"", id.c_str());
        return;
    }
    card.mLevel = 1;
    // A negative monster level counts as 0, since the cast to unsigned would turn -1 into a huge
    // number. A record level of 5 with a monster level of 3 adds 8 to the starting level of 1,
    // with kMaxCardLevel passed as the limit.
    const unsigned levels = record.mLevel + static_cast<unsigned>(std::max(0, monster->Info().mLevel));
    card.AddLevelEx(levels, kMaxCardLevel);
    card.mElement = static_cast<int8_t>(monster->Info().mElement);
    // Target and muzzle are both taken in the map node's space, which lets CalcAim compare them
    // directly.
    const eng::Point aim = mShips[1]->AimPoint(mMap->pNode(), 0.5f);
    const eng::Point from = monster->PositionN(mMap->pNode());
    const tBattleGunPower power = CBattleCalc::CalcAim(from, aim, card);
    const float rates[2] = {monster->Info().AttackSizeRateT(), monster->Info().AttackSizeRateB()};
    mShell->Fire(this, card, 0, power, from, monster, monster->pSprite(), 0, 0, rates);
}

void CBattleDelegate::ScratchBom(const eng::Point& world, int content, eng::Sprite* icon, unsigned position,
                                 unsigned count) {
    static const char* const kCards[] = {"cd9200", "cd9201", "cd9202"};
    // This range check also guards the kCards index below. Boxes, money and other scratch kinds
    // leave here without firing.
    if (content < kScratchBom0 || content > kScratchBom2 || !mShell || !mMap) return;
    tCardParamEx card;
    card.mParam = tCardParam::Find(kCards[content]);
    if (!card.mParam) {
        eng::LogError("battle: no scratch bomb card \"%s\"", kCards[content]);
        return;
    }
    card.mLevel = 1;
    const tBattleGunPower power{0.0f, 1.0f, 1.0f};
    mShell->Fire(this, card, 0, power, mMap->toLocal(world), nullptr, icon, static_cast<uint8_t>(position),
                 static_cast<uint8_t>(count), nullptr);
}

// Reads the same list that Bom fills. Bombs in every state are reported, while ChainBom looks only
// at held ones. The output is cleared first, so it is empty when there is no controller or map.
void CBattleDelegate::DefenceStayPoint(std::vector<eng::Point>* out) {
    if (!out) return;
    out->clear();
    CBattleBomCtrl* stay = mStay[0];
    if (!stay || !mMap) return;
    for (size_t i = 0; i < stay->SizeOfBullet(); ++i) {
        CBattleBullet* bom = BulletAt(stay, i);
        if (bom && bom->Sprite()) out->push_back(bom->Sprite()->PositionN(mMap->pNode()));
    }
}
