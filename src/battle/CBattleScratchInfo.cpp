// Scratch targets: dealing the cells, finding targets where the coating is open, collecting found bombs
// and items through the mediator, and the weak-point markers.
#include "battle/CBattleScratchInfo.h"

#include <algorithm>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "battle/CBattleSetting.h"
#include "battle/CScratchBG.h"
#include "battle/IBattleTargetMediator.h"
#include "data/tEnemyParam.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {
constexpr const char* kLogTag = "CBattleScratchInfo";
using C = CBattleShipCtrl;

// Includes the rare bomb, so a rare find is also fired by ScratchBom and not just reported by
// ScratchCheck.
bool IsBom(int content) {
    return content == tEnemyParam::kScratchBom0 || content == tEnemyParam::kScratchBom1 ||
           content == tEnemyParam::kScratchRareBom;
}
bool IsItem(int content) {
    return content == tEnemyParam::kScratchTreasureBox || content == tEnemyParam::kScratchMoney ||
           content == tEnemyParam::kScratchIslandBox;
}
// For a closed list the inner test is false, so it equals `opened` exactly when the point is still
// covered; an opened list works the other way round.
bool Matches(bool opened, CBattleScratchInfo::nPosListType type) {
    return type == CBattleScratchInfo::kPosListAll || (type == CBattleScratchInfo::kPosListOpened) == opened;
}
eng::Point ToNode(const eng::Node* node, const eng::Point& world) {
    return node ? node->convertToNodeSpace(world) : world;
}
}  // namespace

const char* CBattleScratchInfo::tData::pTexBG() const {
    return tEnemyParam::pScratchTextureName(mScratch, true, mTreasureBox);
}

const char* CBattleScratchInfo::tData::pTexIcon() const {
    return tEnemyParam::pScratchTextureName(mScratch, false, mTreasureBox);
}

// Counts the cells straight from the layout, because mPoints is not filled until
// InitializeContents runs. Without an enemy record the contents stay empty and the padding there
// turns each cell into bomb 0. One box kind is read from the record and shared by all treasure box
// cells.
void CBattleScratchInfo::Initialize(const CBattleShipCtrl* layout, const tEnemyParamEx& enemy, bool chain) {
    const unsigned l = layout ? static_cast<unsigned>(layout->Point(C::ePointScratchL).size()) : 0;
    const unsigned n = layout ? static_cast<unsigned>(layout->Point(C::ePointScratchN).size()) : 0;
    std::vector<int> contents;
    int box = 0;
    if (enemy.mParam) {
        std::vector<tEnemyParam::nScratch> dealt;
        enemy.mParam->ScratchPoint(&dealt, CAppTool::FillBit(static_cast<int>(l)), l + n);
        contents.assign(dealt.begin(), dealt.end());
        box = enemy.mParam->ScratchTreasureBox();
    } else if (l + n > 0) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no enemy record: the %u scratch cells hold bomb 0",
                       l + n);
    }
    InitializeContents(layout, std::move(contents), box, chain);
}

// Starts with Terminate, so it can run again on a used object. The point sets must be bound before
// the counts are read, and the counts must be final before any target is added, since target
// indices are computed from them.
void CBattleScratchInfo::InitializeContents(const CBattleShipCtrl* layout, std::vector<int> contents, int box,
                                            bool chain) {
    Terminate();
    for (int t = 0; t < C::ePointTypeNum; ++t) {
        mPoints[t].Initialize(layout ? &layout->Point(static_cast<C::ePointType>(t)) : nullptr);
    }
    mNumL = mPoints[C::ePointScratchL].NumPoints();
    mNumN = mPoints[C::ePointScratchN].NumPoints();
    // Keeps target indices at 254 or below, so that 255 can stand for the star. L cells have
    // priority: 200 L and 100 N cells become 200 and 55.
    if (mNumL + mNumN > kMaxTargets) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%u scratch cells: only the first %u are targets",
                       mNumL + mNumN, kMaxTargets);
        mNumL = std::min(mNumL, kMaxTargets);
        mNumN = kMaxTargets - mNumL < mNumN ? kMaxTargets - mNumL : mNumN;
    }
    // Makes the list exactly one entry per kept cell: missing entries become bomb 0 and surplus
    // ones are dropped, so the indexing below stays in range.
    contents.resize(mNumL + mNumN, tEnemyParam::kScratchBom0);
    for (int& c : contents) {
        // A chain battle has no treasure or money under its cells.
        if (chain && (c == tEnemyParam::kScratchTreasureBox || c == tEnemyParam::kScratchMoney)) {
            c = tEnemyParam::kScratchBom0;
        }
    }
    // Only treasure box cells carry the box kind. The slot fits in a byte because the counts were
    // limited to 255 above.
    auto add = [&](C::ePointType type, unsigned i, int content) {
        const uint8_t kind = content == tEnemyParam::kScratchTreasureBox ? static_cast<uint8_t>(box) : 0;
        mData.push_back(
            tData{mPoints[type].At(i)->mPos, static_cast<int16_t>(content), kind, static_cast<uint8_t>(i)});
    };
    // This order defines the target index: L cell i is i, N cell j is mNumL + j, and the island
    // targets follow. TargetIndex repeats the same arithmetic, so the two must change together.
    for (unsigned i = 0; i < mNumL; ++i) add(C::ePointScratchL, i, contents[i]);
    for (unsigned j = 0; j < mNumN; ++j) add(C::ePointScratchN, j, contents[mNumL + j]);
    _InitializeIsland(0);
}

