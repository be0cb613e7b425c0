// The small master records: growth curves, named constants, small enemies, buffs, skill resources,
// loading tips, power-up campaigns, download-screen memos and home-screen banners.
#pragma once

#include <ctime>
#include <vector>

#include "data/tMasterRow.h"

class tCurveParam : public tMasterRow<408> {
public:
    static constexpr unsigned kLastIndex = 100;

    static const tCurveParam* Find(const char* id);
    // Value of curve `id` at `index`, cut to unsigned; 0 when the curve is missing.
    static unsigned ValueOf(const char* id, unsigned index);

    const char* Id() const { return Text(0); }
    // Value at `index`; indexes above 100 read index 100.
    float Value(unsigned index) const { return F32(4 + 4 * (index > kLastIndex ? kLastIndex : index)); }
};

class tConstParam : public tMasterRow<8> {
public:
    static const tConstParam* Find(const char* name);
    const char* Name() const { return Text(0); }
    int Value() const { return I32(4); }
};

class tZakoParam : public tMasterRow<8> {
public:
    // The value text of the row with that id; null when there is none.
    static const char* Find(const char* id);
    static unsigned Size();
    const char* Id() const { return Text(0); }
    const char* Value() const { return Text(4); }
};

class tBuffParam : public tMasterRow<24> {
public:
    // Status of the buff's target.
    enum nStatus : int { kStatus0 = 0, kStatus1 = 1, kStatus2 = 2 };
    // When in the turn the buff counts down: at the turn's start, at its end; the battle's count-down
    // with kTimmingAll takes every buff whatever its own timing.
    enum nTimming : int { kTimmingStart = 0, kTimmingEnd = 1, kTimmingAll = 2 };

    static const tBuffParam* Find(const char* id);
    const char* Id() const { return Text(0); }
    // The picture the status panel shows for the buff, without its ".png".
    const char* Picture() const { return Text(4); }
    int Type() const { return I16(8); }
    // Turns the buff lasts.
    int Turn() const { return I16(10); }
    int RateA() const { return I32(12); }
    int RateB() const { return I32(16); }
    int Timming() const { return I32(20); }
    // The buff acts on its own side (types 4 to 9 act on the other side).
    bool IsSelf() const;
    // Multiplier for a bullet of move kind `move` against a target of `status`.
    float TypeRate(int move, int status) const;
};

class tSkillResourceParam : public tMasterRow<48> {
public:
    static constexpr int kParticles = 4;
    static const tSkillResourceParam* Find(const char* id);
    const char* Id() const { return Text(0); }
    // The skill's effect over the target, and its particles (the last two may be missing) with the
    // heights above the target's bottom at which they burst.
    const char* Effect() const { return Text(4); }
    const char* Particle(int i) const { return i >= 0 && i < kParticles ? Text(8 + 4 * i) : nullptr; }
    float Height(int i) const { return i >= 0 && i < kParticles ? F32(24 + 4 * i) : 0.0f; }
};

class tTipsParam : public tMasterRow<16> {
public:
    static const tTipsParam* Find(const char* id);
    // Appends up to n tips drawn at random by number (missing ids skipped, repeats possible).
    static void Find(int n, std::vector<const tTipsParam*>& list);
    const char* Id() const { return Text(0); }
    bool IsShown() const { return I32(4) != 0; }
    // Quest that must be cleared before the tip is chosen; null = no condition.
    const char* QuestId() const { return Text(8); }
    const char* Tip() const { return Text(12); }
};

class tCompositeParam : public tMasterRow<32> {
public:
    static const tCompositeParam* Find(const char* id);
    static void Find(time_t now, std::vector<const tCompositeParam*>& list);
    const char* Id() const { return Text(0); }
    bool IsEnabled() const { return I32(4) != 0; }
    const char* TermStart() const { return Text(8); }
    const char* TermEnd() const { return Text(12); }
    const char* Notice() const { return Text(16); }
    bool IsTermEnable() const { return TermEnable(8, 12); }
    bool IsTermTime(time_t now) const { return TermTime(8, 12, now); }
    bool IsOpen(time_t now) const { return IsEnabled() && TermOpen(8, 12, now); }
    time_t GetRemainingTime(time_t now) const { return TermRemaining(8, 12, now); }
};

class tDownloadMemoParam : public tMasterRow<20> {
public:
    static const tDownloadMemoParam* Find(const char* id);
    static void Find(time_t now, std::vector<const tDownloadMemoParam*>& list);
    const char* Id() const { return Text(0); }
    bool IsEnabled() const { return I32(4) != 0; }
    const char* TermStart() const { return Text(8); }
    const char* TermEnd() const { return Text(12); }
    const char* Memo() const { return Text(16); }
    bool IsTermEnable() const { return TermEnable(8, 12); }
    bool IsTermTime(time_t now) const { return TermTime(8, 12, now); }
    bool IsOpen(time_t now) const { return IsEnabled() && TermOpen(8, 12, now); }
    time_t GetRemainingTime(time_t now) const { return TermRemaining(8, 12, now); }
};

class tBannerParam : public tMasterRow<24> {
public:
    static const tBannerParam* Find(const char* id);
    static void Find(time_t now, std::vector<const tBannerParam*>& list);
    // Scene key of a jump word: "gacha", "shop", "quest" or else the home screen; null for null.
    static const char* ConvertToJampScene(const char* word);
    const char* Id() const { return Text(0); }
    const char* Picture() const { return Text(4); }
    const char* JumpWord() const { return Text(8); }
    bool IsEnabled() const { return I32(12) != 0; }
    const char* TermStart() const { return Text(16); }
    const char* TermEnd() const { return Text(20); }
    bool IsTermEnable() const { return TermEnable(16, 20); }
    bool IsTermTime(time_t now) const { return TermTime(16, 20, now); }
    bool IsOpen(time_t now) const { return IsEnabled() && TermOpen(16, 20, now); }
};
