// The buffs and debuffs acting on one battle ship: the list with remaining turns, the turn count-down
// and the folded result. Records are borrowed from the master data; the list lives inside its ship.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/tBattleBuffResult.h"

class tBuffParam;

class CBattleBuff {
public:
    // One active buff.
    struct tOne {
        const tBuffParam* mParam = nullptr;
        int32_t mTurn = 0;

        tOne() = default;
        explicit tOne(const tBuffParam* param);
        // Remaining turns back to the record's number of turns.
        void RecoverTurn();
    };

    CBattleBuff() = default;
    ~CBattleBuff();
    CBattleBuff(const CBattleBuff&) = default;
    CBattleBuff& operator=(const CBattleBuff&) = default;

    // Adds the buff; a buff of the same type already present only gets its own turns back. Null ignored.
    void PushParam(const tBuffParam* param);
    // PushParam of the buff record with that id.
    void Push(const char* id);
    // Counts down the buffs of that timing (every buff for timing 2); a buff with 1 turn or fewer left
    // is removed instead.
    void Update(int timing);
    // Product of the multipliers of the buffs that count for the status; 1 without any.
    float CalcRate(int move, int status) const;
    // The folded result, recomputed when the list changed.
    const tBattleBuffResult& Result();
    bool IsBuff(int type) const;
    unsigned BuffCnt() const { return static_cast<unsigned>(mList.size()); }
    // A copy of entry `index`; an empty entry beyond the list.
    tOne GetBuff(unsigned index) const;
    // Empties the list and resets the result.
    void Terminate();
    // Debug text of the list (id, timing letter, remaining and full turns per buff); shown nowhere.
    std::string PrintS(const char* title) const;

private:
    static bool IsCounted(int type, int status);

    std::vector<tOne> mList;
    tBattleBuffResult mResult;
    bool mDirty = false;
};
