// The battle mediator's set-up, queries, scratch items, cockpit updates, hit stops and buffs. Its hit
// tests, chain explosions and spawns are in CBattleDelegate_Bullet.cpp.
#include "battle/CBattleDelegate.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBuff.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleDamage.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleMoveAction.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleShip.h"
#include "battle/CBattleShipPoint.h"
#include "battle/CBattleSpeed.h"
#include "battle/CScratch3.h"
#include "battle/IBattleRareCut.h"
#include "battle/tScratchIconSet.h"
#include "data/tCurveParam.h"
#include "effect/CCCustomSprite.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "effect/CNodeContainer.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {

// Parts set up without a mediator pointer (the monsters' collision boxes) reach the battle's own.
IBattleTargetMediator* ResolveMediator(CBattleDelegate* delegate) {
    // The result is still null when no delegate exists, so users of the resolver have to expect
    // that.
    return delegate ? delegate : TSingleton<CBattleDelegate>::mpInstance;
}

// The prepared "ef936" of an appearing icon, as the icon set needs it. It keeps the effect's handle, not
// the effect: the manager may end or remove the effect (its animation missing, the layer's effects
// removed by tag) while the set still holds this, so every use finds it again first.
class CIconEffect final : public IScratchIconEffect {
public:
    explicit CIconEffect(unsigned handle) : mHandle(handle) {}
    void ShowAndPlay(bool on) override {
        if (CEffect* effect = Find()) effect->ShowAndPlay(on);
    }
    void RemoveFromManager() override {
        // The handle is zeroed before the manager is asked to remove the effect, so a repeated
        // call no longer names the old effect.
        const unsigned handle = std::exchange(mHandle, 0u);
        if (CEffectManager* manager = CEffectManager::mpInstance) manager->RemoveByHndl(handle);
    }
    bool IsHeld() const override { return Find() != nullptr; }

private:
    // Looks the effect up anew on each call and yields null when the manager is gone or no longer
    // knows the handle. The pointer is meant for immediate use, not for keeping.
    CEffect* Find() const {
        CEffectManager* manager = CEffectManager::mpInstance;
        return manager ? manager->FindByHndl(mHandle) : nullptr;
    }

    unsigned mHandle = 0;
};

}  // namespace

// Publishes this object as the current battle's mediator and installs the resolver. If a second
// delegate is built, it takes over the instance pointer from the first.
CBattleDelegate::CBattleDelegate() {
    TSingleton<CBattleDelegate>::mpInstance = this;
    TargetMediatorResolver() = &ResolveMediator;
}

CBattleDelegate::~CBattleDelegate() {
    // The pointer is cleared only while it still names this object, so destroying an older
    // delegate leaves a newer one published. The resolver stays installed and then resolves a null
    // delegate to null.
    if (TSingleton<CBattleDelegate>::mpInstance == this) TSingleton<CBattleDelegate>::mpInstance = nullptr;
}

// Stores the battle's long-lived parts without taking ownership; the destructor releases none of
// them. The methods here test a part before using it, so a null one disables just the features
// that need it.
void CBattleDelegate::Initialize(CBattleMap* map, CBattleMapScroll* scroll, CBattleShell* shell,
                                 CBattleCockpit0* cockpit, CBattleSpeed* speed, CBattleResource* resource,
                                 CBattleScratchItem* scratchItem, CBattleCombo* combo, IBattleRareCut* cut,
                                 CCNodeAnimeContainer* container, const tQuestParam* quest) {
    mMap = map;
    mScroll = scroll;
    mShell = shell;
    mCockpit = cockpit;
    mSpeed = speed;
    mResource = resource;
    mScratchItem = scratchItem;
    mCombo = combo;
    mCut = cut;
    mContainer = container;
    mQuest = quest;
}

// Index 0 is the attacker and 1 the defender of the current turn, not player and enemy. When the
// sides swap, this has to run again before any query, or hits, buffs and parents go to the wrong
// ship.
void CBattleDelegate::InitializeTurn(CBattleShip* attacker, CBattleBomCtrl* attackerStay,
                                     CBattleBomCtrl* attackerShield, CBattleShip* defender,
                                     CBattleBomCtrl* defenderStay, CBattleBomCtrl* defenderShield,
                                     uint32_t enemyIndex, uint32_t scratchPhase) {
    mShips[0] = attacker;
    mShips[1] = defender;
    mStay[0] = attackerStay;
    mStay[1] = defenderStay;
    mShield[0] = attackerShield;
    mShield[1] = defenderShield;
    mEnemyIndex = enemyIndex;
    mScratchPhase = scratchPhase;
}

