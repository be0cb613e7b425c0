// The battle mediator: the one object through which the battle's parts reach each other. It borrows the
// long-lived battle objects and, each turn, the attacker and defender with their bomb controllers, and
// forwards hit tests, chain explosions, spawns, volleys, scratch items, cockpit updates and buffs to the
// objects that own them. Exactly one lives during a battle (TSingleton<CBattleDelegate>::mpInstance);
// outside a battle the singleton is null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/TSingleton.h"
#include "battle/CBattleScratchItem.h"
#include "battle/IBattleTargetMediator.h"
#include "battle/IBattleTargetQuery.h"
#include "battle/tBattleBuffResult.h"
#include "battle/tDefenceParam.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tEnemyParam.h"
#include "engine/base/Geometry.h"

namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace eng
class CAppSprite9;
class CBattleBom;
class CBattleBomCtrl;
class CBattleBulletSprite;
class CBattleCockpit0;
class CBattleCombo;
class CBattleMap;
class CBattleMapScroll;
class CBattleMoveAction;
class CBattleResource;
class CBattleScratchSprite;
class CBattleShell;
class CBattleShip;
class CBattleSpeed;
class CCNodeAnimeContainer;
class IBattleRareCut;
class IBattleWaitingBullet;
class tQuestParam;
class tScratchIconSet;

