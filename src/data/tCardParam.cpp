/*
 * Turns card rows into attack, experience, price and skill-turn numbers. Several formulas read the
 * growth curve named in the row at the level passed in, while the rarity row sets the level limit,
 * the gems and the treasure box. A missing rarity row counts as maximum level 0, so no experience
 * can then raise a level. tCardParamEx joins a row with the levels of one placed card and builds
 * the bullet it fires, taking attack and passive from the row's formulas.
 */
#include "data/tCardParam.h"

#include <algorithm>

#include "app/CAppTool.h"
#include "data/CResourceData.h"
#include "data/tCurveParam.h"

namespace {

const CResourceData* Data() {
    return CResourceData::Instance();
}

constexpr float kSameElementFoodRate = 1.5f;
constexpr unsigned kCompositePricePerLevel = 100;
// Gems a card sold as an evolution material gives at most.
constexpr unsigned kEvolutionItemGemCap = 1;
constexpr int kNumSpeech = 4;
// Offsets of the speech lines by kind: the row stores kinds 0, 1, 3, 2.
constexpr size_t kSpeechOffset[kNumSpeech] = {12, 16, 24, 20};
// Accelerations closer to 0 than this count as a straight line.
constexpr float kLineAngleEpsilon = 1e-7f;
enum : int { kIconStraight = 1, kIconDown = 2, kIconWave = 3, kIconUp = 4, kIconNone = 5 };

// A null text empties the output, so no earlier content is left in it.
void ConvertBr(const char* text, std::string* out) {
    if (!out) return;
    *out = text ? text : "";
    CAppTool::StringConvertByBR(out);
}

}  // namespace

const tRareParam* tRareParam::Find(nRare rarity) {
    return Data() ? Data()->pRare(rarity) : nullptr;
}

unsigned tRareParam::MaxLevel(nRare rarity) {
    const tRareParam* row = Find(rarity);
    return row ? row->MaxLevel() : 0;
}

unsigned tRareParam::ClampLevel(unsigned level, nRare rarity) {
    return std::min(level, MaxLevel(rarity));
}

const tPassiveParam* tPassiveParam::Find(const char* id) {
    return Data() ? Data()->pPassive(id) : nullptr;
}

int tPassiveParam::Attack(unsigned level) const {
    return Base() + static_cast<int>(tCurveParam::ValueOf(CurveId(), level));
}

const tCardParam* tCardParam::Find(const char* id) {
    return Data() ? Data()->pCard(id) : nullptr;
}

void tCardParam::Find(std::vector<const tCardParam*>& list) {
    if (Data()) Data()->pCard(list);
}

const char* tCardParam::Speech(int kind) const {
    return kind >= 0 && kind < kNumSpeech ? Text(kSpeechOffset[kind]) : nullptr;
}

const tBulletParam* tCardParam::pBullet(int kind) const {
    const char* id = kind == kBulletNormal   ? BulletId()
                     : kind == kBulletSecond ? Bullet2Id()
                                             : SkillBulletId();
    return tBulletParam::Find(id);
}

const tPassiveParam* tCardParam::pPassive() const {
    return tPassiveParam::Find(PassiveId());
}

unsigned tCardParam::Attack(unsigned level) const {
    return static_cast<unsigned>(BaseAttack()) + tCurveParam::ValueOf(AttackCurveId(), level);
}

int tCardParam::Passive(unsigned passiveLevel) const {
    const tPassiveParam* passive = pPassive();
    return passive ? passive->Attack(passiveLevel) : 0;
}

int tCardParam::SkillTurn(unsigned skillLevel) const {
    int base = BaseSkillTurn();
    // The cut grows by one turn per skill level up to the row's limit: base 10, limit 3 and skill
    // level 5 give 7 turns. Base 2 with the same cut would give -1, which the next line raises to
    // 1.
    int turns = base - static_cast<int>(std::min(skillLevel, SkillTurnCut()));
    return std::max(1, std::min(turns, base));
}

unsigned tCardParam::NeedExp(unsigned level) const {
    // This 0 means that there is no further level, not that the level is free; CompositeLevel
    // checks the maximum first and so does not take it for a free level.
    if (level > tRareParam::MaxLevel(Rare())) return 0;
    return tCurveParam::ValueOf(ExpCurveId(), level);
}

unsigned tCardParam::CompositeLevel(unsigned level, unsigned experience, unsigned gained) const {
    // 64 bits: the sum of two unsigned amounts must not wrap.
    uint64_t left = static_cast<uint64_t>(experience) + gained;
    unsigned maxLevel = tRareParam::MaxLevel(Rare());
    // Experience counts from the current level, and each level gained uses up its need. At level 3
    // with 50 held and 100 gained, needs of 60 and 120 leave 90 after level 4, too little for
    // level 5, so the result is 4.
    while (left != 0 && level < maxLevel) {
        unsigned need = NeedExp(level + 1);
        if (need > left) break;
        ++level;
        left -= need;
    }
    return level;
}

