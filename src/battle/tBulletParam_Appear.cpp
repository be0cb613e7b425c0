// The volley layout of a bullet record (where each bullet of one pull goes, at what angle, power and
// delay) and the bullet's picture size: the members of the bullet records that ask battle code.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CAppTool.h"
#include "battle/CBattleCalc.h"
#include "battle/IBattleTargetQuery.h"
#include "data/tBulletParam.h"
#include "engine/base/Log.h"

namespace {

// Swap rounds of the random orders of targets and cells.
constexpr int kOrderSwaps = 200;
// Swap rounds of the first two heal groups, and the least for the rest (else twice its size).
constexpr unsigned kHealGroupSwaps = 10;
constexpr unsigned kHealRestSwapsPerCell = 2;
// Grid and fixed patterns.
constexpr int kLayoutLeftColumnIfFacing = 7;
constexpr int kLayoutRightColumnIfFacing = 8;
constexpr int kLayoutAtGunPartWay = 5;
constexpr int kLayoutAtGun = 6;
constexpr int kLayoutTop = 0;
constexpr int kLayoutBottom = 1;
constexpr int kLayoutLeft = 2;
constexpr int kLayoutRight = 3;
constexpr int kLayoutArea = 4;
constexpr int kLayoutHeal = 9;
// Spread of the ordinary patterns, as a share of the record's spread.
constexpr float kPatternSpreadRate = 0.8f;
constexpr float kAngleLeftTurn = 180.0f;
// Bounds against corrupt rows: bullets in one volley and cells on one side of the placement grid.
constexpr int kMaxVolleyBullets = 256;
constexpr float kMaxGridSide = 256.0f;

// The random order of m numbers 0 .. m - 1 (all of them) as the layout draws it.
std::vector<int> RandOrder(int m) {
    return CAppTool::createRandTable(m, m, kOrderSwaps, 0);
}

// Shuffles a run of heal cells by n swaps, drawn like CAppTool::RandArray draws for bytes.
void ShuffleCells(int32_t* cells, unsigned length, unsigned n) {
    if (length < 2) return;
    const float fLength = static_cast<float>(length);
    for (unsigned round = 0; round < n; ++round) {
        const unsigned i = static_cast<unsigned>(CAppTool::Rand() * fLength) % length;
        const unsigned j = static_cast<unsigned>(fLength * CAppTool::Rand()) % length;
        std::swap(cells[i], cells[i == j ? (i + 1) % length : j]);
    }
}

// Picks min(left, number of points) of the points in random order onto the candidates.
void PickInRandomOrder(const std::vector<eng::Point>& points, int left, std::vector<eng::Point>* out) {
    const int n = static_cast<int>(points.size());
    const int take = std::min(left, n);
    for (int index : CAppTool::createRandTable(n, take, kOrderSwaps, 0)) out->push_back(points[index]);
}

// The placement grid of a pattern: X columns, cell size g, from R.
struct tGrid {
    eng::Point mStart;
    float mCell = 1.0f;
    int mColumns = 1;
    int mRows = 1;

