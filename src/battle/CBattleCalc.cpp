/*
 * Holds the battle's shared arithmetic: what scratching costs a bullet, how large its bomb
 * becomes, whether bombs chain, how much hull health is left, and the lookups for colours, sounds
 * and ranks. The functions keep no battle state; they work from records, buffs and the tunable
 * values in CBattleSetting. Element affinity underlies both main paths: it becomes a rate that
 * divides the cost of each scratched cell and, weighted by the bullet's record, scales the bomb.
 * Defence enters both paths after buffs and is held at 0 or more. Table lookups clamp their index,
 * so an odd element or size gets the nearest entry.
 */
#include "battle/CBattleCalc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "battle/CBattleSetting.h"
#include "battle/tBattleBuffResult.h"
#include "battle/tBomAppear.h"
#include "battle/tDefenceParam.h"
#include "data/CSaveData.h"
#include "data/tBulletParam.h"
#include "data/tEnemyParam.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

// Affinity of elements 1 .. 5 as attackers: the defender for +1, +2, -1 and -2 (-1: none).
struct tAffinityRow {
    int mPlus1;
    int mPlus2;
    int mMinus1;
    int mMinus2;
};
// Row order must follow the element numbers, since AffinityRow indexes by attacker minus
// kElementFirst. Defenders 6 to 10 are the full forms of 1 to 5 and double the affinity step: fire
// gets +1 against 3 and +2 against 8.
constexpr tAffinityRow kAffinity[] = {
    {3, 8, 2, 7},     // fire
    {1, 6, 3, 8},     // water
    {2, 7, 1, 6},     // wood
    {5, 10, -1, -1},  // sun
    {4, 9, -1, -1},   // mon
};
// Indexed by affinity plus kAffinityMax, so -2 is the first entry, 0 the neutral 1.0 and +2 the
// last.
constexpr float kAffinityRates[] = {0.25f, 0.5f, 1.0f, 1.5f, 1.75f};
constexpr int kAffinityMax = 2;

// The cost of one cell grows by 1 for each 11 of defence.
constexpr float kDefencePerStep = 11.0f;
// Bomb scale: defence counts ten times against the record's defence constant, and the product of bomb
// attack and that share becomes a scale at this factor.
constexpr float kBomDefenceWeight = 10.0f;
constexpr float kBomScaleFactor = 0.0008f;
// A fixed-size bomb's size in bomb-scale units.
constexpr float kFixedBomSizeFactor = 0.0625f;
// Below this size the record's bomb scale rate means a fixed-size bomb.
constexpr float kFixedBomRateLimit = 0.001f;

// Chains: the deepest that goes on, the divisor per depth and the chance cap (percent).
constexpr unsigned kChainMaxDepth = 3;
constexpr float kChainChanceCap = 50.0f;
// Radius of a debug explosion circle at scale 1, map units.
constexpr float kDebugBomRadius = 32.0f;

// Monsters attack midway between the attacking ship's screen position and this fraction of the width.
constexpr float kMonsterAttackScreenX = 0.6f;
constexpr float kStartLengths[] = {500.0f, 600.0f, 700.0f};
constexpr float kMonsterSizeRates[] = {0.75f, 1.0f, 1.5f};

// Ascending thresholds; BattleRank counts how many the ratio reaches.
constexpr float kRankRatios[] = {0.6f, 0.7f, 0.8f, 0.9f};
constexpr int kStarRanks[] = {4, 3, 2, 1};
constexpr float kPercent = 100.0f;

// This table and the three sound tables have six entries, element 0 and then 1 to 5. Full elements
// must pass through TableElement first, or clamping would give them all the last entry.
constexpr CBattleCalc::tColor kElementColors[] = {
    {255, 255, 255}, {255, 64, 64}, {64, 255, 255}, {64, 255, 64}, {255, 255, 64}, {255, 64, 255},
};
constexpr const char* kSeScratch[] = {
    "Sound/se/SE_BOMB_SCRACH_NORMAL.mp3", "Sound/se/SE_BOMB_SCRACH_FIRE.mp3",
    "Sound/se/SE_BOMB_SCRACH_BUBBLE.mp3", "Sound/se/SE_BOMB_SCRACH_WOOD.mp3",
    "Sound/se/SE_BOMB_SCRACH_LIGHT.mp3",  "Sound/se/SE_BOMB_SCRACH_DARK.mp3",
};
constexpr const char* kSeFly[] = {
    "Sound/se/SE_BOMB_FLY_NORMAL.mp3", "Sound/se/SE_BOMB_FLY_FIRE.mp3",  "Sound/se/SE_BOMB_FLY_BUBBLE.mp3",
    "Sound/se/SE_BOMB_FLY_WOOD.mp3",   "Sound/se/SE_BOMB_FLY_LIGHT.mp3", "Sound/se/SE_BOMB_FLY_DARK.mp3",
};
constexpr const char* kSeBom[] = {
    "Sound/se/SE_BOMB_BURST_NORMAL.mp3", "Sound/se/SE_BOMB_BURST_FIRE.mp3",
    "Sound/se/SE_BOMB_BURST_BUBBLE.mp3", "Sound/se/SE_BOMB_BURST_WOOD.mp3",
    "Sound/se/SE_BOMB_BURST_LIGHT.mp3",  "Sound/se/SE_BOMB_BURST_DARK.mp3",
};

