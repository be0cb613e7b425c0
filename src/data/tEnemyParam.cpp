/*
 * Turns enemy master rows into what a battle needs: hit points and defence at a level, the enemy's
 * cards, and the contents of the scratch cells. tEnemyParam reads the row and its curves, while
 * tEnemyParamEx stores the values for one level and keeps a pointer to the row. Initialize has to
 * run before the cards are asked for, since without a row they come back empty.
 */
#include "data/tEnemyParam.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/CAppTool.h"
#include "data/CResourceData.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"

namespace {

// Swap rounds of the dealt pool.
constexpr unsigned kScratchShuffleSwaps = 10;
// Most contents one ship's cells are dealt from; rows beyond it are corrupt (a hull has far fewer cells).
constexpr uint64_t kMaxScratchPool = 4096;

// Files of the scratch contents: picture under the coating, icon shown once it is found.
struct tScratchTexture {
    const char* mBackground;
    const char* mIcon;
};
// Indexed directly by the content value, so the order must stay that of kScratchBom0, kScratchBom1
// and kScratchRareBom.
constexpr tScratchTexture kScratchTextures[] = {
    {"scratch/sv_ic_00.png", "scratch/sv_it_00.png"},  // bomb 0
    {"scratch/sv_ic_01.png", "scratch/sv_it_01.png"},  // bomb 1
    {"scratch/sv_ic_02.png", "scratch/sv_it_02.png"},  // rare bomb
};
constexpr tScratchTexture kMoneyTexture = {"scratch/sv_ic_05.png", "scratch/sv_it_05.png"};
constexpr const char* kBoxBackground = "scratch/sv_ic_04.png";
// Icons of box kinds 2 to 5.
constexpr int kFirstBoxKind = 2;
constexpr const char* kBoxIcons[] = {"scratch/sv_it_06.png", "scratch/sv_it_07.png", "scratch/sv_it_04.png",
                                     "scratch/sv_it_08.png"};

}  // namespace

const tEnemyParam* tEnemyParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pEnemy(id) : nullptr;
}

// Still null when slot 0 has no card id either.
const char* tEnemyParam::LeaderCardId() const {
    const char* leader = Text(20);
    return leader ? leader : CardId(0);
}

unsigned tEnemyParam::_CulcHp(unsigned level) const {
    return BaseHp() + tCurveParam::ValueOf(HpCurveId(), level);
}

unsigned tEnemyParam::_CulcDefence(unsigned level) const {
    return BaseDefence() + tCurveParam::ValueOf(DefenceCurveId(), level);
}

// Items are tried before cards, so an id present in both tables takes the item's box.
int tEnemyParam::ScratchTreasureBox() const {
    const char* id = ScratchTreasureId();
    if (const tItemParam* item = tItemParam::Find(id)) return item->TreasureBox();
    if (const tCardParam* card = tCardParam::Find(id)) return card->TreasureBox();
    return kDefaultTreasureBox;
}

// The result is built in a local and copied out whole, so nothing of the caller's old card
// remains; out may be null when only the record is wanted.
const tCardParam* tEnemyParam::_CardParamEx(int slot, tCardParamEx* out) const {
    tCardParamEx card;
    card.mLevel = 0;
    card.mElement = 0;
    if (IsSlot(slot)) {
        card.mParam = tCardParam::Find(CardId(slot));
        card.mLevel = CardLevel(slot);
        card.mBattleA = CardValueB(slot);
        card.mBattleB = CardValueA(slot);
        card.mElement = card.mParam ? static_cast<int8_t>(card.mParam->Element()) : -1;
    } else {
        card.mLevel = 1;
    }
    if (out) *out = card;
    return card.mParam;
}