    int Cells() const { return mColumns * mRows; }
    eng::Point Point(int k) const {
        return eng::Point(mStart.x + static_cast<float>(k % mColumns) * mCell,
                          mStart.y + static_cast<float>(k / mColumns) * mCell);
    }
};

// v held within lo .. hi; a rectangle of negative size holds it at lo instead of being undefined.
float Within(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

// floor(extent / g) + 1 cells along one side, held to the grid's bounds.
int GridSide(float extent, float g, const char* id) {
    const float side = std::floor(extent / g) + 1.0f;
    if (!(side >= 1.0f)) return 1;
    if (side > kMaxGridSide) {
        eng::LogError("tBulletParam: %s lays %g cells on one side; %g are used", id,
                      static_cast<double>(side), static_cast<double>(kMaxGridSide));
        return static_cast<int>(kMaxGridSide);
    }
    return static_cast<int>(side);
}

// Walks a random order of the cells: a rejected cell waits until the others are used up, then the
// waiting ones fill what is missing in the order they were put aside.
template <class Reject>
void PutAsideCandidates(const tGrid& grid, int count, Reject reject, std::vector<eng::Point>* out) {
    std::vector<eng::Point> aside;
    for (int k : RandOrder(std::max(count, grid.Cells()))) {
        if (static_cast<int>(out->size()) >= count) break;
        const eng::Point point = grid.Point(k);
        if (reject(point)) {
            aside.push_back(point);
        } else {
            out->push_back(point);
        }
    }
    for (size_t i = 0; i < aside.size() && static_cast<int>(out->size()) < count; ++i)
        out->push_back(aside[i]);
}

// The attacker's most scratched heal cells first.
void HealCandidates(const tBulletParam& row, int columns, int rows, int count, IBattleTargetQuery* mediator,
                    std::vector<eng::Point>* out) {
    IBattleTargetQuery::tHealCells cells;
    if (!mediator ||
        !mediator->AttackHealMap(static_cast<unsigned>(columns), static_cast<unsigned>(rows), &cells)) {
        eng::LogError("tBulletParam: %s heals a ship without a heal map; no bullet",
                      row.Id() ? row.Id() : "(null)");
        return;
    }
    std::vector<int32_t>& ranked = cells.mRanked;
    const int total = static_cast<int>(ranked.size());
    // Most scratched first, shuffled within the high group, the low group and the rest.
    const int highEnd = std::clamp(cells.mHighEnd, -1, total - 1);
    const int lowEnd = std::clamp(cells.mLowEnd, highEnd, total - 1);
    const int restStart = lowEnd + 1;
    ShuffleCells(ranked.data(), static_cast<unsigned>(highEnd + 1), kHealGroupSwaps);
    ShuffleCells(ranked.data() + highEnd + 1, static_cast<unsigned>(lowEnd - highEnd), kHealGroupSwaps);
    const unsigned rest = static_cast<unsigned>(total - restStart);
    ShuffleCells(ranked.data() + restStart, rest, std::max(kHealGroupSwaps, kHealRestSwapsPerCell * rest));
    for (int i = 0; i < std::min(count, total); ++i) {
        const int cell = ranked[static_cast<size_t>(i)];
        if (cell < 0 || cell >= static_cast<int>(cells.mPoints.size())) continue;
        out->push_back(cells.mPoints[static_cast<size_t>(cell)]);
    }
}

// A pattern on a grid over the target, its cells chosen by target kind.
void GridCandidates(const tBulletParam& row, const eng::Rect& target, int count, bool facingRight,
                    bool targetsDefender, IBattleTargetQuery* mediator, std::vector<eng::Point>* out) {
    const char* id = row.Id() ? row.Id() : "(null)";
    const float w = target.size.width;
    const float h = target.size.height;
    const eng::Point centre(target.getMidX(), target.getMidY());

    // The pattern: columns on the edge the shot comes from or goes to, or the record's own kind.
    const bool towardsRight = (facingRight && targetsDefender) || (!facingRight && !targetsDefender);
    float spread = row.Spread();
    bool mirror = false;
    int kind = row.LayoutKind();
    if (kind == kLayoutLeftColumnIfFacing) {
        mirror = !facingRight;
        kind = towardsRight ? kLayoutLeft : kLayoutRight;
    } else if (kind == kLayoutRightColumnIfFacing) {
        mirror = !facingRight;
        kind = towardsRight ? kLayoutRight : kLayoutLeft;
    } else if (row.Type() == tBulletParam::kTypeHeal) {
        kind = kLayoutHeal;
    } else {
        spread *= kPatternSpreadRate;
    }
    eng::Point offset;
    if (kind != kLayoutHeal) {
        offset =
            eng::Point((mirror ? -1.0f : 1.0f) * row.OffsetAcross() * w / 2.0f, row.OffsetUp() * h / 2.0f);
    }
    eng::Point extent;
    eng::Point anchor;
    switch (kind) {
        case kLayoutTop:
            extent = eng::Point(w * spread, 0.0f);
            anchor = eng::Point(centre.x, target.getMaxY());
            break;
        case kLayoutBottom:
            extent = eng::Point(w * spread, 0.0f);
            anchor = eng::Point(centre.x, target.getMinY());
            break;
        case kLayoutLeft:
            extent = eng::Point(0.0f, h * spread);
            anchor = eng::Point(target.getMinX(), centre.y);
            break;
        case kLayoutRight:
            extent = eng::Point(0.0f, h * spread);
            anchor = eng::Point(target.getMaxX(), centre.y);
            break;
        case kLayoutArea:
            extent = eng::Point(w * spread, h * spread);
            anchor = centre;
            break;
        case kLayoutHeal:
            extent = eng::Point(w, h);
            anchor = centre;
            break;
        default:
            break;
    }

    tGrid grid;
    grid.mCell = row.CellSize();
    if (!(grid.mCell > 0.0f)) {
        eng::LogError("tBulletParam: %s has cell size %g; 1 is used", id, static_cast<double>(grid.mCell));
        grid.mCell = 1.0f;
    }
    grid.mStart = eng::Point(Within(anchor.x - extent.x / 2.0f, target.getMinX(), target.getMaxX()),
                             Within(anchor.y - extent.y / 2.0f, target.getMinY(), target.getMaxY()));
    grid.mStart = grid.mStart + offset;
    grid.mColumns = GridSide(extent.x, grid.mCell, id);
    grid.mRows = GridSide(extent.y, grid.mCell, id);

    if (row.TargetKind() == tBulletParam::kTargetUnopened) {
        // Cells already scratched open wait until the unopened ones run out.
        auto opened = [&](const eng::Point& point) { return mediator && mediator->IsDefenceOpened(point); };
        PutAsideCandidates(grid, count, opened, out);
    } else if (row.Type() == tBulletParam::kTypeHeal) {
        HealCandidates(row, grid.mColumns, grid.mRows, count, mediator, out);
    } else if (row.TargetKind() == tBulletParam::kTargetAwayFromBom || row.IsStayBom()) {
        // Cells next to the attacker's lying bombs wait until the others run out.
        std::vector<eng::Point> stays;
        if (mediator) mediator->DefenceStayPoint(&stays);
        const float radius = grid.mCell / 2.0f;
        auto nearBom = [&](const eng::Point& point) {
            return IBattleTargetQuery::IsPointsHit(point, radius, stays);
        };
        PutAsideCandidates(grid, count, nearBom, out);
    } else {
        for (int k : CAppTool::createRandTable(grid.Cells(), count, kOrderSwaps, 0))
            out->push_back(grid.Point(k));
    }
}

}  // namespace

bool IBattleTargetQuery::IsPointsHit(const eng::Point& p, float r, const std::vector<eng::Point>& points) {
    for (const eng::Point& point : points) {
        if (CAppTool::Distance(p, point) <= r) return true;
    }
    return false;
}

std::vector<tBulletAppear> tBulletParam::Appear(const eng::Point& base, const eng::Rect& target,
                                                float gunAngle, float gunPower, bool facingRight,
                                                bool targetsDefender, IBattleTargetQuery* mediator) const {
    const char* id = Id() ? Id() : "(null)";
    int count = std::max(Count(), 0);
    if (count > kMaxVolleyBullets) {
        eng::LogError("tBulletParam: %s fires %d bullets in one volley; %d are fired", id, count,
                      kMaxVolleyBullets);
        count = kMaxVolleyBullets;
    }
    const float w = target.size.width;
    const float h = target.size.height;
    const eng::Point centre(target.getMidX(), target.getMidY());

    std::vector<eng::Point> candidates;
    if (const tBulletPosParam* pos = pPosParam()) {
        for (int i = 0; i < tBulletPosParam::kNumPoints; ++i) {
            candidates.push_back(eng::Point(centre.x + w * pos->X(i), centre.y + h * pos->Y(i)));
        }
    } else {
        if (mediator && TargetKind() == kTargetWeakFirst) {
            std::vector<eng::Point> weak;
            std::vector<eng::Point> other;
            mediator->ScratchPoint(&weak, &other);
            PickInRandomOrder(weak, count, &candidates);
            const int left = count - static_cast<int>(candidates.size());
            if (left > 0) PickInRandomOrder(other, left, &candidates);
        } else if (mediator && TargetKind() == kTargetScratch) {
            std::vector<eng::Point> all;
            mediator->ScratchPointBoth(&all);
            PickInRandomOrder(all, count, &candidates);
        }
        if (candidates.empty()) {
            if (LayoutKind() == kLayoutAtGunPartWay || LayoutKind() == kLayoutAtGun) {
                candidates.assign(static_cast<size_t>(count), base);
            } else {
                GridCandidates(*this, target, count, facingRight, targetsDefender, mediator, &candidates);
            }
        }
    }

    std::vector<tBulletAppear> volley;
    volley.reserve(candidates.size());
    const bool turnLeft = (Flags() & kFlagAngleLeft) != 0 && !facingRight;
    for (size_t j = 0; j < candidates.size(); ++j) {
        const float fj = static_cast<float>(j);
        tBulletAppear entry;
        entry.mPoint = candidates[j];
        entry.mAngle = gunAngle + AngleFirst() + fj * AngleStep();
        if (turnLeft) entry.mAngle -= kAngleLeftTurn;
        entry.mPower = gunPower + fj * PowerStep();
        entry.mDelay = Delay() + fj * DelayStep();
        volley.push_back(entry);
    }
    return volley;
}

float tBulletParamEx::BulletSize(int index) const {
    return BulletFuncScale() * CBattleCalc::ClipTextureRect(pBulletResource(index)).size.width;
}