const char gBattleDebugElementNot[] = "NO";
const char gBattleDebugElementGuu[] = "guu(fire)";
const char gBattleDebugElementPaa[] = "paa(water)";
const char gBattleDebugElementCho[] = "cho(wood)";
const char gBattleDebugElementSun[] = "sun";
const char gBattleDebugElementMon[] = "mon";
const char gBattleDebugElementGuuFull[] = "guu-full(fire)";
const char gBattleDebugElementPaaFull[] = "paa-full(water)";
const char gBattleDebugElementChoFull[] = "cho-full(wood)";
const char gBattleDebugElementSunFull[] = "sun-full";
const char gBattleDebugElementMonFull[] = "mon-full";
// Indexed by the raw element number, so unlike the colour and sound tables it has separate entries
// for the full elements.
constexpr const char* kElementStrings[] = {
    gBattleDebugElementNot,     gBattleDebugElementGuu,     gBattleDebugElementPaa,
    gBattleDebugElementCho,     gBattleDebugElementSun,     gBattleDebugElementMon,
    gBattleDebugElementGuuFull, gBattleDebugElementPaaFull, gBattleDebugElementChoFull,
    gBattleDebugElementSunFull, gBattleDebugElementMonFull,
};

template <class T, size_t N>
const T& Clamped(const T (&table)[N], int i) {
    // An index below 0 gives the first entry and one past the end gives the last.
    return table[std::clamp<int>(i, 0, static_cast<int>(N) - 1)];
}

const tAffinityRow* AffinityRow(nElement attacker) {
    // Elements outside the table, such as 0, have no row; ElementAffinity then answers 0, which is
    // the neutral rate 1.
    if (attacker < kElementFirst || attacker > kElementLast) return nullptr;
    return &kAffinity[attacker - kElementFirst];
}

// The condition percentage of an enemy; outside (0, 100] it counts as 100 (the hull sinks only when all
// of it is scratched), warned once per record.
float ConditionPercent(const tEnemyParam& enemy) {
    const float p = enemy.ConditionRate();
    if (p > 0.0f && p <= kPercent) return p;
    static const tEnemyParam* warned = nullptr;
    if (warned != &enemy) {
        warned = &enemy;
        eng::LogError("CBattleCalc: enemy %s has condition percentage %g outside (0, 100]; 100 is used",
                      enemy.Id() ? enemy.Id() : "(null)", static_cast<double>(p));
    }
    return kPercent;
}

// Buffed defence; a debuff takes it no lower than 0.
float BuffedDefence(const tBattleBuffResult& buff, unsigned defence) {
    return static_cast<float>(std::max(buff.Defence(defence), 0));
}

// The element factor of a bomb: 1 for bullets of cards with the flag, else it follows the affinity
// rate by the record's element weight.
float ElementFactor(const tBulletParamEx& bullet, nElement defender, const tBattleBuffResult& defenceBuff) {
    if (bullet.mFlag != 0) return 1.0f;
    const float e = bullet.mParam->BomElementWeight();
    const float r = CBattleCalc::ElementAffinityRate(bullet.mElement, defenceBuff.DefElement(defender));
    // A weight of 1 switches the element off, and 0.5 gives the affinity rate itself. With weight
    // 0.75 and rate 1.5 the factor is 1 - 0.25 x (-0.5) x 2 = 1.25. The record is read without a
    // check, so callers must have ruled out a null one.
    return 1.0f - (1.0f - e) * (1.0f - r) * 2.0f;
}

}  // namespace

