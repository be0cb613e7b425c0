#include "menu/card/CMenuCharactorDetail.h"

CMenuCharactorDetail::CDetailData* CMenuCharactorDetail::CDetailData::create(
    const std::string& cardId, uint32_t level, tUserCardOne* userCard, bool lockButton, bool isNew,
    uint32_t skillLevel, uint32_t passiveLevel) {
    CDetailData* data = eng::MakeAutoreleased<CDetailData>();
    data->mCardId = cardId;
    data->mLevel = level;
    data->mUserCard = userCard;
    data->mLockButton = lockButton ? 1 : 0;
    data->mIsNew = isNew ? 1 : 0;
    data->mSkillLevel = skillLevel;
    data->mPassiveLevel = passiveLevel;
    return data;
}
