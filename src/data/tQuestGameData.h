// The running quest or duel session record of the player-data container. So far it holds the
// level-up reward list that the reply parser's level-up block fills; the session's own fields and
// their reset join it with the quest blocks.
#pragma once

#include <vector>

#include "data/tUserItem.h"

class tQuestGameData {
public:
    static tQuestGameData* Instance();

    std::vector<tLvUpReward> mLvUpRewardList;
};