// Queries.

const tBattleBuffResult* CBattleDelegate::AttackBuffResult() const {
    // The result points into the ship's own buff object, so it must not outlive the ship or be
    // kept across a change of turn.
    return mShips[0] ? &mShips[0]->Buff().Result() : nullptr;
}

const tBattleBuffResult* CBattleDelegate::DefenceBuffResult() const {
    return mShips[1] ? &mShips[1]->Buff().Result() : nullptr;
}

eng::Rect CBattleDelegate::ShipColRect(int index) const {
    CBattleShip* ship = Ship(index);
    return ship && mMap ? ship->CollRect(mMap->pNode()) : eng::Rect();
}

// Chooses the node a bullet is added to: attacks travel in the map's space, while heals and
// shields hang on two different nodes of the attacker and follow that ship.
eng::Node* CBattleDelegate::pParentByType(int type) const {
    switch (type) {
        case kTypeAttack:
            return mMap ? mMap->pNode() : nullptr;
        case kTypeHeal:
            return mShips[0] ? mShips[0]->pNodeT() : nullptr;
        case kTypeShield:
            return mShips[0] ? mShips[0]->pNodeA() : nullptr;
        default:
            return nullptr;
    }
}

eng::Point CBattleDelegate::GunHeadW() const {
    return mShips[0] ? mShips[0]->GunHeadW() : eng::Point();
}

eng::Point CBattleDelegate::GunHeadL() const {
    const eng::Point world = GunHeadW();
    // Without a map the world point comes back unconverted.
    return mMap ? mMap->toLocal(world) : world;
}

// A missing controller counts as empty, so a wait for the chain to finish cannot hang on it.
bool CBattleDelegate::IsEmptyChainBom() const {
    return !mStay[0] || mStay[0]->SizeOfBullet() == 0;
}

// Attack bullets wait in the attacker's stay controller and shields in its shield controller.
// Other types, heals included, have none and return null. A null bullet registers nothing but
// still returns the controller.
CBattleBomCtrl* CBattleDelegate::RegistBomCtrl(int type, IBattleWaitingBullet* bullet) {
    CBattleBomCtrl* ctrl = type == kTypeAttack ? mStay[0] : type == kTypeShield ? mShield[0] : nullptr;
    if (ctrl && bullet) ctrl->RegistBullet(bullet);
    return ctrl;
}

// Splits the defender's points into closed ones in the first list and opened ones in the second,
// with the map node as reference. Both lists are cleared first, so a missing ship, target set or
// map leaves them empty rather than stale.
void CBattleDelegate::ScratchPoint(std::vector<eng::Point>* one, std::vector<eng::Point>* two) {
    if (one) one->clear();
    if (two) two->clear();
    CBattleShip* ship = mShips[1];
    if (!ship || !ship->Targets() || !mMap) return;
    ship->Targets()->GetPosList(*ship, one, CBattleScratchInfo::kPosListClosed, mMap->pNode());
    ship->Targets()->GetPosList(*ship, two, CBattleScratchInfo::kPosListOpened, mMap->pNode());
}

// Same source as ScratchPoint, but closed and opened points end up in one list.
void CBattleDelegate::ScratchPointBoth(std::vector<eng::Point>* out) {
    if (!out) return;
    out->clear();
    CBattleShip* ship = mShips[1];
    if (!ship || !ship->Targets() || !mMap) return;
    ship->Targets()->GetPosList(*ship, out, CBattleScratchInfo::kPosListAll, mMap->pNode());
}

bool CBattleDelegate::IsDefenceOpened(const eng::Point& point) {
    // The volley layout's "already open" test, at the default scratch threshold.
    return mShips[1] && mMap && mShips[1]->IsHitOpenedW(mMap->toWorld(point), 0);
}