int CBattleCalc::TableElement(nElement element) {
    // Folds a full element onto its base, for example 8 to 3. Other values pass through unchanged,
    // and the lookups clamp them.
    if (element >= kElementFullFirst && element <= kElementFullLast) {
        return element - (kElementFullFirst - kElementFirst);
    }
    return element;
}

int CBattleCalc::ElementAffinity(nElement attacker, nElement defender) {
    const tAffinityRow* row = AffinityRow(attacker);
    if (!row) return 0;
    if (defender == row->mPlus1) return 1;
    if (defender == row->mPlus2) return 2;
    if (defender == row->mMinus1) return -1;
    if (defender == row->mMinus2) return -2;
    return 0;
}

float CBattleCalc::ElementAffinityRate(nElement attacker, nElement defender) {
    // The lowest rate is 0.25, never 0, so the scratch formulas can divide by it. Water against
    // full fire has affinity +2 and gets 1.75; wood against full fire has -2 and gets 0.25.
    return Clamped(kAffinityRates, ElementAffinity(attacker, defender) + kAffinityMax);
}

// The reverse of ElementAffinity: finds the defender that gives `a` the affinity k. When there is
// none (k is 0 or out of range, or sun and mon with a negative k) it returns `a`, which is neutral
// against itself.
nElement CBattleCalc::ElementForAffinity(nElement a, int k) {
    const tAffinityRow* row = AffinityRow(a);
    if (!row) return a;
    int defender = -1;
    switch (k) {
        case 1:
            defender = row->mPlus1;
            break;
        case 2:
            defender = row->mPlus2;
            break;
        case -1:
            defender = row->mMinus1;
            break;
        case -2:
            defender = row->mMinus2;
            break;
        default:
            break;
    }
    return defender < 0 ? a : static_cast<nElement>(defender);
}

float CBattleCalc::BulletMp(const tBulletParamEx& bullet, const tBattleBuffResult& buff) {
    if (!bullet.mParam) return 0.0f;
    return static_cast<float>(buff.ScratchAttack(bullet.mParam, bullet.mPower)) * bullet.mSizeRate1 *
           bullet.mParam->MpRate();
}

float CBattleCalc::DeleteMp(float mp, unsigned cells, unsigned defence, float rate) {
    // A favourable rate makes each cell cheaper. With power 100, 10 cells, rate 1.5, defence 22
    // and a setting of 1, the cost is 10 x 0.667 x 3 = 20, leaving 80. `rate` must not be 0.
    const float left = mp - static_cast<float>(cells) * (1.0f / rate) *
                                (static_cast<float>(defence) / kDefencePerStep + 1.0f) *
                                CBattleSetting::gEtc.DeleteMpRate();
    return left > 0.0f ? left : 0.0f;
}

float CBattleCalc::DeleteMp(float mp, unsigned cells, nElement attacker, const tDefenceParam& defence,
                            const tBattleBuffResult& buff) {
    const float rate = ElementAffinityRate(attacker, buff.DefElement(defence.mElement));
    // The cast to unsigned depends on BuffedDefence stopping at 0; a negative defence would turn
    // into a huge one and use up the bullet at once.
    return DeleteMp(mp, cells, static_cast<unsigned>(BuffedDefence(buff, defence.mValue)), rate);
}

float CBattleCalc::DeleteMpRate(nElement attacker, const tDefenceParam& defence,
                                const tBattleBuffResult& buff) {
    const float rate = ElementAffinityRate(attacker, buff.DefElement(defence.mElement));
    // The power one cell costs, by the same formula as DeleteMp. The two must change together, or
    // this rate would no longer match what scratching takes away.
    return (1.0f / rate) * (BuffedDefence(buff, defence.mValue) / kDefencePerStep + 1.0f) *
           CBattleSetting::gEtc.DeleteMpRate();
}

float CBattleCalc::BomScale(const tBulletParamEx& bullet, unsigned defence, nElement defender,
                            const tBattleBuffResult& attackBuff, const tBattleBuffResult& defenceBuff) {
    const tBulletParam* record = bullet.mParam;
    if (!record) return 0.0f;
    const float f = ElementFactor(bullet, defender, defenceBuff);
    const float attack = static_cast<float>(attackBuff.BomAttack(record, bullet.mPower));
    const float d = record->BomDefence();
    // The record's constant sets how fast defence bites. With attack 1000, constant 500 and
    // defence 50 the share is 1000, so the scale is 1000 x 500 / 1000 x 0.0008 = 0.4. Against
    // defence 0 the constant cancels out and the scale is 0.8.
    const float share = d + kBomDefenceWeight * BuffedDefence(defenceBuff, defence);
    if (!(share > 0.0f)) {
        // No defence constant against no defence: the row lacks its constant.
        eng::LogError("CBattleCalc: bullet %s has no bomb defence constant; its bomb has scale 0",
                      record->Id() ? record->Id() : "(null)");
        return 0.0f;
    }
    return f * attack * d / share * kBomScaleFactor;
}

