// The special skills' start rules, their effects and their steps.
#include "battle/CBattleSkills.h"

#include <cstring>
#include <vector>

#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleShip.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"

namespace {

// A null id matches no name, so a record's SubId can be passed in unchecked.
bool Is(const char* id, const char* name) {
    return id && std::strcmp(id, name) == 0;
}

// Each effect gets its own call to finished(), which takes back the one AddCount made for that
// effect.
eng::FiniteTimeAction* FinishedCall(CBattleSpecialSkillBase* skill) {
    // The call holds the skill, so an effect that outlives its bullet still ends safely.
    return eng::CallFunc::create(skill, static_cast<eng::SEL_CallFunc>(&CBattleSpecialSkillBase::finished));
}

// One effect over every lying bomb of `ctrl`, each counted.
void EffectsOverBombs(CBattleSpecialSkillBase* skill, CBattleBomCtrl* ctrl, CBattleBullet* bullet) {
    CEffectManager* effects = CEffectManager::mpInstance;
    // Nothing is counted on this path, so the skill's count stays 0 and its first Update does not
    // wait.
    if (!ctrl || !effects || !bullet) return;
    const char* name = bullet->Bullet().pBulletResource(0);
    for (size_t i = 0; i < ctrl->SizeOfBullet(); ++i) {
        auto* bom = dynamic_cast<CBattleBullet*>(ctrl->pAtBullet(i));
        CBattleBulletSprite* sprite = bom ? bom->Sprite() : nullptr;
        // A bomb whose sprite has no parent node cannot carry an effect. It must be skipped before
        // the count goes up, since a count without an effect would never be taken back and the
        // skill would wait forever.
        if (!sprite || !sprite->pNode() || !sprite->pNode()->getParent()) continue;
        // Counting comes before Create, so an end call that ran inside Create would bring the
        // count back to 0 and not to -1.
        skill->AddCount();
        effects->Create(name, sprite->pNode()->getParent(), sprite->Position(), sprite->Scale(),
                        CBattleSpecialSkill::kStayEffectZ, nullptr, FinishedCall(skill), false, false);
    }
}

// The search effect at a map point showing `icon`, counted.
void SearchEffect(CBattleSpecialSkillBase* skill, CBattleDelegate* mediator, const eng::Point& at,
                  eng::Texture2D* icon) {
    CEffectManager* effects = CEffectManager::mpInstance;
    if (!effects || !mediator->Map()) return;
    skill->AddCount();
    CEffect* effect =
        effects->Create(CBattleSpecialSkill::kSearchEffect, mediator->Map()->pNode(), at, 1.0f,
                        CBattleSpecialSkill::kSearchEffectZ, nullptr, FinishedCall(skill), false, false);
    // The effect's placeholder texture is swapped for the icon, so one effect serves the star and
    // each scratch kind.
    if (effect) effect->exchangeTexture(CBattleSpecialSkill::kSearchTexture, icon);
}

}  // namespace

// Refuses a heal or a skill that would find nothing to work on. Bullets of other types, unknown
// skill ids and a missing record or mediator all pass.
bool CBattleSpecialSkill::IsStart(const tBulletParamEx& bullet, CBattleDelegate* mediator) {
    const tBulletParam* row = bullet.mParam;
    if (!row || !mediator) return true;
    if (row->Type() == tBulletParam::kTypeHeal)
        return mediator->Attacker() && !mediator->Attacker()->IsMaxArea();
    if (row->Type() != tBulletParam::kTypeSkill) return true;
    const char* id = row->SubId();
    // Index 0 is the bomb list to detonate and index 1 the one to wipe. Create picks its list by
    // the same numbers, so the two must change together.
    if (Is(id, kStayBom)) return mediator->StayCtrl(0) && mediator->StayCtrl(0)->SizeOfBullet() > 0;
    if (Is(id, kStayErase)) return mediator->StayCtrl(1) && mediator->StayCtrl(1)->SizeOfBullet() > 0;
    CBattleShip* defender = mediator->Defender();
    IBattleShipTargets* targets = defender ? defender->Targets() : nullptr;
    if (Is(id, kSearchStar)) return targets && targets->IsExistStar();
    if (Is(id, kSearchScratch)) return targets && targets->IsExistScratch();
    return true;
}

