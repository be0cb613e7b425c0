// The folded effect of one ship's buffs: multipliers for bomb attack, scratch attack and defence by
// bullet move group, the set of buff types present and the element override. A plain value that the
// battle formulas, bullets and bombs read; CBattleBuff computes it.
#pragma once

#include <cstdint>

#include "data/tMasterRow.h"

class tBulletParam;

struct tBattleBuffResult {
    // Statuses: what a multiplier scales.
    enum : int { kStatusBomAttack = 0, kStatusScratchAttack = 1, kStatusDefence = 2, kNumStatus = 3 };
    // Move groups: bullets of move kind 1, and every other move kind.
    enum : int { kGroupOther = 0, kGroupMove1 = 1, kNumGroup = 2 };
    static constexpr int kTypeElement = 9;

    // Bit t: a buff of type t (below 32) is present.
    uint32_t mTypeBits = 0;
    // [group][status]: bomb, scratch and defence for other moves, then the same for move 1.
    float mRate[kNumGroup][kNumStatus] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    // The defending element while a type 9 buff is present.
    nElement mElement = kElementNone;

    bool IsBuff(int type) const;
    // value x the bomb (scratch) attack multiplier of the record's move group (other moves without a
    // record), cut toward zero.
    int BomAttack(const tBulletParam* record, unsigned value) const;
    int ScratchAttack(const tBulletParam* record, unsigned value) const;
    // value x the defence multiplier for other moves, cut toward zero.
    int Defence(unsigned value) const;
    // The override element while type 9 is present, else `element`.
    nElement DefElement(nElement element) const;
    // Group of a bullet record's move kind.
    static int Group(const tBulletParam* record);
};