float CBattleCalc::BomScale(const tBulletParamEx& bullet, const tDefenceParam& defence,
                            const tBattleBuffResult& attackBuff, const tBattleBuffResult& defenceBuff) {
    const tBulletParam* record = bullet.mParam;
    if (!record) return 0.0f;
    const float w = record->BomScaleRate();
    // A rate near 0 selects the fixed size, which ignores bomb attack and the defence value but
    // still follows element, combo and the bullet's size rate. A record size of 16 gives a base of
    // 16 x 0.0625 = 1.
    if (std::fabs(w) < kFixedBomRateLimit) {
        return ElementFactor(bullet, defence.mElement, defenceBuff) * record->BomSize() *
               kFixedBomSizeFactor * CBattleSetting::ComboBomScale(bullet.mExtraB) * bullet.mSizeRate2;
    }
    const float scale = BomScale(bullet, defence.mValue, defence.mElement, attackBuff, defenceBuff) *
                        bullet.BomFuncScale() * bullet.mSizeRate2 * w;
    // Only this path is limited; the fixed size above returns without the clamp.
    return std::clamp(scale, CBattleSetting::gEtc.mBomScaleMin, CBattleSetting::gEtc.mBomScaleMax);
}

void CBattleCalc::DebugDrawBomAppear(const std::vector<tBomAppear>& appear) {
    // Worked out only: no debug overlay draws them in this build.
    for (const tBomAppear& entry : appear) {
        const float radius = entry.mScale * kDebugBomRadius;
        static_cast<void>(radius);
    }
}

bool CBattleCalc::IsChain(unsigned depth, float x) {
    if (depth > kChainMaxDepth) return false;
    // The divisor is 1, 2, 4 and 6 for depths 0 to 3 and is applied twice, before and after the
    // cap. With x = 120 the chances are 50, 50 / 2 = 25, 30 / 4 = 7.5 and 20 / 6, about 3.3
    // percent.
    const float b = depth == 0 ? 1.0f : static_cast<float>(2 * depth);
    const float q = x / b;
    // A share under 1 ends the chain without a draw: x = 5 at depth 3 gives about 0.83.
    if (q < 1.0f) return false;
    return CAppTool::RandRate100(std::min(q, kChainChanceCap) / b);
}

const char* CBattleCalc::TreasureBoxEffect(int box) {
    switch (box) {
        case 3:
            return "ef924";
        case 4:
            return "ef925";
        case 5:
            return "ef926";
        default:
            return "ef921";
    }
}

bool CBattleCalc::BomCustomSprite(const char* name) {
    if (!name) return false;
    return std::strcmp(name, "ef010") == 0 || std::strcmp(name, "ef011") == 0 ||
           std::strcmp(name, "ef764") == 0;
}

eng::Rect CBattleCalc::ClipTextureRect(const char* name) {
    if (name && std::strcmp(name, "ef410") == 0) return eng::Rect(256.0f, 386.0f, 64.0f, 64.0f);
    return eng::Rect(128.0f, 332.0f, 64.0f, 64.0f);
}

eng::Rect CBattleCalc::ClipTextureRect(const tBulletParamEx& bullet, unsigned i) {
    return ClipTextureRect(bullet.pBulletResource(static_cast<int>(i)));
}

float CBattleCalc::MonsterAttackPosWX() {
    const float w = CAppTool::WinSize().width;
    // The midpoint of two screen positions; mCanonW is a share of the width measured from the
    // right edge. With a width of 1000 and mCanonW 0.1 it is (900 + 600) / 2 = 750.
    return ((1.0f - CBattleSetting::gEtc.mCanonW) * w + kMonsterAttackScreenX * w) / 2.0f;
}

eng::Point CBattleCalc::CalcMapCenter(const eng::Node* map) {
    if (!map) return eng::Point();
    // Half the content size, so the centre is in the map's own coordinates, whatever its position
    // or scale.
    const eng::Size& size = map->getContentSize();
    return eng::Point(size.width / 2.0f, size.height / 2.0f);
}