// Appends the island targets behind the cells, so mData must hold just the cells on entry. It also
// lifts any type exclusion.
void CBattleScratchInfo::_InitializeIsland(int island) {
    mExcluded = 0;
    const CBattleShipPoint& points = mPoints[C::ePointTreasure];
    unsigned count = points.NumPoints();
    // mData never exceeds kMaxTargets here, so the subtraction cannot wrap. With 250 cells and 10
    // treasure points, only the first 5 points become targets.
    if (mData.size() + count > kMaxTargets) count = kMaxTargets - static_cast<unsigned>(mData.size());
    mEmptySlots.assign(count, false);
    for (unsigned i = 0; i < count; ++i) {
        const int box = CGameTool::BattleData::LandTreasureBox(static_cast<int>(i), island);
        // A slot without a box still gets a record, which keeps target indices in step with the
        // treasure points; the flag is what stops VisitPoints from reporting it.
        mEmptySlots[i] = box == 0;
        mData.push_back(tData{points.At(i)->mPos, tEnemyParam::kScratchIslandBox, static_cast<uint8_t>(box),
                              static_cast<uint8_t>(i)});
    }
}

void CBattleScratchInfo::ReInitializeIsland(int island) {
    // The cells stay; only the island's targets are dealt again.
    mData.resize(mNumL + mNumN);
    // The treasure points and cell counts are unchanged, so the same number of targets is dealt
    // and each keeps its index.
    _InitializeIsland(island);
}

void CBattleScratchInfo::Terminate() {
    // The point sets view the layout's lists, which the ship frees after this.
    for (CBattleShipPoint& points : mPoints) points.Initialize(nullptr);
    mNumL = mNumN = 0;
    mData.clear();
    mFound.clear();
    mUsed.clear();
    mEmptySlots.clear();
}

void CBattleScratchInfo::InitializeCachePosT(const IShip& ship) {
    for (CBattleShipPoint& points : mPoints) points.InitializeCachePosT(ship);
}

// With 3 L and 4 N cells, N point 2 is target 5 and treasure point 0 is target 7. Points cut off
// by the target limit give -1, as do weak points and stars, which have no record in mData.
int CBattleScratchInfo::TargetIndex(C::ePointType type, unsigned i) const {
    switch (type) {
        case C::ePointScratchL:
            return i < mNumL ? static_cast<int>(i) : -1;
        case C::ePointScratchN:
            return i < mNumN ? static_cast<int>(mNumL + i) : -1;
        case C::ePointTreasure:
            return i < mEmptySlots.size() ? static_cast<int>(mNumL + mNumN + i) : -1;
        default:
            return -1;
    }
}