// Samples the attacker's scratch surface as a grid and returns its ranked cells with a point for
// each cell. The output is reset before the checks, so false always comes with an empty result.
bool CBattleDelegate::AttackHealMap(unsigned columns, unsigned rows, tHealCells* out) {
    if (!out) return false;
    *out = tHealCells();
    CBattleShip* ship = mShips[0];
    if (!ship || !mMap || !ship->Scratch().IsInitialized()) return false;
    CScratch3& surface = ship->Scratch();
    CScratch3::tHealMap map;
    surface.HealMap(&map, columns, rows);
    if (map.mCounts.empty()) return false;
    // Ranking has to come before the next three lines, which take its results; mRanked is moved
    // out and must not be read from the map afterwards.
    map.CalcRank(kHealRankRate);
    out->mRanked = std::move(map.mRanked);
    out->mHighEnd = map.mHighEnd;
    out->mLowEnd = map.mLowEnd;
    // The map may be coarser than asked for: its cells are numbered by its own columns.
    out->mPoints.reserve(map.mCounts.size());
    for (size_t index = 0; index < map.mCounts.size(); ++index) {
        // Cells run row by row: with 5 columns, index 7 is column 2, row 1. Points are pushed in
        // the same order, so a cell index also finds its point.
        const uint32_t column = static_cast<uint32_t>(index % map.mColumns);
        const uint32_t row = static_cast<uint32_t>(index / map.mColumns);
        out->mPoints.push_back(surface.CalcHealMapXY(mMap->pNode(), map.ClipPos(column, row)));
    }
    map.Terminate();
    return true;
}

int CBattleDelegate::HitMonsterGive(tBulletParam::nMove move, const CBattleMoveAction* monster, int* take) {
    return HitMonsterGiveByCard(move, FindBossBom(monster), take);
}

// Returns what the card's first bullet gives for this move and writes what it takes to the
// optional output. A missing bullet row returns -1 with a take of 0; kMove3 also returns -1, but
// its take is still filled in.
int CBattleDelegate::HitMonsterGiveByCard(tBulletParam::nMove move, const tCardParamEx& card, int* take) {
    const tBulletParamEx bullet = card.BulletEx(0);
    const tBulletParam* row = bullet.mParam;
    if (take) *take = row ? row->Take(move) : 0;
    if (!row || move == tBulletParam::kMove3) return -1;
    return row->Give(move);
}

void CBattleDelegate::BomMap() {
    if (mMap) mMap->PlayAnime(CBattleMap::kAnimOnce0);
}

// Converts world points to map space in place, so calling it twice on one list would shift the
// points twice. Without a map they stay as they are.
void CBattleDelegate::_PointToMap(std::vector<eng::Point>* points) const {
    if (!points || !mMap) return;
    for (eng::Point& p : *points) p = mMap->toLocal(p);
}

void CBattleDelegate::DebugExDamage() {
    if (mShips[0]) mShips[0]->Scratch().DebugExDamage();
}

// Scratch items and cockpit.

void CBattleDelegate::ScratchItem(const eng::Point& world, int content, eng::Sprite* picture, float delay) {
    if (!mScratchItem) return;
    eng::Point to;
    // Only contents from kScratchBox to kScratchIsland have a place in the cockpit to fly to, and
    // the range test relies on those values staying contiguous. For others the target keeps its
    // default value.
    if (mCockpit && content >= kScratchBox && content <= kScratchIsland) to = mCockpit->UIPosW(content);
    mScratchItem->Set(world, to, content, picture, delay);
}

// Records a find in the battle data only; the cockpit counters are moved separately by
// AddTreasureBox, AddStar and AddMoney. Boxes and stars are stored per enemy, money and island
// treasures per scratch phase.
void CBattleDelegate::AddScratchItem(int content, int slot) {
    switch (content) {
        case kScratchBox:
            // The enemy index picks the record, so enemies past the recorded range add nothing.
            if (mEnemyIndex <= kMaxRecordedEnemy) {
                CGameTool::BattleData::AddScratchTreasure(static_cast<int>(mEnemyIndex));
            }
            break;
        case kScratchStar:
            if (mEnemyIndex <= kMaxRecordedEnemy) CGameTool::BattleData::AddStar(slot);
            break;
        case kScratchMoney:
            CGameTool::BattleData::AddScratchMoney(static_cast<int>(mScratchPhase));
            break;
        case kScratchIsland:
            CGameTool::BattleData::AddIslandTreasure(static_cast<int>(mScratchPhase), slot);
            break;
        default:
            break;
    }
}

// Updates only the display. The sound plays even without a cockpit.
void CBattleDelegate::AddTreasureBox() {
    if (mCockpit) {
        mCockpit->scaleBoxAction();
        mCockpit->CountUpBox();
    }
    CAppSound::PlaySE(kSeCountUpPoint, false);
}

void CBattleDelegate::AddStar() {
    if (mCockpit) {
        mCockpit->scaleStarAction();
        mCockpit->CountUpStar();
    }
    CAppSound::PlaySE(kSeCountUpPoint, false);
}

