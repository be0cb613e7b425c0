// Book-keeping of the battle being played: the level and experience it began with, its money slots,
// stars, the player ship's remaining area rate and whether the battle was continued. One static record
// for the life of the process; never saved or sent.
#pragma once

#include <array>
#include <cstdint>

class tBattleTemp {
public:
    static constexpr int kMoneySlotNum = 2;

    static tBattleTemp* Instance();

    // All fields 0.
    void Clear();
    // Stamina maximum / friend limit at the level the battle began with.
    unsigned ApMax() const;
    unsigned NumFriends() const;
    // Both money slots together.
    uint32_t Money() const;
    // Slot 0 or 1 (others ignored, logged) = the session map's money rate times factor, truncated;
    // then the session's island money = Money(). A session map missing from the master data counts
    // as rate 0 (logged).
    void SetMoney(int slot, float factor);

    int32_t mBeforeLevel = 0;
    int32_t mBeforeExp = 0;
    std::array<uint32_t, kMoneySlotNum> mMoney{};
    int32_t mStarNum = 0;
    // The player ship's remaining area rate at the battle's end, 0 to 1 (the reward screens take its
    // whole percent for the HP rank). A float: the rate is a fraction, which a whole number would lose.
    float mRemainHpRate = 0.0f;
    bool mIsQuestClear = false;
    // 1 once the player bought a continue in this battle.
    uint8_t mIsContinue = 0;
};