// Handles the selected types in enum order. Visit runs before the ship is asked whether the type
// counts, so points of a type that does not count are still visited but set nothing off. Weak
// points never enter the found list; stars enter mFound but not the caller's `found`.
void CBattleScratchInfo::VisitPoints(IBattleTargetMediator* mediator, IShip& ship, uint32_t typeMask,
                                     std::vector<int>* found, uint8_t threshold) {
    for (int t = 0; t < C::ePointTypeNum; ++t) {
        if (!IsTypeOn(typeMask, t)) continue;
        const C::ePointType type = static_cast<C::ePointType>(t);
        const CBattleShipPoint::tBits opened = mPoints[t].Visit(ship, threshold);
        for (unsigned j = 0; j < opened.size(); ++j) {
            if (!opened[j] || !ship.EffectivePoints(type)) continue;
            switch (type) {
                case C::ePointWeak:
                    // Marks the ship and creates the effect only while it reports no weak hit, so
                    // several weak points do not repeat it. A missing effect manager drops the
                    // effect but not the mark.
                    if (!ship.IsHitedWeak()) {
                        ship.SetWeak();
                        if (CEffectManager* effects = CEffectManager::mpInstance) {
                            effects->Create(kWeakHitEffect, CEffectManager::kNodeTypeBase,
                                            CAppTool::WinCenter(), 1.0f, 0, nullptr, nullptr, false, false);
                        }
                    }
                    break;
                case C::ePointStar:
                    Found(mediator, ship, kStarIndex, false, false, found);
                    break;
                case C::ePointTreasure: {
                    const int index = TargetIndex(type, j);
                    // An empty island slot opens but holds nothing to find.
                    if (index >= 0 && !mEmptySlots[j]) Found(mediator, ship, index, true, false, found);
                    break;
                }
                default: {
                    const int index = TargetIndex(type, j);
                    if (index >= 0) Found(mediator, ship, index, true, true, found);
                    break;
                }
            }
        }
    }
}

// Records a find in order and plays its sound. `listed` decides whether the caller's list gets it
// too, and `combo` whether it may announce a combo.
void CBattleScratchInfo::Found(IBattleTargetMediator* mediator, IShip& ship, int index, bool listed,
                               bool combo, std::vector<int>* found) {
    mFound.push_back(index);
    if (found && listed) found->push_back(index);
    CAppSound::PlaySE(kFindSound, false);
    // The star has no record, so this return must come before mData is indexed; 255 would lie past
    // its end.
    if (index == kStarIndex) return;
    const bool rare = mData[index].mScratch == tEnemyParam::kScratchRareBom;
    const bool appear = CBattleSetting::EtcParam()->mIsIconAppearEffect != 0;
    ship.ScratchIcon(static_cast<uint32_t>(index), rare ? CScratchBG::kModeShow : CScratchBG::kModeAppear,
                     appear ? mediator : nullptr);
    if (!mediator) return;
    const eng::Point map = mediator->toLocal(ScratchPointW(index, ship));
    // The combo number is the size of the whole found list, so stars and island finds raise it
    // although they do not announce one. A star followed by a cell announces 2.
    if (combo && mFound.size() >= 2) mediator->SetCombo(map, static_cast<unsigned>(mFound.size()));
}

// Returns the content of one found cell, with its index in `index`. A rare bomb wins over earlier
// finds: a box followed by a rare bomb returns the rare bomb and plays its cut-in. With no cell
// found both values are -1, even if a star was, but the star still waits in mFound for
// ScratchItem.
int CBattleScratchInfo::ScratchCheck(IBattleTargetMediator* mediator, IShip& ship, int* index) {
    std::vector<int> found;
    VisitPoints(mediator, ship, kCheckMask, &found, 0);
    if (found.empty()) {
        if (index) *index = -1;
        return -1;
    }
    for (int i : found) {
        if (mData[i].mScratch != tEnemyParam::kScratchRareBom) continue;
        if (index) *index = i;
        if (mediator) mediator->ScratchItemCut(i, tEnemyParam::kScratchRareBom, ScratchPointW(i, ship));
        return tEnemyParam::kScratchRareBom;
    }
    if (index) *index = found.front();
    return mData[found.front()].mScratch;
}

bool CBattleScratchInfo::IsScratchBom() const {
    for (size_t k = 0; k < mFound.size(); ++k) {
        // The star test must precede the lookup, as the star index has no entry in mData.
        if (!IsUsed(k) && mFound[k] != kStarIndex && IsBom(mData[mFound[k]].mScratch)) return true;
    }
    return false;
}

bool CBattleScratchInfo::IsScratchItem() const {
    for (size_t k = 0; k < mFound.size(); ++k) {
        if (IsUsed(k)) continue;
        if (mFound[k] == kStarIndex || IsItem(mData[mFound[k]].mScratch)) return true;
    }
    return false;
}