class CBattleDelegate final : public IBattleTargetMediator,
                              public IBattleTargetQuery,
                              public CBattleScratchItem::ICounter {
public:
    // Bullet record types (tBulletParam::nType) the mediator tells apart.
    static constexpr int kTypeAttack = tBulletParam::kTypeAttack;
    static constexpr int kTypeHeal = tBulletParam::kTypeHeal;
    static constexpr int kTypeShield = tBulletParam::kTypeShield;
    // A defender holding this buff type takes no hits, scratches or chains from explosions.
    static constexpr int kImmuneBuffType = 10;
    // Scratch kinds (tEnemyParam::nScratch).
    enum nScratch : int {
        kScratchBom0 = 0,
        kScratchBom1 = 1,
        kScratchBom2 = 2,
        kScratchBox = 3,
        kScratchMoney = 4,
        kScratchStar = 5,
        kScratchIsland = 6,
    };
    // Boxes and stars are recorded only for the first eight enemies of a quest (the result's slots).
    static constexpr unsigned kMaxRecordedEnemy = 7;
    // Monster and boss card levels stop here.
    static constexpr unsigned kMaxCardLevel = 99;
    // The heal marker's radius on the hull, units.
    static constexpr float kHealRadius = 256.0f;
    static constexpr float kHealEffectScale = 0.5f;
    static constexpr int kHealEffectZ = 110;
    // A heal cell scratched at least this share of its area ranks in the first group of a heal volley.
    static constexpr float kHealRankRate = 0.5f;
    static constexpr int kIconZ = 110;
    // The appearing icon grows to twice its size and back, a quarter second each way.
    static constexpr float kIconPulseScale = 2.0f;
    static constexpr float kIconPulseSeconds = 0.25f;
    static constexpr const char* kIconEffect = "ef936";
    static constexpr const char* kSeCountUpPoint = "Sound/se/SE_COUNTUP_POINT.mp3";
    static constexpr const char* kSeCountUpGold = "Sound/se/SE_COUNTUP_GOLD.mp3";
    // The cockpit command that shakes a side's status.
    static constexpr int kCommandShake = 4;

    // Clears every member and becomes the singleton.
    CBattleDelegate();
    // Clears the singleton when it still points here.
    ~CBattleDelegate();
    CBattleDelegate(const CBattleDelegate&) = delete;
    CBattleDelegate& operator=(const CBattleDelegate&) = delete;

    // Set-up. Every pointer is borrowed; the scratch-item display, the combo display and the cut-scene
    // player may be null.
    void Initialize(CBattleMap* map, CBattleMapScroll* scroll, CBattleShell* shell, CBattleCockpit0* cockpit,
                    CBattleSpeed* speed, CBattleResource* resource, CBattleScratchItem* scratchItem,
                    CBattleCombo* combo, IBattleRareCut* cut, CCNodeAnimeContainer* container,
                    const tQuestParam* quest);
    void InitializeTurn(CBattleShip* attacker, CBattleBomCtrl* attackerStay, CBattleBomCtrl* attackerShield,
                        CBattleShip* defender, CBattleBomCtrl* defenderStay, CBattleBomCtrl* defenderShield,
                        uint32_t enemyIndex, uint32_t scratchPhase);

    // Queries.
    const tBattleBuffResult* AttackBuffResult() const;
    const tBattleBuffResult* DefenceBuffResult() const;
    eng::Rect ShipColRect(int index) const;
    eng::Node* pParentByType(int type) const;
    eng::Point GunHeadW() const;
    eng::Point GunHeadL() const;
    bool IsEmptyChainBom() const;
    CBattleBomCtrl* RegistBomCtrl(int type, IBattleWaitingBullet* bullet);
    void DefenceStayPoint(std::vector<eng::Point>* out) override;
    void ScratchPoint(std::vector<eng::Point>* one, std::vector<eng::Point>* two) override;
    void ScratchPointBoth(std::vector<eng::Point>* out) override;
    bool IsDefenceOpened(const eng::Point& point) override;
    // From the attacker's scratch surface; false without a ship, a map or a built surface.
    bool AttackHealMap(unsigned columns, unsigned rows, tHealCells* out) override;
    int HitMonsterGive(tBulletParam::nMove move, const CBattleMoveAction* monster, int* take) override;
    int HitMonsterGiveByCard(tBulletParam::nMove move, const tCardParamEx& card, int* take) override;
    bool IsIslandTreasureGem() const { return false; }
    bool IsSecondTreasure() const { return mScratchPhase != 0; }
    void BomMap();
    void _PointToMap(std::vector<eng::Point>* points) const;
    void DebugExDamage();

    // Hit tests of flying bullets.
    bool HitShield(CBattleBulletSprite* sprite, const tBulletParamEx& bullet, int* give,
                   eng::Point* direction);
    // `give` and `take` are the monster masks the hit test fills.
    int HitMonster(CBattleBulletSprite* sprite, const tBulletParamEx& bullet, uint32_t* give, uint32_t* take,
                   eng::Point* direction);

    // Chain explosions of lying bombs.
    bool ChainBom(const CBattleScratchSprite* sprite, int tag);
    bool ChainBomAll();
    void ChainBomEraseAll();
    bool ClipBom(CBattleBom* bom);

    // Spawning.
    void Bom(const eng::Point& point, float angle, float direction, const tBulletParamEx& bullet,
             const tDefenceParam& defence, bool chained, uint32_t monsterMask);
    void Heal(const eng::Point& point, const tBulletParamEx& bullet, eng::FiniteTimeAction* done);
    void Hazard(const eng::Point& point, eng::FiniteTimeAction* done, bool flag);
    void RareBomMap();
    void BossBom(CBattleMoveAction* monster, unsigned index, const tEnemyParamEx& record,
                 const eng::Point& direction) override;
    void BossFire(CBattleMoveAction* monster, unsigned index, const tEnemyParamEx& record) override;
    tCardParamEx FindBossBom(const CBattleMoveAction* monster) override;
    tCardParamEx FindBossBomByType(unsigned kind) override;
    // The card ids of the monsters' shots and explosions by kind.
    static std::string BossFireCardId(unsigned kind);
    static std::string BossBomCardId(unsigned kind);
    void ScratchBom(const eng::Point& world, int content, eng::Sprite* icon, unsigned position,
                    unsigned count) override;

    // Scratch items and cockpit. `delay` is the item's start delay in the scratch-item display.
    void ScratchItem(const eng::Point& world, int content, eng::Sprite* picture, float delay) override;
    void AddScratchItem(int content, int slot) override;
    void AddTreasureBox() override;
    void AddStar() override;
    void AddMoney() override;
    void SetIslandBoxToUI();
    void SetMoneyToUI();
    void SetCombo(const eng::Point& map, unsigned count) override;
    void ScratchItemCut(int index, int content, const eng::Point& world) override;
    void ScratchIconAppear(eng::Sprite* icon, tScratchIconSet* set) override;
    void ShakeUI(int side);
    // Freezes the battle for unsigned(seconds / frame) + 1 frames.
    void HitStop(float seconds) override;
    static unsigned HitStopFrames(float seconds);
    int ScratchCheck(int* index);
    bool HitSprite9(CAppSprite9* line, uint8_t level);
    eng::Sprite* StarPicture() override;
    eng::Point toLocal(const eng::Point& world) override;
    const eng::Node* MapNode() override;

    // Buffs.
    void Buff(const char* id);
    void BuffUI(CBattleShip* ship);

    // The borrowed objects.
    CBattleMap* Map() const { return mMap; }
    CBattleMapScroll* MapScroll() const { return mScroll; }
    CBattleShell* Shell() const { return mShell; }
    CBattleCockpit0* Cockpit() const { return mCockpit; }
    CBattleSpeed* Speed() const { return mSpeed; }
    CBattleScratchItem* ScratchItemDisplay() const { return mScratchItem; }
    CBattleResource* Resource() const { return mResource; }
    CBattleCombo* Combo() const { return mCombo; }
    CCNodeAnimeContainer* Container() const { return mContainer; }
    IBattleRareCut* Cut() const { return mCut; }
    const tQuestParam* Quest() const { return mQuest; }
    // 0 the attacker, 1 the defender; null before the first turn.
    CBattleShip* Ship(int index) const { return index == 0 || index == 1 ? mShips[index] : nullptr; }
    CBattleShip* Attacker() const { return mShips[0]; }
    CBattleShip* Defender() const { return mShips[1]; }
    CBattleBomCtrl* StayCtrl(int index) const { return index == 0 || index == 1 ? mStay[index] : nullptr; }
    CBattleBomCtrl* ShieldCtrl(int index) const {
        return index == 0 || index == 1 ? mShield[index] : nullptr;
    }
    uint32_t EnemyIndex() const { return mEnemyIndex; }
    uint32_t ScratchPhase() const { return mScratchPhase; }

private:
    // Hands every lying bomb of `ctrl` to the shell and ends it (exploding or not).
    bool HandAllToShell(CBattleBomCtrl* ctrl, bool explode);

    CBattleMap* mMap = nullptr;
    CBattleMapScroll* mScroll = nullptr;
    CBattleShell* mShell = nullptr;
    CBattleCockpit0* mCockpit = nullptr;
    CBattleSpeed* mSpeed = nullptr;
    CBattleScratchItem* mScratchItem = nullptr;
    CBattleResource* mResource = nullptr;
    CBattleCombo* mCombo = nullptr;
    CCNodeAnimeContainer* mContainer = nullptr;
    IBattleRareCut* mCut = nullptr;
    const tQuestParam* mQuest = nullptr;
    CBattleShip* mShips[2] = {nullptr, nullptr};
    CBattleBomCtrl* mStay[2] = {nullptr, nullptr};
    CBattleBomCtrl* mShield[2] = {nullptr, nullptr};
    uint32_t mEnemyIndex = 0;
    uint32_t mScratchPhase = 0;
};
