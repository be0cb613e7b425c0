#include "data/tEnemyParam.h"

#include "data/CResourceData.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tItemParam.h"

const tEnemyParam* tEnemyParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pEnemy(id) : nullptr;
}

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

int tEnemyParam::ScratchTreasureBox() const {
    const char* id = ScratchTreasureId();
    if (const tItemParam* item = tItemParam::Find(id)) return item->TreasureBox();
    if (const tCardParam* card = tCardParam::Find(id)) return card->TreasureBox();
    return kDefaultTreasureBox;
}

void tEnemyParamEx::Initialize(const tEnemyParam* row, unsigned level, unsigned addRank) {
    *this = tEnemyParamEx{};
    if (!row) return;
    mParam = row;
    mLevel = static_cast<uint16_t>(level);
    mAddRank = static_cast<uint16_t>(addRank);
    mHp = row->_CulcHp(level);
    mDefence = row->_CulcDefence(level);
}