// Fires the uncollected bombs and marks them used, but leaves the list in place for ScratchItem.
// True means that something had been found, not that a bomb was fired.
bool CBattleScratchInfo::ScratchBom(IBattleTargetMediator* mediator, IShip& ship) {
    if (mFound.empty()) return false;
    unsigned fired = 0;
    for (size_t k = 0; k < mFound.size(); ++k) {
        const int index = mFound[k];
        if (IsUsed(k) || index == kStarIndex || !IsBom(mData[index].mScratch)) continue;
        ++fired;
        if (mediator) {
            // The last two arguments are the place among all finds and the running bomb number.
            // For a box followed by two bombs they are 2 and 1, then 3 and 2.
            mediator->ScratchBom(ScratchPointW(index, ship), mData[index].mScratch,
                                 ship.ScratchIconSprite(static_cast<uint32_t>(index)),
                                 static_cast<unsigned>(k + 1), fired);
        }
        ship.ScratchIcon(static_cast<uint32_t>(index), CScratchBG::kModeDim, nullptr);
        SetUsed(k);
    }
    return true;
}

// Ends the round: it collects stars and items, then empties the found list. Bombs still unused are
// dropped with it, so ScratchBom has to run first. A null mediator skips flight and crediting, but
// the entries are still used up.
bool CBattleScratchInfo::ScratchItem(IBattleTargetMediator* mediator, IShip& ship) {
    if (mFound.empty()) return false;
    for (size_t k = 0; k < mFound.size(); ++k) {
        if (IsUsed(k)) continue;
        const int index = mFound[k];
        if (index == kStarIndex) {
            // The found list does not say which star point was opened, so the flight starts from
            // the first one. The slot is passed as -1 because a star has no target record.
            const CBattleShipCtrl::tPointInfo* star = mPoints[C::ePointStar].At(0);
            if (mediator && star) {
                mediator->ScratchItem(ship.toShip2World(star->mPos), tEnemyParam::kScratchStar,
                                      mediator->StarPicture(), 0.0f);
                mediator->AddScratchItem(tEnemyParam::kScratchStar, -1);
            }
        } else if (IsItem(mData[index].mScratch)) {
            const tData& data = mData[index];
            if (mediator) {
                mediator->ScratchItem(ScratchPointW(index, ship), data.mScratch,
                                      ship.ScratchIconSprite(static_cast<uint32_t>(index)), 0.0f);
            }
            ship.ScratchIcon(static_cast<uint32_t>(index), CScratchBG::kModeDim, nullptr);
            if (mediator) mediator->AddScratchItem(data.mScratch, data.mSlot);
        }
        // Set for bombs as well, whether or not they were fired.
        SetUsed(k);
    }
    ResetScratch(nullptr);
    return true;
}

// With a ship it also dims the icons of the found targets; null clears the lists alone. Both lists
// go together because mUsed is indexed by position in mFound: a leftover flag would make a new
// find look collected.
void CBattleScratchInfo::ResetScratch(IShip* ship) {
    if (ship) {
        for (int index : mFound) {
            if (index != kStarIndex)
                ship->ScratchIcon(static_cast<uint32_t>(index), CScratchBG::kModeDim, nullptr);
        }
    }
    mUsed.clear();
    mFound.clear();
}

void CBattleScratchInfo::ResetPoints() {
    for (CBattleShipPoint& points : mPoints) points.Reset();
}

// Excluded types are passed over. If no type remains to be tested the answer is false, not true.
bool CBattleScratchInfo::IsAllOpened(uint32_t typeMask) const {
    bool tested = false;
    for (int t = 0; t < C::ePointTypeNum; ++t) {
        if (!IsTypeOn(typeMask, t)) continue;
        tested = true;
        if (!mPoints[t].IsAllOpened()) return false;
    }
    return tested;
}

// Each mask holds just the type's own bit, so the IsTypeOn calls test nothing but mExcluded.
bool CBattleScratchInfo::IsExistScratch() const {
    return (IsTypeOn(1u << C::ePointScratchL, C::ePointScratchL) &&
            mPoints[C::ePointScratchL].NumPoints() > 0) ||
           (IsTypeOn(1u << C::ePointScratchN, C::ePointScratchN) &&
            mPoints[C::ePointScratchN].NumPoints() > 0);
}

bool CBattleScratchInfo::IsExistStar() const {
    return IsTypeOn(1u << C::ePointStar, C::ePointStar) && mPoints[C::ePointStar].NumPoints() > 0;
}

// The star index also gives null, since there are at most 255 targets.
const CBattleScratchInfo::tData* CBattleScratchInfo::ScratchData(int index) const {
    return index >= 0 && static_cast<size_t>(index) < mData.size() ? &mData[index] : nullptr;
}