float CBattleCalc::HpRate(float x, const tEnemyParam& enemy) {
    // Stretches the part of the hull that may be lost over the whole health range. With a
    // condition of 40 percent, x = 1 gives 1, x = 0.8 gives 0.5 and x = 0.6 gives 0. Below that
    // the result is negative, as nothing clamps it.
    return 1.0f - (kPercent / ConditionPercent(enemy)) * (1.0f - x);
}

bool CBattleCalc::IsDeadAreaRate(float x, const tEnemyParam& enemy) {
    // The limit is where HpRate reaches 0, 0.6 for a condition of 40 percent. The comparison is
    // strict, so a hull exactly at the limit is not yet dead. Both functions must use the same
    // ConditionPercent.
    return x < (kPercent - ConditionPercent(enemy)) / kPercent;
}

float CBattleCalc::StartLength(unsigned i) {
    // Any index past the last entry gives 700.
    return kStartLengths[std::min<size_t>(i, std::size(kStartLengths) - 1)];
}

float CBattleCalc::ShipHeightToScaleRate(float a, float b) {
    // The taller of the two heights decides the scale, so the order of the arguments does not
    // matter.
    return CBattleSetting::HeightToScaleRate(std::max(a, b));
}

float CBattleCalc::MonsterAttackSizeRateT(int size) {
    // Sizes 0, 1 and 2 give 0.75, 1 and 1.5. The four size functions share this table, so changing
    // an entry affects attack and defence alike.
    return Clamped(kMonsterSizeRates, size);
}

float CBattleCalc::MonsterAttackSizeRateB(int size) {
    return Clamped(kMonsterSizeRates, size);
}

float CBattleCalc::MonsterDefenceSizeRateT(int size) {
    return Clamped(kMonsterSizeRates, size);
}

float CBattleCalc::MonsterDefenceSizeRateB(int size) {
    return Clamped(kMonsterSizeRates, size);
}

int CBattleCalc::BattleRank(float ratio) {
    int rank = 0;
    for (float step : kRankRatios) {
        // Reaching a threshold exactly counts. A ratio of 0.85 passes 0.6, 0.7 and 0.8 and gives
        // rank 3; the range is 0 to 4.
        if (ratio >= step) ++rank;
    }
    return rank;
}

int CBattleCalc::StarRank(int kind) {
    // Kinds 0 to 3 give 4 down to 1. Other kinds give 0 instead of being clamped, so they stay
    // distinct from the lowest star.
    return kind >= 0 && kind < static_cast<int>(std::size(kStarRanks)) ? kStarRanks[kind] : 0;
}

bool CBattleCalc::IsEffect() {
    // High speed turns these effects off in addition to the player's option; IsEffectBG looks at
    // the option alone.
    return !CAppSpeed::IsSpeedHigh() && IsEffectBG();
}

bool CBattleCalc::IsEffectBG() {
    const tSaveData* save = tSaveData::Instance();
    // The flag being set means effects are off. Without save data they stay on.
    return !save || !save->IsOptionFlag(tSaveData::kOptionEffect);
}

bool CBattleCalc::DuelShipDefenceUpRate(unsigned turn, float* out) {
    const CBattleSetting::tEtc& etc = CBattleSetting::gEtc;
    // True only on multiples of mDuelDefenceUpTurn, which must not be 0. With an interval of 3,
    // base 10 and step 5, turn 6 gives (10 + 5 x 2) / 100 = 0.2. Turn 0 also passes, with the base
    // alone. On other turns `out` is left untouched, and it may be null.
    if (turn % etc.mDuelDefenceUpTurn != 0) return false;
    if (out) {
        *out = static_cast<float>(etc.mDuelDefenceUpBase +
                                  etc.mDuelDefenceUpStep * (turn / etc.mDuelDefenceUpTurn)) /
               kPercent;
    }
    return true;
}

CBattleCalc::tColor CBattleCalc::ElementColor(nElement element) {
    return Clamped(kElementColors, TableElement(element));
}

const char* CBattleCalc::SeScratch(nElement element) {
    return Clamped(kSeScratch, TableElement(element));
}

const char* CBattleCalc::SeFly(nElement element) {
    return Clamped(kSeFly, TableElement(element));
}

const char* CBattleCalc::SeBom(nElement element) {
    return Clamped(kSeBom, TableElement(element));
}

const char* CBattleCalc::ElementString(nElement element) {
    return Clamped(kElementStrings, element);
}