void tEnemyParam::ScratchPoint(std::vector<nScratch>* out, uint32_t lMask, unsigned n) const {
    if (!out) return;
    int rare = -1;
    // An empty mask skips the chance roll altogether.
    if (lMask != 0 && CAppTool::RandRate100(RareBombChance())) {
        // The mask has 32 bits, so cells from 32 on can't hold the rare bomb.
        rare = CAppTool::RandBitIndex(lMask, static_cast<int>(std::min<unsigned>(n, 32)));
    }
    // The rare bomb is placed outside the pool and uses up one cell. With 20 cells, a rare bomb, 5
    // and 3 bombs and 2 boxes, dealt is 19, counted is 10, and 9 money entries fill the pool.
    const uint64_t dealt = rare >= 0 ? n - 1 : n;
    // Added in 64 bits because three large 32-bit counts could wrap and slip under the limit.
    const uint64_t counted = uint64_t{NumBomb0()} + NumBomb1() + NumTreasureBox();
    uint64_t size = std::max(counted, dealt);
    if (size > kMaxScratchPool) {
        eng::LogError("tEnemyParam: %s deals %llu scratch contents; the first %llu are kept",
                      Id() ? Id() : "(null)", static_cast<unsigned long long>(size),
                      static_cast<unsigned long long>(kMaxScratchPool));
        size = kMaxScratchPool;
    }
    // Bombs, boxes, then money to fill; a pool larger than the cells is shuffled whole and its rest dropped.
    std::vector<uint8_t> pool;
    pool.reserve(static_cast<size_t>(size));
    auto append = [&](uint64_t count, nScratch content) {
        while (count-- > 0 && pool.size() < size) pool.push_back(static_cast<uint8_t>(content));
    };
    append(NumBomb0(), kScratchBom0);
    append(NumBomb1(), kScratchBom1);
    append(NumTreasureBox(), kScratchTreasureBox);
    // Asks for more than can fit; append stops once the pool reaches size, so this fills exactly
    // what is left.
    append(size, kScratchMoney);
    CAppTool::RandArray(pool.data(), static_cast<unsigned>(pool.size()), kScratchShuffleSwaps);

    out->clear();
    out->reserve(n);
    size_t next = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (static_cast<int>(i) == rare) {
            out->push_back(kScratchRareBom);
        } else if (next < pool.size()) {
            out->push_back(static_cast<nScratch>(pool[next++]));
        } else {
            // Reached only when the limit made the pool smaller than the number of cells.
            out->push_back(kScratchMoney);
        }
    }
}

const char* tEnemyParam::pScratchTextureName(int content, bool background, int box) {
    switch (content) {
        case kScratchBom0:
        case kScratchBom1:
        case kScratchRareBom: {
            const tScratchTexture& texture = kScratchTextures[content];
            return background ? texture.mBackground : texture.mIcon;
        }
        case kScratchMoney:
            return background ? kMoneyTexture.mBackground : kMoneyTexture.mIcon;
        case kScratchTreasureBox:
        case kScratchIslandBox: {
            // Kinds 2 to 5 become 0 to 3, so kind 4 shows sv_it_04. Another kind gives null even
            // for the background, though all boxes share that picture.
            const int index = box - kFirstBoxKind;
            if (index < 0 || index >= static_cast<int>(std::size(kBoxIcons))) return nullptr;
            return background ? kBoxBackground : kBoxIcons[index];
        }
        default:
            return nullptr;
    }
}

// Resets every field first, so a reused object keeps nothing from its previous enemy; mDefenceRate
// stays 0 here.
void tEnemyParamEx::Initialize(const tEnemyParam* row, unsigned level, unsigned addRank) {
    *this = tEnemyParamEx{};
    if (!row) return;
    mParam = row;
    mLevel = static_cast<uint16_t>(level);
    mAddRank = static_cast<uint16_t>(addRank);
    mHp = row->_CulcHp(level);
    mDefence = row->_CulcDefence(level);
}

tCardParamEx tEnemyParamEx::CardParamEx(int slot) const {
    tCardParamEx card;
    if (!mParam) return card;
    mParam->_CardParamEx(slot, &card);
    // The rank bonus is applied to the copy, leaving the row's own level unchanged.
    card.AddLevelEx(mAddRank, kMaxCardLevel);
    return card;
}

tEnemyParamEx::tCards tEnemyParamEx::CardS() const {
    tCards cards;
    if (!mParam) return cards;
    for (int slot = 0; slot < tEnemyParam::kNumCards; ++slot) {
        tCardParamEx card = CardParamEx(slot);
        // Slots without a card record are skipped, so a position in the result may differ from the
        // slot number.
        if (card.mParam) cards.Add(card);
    }
    return cards;
}