// Just pulses the money display; the amount itself is brought up to date by SetMoneyToUI.
void CBattleDelegate::AddMoney() {
    if (mCockpit) mCockpit->scaleMoneyAction();
    CAppSound::PlaySE(kSeCountUpGold, false);
}

// Shows opened treasure points against their total, read from the defender. If the ship has no
// treasure points, the display keeps its previous figures.
void CBattleDelegate::SetIslandBoxToUI() {
    if (!mCockpit || !mShips[1] || !mShips[1]->Targets()) return;
    const CBattleShipPoint* points = mShips[1]->Targets()->Points(CBattleShipCtrl::ePointTreasure);
    if (!points) return;
    mCockpit->IslandBox(static_cast<int>(points->NumOpened()), static_cast<int>(points->NumPoints()));
}

void CBattleDelegate::SetMoneyToUI() {
    // AreaRate is the share still covered, so 0.75 remaining is stored as 0.25 scratched. Without
    // a defender nothing counts as scratched.
    const float remaining = mShips[1] ? mShips[1]->AreaRate() : 1.0f;
    CGameTool::BattleData::SetMoney(static_cast<int>(mScratchPhase), 1.0f - remaining);
    // Read back after SetMoney, so the cockpit shows the battle data's own figure rather than one
    // worked out here.
    if (mCockpit) mCockpit->Money(static_cast<unsigned>(CGameTool::BattleData::IslandMoney()));
}

void CBattleDelegate::SetCombo(const eng::Point& map, unsigned count) {
    if (mCombo) mCombo->Set(map, count);
}

// The two integers are ignored: the cut gets zeros, the world point and no end action, so nothing
// here is called back when it finishes.
void CBattleDelegate::ScratchItemCut(int, int, const eng::Point& world) {
    if (mCut) mCut->Initialize_BattleRare(0, 0, world, nullptr, true);
}

// Puts a pulsing copy of the icon and a prepared effect on the map, then hands both to the set.
// The copy shares the icon's texture and rectangle but is a separate sprite, so the original is
// left untouched.
void CBattleDelegate::ScratchIconAppear(eng::Sprite* icon, tScratchIconSet* set) {
    if (!icon || !mMap || !mMap->pNode()) return;
    eng::Node* mapNode = mMap->pNode();
    // The icon's position is relative to its parent, so it goes through world space to reach the
    // map's. An icon without a parent is taken to hold a world position already.
    const eng::Point at = mapNode->convertToNodeSpace(
        icon->getParent() ? icon->getParent()->convertToWorldSpace(icon->getPosition())
                          : icon->getPosition());
    const float scale = mShips[1] ? mShips[1]->Scale() : 1.0f;
    eng::Sprite* copy = eng::Sprite::createWithTexture(icon->getTexture(), icon->getTextureRect());
    if (!copy) return;
    copy->setPosition(at);
    copy->setScale(scale);
    mapNode->addChild(copy, kIconZ);
    if (mContainer) mContainer->Regist(copy);
    // The pulse starts and ends at the defender's scale; returning to plain 1 would leave the copy
    // the wrong size on a scaled ship.
    copy->runAction(eng::Sequence::create({eng::ScaleTo::create(kIconPulseSeconds, scale * kIconPulseScale),
                                           eng::ScaleTo::create(kIconPulseSeconds, scale)}));
    CEffect* effect = CEffectManager::mpInstance
                          ? CEffectManager::mpInstance->Create(kIconEffect, mapNode, at, scale, kIconZ,
                                                               nullptr, nullptr, false, false)
                          : nullptr;
    // The set receives a wrapper around the handle, or null if no effect could be made; the copy
    // is registered either way.
    if (set) set->Regist(copy, effect ? std::make_shared<CIconEffect>(effect->GetHandle()) : nullptr);
}

void CBattleDelegate::ShakeUI(int side) {
    if (!mCockpit) return;
    mCockpit->Command(side != 0 ? CBattleCockpit0::kKindEnemy : CBattleCockpit0::kKindPlayer, kCommandShake,
                      1.0f, nullptr, nullptr);
}

