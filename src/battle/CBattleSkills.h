// Special skills: whether a heal or special-skill bullet may be fired now, and the skill objects that run
// while a special bullet is in its special state: detonating the attacker's lying bombs, wiping the
// defender's, or showing where the defender's star or scratch targets lie.
#pragma once

#include "data/tBulletParam.h"
#include "engine/base/Ref.h"

class CBattleBullet;
class CBattleDelegate;

class CBattleSpecialSkillBase : public eng::Ref {
public:
    // True while the skill goes on.
    virtual bool Update(float dt, CBattleDelegate* mediator, CBattleBullet* bullet) = 0;
    // The end call of every effect the skill starts.
    void finished() { --mCount; }
    void AddCount() { ++mCount; }
    int Count() const { return mCount; }

protected:
    int mCount = 0;
};

class CBattleSpecialSkill {
public:
    static constexpr const char* kStayBom = "stay_bom";
    static constexpr const char* kStayErase = "stay_erase";
    static constexpr const char* kSearchStar = "search_star";
    static constexpr const char* kSearchScratch = "search_scratch";
    static constexpr const char* kSearchEffect = "ef700_00";
    static constexpr const char* kSearchTexture = "sv_ic_02_dummy.png";
    static constexpr int kStayEffectZ = 6000;
    static constexpr int kSearchEffectZ = 110;
    static constexpr int kStarKind = 5;

    static bool IsStart(const tBulletParamEx& bullet, CBattleDelegate* mediator);
    // Autoreleased; null for an unknown id, or a star search without a star or its icon.
    static CBattleSpecialSkillBase* Create(const char* id, CBattleDelegate* mediator, CBattleBullet* bullet);
};

// Detonates (or wipes) the lying bombs once the effects over them have all ended.
class CBSS_StayBom : public CBattleSpecialSkillBase {
public:
    bool Update(float dt, CBattleDelegate* mediator, CBattleBullet* bullet) override;
    bool IsDone() const { return mDone; }
    bool IsCheckingEnd() const { return mCheckEnd; }

private:
    bool mCheckEnd = false;
    bool mDone = false;
};

class CBSS_StayErase : public CBattleSpecialSkillBase {
public:
    bool Update(float dt, CBattleDelegate* mediator, CBattleBullet* bullet) override;
    bool IsDone() const { return mDone; }

private:
    bool mDone = false;
};

class CBSS_SearchStar : public CBattleSpecialSkillBase {
public:
    bool Update(float, CBattleDelegate*, CBattleBullet*) override { return mCount > 0; }
};

class CBSS_SearchScratch : public CBattleSpecialSkillBase {
public:
    bool Update(float, CBattleDelegate*, CBattleBullet*) override { return mCount > 0; }
};