unsigned tCardParam::FoodExp(unsigned level, nElement element) const {
    unsigned exp = tCurveParam::ValueOf(FoodCurveId(), level);
    // The fraction is dropped: 101 experience becomes 151 for the same element.
    return element == Element() ? MasterTruncate(static_cast<float>(exp) * kSameElementFoodRate) : exp;
}

unsigned tCardParam::CompositePrice(unsigned level, unsigned foodCount) {
    // Two food cards at level 10 cost 2000.
    return level * foodCount * kCompositePricePerLevel;
}

unsigned tCardParam::SellGainMoney(unsigned level) const {
    return tCurveParam::ValueOf(SellCurveId(), level);
}

unsigned tCardParam::SellGainDiamond() const {
    const tRareParam* rare = tRareParam::Find(Rare());
    unsigned gems = rare ? rare->SellGem() : 0;
    // The cap is an upper bound only: an evolution item of a rarity worth 5 gems gives 1, and one
    // worth 0 still gives 0.
    return IsEvolutionItem() ? std::min(gems, kEvolutionItemGemCap) : gems;
}

// Counting stops at the first empty slot, so the row must fill its materials from slot 0 without
// gaps: ids in slots 0, 1 and 3 count as 2.
int tCardParam::NumEvolutionCard() const {
    int n = 0;
    while (n < kNumMaterials && MaterialId(n)) ++n;
    return n;
}

void tCardParam::ConvCaption(std::string* out) const {
    ConvertBr(Caption(), out);
}

void tCardParam::ConvSkillCaption(std::string* out) const {
    ConvertBr(SkillCaption(), out);
}

int tCardParam::TreasureBox() const {
    const tRareParam* rare = tRareParam::Find(Rare());
    return rare ? rare->TreasureBox() : tRareParam::kDefaultTreasureBox;
}

int tCardParam::LineIcon() const {
    const tBulletParam* bullet = pBullet(kBulletNormal);
    if (IsEvolutionItem() || !bullet) return kIconNone;
    // Tested before the acceleration, so a wave bullet shows the wave icon even when it also
    // curves up or down.
    if (bullet->IsFlyWave()) return kIconWave;
    float angle = bullet->VerticalAccel();
    if (angle <= -kLineAngleEpsilon) return kIconDown;
    if (angle >= kLineAngleEpsilon) return kIconUp;
    return kIconStraight;
}

bool tCardParamEx::IsExistBullet(int kind) const {
    return mParam && mParam->pBullet(kind) != nullptr;
}

unsigned tCardParamEx::Attack() const {
    return mParam ? mParam->Attack(mLevel) : 0;
}

int tCardParamEx::Passive() const {
    return mParam ? mParam->Passive(mPassiveLevel) : 0;
}

unsigned tCardParamEx::TotalAttack() const {
    // A negative passive wraps when made unsigned, and the addition wraps it back: 100 and -20
    // give 80. This holds as long as the true sum is not negative.
    return Attack() + static_cast<unsigned>(Passive());
}

int tCardParamEx::SkillTurn() const {
    return mParam ? mParam->SkillTurn(mSkillLevel) : 0;
}

nElement tCardParamEx::Element() const {
    // An element set on the placed card wins over the row's, even when there is no row.
    if (mElement >= 0) return static_cast<nElement>(mElement);
    return mParam ? mParam->Element() : kElementNone;
}

tBulletParamEx tCardParamEx::BulletEx(int kind) const {
    tBulletParamEx bullet;
    if (!mParam) return bullet;
    // A skill bullet takes the row's fixed power, so card level and passive do not strengthen it;
    // the other kinds use the total attack.
    unsigned power =
        kind == tCardParam::kBulletSkill ? static_cast<unsigned>(mParam->SkillPower()) : TotalAttack();
    bullet.Initialize(mParam->pBullet(kind), mLevel, power, Element());
    // Initialize does not take the flag, so without this copy the bullet would keep 0.
    bullet.mFlag = mBulletFlag;
    return bullet;
}

void tCardParamEx::AddLevelEx(unsigned levels, unsigned cap) {
    if (!mParam) return;
    unsigned limit = cap != 0 ? cap : tRareParam::MaxLevel(mParam->Rare());
    // The limit also lowers a level that is already above it: level 60 plus 5 with a cap of 50
    // gives 50.
    mLevel = std::min(mLevel + levels, limit);
}