// Converts seconds to whole frames, always at least one. With a frame of 1/60 second, 0.04 seconds
// is 2.4 frames, which truncates to 2 and becomes 3.
unsigned CBattleDelegate::HitStopFrames(float seconds) {
    // Written as a negated comparison so that NaN, like zero and negative times, gives one frame.
    if (!(seconds > 0.0f)) return 1;
    const float frames = seconds / CAppTool::FrameSec();
    // Beyond the speed control's own limit the stop saturates there anyway.
    if (frames >= static_cast<float>(CBattleSpeed::kMaxHitStopFrames)) return CBattleSpeed::kMaxHitStopFrames;
    return static_cast<unsigned>(frames) + 1;
}

void CBattleDelegate::HitStop(float seconds) {
    if (mSpeed) mSpeed->HitStop(HitStopFrames(seconds));
}

// Without a defender both the return value and the optional index are -1.
int CBattleDelegate::ScratchCheck(int* index) {
    if (!mShips[1]) {
        if (index) *index = -1;
        return -1;
    }
    return mShips[1]->ScratchCheck(this, index);
}

bool CBattleDelegate::HitSprite9(CAppSprite9* line, uint8_t level) {
    return mShips[1] && mShips[1]->HitSprite9(line, level);
}

// The resources keep no star picture of their own; a flying star then takes the item's default look.
eng::Sprite* CBattleDelegate::StarPicture() {
    return nullptr;
}

eng::Point CBattleDelegate::toLocal(const eng::Point& world) {
    return mMap ? mMap->toLocal(world) : world;
}

const eng::Node* CBattleDelegate::MapNode() {
    return mMap ? mMap->pNode() : nullptr;
}

// Buffs.

void CBattleDelegate::Buff(const char* id) {
    const tBuffParam* record = tBuffParam::Find(id);
    if (!record) {
        eng::LogError("battle: no buff record \"%s\"", id ? id : "");
        return;
    }
    CBattleShip* ship = record->IsSelf() ? mShips[0] : mShips[1];
    if (!ship) return;
    ship->Buff().PushParam(record);
    // Must follow PushParam, since it draws from the ship's buffs as they stand now.
    BuffUI(ship);
}

void CBattleDelegate::BuffUI(CBattleShip* ship) {
    if (!ship) return;
    // The cockpit numbers the player 0 and the enemy 1. The side comes from the ship itself
    // because the mShips index only tells attacker from defender and changes with the turn.
    const int side = 1 - (ship->IsPlayerSide() ? 1 : 0);
    if (mCockpit) {
        mCockpit->SetBuff(side, ship->Buff());
        mCockpit->SetElement(side, ship->BuffedElement());
    }
    // The ship's own colour is refreshed even when there is no cockpit.
    ship->ElementColor(false);
}

// Monster and boss cards.

std::string CBattleDelegate::BossFireCardId(unsigned kind) {
    static const char* const kFixed[] = {"cd9100", "cd9110", "cd9120", "cd9130", "cd9110", "cd9110"};
    // Kinds 4 and 5 share the card of kind 1, so the id cannot be turned back into a kind.
    if (kind < 6) return kFixed[kind];
    char id[32];
    // From kind 6 on, the units digit comes before the tens: kind 6 gives "cd9160" and kind 12
    // gives "cd9121". Hundreds are dropped, so kinds 100 apart would share a card.
    std::snprintf(id, sizeof id, "cd91%u%u", kind % 10, (kind / 10) % 10);
    return id;
}

// Kinds below 6 put their digit before a fixed zero, so 3 gives "cd9030". Higher kinds write units
// then tens, so 12 gives "cd9021".
std::string CBattleDelegate::BossBomCardId(unsigned kind) {
    char id[32];
    if (kind < 6) {
        std::snprintf(id, sizeof id, "cd90%u0", kind);
    } else {
        std::snprintf(id, sizeof id, "cd90%u%u", kind % 10, (kind / 10) % 10);
    }
    return id;
}

tCardParamEx CBattleDelegate::FindBossBom(const CBattleMoveAction* monster) {
    // A null monster is treated as kind 0 and gets that kind's card instead of an error.
    return FindBossBomByType(monster ? monster->Info().mKind : 0);
}

// Builds a level 1 card for the kind. If the record is missing, the error is logged and the card
// still comes back, with a null mParam that callers must expect.
tCardParamEx CBattleDelegate::FindBossBomByType(unsigned kind) {
    tCardParamEx card;
    const std::string id = BossBomCardId(kind);
    card.mParam = tCardParam::Find(id.c_str());
    if (!card.mParam) eng::LogError("battle: no monster card \"%s\"", id.c_str());
    card.mLevel = 1;
    card.mElement = -1;
    return card;
}
