// One enemy player as a quest or a duel meets it: who it is, the five cards of its deck and its ship
// decks. Filled by the "qpe" block into the quest session and completed per duel rival by "pve".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/tUserCard.h"
#include "data/tUserShip.h"

class tQuestPCEnemy {
public:
    static constexpr int kCardNum = 5;
    static constexpr const char* kDefaultShipBaseId = "bd0000";

    tQuestPCEnemy() = default;
    tQuestPCEnemy(const tQuestPCEnemy&) = default;
    tQuestPCEnemy& operator=(const tQuestPCEnemy&) = default;
    virtual ~tQuestPCEnemy() = default;

    std::string mUserId;
    std::string mName;
    int32_t mLevel = 1;
    std::string mShipBaseId = kDefaultShipBaseId;
    std::array<tUserCardOne, kCardNum> mCardList;
    tUserShip mShip;
    float mShipParamRate = 0.0f;
};
