#include "battle/CBattleScratchInfo.h"

#include "data/tEnemyParam.h"

const char* CBattleScratchInfo::tData::pTexBG() const {
    return tEnemyParam::pScratchTextureName(mScratch, true, mTreasureBox);
}

const char* CBattleScratchInfo::tData::pTexIcon() const {
    return tEnemyParam::pScratchTextureName(mScratch, false, mTreasureBox);
}