// Starts the effects before it returns, so the count is already set when Update first runs. An id
// that passes IsStart can still give null here.
CBattleSpecialSkillBase* CBattleSpecialSkill::Create(const char* id, CBattleDelegate* mediator,
                                                     CBattleBullet* bullet) {
    if (!mediator) return nullptr;
    if (Is(id, kStayBom) || Is(id, kStayErase)) {
        const bool bom = Is(id, kStayBom);
        CBattleSpecialSkillBase* skill = bom ? static_cast<CBattleSpecialSkillBase*>(new CBSS_StayBom())
                                             : static_cast<CBattleSpecialSkillBase*>(new CBSS_StayErase());
        // This gives up the reference from new. From here the end calls and the caller keep the
        // skill alive, so a caller that needs it in later frames must retain it.
        skill->autorelease();
        EffectsOverBombs(skill, mediator->StayCtrl(bom ? 0 : 1), bullet);
        return skill;
    }
    CBattleShip* defender = mediator->Defender();
    IBattleShipTargets* targets = defender ? defender->Targets() : nullptr;
    CBattleResource* resource = mediator->Resource();
    const eng::Node* mapNode = mediator->MapNode();
    if (Is(id, kSearchStar)) {
        eng::Point at;
        eng::Texture2D* icon = resource ? resource->pScratchSearchIcon(kStarKind) : nullptr;
        // All of this is checked before the skill is made, so a failed star search leaves no
        // effect and no count behind.
        if (!targets || !icon || !targets->GetPosStar(*defender, &at, 0, mapNode)) return nullptr;
        auto* skill = new CBSS_SearchStar();
        skill->autorelease();
        SearchEffect(skill, mediator, at, icon);
        return skill;
    }
    if (Is(id, kSearchScratch)) {
        auto* skill = new CBSS_SearchScratch();
        skill->autorelease();
        // Unlike the star search, this one returns a skill even with nothing to show. Its count is
        // 0, so its first Update returns false and it ends at once.
        if (!targets || !resource) return skill;
        std::vector<CBattleScratchInfo::tData> all;
        targets->GetPosList2(*defender, &all, 0, mapNode);
        for (const CBattleScratchInfo::tData& data : all) {
            // A scratch kind without an icon is passed over uncounted: three scratches, one of
            // them without an icon, give a count of 2.
            if (eng::Texture2D* icon = resource->pScratchSearchIcon(data.mScratch)) {
                SearchEffect(skill, mediator, data.mPos, icon);
            }
        }
        return skill;
    }
    return nullptr;
}

// Runs in three stages: wait for the effects, start the chain once, then wait until the chain is
// empty. With two effects it returns true at counts 2 and 1, starts the chain at count 0, and
// returns false only on the call after the one that found the chain empty.
bool CBSS_StayBom::Update(float, CBattleDelegate* mediator, CBattleBullet*) {
    if (mDone) return false;
    if (!mCheckEnd) {
        if (mCount >= 1) return true;
        if (mediator) mediator->ChainBomAll();
        // The flag keeps ChainBomAll to a single call and puts off the first look at the chain to
        // the next Update.
        mCheckEnd = true;
        return true;
    }
    // A missing mediator counts as an empty chain, so the skill can still end.
    if (!mediator || mediator->IsEmptyChainBom()) mDone = true;
    return true;
}

bool CBSS_StayErase::Update(float, CBattleDelegate* mediator, CBattleBullet*) {
    if (mDone) return false;
    if (mCount >= 1) return true;
    if (mediator) mediator->ChainBomEraseAll();
    // Wiping has no chain to wait for, so the skill is done in the same call and the next one
    // returns false.
    mDone = true;
    return true;
}
