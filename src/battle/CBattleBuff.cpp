/*
 * Keeps a list of timed effects, at most one per type, and folds it into one cached result.
 * PushParam adds an entry or refreshes the turns of the one with its type, and Update counts turns
 * down and drops spent entries; the cache is marked dirty only when an entry comes or goes. Result
 * then rebuilds the rates through CalcRate and IsCounted on the next read, so several changes in a
 * row cost one rebuild.
 */
#include "battle/CBattleBuff.h"

#include <cstdio>

#include "data/tCurveParam.h"

namespace {

constexpr int kTypeBitLimit = 32;
// The debug text breaks its line after the fifth entry.
constexpr size_t kPrintLineBreakEntry = 4;

}  // namespace

CBattleBuff::tOne::tOne(const tBuffParam* param) : mParam(param) {
    RecoverTurn();
}

void CBattleBuff::tOne::RecoverTurn() {
    mTurn = mParam ? mParam->Turn() : 0;
}

CBattleBuff::~CBattleBuff() {
    Terminate();
}

void CBattleBuff::PushParam(const tBuffParam* param) {
    if (!param) return;
    for (tOne& one : mList) {
        // The record already in the list stays, even if the new one has other rates or turns.
        // Turns play no part in the folded result, so mDirty is left alone.
        if (one.mParam->Type() == param->Type()) {
            one.RecoverTurn();
            return;
        }
    }
    mList.emplace_back(param);
    mDirty = true;
}

void CBattleBuff::Push(const char* id) {
    PushParam(tBuffParam::Find(id));
}

void CBattleBuff::Update(int timing) {
    // Erasing moves the next entry into slot i, so i advances only when the entry stays. A buff
    // starting with 3 turns goes to 2, then 1, and is dropped by its third matching call.
    for (size_t i = 0; i < mList.size();) {
        tOne& one = mList[i];
        if (timing != tBuffParam::kTimmingAll && one.mParam->Timming() != timing) {
            ++i;
        } else if (one.mTurn <= 1) {
            mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(i));
            mDirty = true;
        } else {
            --one.mTurn;
            ++i;
        }
    }
}

bool CBattleBuff::IsCounted(int type, int status) {
    switch (status) {
        case tBattleBuffResult::kStatusBomAttack:
            return type == 0 || type == 2 || type == 4 || type == 6;
        case tBattleBuffResult::kStatusScratchAttack:
            return type == 1 || type == 2 || type == 5 || type == 6;
        case tBattleBuffResult::kStatusDefence:
            return type == 3 || type == 7;
        default:
            return false;
    }
}

float CBattleBuff::CalcRate(int move, int status) const {
    float rate = 1.0f;
    for (const tOne& one : mList) {
        if (IsCounted(one.mParam->Type(), status)) rate *= one.mParam->TypeRate(move, status);
    }
    return rate;
}

const tBattleBuffResult& CBattleBuff::Result() {
    if (!mDirty) return mResult;
    // Move 1 is its own group; move 3 stands for every other move kind.
    constexpr int kMoves[tBattleBuffResult::kNumGroup] = {3, 1};
    for (int group = 0; group < tBattleBuffResult::kNumGroup; ++group) {
        for (int status = 0; status < tBattleBuffResult::kNumStatus; ++status) {
            mResult.mRate[group][status] = CalcRate(kMoves[group], status);
        }
    }
    mResult.mTypeBits = 0;
    mResult.mElement = kElementNone;
    for (const tOne& one : mList) {
        const int type = one.mParam->Type();
        // Type 5 sets 0x20. Types outside 0 to 31 get no bit, because shifting a 32-bit value that
        // far is undefined.
        if (type >= 0 && type < kTypeBitLimit) mResult.mTypeBits |= 1u << type;
        if (type == tBattleBuffResult::kTypeElement)
            mResult.mElement = static_cast<nElement>(one.mParam->RateA());
    }
    mDirty = false;
    return mResult;
}

bool CBattleBuff::IsBuff(int type) const {
    for (const tOne& one : mList) {
        if (one.mParam->Type() == type) return true;
    }
    return false;
}

CBattleBuff::tOne CBattleBuff::GetBuff(unsigned index) const {
    return index < mList.size() ? mList[index] : tOne();
}

void CBattleBuff::Terminate() {
    // With mDirty off, Result hands out this default result as it is until the next buff is added.
    mList.clear();
    mResult = tBattleBuffResult();
    mDirty = false;
}

std::string CBattleBuff::PrintS(const char* title) const {
    std::string text = title ? title : "";
    for (size_t i = 0; i < mList.size(); ++i) {
        const tOne& one = mList[i];
        const int timing = one.mParam->Timming();
        const char* letter = timing == tBuffParam::kTimmingStart ? "S"
                             : timing == tBuffParam::kTimmingEnd ? "E"
                                                                 : "B";
        const char* id = one.mParam->Id();
        char counts[32];
        // Two 32-bit numbers and the fixed signs take at most 25 characters, so 32 bytes also hold
        // the closing zero.
        std::snprintf(counts, sizeof(counts), "):%d/%d", one.mTurn, one.mParam->Turn());
        text += id ? id : "";
        text += "(";
        text += letter;
        text += counts;
        text += i == kPrintLineBreakEntry ? "\n" : " ";
    }
    return text;
}
