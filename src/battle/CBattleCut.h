// The battle's cut-scene player: one node that plays every scripted stretch of a battle (quest opening,
// battle start, turn cameras, monster turns, damage numbers, skill cut-ins, scratch phases, the endings
// and tutorial pop-ups) as one done-driven chain of command actions run on itself. Every builder first
// replaces the running chain; looping effects and particle holders the chains leave are kept until
// ResetAll. The battle layer owns it. Main thread only.
#pragma once

#include <string>

#include "battle/CBattleDamage.h"
#include "battle/IBattleRareCut.h"
#include "data/tEnemyParam.h"
#include "effect/CEffectManager.h"
#include "effect/CNodeContainer.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng

class CAppModalUI2;
class CBCDialog;
class CBattleBossCtrl;
class CBattleCockpit0;
class CBattleDelegate;
class CBattleMap;
class CBattleMapScroll;
class CBattleShip;
class CUITips;
struct tCardParamEx;

class CBattleCut : public eng::Node, public IBattleRareCut {
public:
    enum nBattleResult : int { kResultLost = 0, kResultWon = 1 };

    // Zoom of the damage number's camera before the height rate.
    static constexpr float kDamageZoom = 3.0f;
    // Seconds of a wipe step.
    static constexpr float kFadeSeconds = 0.25f;
    // Gems the second scratch chance costs.
    static constexpr unsigned kDoubleScratchGems = 100;
    static constexpr const char* kDoubleScratchKey = "doublescratch_t";
    static constexpr const char* kGemShortageKey = "menugemshortagedialog";
    static constexpr const char* kTutorialKey = "Tutorial";
    // Layout types of the cut scenes' dialogs.
    static constexpr int kDialogTutorialLose = 10;
    static constexpr int kDialogScratchChance = 11;
    static constexpr int kDialogError = 10;

    static CBattleCut* create();
    CBattleCut();
    ~CBattleCut() override;

    void Initialize(eng::Node* parent, CBattleShip* player, CBattleShip* enemy, CBattleMapScroll* scroll,
                    CBattleCockpit0* cockpit);
    void RegistLoopEffect(CEffect* effect);
    void RegistNode(eng::Node* node);
    void ReleaseLoopEffect();
    void Reset();
    void ResetAll();
    void Terminate();
    bool IsBusyAction() const;
    eng::FiniteTimeAction* createEnd(eng::FiniteTimeAction* action, bool unused, int tag);
    void CreateTips();

    void Initialize_StartQuest(const char* unused, eng::FiniteTimeAction* end, bool flag);
    void Initialize_StartBattle(int index, int count, bool extra, eng::FiniteTimeAction* end, bool flag);
    void Initialize_StartBattleBoss(tEnemyParam::nTelop telop, bool extra, eng::FiniteTimeAction* end,
                                    bool flag);
    void Initialize_Turn(bool firstTurn, unsigned side, bool unused, bool chained, bool defenceUp,
                         eng::FiniteTimeAction* end, bool flag);
    void Initialize_TurnCamera(unsigned side, eng::FiniteTimeAction* end, bool flag);
    void Initialize_MonstTurn0(eng::FiniteTimeAction* end, bool flag);
    void Initialize_MonstRecover(eng::FiniteTimeAction* end, bool flag);
    void Initialize_Damage(unsigned side, int amount, float rate, int hp, float f, const eng::Point& point,
                           bool camera, eng::FiniteTimeAction* end, bool heal);
    void Initialize_ShipScratch(unsigned side, eng::FiniteTimeAction* end, bool flag);
    void Initialize_Skill(unsigned side, const char* target, const tCardParamEx& card,
                          eng::FiniteTimeAction* end, CBattleDelegate* unused, bool flag);
    void Initialize_SkillEnd();
    void Initialize_BattleRare(int value, int32_t scratchKind, const eng::Point& point,
                               eng::FiniteTimeAction* end, bool flag) override;
    void Initialize_StartScratch(eng::FiniteTimeAction* end, eng::FiniteTimeAction* tutorial, bool flag);
    void Initialize_StartScratchDouble(eng::FiniteTimeAction* end, eng::FiniteTimeAction* decline, bool flag);
    void Initialize_StartScratchCD(eng::FiniteTimeAction* end, bool flag);
    void Initialize_EndScratch(eng::FiniteTimeAction* end, bool flag);
    void Initialize_BattleEnd(int result, unsigned index, unsigned enemyCount, unsigned battleCount,
                              CBattleDelegate* mediator, eng::FiniteTimeAction* end, bool tutorialLose,
                              bool offerContinue, bool tips, bool flag);
    void Initialize_LoseEnd(eng::FiniteTimeAction* end, bool flag);
    void Initialize_Continue(eng::FiniteTimeAction* end1, eng::FiniteTimeAction* end2, bool flag);
    void Initialize_Tutorial(int n, eng::FiniteTimeAction* end);

    // Steps of the chains.
    void _StartScratchSub();
    void ShowIslandTreasure();
    void _ViewWeak();
    void _MonsterTurn0Anime();
    void _MonsterMoveStart() {}
    void _MonsterRecoverAnime();
    void _MonsterMoveRestart();
    void _UseGem_Scratch();
    void _UseGem_Scratch_Success();
    // The OK of the refused-payment dialog.
    void _CloseScratchError(eng::Ref* sender);

    // A dialog command that closes lets go of the cut scene.
    void ForgetDialog(CBCDialog* dialog);

    CBattleDamage& Damage() { return mDamage; }
    CBCDialog* CurrentDialog() const { return mCurrentDialog; }
    CUITips* Tips() const { return mTips; }
    const CLoopEffectContainer& LoopEffects() const { return mLoopEffects; }
    const CNodeContainer& Nodes() const { return mNodes; }
    const eng::Point& PlayerHome() const { return mPlayerHome; }
    const eng::Point& EnemyHome() const { return mEnemyHome; }

private:
    CBattleShip* Ship(unsigned side) const { return side == 0 ? mPlayer : mEnemy; }
    CBattleBossCtrl* EnemyMonsters() const;
    CBattleMap* Map() const;
    eng::Node* MapNode() const;
    eng::Point GunHead(const CBattleShip* ship) const;
    float HeightRate() const;
    void ShipsHome();
    void Run(eng::FiniteTimeAction* chain);
    // A one-frame step calling a member of this cut scene.
    eng::FiniteTimeAction* Call(void (CBattleCut::*member)(), int tag);
    // A particle on a new holder node of `parent`, registered in the node list.
    eng::FiniteTimeAction* Particle(eng::Node* parent, int holderZ, const char* name, const eng::Point& at,
                                    float scale, int z);
    eng::FiniteTimeAction* TurnCamera(unsigned side, bool limit);
    eng::FiniteTimeAction* MonsterCamera();
    // The battle start after its music: cockpit, camera, ships and the banner's chain.
    void StartBattle(eng::FiniteTimeAction* banner, bool extra, eng::FiniteTimeAction* end, bool flag);

    CLoopEffectContainer mLoopEffects;
    CNodeContainer mNodes;
    CBattleDamage mDamage;
    CBattleShip* mPlayer = nullptr;
    CBattleShip* mEnemy = nullptr;
    CBattleMapScroll* mScroll = nullptr;
    CBattleCockpit0* mCockpit = nullptr;
    eng::Node* mParent = nullptr;
    eng::Point mPlayerHome;
    eng::Point mEnemyHome;
    CBCDialog* mCurrentDialog = nullptr;
    CUITips* mTips = nullptr;
    // The error over the scratch-chance dialog after a refused or failed payment.
    CAppModalUI2* mScratchError = nullptr;
};