// Converts from hull space at each call, so the result follows the ship's current placement. An
// unknown index gives the origin, which callers cannot tell from a real point there.
eng::Point CBattleScratchInfo::ScratchPointW(int index, const IShip& ship) const {
    const tData* data = ScratchData(index);
    return data ? ship.toShip2World(data->mPos) : eng::Point(0.0f, 0.0f);
}

// Calls `f` for the matching scratch cells, L before N, with positions in `node` space, or world
// space when it is null. Stars, weak points and island targets are left out. Looping to the
// limited counts guarantees a valid index from TargetIndex.
template <class F>
void CBattleScratchInfo::EachCell(const IShip& ship, nPosListType type, const eng::Node* node, F&& f) const {
    for (C::ePointType t : {C::ePointScratchL, C::ePointScratchN}) {
        if (!IsTypeOn(1u << t, t)) continue;
        const unsigned count = t == C::ePointScratchL ? mNumL : mNumN;
        for (unsigned i = 0; i < count; ++i) {
            if (!Matches(mPoints[t].IsOpened(i), type)) continue;
            const int index = TargetIndex(t, i);
            f(mData[index], ToNode(node, ScratchPointW(index, ship)));
        }
    }
}

// Appends to `out` without clearing it.
void CBattleScratchInfo::GetPosList(const IShip& ship, std::vector<eng::Point>* out, nPosListType type,
                                    const eng::Node* node) const {
    if (!out) return;
    EachCell(ship, type, node, [&](const tData&, const eng::Point& p) { out->push_back(p); });
}

void CBattleScratchInfo::GetPosList2(const IShip& ship, std::vector<tData>* out, nPosListType type,
                                     const eng::Node* node) const {
    if (!out) return;
    EachCell(ship, type, node, [&](const tData& data, const eng::Point& p) {
        tData placed = data;
        // Only the copy is moved out of hull space; the stored record must keep its hull position
        // for later conversions.
        placed.mPos = p;
        out->push_back(placed);
    });
}

// One matching star point is enough, but the position given is that of the first star. On false,
// `out` is left untouched.
bool CBattleScratchInfo::GetPosStar(const IShip& ship, eng::Point* out, nPosListType type,
                                    const eng::Node* node) const {
    if (!IsExistStar()) return false;
    const CBattleShipPoint& stars = mPoints[C::ePointStar];
    bool any = false;
    for (unsigned i = 0; i < stars.NumPoints() && !any; ++i) any = Matches(stars.IsOpened(i), type);
    if (!any) return false;
    if (out) *out = ToNode(node, ship.toShip2World(stars.At(0)->mPos));
    return true;
}

// Weak-point markers.

void CBattleWeakEffect::Set(CLoopEffectContainer* container, const CBattleScratchInfo& targets,
                            const CBattleScratchInfo::IShip& ship) {
    CEffectManager* effects = CEffectManager::mpInstance;
    if (!container || !effects) return;
    const CBattleShipPoint& weak = targets.Points(CBattleShipCtrl::ePointWeak);
    const float scale = CBattleSetting::EtcParam()->mWeakEffectScale;
    for (unsigned i = 0; i < weak.NumPoints(); ++i) {
        // Markers are registered for hidden points only, so their order is that of the hidden
        // points, which Update relies on.
        if (weak.IsOpened(i)) continue;
        container->Regist(effects->Create(kEffect, CEffectManager::kNodeTypeBase,
                                          ship.toShip2World(weak.At(i)->mPos), scale, 0, nullptr, nullptr,
                                          true, false));
    }
}

// With points A, B and C and B already open when the markers were set, marker 0 follows A and
// marker 1 follows C.
void CBattleWeakEffect::Update(const CBattleScratchInfo& targets, const CBattleScratchInfo::IShip& ship) {
    const CBattleShipPoint& weak = targets.Points(CBattleShipCtrl::ePointWeak);
    size_t k = 0;
    for (unsigned i = 0; i < weak.NumPoints() && k < mEffects.Size(); ++i) {
        if (weak.IsOpened(i)) continue;
        // An effect the manager no longer holds is passed over.
        if (CEffect* effect = mEffects.At(k)) effect->setPosition(ship.toShip2World(weak.At(i)->mPos));
        // Advances even when the effect is gone, so the remaining markers keep their own points.
        ++k;
    }
}
