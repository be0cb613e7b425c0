// The battle's turn state machine: what each state does on entry (State), the cut-driven transitions
// (StateA), whose turn it is, the shot's landing and damage, wave changes with the ring of eight enemy
// slots, the scratch phase, continue, and the end of the battle with the scene it leaves for.
#include <algorithm>
#include <bit>
#include <cmath>

#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "battle/CBattleBossCtrl.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleCut.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleLayer2_Internal.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleSetting.h"
#include "battle/tBattleBuffResult.h"
#include "bridge/CRec.h"
#include "data/CResourceData.h"
#include "data/tBattleTemp.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "data/tTutorialData.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"
#include "menu/common/CMenuCommon.h"

namespace {

using battle_layer::Command;
using battle_layer::kPanelSeconds;

// Buff timings of CBattleBuff::Update.
constexpr int kBuffTurnStart = 0;
constexpr int kBuffTurnEnd = 1;
// A shooter with this buff loses its turn.
constexpr int kBuffSkipTurn = 8;
// The skill bullet of this type is a buff, of this one it empties the shooter's shield bombs, of this
// one (after an extra attack) it heals.
constexpr int kBulletTypeBuff = 4;
constexpr int kBulletTypeShield = 2;
constexpr int kBulletTypeHeal = 1;
// Turn-flags bit: the monster-recovery test already ran this turn.
constexpr uint32_t kTurnFlagRecoveryTested = 0x1;
// Fixed frame rate reason while bombs explode.
constexpr uint32_t kFixFpsBombs = 16;
// RebuildRing divides the wave index by this to find how many records to step forward, and
// NextWave uses it as the period at which the enemy slots are made again.
constexpr int kWavesPerRecord = tQuestParam::kNumWaves;

// Null at any link of the chain gives null, which the callers read as an enemy without a boss to
// ask.
CBattleBossCtrl* BossOf(const CBattleShip* ship) {
    IBattleShipMonsters* monsters = ship != nullptr ? ship->Monsters() : nullptr;
    return monsters != nullptr ? monsters->Boss() : nullptr;
}

int EnemyType(const CBattleLayer2::tShipSlot& slot) {
    return battle_layer::ShipType(slot.mShip);
}

using battle_layer::IsMonsterType;
using battle_layer::kMaxChainDepth;

void ShipState(CBattleShip* ship, int state, bool force = false) {
    if (ship != nullptr) ship->State(state, nullptr, force);
}

// Refreshes both sides from the ships themselves: hit points follow from the area rate, so the
// number and the bar come from the same value. A side without a ship keeps what the cockpit last
// showed.
void ShowHitPoints(CBattleLayer2& layer) {
    if (layer.mCockpit == nullptr) return;
    for (int side = 0; side < 2; ++side) {
        const CBattleShip* ship = side == 0 ? layer.PlayerSlot().mShip : layer.EnemySlot().mShip;
        if (ship == nullptr) continue;
        const float rate = ship->AreaRate();
        layer.mCockpit->Hp(side, static_cast<unsigned>(std::max(0, ship->Record().Hp(rate))), rate);
    }
}

// Ages the slot's buffs at one of the two timings, then redraws them at once so the cockpit does
// not show a buff that has just run out.
void BuffTick(CBattleLayer2& layer, CBattleLayer2::tShipSlot& slot, int timing) {
    if (slot.mShip == nullptr) return;
    slot.mShip->Buff().Update(timing);
    if (layer.mCockpit != nullptr) layer.mCockpit->SetBuff(battle_layer::SlotSide(slot), slot.mShip->Buff());
}

void ShowSkills(CBattleLayer2& layer) {
    if (layer.mCockpit == nullptr) return;
    const CBattleLayer2::tShipSlot& player = layer.PlayerSlot();
    for (unsigned i = 0; i < 6; ++i) layer.mCockpit->Skill(i, player.mSkillLeft[i]);
}

// Every skill charge of the slot goes down by one, held at 0.
void ChargeSkills(CBattleLayer2& layer, CBattleLayer2::tShipSlot& slot) {
    for (int32_t& left : slot.mSkillLeft) left = std::max(0, left - 1);
    if (slot.mSide == 0) ShowSkills(layer);
}

// Hands the mediator the two ships and their bombs in the roles of this turn, so it must run after
// mTurnSide has been chosen and before anything that works through the mediator. The shell is
// pointed along +1 for the player and -1 for the enemy; a side of -1 counts as the player here.
void InitializeTurn(CBattleLayer2& layer) {
    CBattleLayer2::tShipSlot& shooter = layer.ShooterSlot();
    CBattleLayer2::tShipSlot& target = layer.TargetSlot();
    if (CBattleDelegate* mediator = layer.Mediator()) {
        mediator->InitializeTurn(shooter.mShip, shooter.mBomA.get(), shooter.mBomB.get(), target.mShip,
                                 target.mBomA.get(), target.mBomB.get(),
                                 static_cast<uint32_t>(std::max(0, layer.mWaveIndex)),
                                 static_cast<uint32_t>(layer.mScratchDone));
    }
    layer.mShell.Initialize(layer.mTurnSide < 1 ? 1.0f : -1.0f);
}

// Null when no skill card is chosen, when its index lies outside the hand or when the card has no
// record. Callers take null as no skill rather than as an error.
const tBulletParam* SkillBullet(const CBattleLayer2::tShipSlot& slot) {
    if (slot.mSkillCard < 0 || static_cast<size_t>(slot.mSkillCard) >= slot.mBattleCards.Num())
        return nullptr;
    const tCardParamEx& card = slot.mBattleCards[static_cast<size_t>(slot.mSkillCard)];
    return card.mParam != nullptr ? card.mParam->pBullet(tCardParam::kBulletSkill) : nullptr;
}

bool IsTutorial() {
    return CGameTool::Data::IsTutorial();
}

// With pop set the key is not used, which is why State may pass null for it. Without a scene
// manager the request is logged and the current scene stays.
void ChangeScene(const char* key, bool pop) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) {
        eng::LogError("CBattleLayer2: no scene manager, the battle cannot leave for %s",
                      pop ? "the last scene" : key);
        return;
    }
    if (pop)
        scenes->_PopStable(nullptr);
    else
        scenes->_State(key, nullptr, false);
}

// Looks at every slot, not just the two in play, so a bomb still busy on another slot also holds
// the shot end back.
bool AllBombsIdle(CBattleLayer2& layer) {
    for (const CBattleLayer2::tShipSlot& slot : layer.mSlots) {
        if (slot.mBomA && slot.mBomA->IsBusy()) return false;
        if (slot.mBomB && slot.mBomB->IsBusy()) return false;
    }
    return true;
}

// The target's element as the defence buffs make it.
nElement TargetElement(CBattleLayer2& layer) {
    CBattleShip* target = layer.TargetSlot().mShip;
    const nElement base = target != nullptr ? target->BuffedElement() : kElementNone;
    const tBattleBuffResult* defence =
        layer.Mediator() != nullptr ? layer.Mediator()->DefenceBuffResult() : nullptr;
    return defence != nullptr ? defence->DefElement(base) : base;
}

}  // namespace

// Parks the machine in state 0 and notes where to go afterwards; the caller then starts the cut
// itself, with an action that ends in callbackFinishCut. viaStateA matters: a next state of 3
// needs it so that NextWave runs, while a turn already decided enters 5 without it, or
// TurnDecision would run a second time.
void CBattleLayer2::StartCut(int state, bool viaStateA) {
    State(0);
    mCutState = state;
    mCutViaStateA = viaStateA;
    mCutRunning = true;
    // Cleared for each cut. BattleEnd, which wants scratched items to keep moving under its cut,
    // sets it again after this call.
    mCutScratchItem = false;
    mScroll.EnableInputScrollView(false);
    setTouchEnabled(false);
}

// The goal is copied and the fields are cleared first, because entering the next state may start
// another cut that fills them again. For the same reason the old cut is reset before the
// transition and not after it.
void CBattleLayer2::callbackFinishCut() {
    const int state = mCutState;
    mCutState = kStateNone;
    mCutRunning = false;
    if (mCut != nullptr) mCut->Reset();
    if (mCutViaStateA)
        StateA(state, 0);
    else
        State(state);
}

// Used by the double scratch cut as its second way out: it ignores the state stored by StartCut
// and goes straight to the won ending.
void CBattleLayer2::callbackFinishBattleWin() {
    mCutState = kStateNone;
    mCutRunning = false;
    if (mCut != nullptr) mCut->Reset();
    StateA(22, 0);
}

// The number is taken and cleared before the scene opens, so the next state that checks for a
// pending tutorial does not open it again.
void CBattleLayer2::_TutorialView() {
    if (mPendingTutorial < 0) return;
    const int number = mPendingTutorial;
    mPendingTutorial = -1;
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State("Tutorial", CTutorial::CTutorialParam::create(number, true), true);
}

// Does the entry work of a state, from common clean-up to the work of the one state. Entering 5 on
// the enemy's turn can call State or StateA again from inside, so after this returns nState may
// differ from s. States 21 and 22 leave the battle and return early.
void CBattleLayer2::State(int s) {
    mWeakEffect.Terminate();
    nState = s;
    battle_layer::ApplyRapidSpeed(*this);
    // States 11 and 14 are left out because the shot is still running there; ShotEnd makes this
    // call when it has come to rest. State 0 is left out because a cut is normally starting.
    if (s != 0 && s != 11 && s != 14 && mCut != nullptr) mCut->Initialize_SkillEnd();

    if (s == 22 || s == 21) {
        // Leaving destroys the scene that owns this layer at once, while the frame that got here is still
        // running in it: the layer outlives the frame.
        retain();
        autorelease();
        const bool won = s == 22;
        tQuestGameData* session = tQuestGameData::Instance();
        if (won) {
            const CBattleShip* player = PlayerSlot().mShip;
            const float rate = player != nullptr ? player->AreaRate() : 0.0f;
            // The rate and the rank are taken while the player's ship still exists, ahead of
            // Terminate below. Without a ship the rate counts as 0.
            if (tBattleTemp* record = tBattleTemp::Instance()) record->mRemainHpRate = rate;
            CGameTool::BattleData::SetBattleRank(CBattleCalc::BattleRank(rate));
        }
        // A battle given up keeps no video of itself, even one still being captured.
        if (!won) {
            if (CRecST* rec = CRecST::mpInstance) rec->recCancel();
        }
        const bool duel = IsDuel();
        if (session != nullptr) {
            session->mIsBattleEnd = won ? 1 : 0;
            // The duel's end request reports this result; a lost duel must not be reported as won.
            if (duel) session->mPvpResult = won;
        }
        CGameTool::BattleData::End();
        // Read before Terminate, since the choice of scene below still depends on them after the
        // layer has been torn down.
        const bool friendship = IsFriendship();
        const bool tutorial = IsTutorial();
        Terminate();
        if (won && tutorial && session != nullptr) session->TutorialReword();
        // A duel goes to the same scene whether won or lost, and mPvpResult set above tells the
        // two apart. Other wins go to a reward scene; a lost friendship battle has its own, and
        // any other loss returns to the scene before.
        if (won)
            ChangeScene(duel ? "PvpBattleLose_t" : tutorial ? "QuestReward" : "QuestReward_t", false);
        else if (duel)
            ChangeScene("PvpBattleLose_t", false);
        else if (friendship)
            ChangeScene("RaivalBattleLose_t", false);
        else
            ChangeScene(nullptr, true);
        if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
        // Nothing below may run after Terminate, as it all works on the slots and ships.
        return;
    }

    if ((s == 4 || s == 5 || s == 15) && mPendingTutorial >= 0) _TutorialView();
    tShipSlot& shooter = ShooterSlot();
    tShipSlot& target = TargetSlot();
    if (IBattleShipMonsters* monsters = target.mShip != nullptr ? target.mShip->Monsters() : nullptr)
        monsters->Gauge((s == 4 || s == 5 || s == 6) && mTurnSide < 1, false);
    // State 6 is the pull itself, so the gun keeps its pose there. Every other state ends the pull
    // and puts both ships into state 13, which means a caller wanting another pose must set it
    // after State returns.
    if (s != 6) {
        if (shooter.mShip != nullptr) shooter.mShip->PullEnd();
        ShipState(shooter.mShip, 13);
        ShipState(target.mShip, 13);
    }
    battle_layer::ApplyCameraInput(*this);
    battle_layer::ApplyLayerTouch(*this);
    if (s != 6) Command(*this, 3, 1, kPanelSeconds);
    // The pull effect lives through aiming and pulling. Clearing the flag with it makes
    // UpdateState show it anew the next time state 5 finds the cannon in view.
    if (s != 5 && s != 6) {
        mPullEffect.Hide();
        mPullEffectShown = false;
    }
    if (s != 5 && s != 6 && s != 7) mPullCharacter.Hide();
    if (s == 15) InitializeTurn(*this);
    if (s == 17) {
        mScratchItem.Clear();
        mScratchState.Start(Mediator());
    }
    if (s == 6) {
        CAppSound::PlaySE("Sound/se/SE_PULL.mp3", false);
        ShipState(shooter.mShip, 12);
        // The line spoken depends on the selected card's element against the target's element
        // after its defence buffs. With an empty hand there is no card to index and nothing is
        // said.
        if (shooter.mBattleCards.Num() > 0) {
            mPullCharacter.SetPullComment(
                shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)].Element(), TargetElement(*this));
        }
    }
    // Snapshot for Damage, which subtracts the later values from these. State 8 does not renew it,
    // so changes made while scratched bombs go off are counted in the same total as the shot that
    // uncovered them.
    if ((s == 11 || s == 14) && target.mShip != nullptr) {
        mTargetAreaBefore = target.mShip->AreaRate();
        mTargetHpBefore = target.mShip->Record().Hp(mTargetAreaBefore);
    }
    // State 0 is skipped so that the cockpit keeps its old numbers while a cut, such as the damage
    // cut, is about to present the change.
    if (s != 0) ShowHitPoints(*this);
    if (s == 8) {
        mCombo.Clear();
        if (target.mShip != nullptr) target.mShip->ScratchBom(Mediator());
    }
    if (s == 9 || s == 18) {
        mCombo.Clear();
        if (target.mShip != nullptr) target.mShip->ScratchItem(Mediator());
    }
    // Marks the state as just entered; UpdateState passes this on to the camera in state 5.
    mFresh = 1;
    if (mTurnSide == 0) {
        if (s == 5)
            Command(*this, 2, 0, kPanelSeconds);
        else if (s == 6)
            Command(*this, 2, 0, 0.0f, "pull");
        else
            Command(*this, 2, 1, kPanelSeconds);
    } else {
        Command(*this, 2, 1, kPanelSeconds);
    }
    // Multi-touch stays off for this reason in every state but 5, the one in which the view can
    // also be moved by touch.
    battle_layer::MultiTouchReason(CAppMultiTouchOff::kFlagAim, s != 5);
    if (IsTutorial())
        Command(*this, 7, 1, kPanelSeconds);
    else if (s == 5 || s == 10 || s == 11 || s == 12)
        Command(*this, 7, 0, 0.0f, "rapid");
    else if (s == 7)
        Command(*this, 7, 0, kPanelSeconds);
    else
        Command(*this, 7, 1, kPanelSeconds);

    if (s == 5) {
        // The extra attack a skill gave is used up here. TurnEnd has already read the flag to
        // bring the same side back to this state.
        mExtraAttack = false;
        tShipSlot& enemy = EnemySlot();
        if (enemy.mShip != nullptr) mScroll.EnemyPosL(enemy.mShip->getPosition());
        mScroll.ToStateStay(static_cast<unsigned>(std::max(0, mTurnSide)));
        InitializeTurn(*this);
        // On the player's side nothing fires: the ship, the weak-point effect and the character's
        // line are prepared, and the state then stays at 5 while UpdateState runs it.
        if (mTurnSide < 1) {
            ShipState(shooter.mShip, 8, true);
            if (enemy.mShip != nullptr)
                if (IBattleShipTargets* targets = enemy.mShip->Targets())
                    targets->WeakEffect(&mWeakEffect, *enemy.mShip, true);
            if (shooter.mBattleCards.Num() > 0) {
                mPullCharacter.SetStayComment(
                    shooter.mBattleCards[static_cast<size_t>(shooter.mSelected)].Element(),
                    TargetElement(*this));
            }
        } else {
            // The enemy chooses in this order: a monster ready to attack, in a duel the first
            // charged skill, a selected card that is itself a skill, and last the card shot when
            // its countdown runs out. Each branch leaves state 5, so the battle does not wait
            // here.
            CBattleBossCtrl* boss = BossOf(enemy.mShip);
            const bool monsterReady = boss != nullptr && boss->IsEnableAttack(false);
            if (mAI != nullptr) {
                // Actions left from an earlier turn are stopped before a new decision, and the
                // layer is set again because StartShot and StartMonster do nothing without it.
                mAI->stopAllActions();
                mAI->mLayer = this;
            }
            if (monsterReady) {
                // A monster that starts nothing passes its turn rather than leave the battle waiting.
                const bool started = mAI != nullptr && mAI->StartMonster(Mediator());
                if (!started && nState == 5) State(11);
            } else if (IsDuel() && [&] {
                           // Takes the first card in hand order whose skill is charged. The test
                           // also has an effect: it stores the card in mSkillCard, which
                           // StateA(14) needs.
                           for (size_t i = 0; i < enemy.mBattleCards.Num() && i < 6; ++i) {
                               if (enemy.mSkillLeft[i] <= 0 && enemy.mBattleCards[i].mParam != nullptr &&
                                   enemy.mBattleCards[i].mParam->IsSkill()) {
                                   enemy.mSkillCard = static_cast<int32_t>(i);
                                   return true;
                               }
                           }
                           return false;
                       }()) {
                // With this false, TurnEnd treats the skill as an extra and gives the enemy its
                // normal attack afterwards, just as the player may still shoot after using a
                // skill.
                mAISkill = false;
                StateA(14);
            } else if (enemy.mBattleCards.Num() > 0 &&
                       enemy.mBattleCards[static_cast<size_t>(enemy.mSelected)].mBulletFlag != 0 &&
                       enemy.mBattleCards[static_cast<size_t>(enemy.mSelected)].mParam != nullptr &&
                       enemy.mBattleCards[static_cast<size_t>(enemy.mSelected)].mParam->IsSkill()) {
                // The result is ignored, since the skill is played whatever the count says; the
                // call only keeps the countdown moving, for example from 2 to 1.
                battle_layer::CountDown(enemy.mTurnCount);
                if (mCockpit != nullptr) mCockpit->SetTurnText(1, enemy.mTurnCount);
                enemy.mSkillCard = enemy.mSelected;
                StateA(14);
                // Marks the skill as the enemy's whole turn: TurnEnd then passes the turn on
                // instead of granting the attack that otherwise follows a skill.
                mAISkill = true;
            } else {
                const int type = EnemyType(enemy);
                // A monster group fires its card when its countdown runs out too: the turn decision
                // hands it this turn for that, and passing it here would leave it never firing.
                const bool fires = battle_layer::IsShipEnemyType(type) || type == CBattleShip::kKindMonster;
                // The type is tested first, so the countdown moves only for enemies that fire
                // cards. A count of 3 becomes 2 and the turn passes; a count of 1 becomes 0 and
                // the enemy shoots.
                if (fires && battle_layer::CountDown(enemy.mTurnCount)) {
                    const bool fired = mAI != nullptr && mAI->StartShot();
                    if (mCockpit != nullptr) mCockpit->SetTurnText(1, enemy.mTurnCount);
                    if (!fired) State(11);
                } else {
                    if (mCockpit != nullptr) mCockpit->SetTurnText(1, enemy.mTurnCount);
                    // A turn is passed by entering 11 with no shot in flight. UpdateState finds
                    // everything at rest and ShotEnd carries on, so a passed turn takes the same
                    // way out as a fired one.
                    State(11);
                }
            }
        }
    } else if (s == 7) {
        mBulletLine.Enable(false);
        mBulletView.Enable(false);
    } else if (s == 14) {
        // A buff goes straight to the mediator and launches no shell, so the next updates find
        // state 14 at rest. Any other skill is fired from the gun head with a fixed power whose
        // last value is the side's direction, 1 or -1.
        const tBulletParam* bullet = SkillBullet(shooter);
        if (bullet != nullptr && static_cast<int>(bullet->Type()) == kBulletTypeBuff) {
            if (Mediator() != nullptr) Mediator()->Buff(bullet->SubId());
        } else if (bullet != nullptr && shooter.mShip != nullptr) {
            const eng::Point gunL = mScroll.toLocal(shooter.mShip->GunHeadW());
            const tBattleGunPower power{0.0f, 1.0f, mTurnSide < 1 ? 1.0f : -1.0f};
            mShell.Fire(Mediator(), shooter.mBattleCards[static_cast<size_t>(shooter.mSkillCard)],
                        tCardParam::kBulletSkill, power, gunL, nullptr, nullptr, 0, 0, nullptr);
        }
    }
}

namespace {

// The action holds the bare layer pointer and does not retain it, so the layer has to outlive the
// cut.
eng::FiniteTimeAction* FinishCut(CBattleLayer2* layer) {
    return eng::CallFunc::create([layer] { layer->callbackFinishCut(); });
}

// What ends a turn whatever path it took: bomb tags refreshed, the turn counted, its flags cleared.
void EndTurnBookkeeping(CBattleLayer2& layer) {
    for (CBattleLayer2::tShipSlot& slot : layer.mSlots) {
        if (slot.mBomA) slot.mBomA->UpdateTag();
        if (slot.mBomB) slot.mBomB->UpdateTag();
    }
    // Counts turns of both sides within the wave. TurnDecision takes 0 as the wave's first turn,
    // and NextWave sets it back to 0.
    ++layer.mTurnCount;
    layer.mAISkill = false;
    layer.mTurnFlags = 0;
    // TurnDecision reads these two to leave the turn with the same side, so they may be cleared
    // only once the decision is made.
    layer.mExtraAttack = false;
    layer.mMonsterAttack = false;
}

// The enemy's next attack waits this card's interval.
void EnemyWaitsFor(CBattleLayer2::tShipSlot& slot) {
    // The player's slot has no countdown and is left alone. For the enemy, an interval of 3 on the
    // selected card gives 3, and an interval of 0 gives 1.
    if (slot.mSide != 0 && slot.mBattleCards.Num() > 0)
        slot.mTurnCount =
            battle_layer::AttackInterval(slot.mBattleCards[static_cast<size_t>(slot.mSelected)]);
}

// Only the low six bits count: 0x3F is spent, while 0x1F still has card 5 free. An empty hand
// counts as spent too.
bool IsVolleySpent(const CBattleLayer2::tShipSlot& slot) {
    return slot.mBattleCards.Num() == 0 ||
           (slot.mUsedMask & battle_layer::kAllCardsUsed) == battle_layer::kAllCardsUsed;
}

}  // namespace

namespace {
void StateScratchDecision(CBattleLayer2& L);

// Sets up the player and the first enemy, then starts the opening cut, whose end runs NextWave
// through StateA(3). The wave's own set-up is left to NextWave, so that the first wave begins like
// any later one.
void BattleStart(CBattleLayer2& L) {
    for (CBattleLayer2::tShipSlot* slot : {&L.PlayerSlot(), &L.EnemyRing(0)}) {
        slot->mCardCount = static_cast<int32_t>(slot->mBattleCards.Num());
        slot->mAllMask = CBattleCockpit0::NumBulletMask(0);
        slot->mUsedMask = CBattleCockpit0::NumBulletMask(static_cast<unsigned>(slot->mCardCount));
        slot->mSelected = 0;
        if (slot->mShip != nullptr) {
            ShipState(slot->mShip, 10);
            slot->mShip->Show(true);
        }
        if (slot->mBomA) slot->mBomA->ReleaseAll();
    }
    // -1 means that no side has the turn yet; TurnDecision replaces it with the side that opens
    // the wave.
    L.mTurnSide = -1;
    // The loop above has just shown both ships. The enemy is hidden again until NextWave brings it
    // in.
    if (CBattleShip* first = L.EnemyRing(0).mShip) first->Show(false);
    CBattleLayer2::tShipSlot& player = L.PlayerSlot();
    if (L.mCockpit != nullptr) L.mCockpit->ResetBullet(0, static_cast<unsigned>(player.mCardCount));
    player.mTurnCount = 0;
    player.mSelected = 0;
    battle_layer::ShowBulletRow(L, player);
    if (L.mCockpit != nullptr) {
        if (player.mBattleCards.Num() > 0) L.mCockpit->SetFireBullet(0, player.mBattleCards[0], true);
        L.mCockpit->SetTurnText(0, 0);
    }
    L.StartCut(3, true);
    if (L.mCut != nullptr) L.mCut->Initialize_StartQuest("quest name", FinishCut(&L), false);
    // NextWave adds one before it uses the index, so -1 makes the first wave number 0.
    L.mWaveIndex = -1;
    if (CGameTool::BattleData::MaxStar() == 0 || L.mNumWaves > 7) Command(L, 6, 1, kPanelSeconds);
}

// Past the eighth wave the eight enemy slots are made again for the next record of a continued quest.
void RebuildRing(CBattleLayer2& L) {
    const int wave = L.mWaveIndex;
    // The last slot's first bomb controller survives the change of ring. It must be moved out
    // before the slots are released, and goes into slot 0 at the very end, replacing whatever
    // MakeEnemySlot put there.
    std::unique_ptr<CBattleBomCtrl> carried = std::move(L.EnemyRing(CBattleLayer2::kEnemySlots - 1).mBomA);
    for (int ring = 0; ring < CBattleLayer2::kEnemySlots; ++ring) L.ReleaseSlot(L.EnemyRing(ring));
    if (carried) carried->ReleaseAll();
    const tQuestParam* record = L.Quest();
    const CResourceData* data = CResourceData::Instance();
    // Counts from the battle's first record every time: with eight waves to a record, wave 8 steps
    // once and wave 16 twice. A missing follow-up gives null and ends the loop.
    for (int step = 0; step < wave / kWavesPerRecord && record != nullptr; ++step)
        record = data != nullptr ? data->pQuestNext(record) : nullptr;
    if (record == nullptr) {
        eng::LogError("CBattleLayer2: no quest record for wave %d, the battle ends here", wave);
        return;
    }
    // The last record may be used in part: with 11 waves in all, wave 8 makes three slots and
    // leaves the others released.
    const int left = std::min(kWavesPerRecord, L.mNumWaves - wave);
    // Later records are always made at rank 1, whatever the battle's rank.
    for (int i = 0; i < left; ++i) L.MakeEnemySlot(i, record, i, 1);
    if (carried) L.EnemyRing(0).mBomA = std::move(carried);
}

// Brings in the next enemy: counts the wave, makes the ring again where a new record begins,
// resets what belongs to a single wave, and starts the opening cut that leads to the first turn.
// It is also where a battle is won, once no waves are left.
void NextWave(CBattleLayer2& L) {
    // The wave may only change under a resting wipe; ask again next frame while it moves.
    if (CFadeST* fade = CFadeST::mpInstance; fade != nullptr && fade->IsBusy()) {
        L.StateA(3, 1);
        return;
    }
    // Comes after the wipe check on purpose: the retry with a delay of one frame repeats this
    // function, and an earlier increment would skip a wave for each frame waited.
    ++L.mWaveIndex;
    if (L.mCockpit != nullptr) {
        L.mCockpit->Round(static_cast<unsigned>(L.mWaveIndex + 1), static_cast<unsigned>(L.mNumEnemies));
        L.mCockpit->Box(static_cast<unsigned>(
            std::max(0, CGameTool::BattleData::NumBox(std::min(L.mWaveIndex, 8), false))));
        L.mCockpit->Star(static_cast<unsigned>(std::max(0, CGameTool::BattleData::NumStar())));
    }
    // Tested after the increment: in a battle of three waves, index 3 means that all are beaten.
    if (L.mWaveIndex >= L.mNumWaves) {
        L.State(22);
        return;
    }
    if (L.mWaveIndex >= kWavesPerRecord && L.mWaveIndex % kWavesPerRecord == 0) RebuildRing(L);
    CBattleLayer2::tShipSlot& enemy = L.EnemySlot();
    if (enemy.mShip == nullptr) {
        eng::LogError("CBattleLayer2: wave %d has no enemy, the battle ends here", L.mWaveIndex);
        L.State(22);
        return;
    }
    for (int ring = 0; ring < CBattleLayer2::kEnemySlots; ++ring) {
        CBattleShip* ship = L.EnemyRing(ring).mShip;
        if (ship == nullptr || ship == enemy.mShip) continue;
        ship->ReTerminate();
        ship->Show(false);
    }
    // Only the first enemy is coated at the battle's start; a later one gets its coating as it comes,
    // else no shot could ever scratch it and its wave could not be won. An island is coated by its
    // scratch phase.
    if (EnemyType(enemy) != CBattleShip::kKindIsland) ShipState(enemy.mShip, 10);
    enemy.mShip->Show(true);
    if (L.mCockpit != nullptr) L.mCockpit->UpdateEnemyParamEx(enemy.mBattleCards, &enemy.mShip->Record());
    for (CBattleLayer2::tShipSlot* slot : {&L.PlayerSlot(), &enemy}) {
        if (slot->mShip == nullptr) continue;
        // Buffs do not carry over into a new wave on either side, and the cockpit is redrawn to
        // match.
        slot->mShip->Buff().Terminate();
        if (L.mCockpit != nullptr) L.mCockpit->SetBuff(battle_layer::SlotSide(*slot), slot->mShip->Buff());
    }
    // Per-wave values start over. TurnDecision relies on the turn count of 0 and the side of -1 to
    // recognise the opening turn.
    L.mDuelDefenceUp = 0;
    L.mTurnCount = 0;
    L.mTurnSide = -1;
    L.mFirstTurnOfWave = true;
    L.ResetLengthTo(false);
    battle_layer::ResetVolley(L, enemy);

    const bool duel = L.IsDuel();
    if (duel && L.mDuelFirst == 1) {
        L.mEnemyFirst = true;
    } else {
        const bool skillReady = enemy.mBattleCards.Num() > 0 &&
                                enemy.mBattleCards[static_cast<size_t>(enemy.mSelected)].mBulletFlag != 0 &&
                                enemy.mBattleCards[static_cast<size_t>(enemy.mSelected)].mParam != nullptr &&
                                enemy.mBattleCards[static_cast<size_t>(enemy.mSelected)].mParam->IsSkill();
        L.mEnemyFirst = enemy.mBattleCards.Num() > 0 && enemy.mTurnCount <= 0 && skillReady;
    }
    ShowHitPoints(L);
    // A negative answer means that no tutorial belongs to this quest, wave and turn. Later turns
    // are asked about in TurnDecision.
    L.mPendingTutorial = tBattleTutorialData::IsAppear(L.mQuestId, L.mWaveIndex, L.mTurnCount);

    const int type = EnemyType(enemy);
    if (type == CBattleShip::kKindIsland) {
        // An island takes no turns: the wave goes directly to its scratch phase. The side is set
        // first so that the player counts as the shooter and the island as the target.
        L.mTurnSide = 0;
        StateScratchDecision(L);
        return;
    }
    // With a tutorial pending the way leads through 23, which shows it and then continues to 4
    // itself.
    const int next = L.mPendingTutorial >= 0 ? 23 : 4;
    L.StartCut(next, true);
    if (L.mCut == nullptr) return;
    const unsigned telop =
        enemy.mShip->Record().mParam != nullptr ? enemy.mShip->Record().mParam->Telop() : 0u;
    const bool extra = duel && !L.mEnemyFirst;
    // The enemy's record chooses the entrance: 1 and 2 use the boss cut, any other value the plain
    // one, and so does an enemy without a record, which counts as 0.
    if (telop == 1 || telop == 2)
        L.mCut->Initialize_StartBattleBoss(static_cast<tEnemyParam::nTelop>(telop), extra, FinishCut(&L),
                                           false);
    else
        L.mCut->Initialize_StartBattle(L.mWaveIndex, L.mNumEnemies, extra, FinishCut(&L), false);
}

void TurnDecision(CBattleLayer2& L);

// Runs between two turns. After the player's turn a monster may first have to get over a hit on
// its weak point or play its recovery; otherwise the flags of the last turn are cleared and
// TurnDecision follows.
void TurnPrelude(CBattleLayer2& L) {
    for (CBattleShip* ship : {L.PlayerSlot().mShip, L.EnemySlot().mShip}) {
        ShipState(ship, 0);
        ShipState(ship, 6, true);
    }
    CBattleLayer2::tShipSlot& enemy = L.EnemySlot();
    CBattleShip* ship = enemy.mShip;
    if (L.mTurnSide == 0 && !L.mEnemyFirst && IsMonsterType(EnemyType(enemy)) && !L.mExtraAttack &&
        ship != nullptr && !ship->Buff().IsBuff(kBuffSkipTurn)) {
        if (ship->IsHitWeak()) {
            // Gives the monster the turn only to use it up. After the cut TurnDecision starts from
            // side 1 and flips it to 0, so the player acts again unless the chain draw keeps the
            // turn with the enemy.
            L.mTurnSide = 1;
            ship->UpdateWeak();
            L.StartCut(5, true);
            if (L.mCut != nullptr)
                L.mCut->Initialize_Turn(false, 1, true, false, false, FinishCut(&L), false);
            return;
        }
        CBattleBossCtrl* boss = BossOf(ship);
        if ((L.mTurnFlags & kTurnFlagRecoveryTested) == 0 && boss != nullptr) {
            // Set before the test because the recovery cut comes back through state 4 to this same
            // place. Without the flag the boss would be asked again in the same turn;
            // EndTurnBookkeeping clears it.
            L.mTurnFlags |= kTurnFlagRecoveryTested;
            if (boss->UpdateTurn()) {
                L.StartCut(4, true);
                if (L.mCut != nullptr) L.mCut->Initialize_MonstRecover(FinishCut(&L), false);
                return;
            }
        }
    }
    // Clears what would make TurnDecision keep the side. An enemy whose selected card was a skill
    // arrives here with the extra attack still set, and this is what lets its turn pass on.
    L.mAISkill = false;
    L.mExtraAttack = false;
    L.mMonsterAttack = false;
    TurnDecision(L);
}

// The enemy's side acts now (rather than waiting its countdown out).
bool EnemyActs(CBattleLayer2::tShipSlot& enemy) {
    // Only asks and changes no count. The limit of 1 matches CountDown, which reports a shot when
    // the value before it is 1 or less: at 1 the enemy acts, at 2 it waits.
    CBattleBossCtrl* boss = BossOf(enemy.mShip);
    if (IsMonsterType(EnemyType(enemy)) && boss != nullptr && boss->IsEnableAttack(false)) return true;
    return enemy.mBattleCards.Num() > 0 && enemy.mTurnCount <= 1;
}

// Decides who acts, ticks that side's skills and buffs, and starts the turn cut that leads into
// state 5. An enemy that is still waiting gets no cut: its count goes down inside the loop and the
// next round passes the turn on.
void TurnDecision(CBattleLayer2& L) {
    for (CBattleShip* ship : {L.PlayerSlot().mShip, L.EnemySlot().mShip}) {
        ShipState(ship, 0);
        ShipState(ship, 6);
    }
    bool firstTurn = L.mTurnCount == 0;
    // A waiting enemy hands the decision back; it can wait at most once per chain step, so this ends.
    for (int round = 0; round <= 2 * (kMaxChainDepth + 1); ++round) {
        bool newTurn = false;
        bool chained = false;
        if (L.mTurnSide == -1) {
            // Who goes first matters only for the opening turn; the flag is dropped just below,
            // and later rounds flip the side.
            L.mTurnSide = L.mEnemyFirst ? 1 : 0;
            L.mChainCount = 0;
        } else if (L.mExtraAttack || L.mMonsterAttack) {
            // The same side keeps the turn.
        } else {
            const CBattleLayer2::tShipSlot& enemy = L.EnemySlot();
            // The enemy slot's rate is used for the chain draw whichever side had the turn. When
            // the draw fails, the chain count goes back to 0 and the side changes.
            const float rate = enemy.mChainRate;
            chained = battle_layer::KeepsTurnByChain(
                L.mChainCount, [rate](unsigned depth) { return CBattleCalc::IsChain(depth, rate); });
            if (!chained) L.mTurnSide = L.mTurnSide == 0 ? 1 : 0;
            // Stays false until the player has had a turn in this wave or the enemy has waited one
            // out. Skills therefore do not charge, and buffs do not age at the turn's start, on
            // the opening turn. An extra attack is no new turn either.
            newTurn = !firstTurn && !L.mFirstTurnOfWave;
        }
        L.mEnemyFirst = false;
        if (L.mTurnSide == 0) {
            L.mFirstTurnOfWave = false;
            // NextWave has already asked for turn 0, so asking here as well would bring back a
            // tutorial that has just been shown.
            if (L.mTurnCount != 0)
                L.mPendingTutorial = tBattleTutorialData::IsAppear(L.mQuestId, L.mWaveIndex, L.mTurnCount);
        }

        CBattleLayer2::tShipSlot& shooter = L.ShooterSlot();
        if (newTurn) {
            ChargeSkills(L, shooter);
            if (L.mTurnSide == 0) {
                if (CBattleBossCtrl* boss = BossOf(L.EnemySlot().mShip)) boss->AnimeTurnMove();
            }
            BuffTick(L, shooter, kBuffTurnStart);
        }
        if (L.mTurnSide == 0) {
            if (tQuestGameData* session = tQuestGameData::Instance()) ++session->mTurnNum;
        }
        if (shooter.mShip != nullptr && shooter.mShip->Buff().IsBuff(kBuffSkipTurn)) {
            // A skipped turn still ages the buffs like a played one: the start timing runs here if
            // it has not run above, then the end timing. The next decision follows one frame later
            // through state 4.
            if (!newTurn) BuffTick(L, shooter, kBuffTurnStart);
            BuffTick(L, shooter, kBuffTurnEnd);
            EndTurnBookkeeping(L);
            L.StateA(4, 1);
            return;
        }
        InitializeTurn(L);
        // The player's spent volley is refilled here, when the turn comes back, so the used cards
        // stay marked until then. The enemy's is normally refilled by NextBullet at once.
        if (IsVolleySpent(shooter)) battle_layer::ResetVolley(L, shooter);
        if (shooter.mShip != nullptr && shooter.mShip->IsHitWeak()) {
            // The turn goes into recovering. The cut returns through StateA, so this function runs
            // again with the side still set and hands the turn over, unless a chain keeps it.
            shooter.mShip->UpdateWeak();
            L.StartCut(5, true);
            if (L.mCut != nullptr)
                L.mCut->Initialize_Turn(firstTurn, static_cast<unsigned>(L.mTurnSide), true, false, false,
                                        FinishCut(&L), false);
            return;
        }
        bool defenceUp = false;
        if (L.mTurnSide == 0) {
            ShipState(shooter.mShip, 4, true);
        } else {
            if (!EnemyActs(shooter)) {
                if (L.mMonsterAttack) {
                    L.StateA(12);
                    return;
                }
                // Takes one off the wait: from 3 to 2, for example, after which the loop goes
                // round again and the side can change to the player.
                L.UpdateAI_NotStart();
                // A monster may have started its own attack: the shot-end work moves on from there.
                if (L.nState == 10 || L.nState == 11) return;
                BuffTick(L, shooter, newTurn ? kBuffTurnEnd : kBuffTurnStart);
                if (L.mCockpit != nullptr) L.mCockpit->SetTurnText(1, shooter.mTurnCount);
                // The enemy's wait counts as a turn although mTurnCount has not moved, so both
                // first-turn marks are cleared by hand. The next round then charges skills and
                // ages buffs as for a new turn.
                firstTurn = false;
                L.mFirstTurnOfWave = false;
                continue;
            }
            CBattleBossCtrl* boss = BossOf(shooter.mShip);
            if (!L.mExtraAttack && !L.mMonsterAttack && IsMonsterType(EnemyType(shooter)) &&
                boss != nullptr && boss->IsEnableAttack(false)) {
                // State 5 is entered directly after the cut, finds the boss still ready and calls
                // StartMonster.
                L.StartCut(5, false);
                if (L.mCut != nullptr) L.mCut->Initialize_MonstTurn0(FinishCut(&L), false);
                EndTurnBookkeeping(L);
                return;
            }
            if (L.IsDuel() && !chained) {
                // Counts the enemy's turns in a duel, leaving out those won by a chain, and so
                // raises its defence as the duel goes on.
                ++L.mDuelDefenceUp;
                float rate = 0.0f;
                if (CBattleCalc::DuelShipDefenceUpRate(static_cast<unsigned>(L.mDuelDefenceUp), &rate) &&
                    shooter.mShip != nullptr) {
                    // The field is an unsigned integer holding the float's bits, not its rounded
                    // value: 1.0f is stored as 0x3F800000. A reader has to convert it back the
                    // same way.
                    shooter.mShip->Record().mDefenceRate = std::bit_cast<uint32_t>(rate);
                    defenceUp = true;
                }
            }
        }
        L.StartCut(5, false);
        if (L.mCut != nullptr)
            L.mCut->Initialize_Turn(firstTurn, static_cast<unsigned>(L.mTurnSide), false, chained, defenceUp,
                                    FinishCut(&L), false);
        EndTurnBookkeeping(L);
        return;
    }
    // Reached after nine rounds without a side to act. The player is given the turn, with the
    // chain broken off, so the battle still goes on.
    eng::LogError("CBattleLayer2: the turn decision found no side to act, the player's turn follows");
    L.mTurnSide = 0;
    L.mChainCount = 0;
    L.StartCut(5, false);
    if (L.mCut != nullptr) L.mCut->Initialize_Turn(false, 0, false, false, false, FinishCut(&L), false);
    EndTurnBookkeeping(L);
}

// Settles the shot by comparing the ships with the snapshot State took. There are four outcomes:
// the shooter healed, the target lost hit points, only items were uncovered, or nothing changed.
// All of them lead on to state 13, by way of 9 when items were uncovered.
void Damage(CBattleLayer2& L) {
    CBattleLayer2::tShipSlot& shooter = L.ShooterSlot();
    CBattleLayer2::tShipSlot& target = L.TargetSlot();
    const tBulletParam* skill = SkillBullet(shooter);
    // The extra-attack flag is needed because mSkillCard keeps its value after use. Without it an
    // ordinary shot in a later turn could be taken for the heal.
    const bool heal =
        L.mExtraAttack && skill != nullptr && static_cast<int>(skill->Type()) == kBulletTypeHeal;
    const int next = target.mShip != nullptr && target.mShip->IsScratchItem() ? 9 : 13;
    const unsigned side = static_cast<unsigned>(std::max(0, L.mTurnSide));
    eng::Node* mapNode = L.mMap != nullptr ? L.mMap->pNode() : nullptr;
    if (heal && shooter.mShip != nullptr) {
        CBattleShip* ship = shooter.mShip;
        const float areaBefore = ship->AreaRate();
        const int hpBefore = ship->Record().Hp(areaBefore);
        // The values before must be read ahead of this call and those after it once the scratch
        // has been updated. The cut gets the difference as a gain: from 600 to 750 it is 150.
        ship->Scratch().UpdateHealAfter();
        ship->UpdateScratch(true);
        ship->UpdateSmokeCycle();
        const float areaAfter = ship->AreaRate();
        const int hpAfter = ship->Record().Hp(areaAfter);
        L.StartCut(13, true);
        if (L.mCut != nullptr)
            L.mCut->Initialize_Damage(side, hpAfter - hpBefore, areaAfter - areaBefore, hpAfter, areaAfter,
                                      ship->CenterPosition(mapNode), false, FinishCut(&L), false);
        return;
    }
    CBattleShip* ship = target.mShip;
    // Without a ship the old value is used again, so the comparison below finds no damage.
    const int hpNow = ship != nullptr ? ship->Record().Hp(ship->AreaRate()) : L.mTargetHpBefore;
    if (ship != nullptr && hpNow != L.mTargetHpBefore) {
        ship->UpdateScratch(false);
        const float area = ship->AreaRate();
        const int hp = ship->Record().Hp(area);
        // The loss is the snapshot minus the new value: 1000 before and 850 now gives 150. Going
        // through StateA matters when next is 9, since its scratch cut has to play first.
        L.StartCut(next, true);
        if (L.mCut != nullptr)
            L.mCut->Initialize_Damage(L.mTurnSide < 1 ? 1u : 0u, L.mTargetHpBefore - hp,
                                      L.mTargetAreaBefore - area, hp, area, ship->CenterPosition(mapNode),
                                      true, FinishCut(&L), false);
        ship->UpdateSmokeCycle();
        return;
    }
    if (next == 9) {
        // Enters state 9 directly, because the scratch cut that StateA(9) would play is started
        // right here.
        L.StartCut(9, false);
        if (L.mCut != nullptr) L.mCut->Initialize_ShipScratch(side, FinishCut(&L), false);
        return;
    }
    L.StateA(13);
}

// Sends a finished battle on its way. A loss leads to a continue, to a retire or to a wait for the
// player's choice; a win prepares the next wave and returns to NextWave, which also recognises the
// last one.
void BattleEnd(CBattleLayer2& L, bool lost) {
    CBattleLayer2::tShipSlot& enemy = L.EnemySlot();
    const unsigned index = static_cast<unsigned>(std::max(0, L.mWaveIndex));
    const unsigned enemies = static_cast<unsigned>(std::max(0, L.mNumEnemies));
    const unsigned waves = static_cast<unsigned>(std::max(0, L.mNumWaves));
    const int result = lost ? CBattleCut::kResultLost : CBattleCut::kResultWon;
    if (lost && IsTutorial()) {
        // The tutorial's lost battle continues for free.
        L.State(0);
        if (L.mCut != nullptr)
            L.mCut->Initialize_BattleEnd(result, index, enemies, waves, L.Mediator(),
                                         eng::CallFunc::create([&L] { L.callbackContinue(); }), true, true,
                                         false, true);
        return;
    }
    const tQuestParam* quest = L.Quest();
    if (lost && quest != nullptr && quest->IsNoContinue()) {
        L.State(0);
        if (L.mCut != nullptr)
            L.mCut->Initialize_BattleEnd(result, index, enemies, waves, L.Mediator(),
                                         eng::CallFunc::create([&L] { L.callbackRetire(); }), false, false,
                                         false, true);
        if (enemy.mBomA) enemy.mBomA->ReleaseAll();
        // Assigned directly, so the number changes without entry work. State 20 does nothing per
        // frame, and the machine rests there until the cut's callback sends the retire command.
        L.nState = 20;
        return;
    }
    // True for the last wave of a record when more enemies follow: with eight waves to a record,
    // index 7 of 12 enemies qualifies.
    const bool ringEnds =
        L.mWaveIndex % kWavesPerRecord == kWavesPerRecord - 1 && L.mNumEnemies > kWavesPerRecord;
    if (lost) {
        // No finish action is given to the cut: after this loss only a command such as continue or
        // retire moves the battle on.
        L.State(0);
        if (L.mCut != nullptr)
            L.mCut->Initialize_BattleEnd(result, index, enemies, waves, L.Mediator(), nullptr, false, true,
                                         ringEnds, true);
        if (enemy.mBomA) enemy.mBomA->ReleaseAll();
        L.nState = 20;
        return;
    }
    // A beaten enemy charges the player's skills by one turn. The next wave's opening turn does
    // not, as TurnDecision leaves it out.
    ChargeSkills(L, L.PlayerSlot());
    const int nextWave = L.mWaveIndex + 1;
    // When the next wave begins a new record, the bombs are not handed over here, because
    // RebuildRing carries them across from the last slot.
    const bool staysInRing = nextWave % kWavesPerRecord != 0 || L.mNumEnemies <= kWavesPerRecord - 1;
    if (staysInRing && nextWave < L.mNumWaves) {
        CBattleLayer2::tShipSlot& next = L.EnemyRing(nextWave % CBattleLayer2::kEnemySlots);
        if (&next != &enemy && enemy.mBomA) {
            if (next.mBomA) next.mBomA->ReleaseAll();
            // Within a ring the controller moves on with the battle, from slot 2 to slot 3 for
            // example. The move leaves this slot's pointer null, so the release below passes over
            // it and the moved bombs stay.
            next.mBomA = std::move(enemy.mBomA);
        }
    }
    if (enemy.mBomA) enemy.mBomA->ReleaseAll();
    if (enemy.mBomB) enemy.mBomB->ReleaseAll();
    if (L.PlayerSlot().mBomA) L.PlayerSlot().mBomA->ReleaseAll();
    L.StartCut(3, true);
    // Has to come after StartCut, which clears it.
    L.mCutScratchItem = true;
    if (L.mCut != nullptr)
        L.mCut->Initialize_BattleEnd(result, index, enemies, waves, L.Mediator(), FinishCut(&L), false, true,
                                     ringEnds, true);
}

// Closes a turn: ages the buffs, tests for the end of the battle, and either returns the same side
// to state 5 after a skill or passes on to the next decision.
void TurnEnd(CBattleLayer2& L) {
    CBattleLayer2::tShipSlot& shooter = L.ShooterSlot();
    CBattleLayer2::tShipSlot& target = L.TargetSlot();
    if (target.mShip != nullptr) target.mShip->ResetScratchCombo();
    // A skill and the shot after it both end here, so the shooter's buffs age only on the ordinary
    // one; otherwise a single turn would count twice. Outside duels the enemy's buffs do age after
    // its extra or monster attacks.
    if (!L.mExtraAttack && !L.mMonsterAttack)
        BuffTick(L, shooter, kBuffTurnEnd);
    else if (L.mTurnSide == 1 && !L.IsDuel())
        BuffTick(L, L.EnemySlot(), kBuffTurnEnd);
    const CBattleShip* player = L.PlayerSlot().mShip;
    const CBattleShip* enemy = L.EnemySlot().mShip;
    // The loss is tested first, so when both ships are down the battle counts as lost.
    const bool lost = player != nullptr && player->Record().Hp(player->AreaRate()) <= 0;
    const bool won = !lost && enemy != nullptr && enemy->Record().Hp(enemy->AreaRate()) <= 0;
    if (L.mCockpit != nullptr) {
        L.mCockpit->Box(static_cast<unsigned>(
            std::max(0, CGameTool::BattleData::NumBox(std::min(L.mWaveIndex, 8), false))));
        L.mCockpit->Star(static_cast<unsigned>(std::max(0, CGameTool::BattleData::NumStar())));
    }
    L.mScratchItem.Clear();
    if (lost || won) {
        BattleEnd(L, lost);
        return;
    }
    // A skill does not use up the turn: the side keeps it and enters state 5 again without a new
    // decision, so no turn is counted and no skill charges. A skill that was the enemy's selected
    // card is excluded.
    if (L.mExtraAttack && !L.mAISkill) {
        L.StartCut(5, false);
        if (L.mCut != nullptr)
            L.mCut->Initialize_TurnCamera(static_cast<unsigned>(std::max(0, L.mTurnSide)), FinishCut(&L),
                                          false);
        return;
    }
    L.StateA(4);
}

// Chooses the next step of an island's wave from the number of phases already done: none starts
// the first, one starts a second if the session allows at least two, and anything else is a win.
// The first phase runs even without a session, whose allowance then counts as 0.
void StateScratchDecision(CBattleLayer2& L) {
    tQuestGameData* session = tQuestGameData::Instance();
    const int allowance = session != nullptr ? session->ScratchAllowance() : 0;
    if (L.mScratchDone == 0) {
        Command(L, 1, 1, kPanelSeconds);
        // Comes before PreStart, which works through the mediator and needs this turn's ships in
        // place.
        InitializeTurn(L);
        // The sparkles' grid starts from what the shots already opened on this defender.
        L.mScratchState.PreStart(L.Mediator());
        if (L.Mediator() != nullptr) L.Mediator()->SetIslandBoxToUI();
        L.StartCut(17, false);
        if (L.mCut != nullptr)
            L.mCut->Initialize_StartScratch(FinishCut(&L), eng::CallFunc::create([&L] { L._TutorialView(); }),
                                            false);
        return;
    }
    if (L.mScratchDone == 1 && allowance >= 2) {
        if (L.Mediator() != nullptr) L.Mediator()->SetIslandBoxToUI();
        if (CBattleShip* target = L.EnemySlot().mShip) target->ReInitializeDoubleScratch(1);
        L.StartCut(17, false);
        if (L.mCut != nullptr)
            L.mCut->Initialize_StartScratchDouble(
                FinishCut(&L), eng::CallFunc::create([&L] { L.callbackFinishBattleWin(); }), false);
        return;
    }
    L.State(22);
}

}  // namespace

// Marks the selected card as used and moves to the next free one in a circle: with five cards and
// card 3 just fired, it looks at 3, 4, 0, 1, 2. A spent enemy volley starts over at once. A spent
// player volley finds no free card and keeps its selection until TurnDecision refills it.
void CBattleLayer2::NextBullet(int side) {
    tShipSlot& slot = side < 1 ? PlayerSlot() : EnemySlot();
    const int count = std::clamp<int>(slot.mCardCount, 0, 6);
    if (count == 0) return;
    const int used = std::clamp<int>(slot.mSelected, 0, count - 1);
    slot.mUsedMask |= 1u << used;
    battle_layer::ShowBulletRow(*this, slot);
    if (slot.mSide != 0 && IsVolleySpent(slot)) {
        battle_layer::ResetVolley(*this, slot);
        return;
    }
    for (int step = 0; step < count; ++step) {
        const int card = (used + step) % count;
        if ((slot.mUsedMask & (1u << card)) != 0) continue;
        slot.mSelected = static_cast<int8_t>(card);
        EnemyWaitsFor(slot);
        battle_layer::ShowBulletRow(*this, slot);
        return;
    }
}

// Restores the player during the continue cut: the ship is made whole, every skill is ready at
// once and the volley starts over. The enemy and the wave are left as they are. The side of -1
// makes the next decision choose the opening side again.
void CBattleLayer2::callbackContinueProc() {
    tShipSlot& player = PlayerSlot();
    if (player.mShip != nullptr) {
        player.mShip->ReTerminate();
        ShipState(player.mShip, 10);
        player.mShip->Show(true);
    }
    for (int32_t& left : player.mSkillLeft) left = 0;
    ShowSkills(*this);
    battle_layer::ResetVolley(*this, player);
    ShowHitPoints(*this);
    mTurnSide = -1;
}

// Runs the transition that leads into a state, often a cut, where State does the entry itself.
// With a delay it only stores the request and touches nothing else; there is room for one, so a
// later request replaces it.
void CBattleLayer2::StateA(int s, unsigned delay) {
    if (delay != 0) {
        mPendingState = s;
        mPendingFrames = static_cast<int32_t>(delay);
        return;
    }
    CloseSkillWindow();
    Command(*this, 3, 1, kPanelSeconds);
    Command(*this, 13, 6, kPanelSeconds);
    // Both ships stand still while something is in flight or being scratched. Any other state lets
    // them move again, which also ends the pause set when a shot was fired.
    const bool pause = s == 8 || s == 9 || s == 10 || s == 11 || s == 14;
    for (CBattleShip* ship : {PlayerSlot().mShip, EnemySlot().mShip})
        if (ship != nullptr) ship->PauseAnime(pause);

    tShipSlot& shooter = ShooterSlot();
    tShipSlot& target = TargetSlot();
    switch (s) {
        case 2:
            BattleStart(*this);
            return;
        case 3:
            NextWave(*this);
            return;
        case 4:
            TurnPrelude(*this);
            return;
        case 5:
            TurnDecision(*this);
            return;
        case 8:
        case 9:
            StartCut(s, false);
            if (mCut != nullptr)
                mCut->Initialize_ShipScratch(static_cast<unsigned>(std::max(0, mTurnSide)), FinishCut(this),
                                             false);
            return;
        case 12:
            Damage(*this);
            return;
        case 13:
            TurnEnd(*this);
            return;
        case 14: {
            const tBulletParam* bullet = SkillBullet(shooter);
            // A shield skill clears the shooter's old shield bombs before its cut; the bullet that
            // follows is fired only when the cut ends in State(14).
            if (bullet != nullptr && static_cast<int>(bullet->Type()) == kBulletTypeShield && shooter.mBomB)
                shooter.mBomB->ReleaseAll();
            StartCut(14, false);
            if (mCut != nullptr && shooter.mSkillCard >= 0) {
                mCut->Initialize_Skill(static_cast<unsigned>(std::max(0, mTurnSide)),
                                       bullet != nullptr ? bullet->Id() : "",
                                       shooter.mBattleCards[static_cast<size_t>(shooter.mSkillCard)],
                                       FinishCut(this), Mediator(), false);
            }
            return;
        }
        case 15:
            StateScratchDecision(*this);
            return;
        case 16:
            StartCut(17, false);
            if (Mediator() != nullptr) Mediator()->SetIslandBoxToUI();
            if (mCut != nullptr) mCut->Initialize_StartScratchCD(FinishCut(this), false);
            return;
        case 19:
            StartCut(15, true);
            if (mCut != nullptr) mCut->Initialize_EndScratch(FinishCut(this), false);
            // Counted at once, before the cut ends, so that StateScratchDecision in state 15
            // already sees the finished phase: after the first one it finds 1.
            ++mScratchDone;
            return;
        case 21:
            StartCut(21, false);
            if (mCut != nullptr) mCut->Initialize_LoseEnd(FinishCut(this), false);
            return;
        case 23: {
            // Copied because the pending number is cleared below; left set, it would open the
            // tutorial scene again when state 5 is entered.
            const int tutorial = mPendingTutorial;
            StartCut(4, true);
            if (mCut != nullptr) mCut->Initialize_Tutorial(tutorial, FinishCut(this));
            mPendingTutorial = -1;
            return;
        }
        // States without a transition of their own, such as 18 and 22, are entered directly.
        default:
            (void)target;
            State(s);
            return;
    }
}

namespace {

// A scratch phase with every target open still waits for the effects the openings set off. The
// defender's icon flashes prepared for the phase wait paused and hidden until their icon shows, and an
// icon that shows without its flash (an empty treasure) never plays it: they are not playing. One the
// manager already let go (its animation missing) is no longer counted by the manager either.
bool NoEffectPlaying(CBattleShip* defender) {
    const CEffectManager* effects = CEffectManager::mpInstance;
    if (effects == nullptr) return true;
    int waiting = 0;
    if (defender != nullptr) {
        for (const tScratchIconSet& set : defender->ScratchBG().IconSets())
            if (set.IsWaiting()) ++waiting;
    }
    // With two icons waiting and two effects counted nothing is playing; a third means that an
    // opening is still being shown.
    return effects->NumPlay() <= waiting;
}

// The shot and everything it set off have come to rest.
bool IsShotOver(CBattleLayer2& L) {
    // Also true when nothing was fired at all, which is how a passed turn or a buff skill gets out
    // of states 11 and 14.
    if (L.mShell.IsPlay() || !AllBombsIdle(L)) return false;
    if (L.mCut != nullptr && L.mCut->IsBusyAction()) return false;
    const CBattleBossCtrl* boss = BossOf(L.EnemySlot().mShip);
    return boss == nullptr || !boss->IsBusyBullet();
}

// Accounts for the card or skill just used, lets a monster's partner card follow its attack, and
// then sends the turn to the scratched bombs or to Damage. State 8 returns here afterwards and
// matches neither branch below, so no card is spent twice.
void ShotEnd(CBattleLayer2& L) {
    CBattleLayer2::tShipSlot& shooter = L.ShooterSlot();
    CBattleLayer2::tShipSlot& target = L.TargetSlot();
    if (L.mMap != nullptr) L.mMap->StopAllAnime();
    if (L.mCut != nullptr) L.mCut->Initialize_SkillEnd();
    if (L.nState == 11) {
        // A monster's own attack uses no card, so the volley stays where it is.
        if (!L.mMonsterAttack) L.NextBullet(L.mTurnSide);
        L.mExtraAttack = false;
    } else if (L.nState == 14) {
        if (shooter.mSkillCard >= 0 && shooter.mSkillCard < 6) {
            // The used skill starts charging again from its full wait.
            shooter.mSkillLeft[shooter.mSkillCard] = shooter.mSkillFull[shooter.mSkillCard];
            if (shooter.mSide == 0) ShowSkills(L);
        }
        // Outside a duel the enemy's skill was its selected card and counts as used. In a duel the
        // skill comes on top of the volley.
        if (L.mTurnSide == 1 && !L.IsDuel()) L.NextBullet(1);
        L.mExtraAttack = true;
    }
    if (L.mMonsterAttack) {
        CBattleLayer2::tShipSlot& enemy = L.EnemySlot();
        // The monster has attacked and its card is due as well. TurnDecision keeps the side
        // because mMonsterAttack is still set, and the card is then played as a turn of its own.
        if (&shooter == &enemy && enemy.mBattleCards.Num() > 0 && enemy.mTurnCount <= 1) {
            L.StateA(5);
            return;
        }
        // CountDown stands on the left so that the wait shrinks even without an AI. At 3 it
        // becomes 2 and the damage is settled; if a shot does start, the layer is already in state
        // 10 and nothing more may be done here.
        if (battle_layer::CountDown(enemy.mTurnCount) && L.mAI != nullptr) {
            L.mAI->mLayer = &L;
            if (L.mAI->StartShot()) return;
        }
    }
    // Bombs uncovered on the target go off before the damage is worked out, so their effect is
    // part of the same total.
    if (target.mShip != nullptr && target.mShip->IsScratchBom())
        L.StateA(8);
    else
        L.StateA(12);
}

}  // namespace

// Runs one frame of the current state and moves on when its work is done. The calls to State and
// StateA change nState at once, so each case leaves the switch soon after them.
void CBattleLayer2::UpdateState(float dt) {
    tShipSlot& shooter = ShooterSlot();
    tShipSlot& target = TargetSlot();
    switch (nState) {
        case 0:
            if (mCutScratchItem) mScratchItem.Update(dt, Mediator());
            break;
        case 5: {
            mScroll.UpdateStay(dt, mFresh == 1);
            // On the enemy's turn only the camera is updated; the pull effect and the weak-point
            // marks belong to the player's aim.
            if (mTurnSide >= 1 || shooter.mShip == nullptr) break;
            if (CBattleShip* enemy = EnemySlot().mShip)
                if (IBattleShipTargets* targets = enemy->Targets())
                    targets->WeakEffect(&mWeakEffect, *enemy, false);
            const eng::Point gunW = shooter.mShip->GunHeadW();
            const bool inView = battle_layer::IsCannonInView(gunW);
            if (inView) {
                mPullEffect.Position(gunW, gunW);
                mPullCharacter.Position(&gunW, 0.0f);
            }
            // Acts only when the cannon enters or leaves the view, so the effects and the ship's
            // state are not restarted every frame.
            if (inView != mPullEffectShown) {
                mPullEffectShown = inView;
                mPullEffect.Show(inView);
                mPullCharacter.Show(inView);
                ShipState(shooter.mShip, inView ? 4 : 7);
            }
            break;
        }
        case 6:
            if (mTurnSide < 1 && shooter.mShip != nullptr) {
                const eng::Point gunW = shooter.mShip->GunHeadW();
                mPullEffect.Position(gunW, mTouchPoint);
                mPullCharacter.Update(&mTouchPoint);
                const eng::Point gunL = mScroll.toLocal(gunW);
                mBulletView.UpdatePos(gunL);
                mBulletLine.UpdateLine(gunL.y);
            }
            break;
        case 7:
            // The camera has finished returning from a pull that fired nothing, so the player aims
            // again.
            if (!mScroll.UpdatePullEnd(dt)) State(5);
            break;
        case 10:
            // The shell was set up when the pull ended but is not updated in this state, so it
            // waits at the gun until the camera has arrived.
            if (!mScroll.UpdatePullEnd(dt)) {
                State(11);
                // Set after State(11), which puts both ships into state 13 and would undo the
                // firing pose.
                ShipState(shooter.mShip, 5);
                ShipState(shooter.mShip, 2);
                mScroll.ToStateFire(static_cast<unsigned>(std::max(0, mTurnSide)),
                                    mScroll.toWorld(mShell.BasePosL()).x);
                mFollowPoint = mShell.BasePosL();
                if (target.mShip != nullptr) target.mShip->PauseAnime(true);
                if (mMap != nullptr) mMap->PlayAnime(CBattleMap::kAnimOnce1);
            }
            break;
        case 8:
        case 11:
        case 14: {
            // The bombs and the target's hit check run in the common part of the frame.
            mShell.Update(dt, Mediator());
            if (nState == 11 && mShell.IsPlay() && (mCut == nullptr || !mCut->IsBusyAction())) {
                // The camera only ever follows the shot forwards.
                const eng::Point base = mShell.BasePosL();
                // The player's shots travel towards larger x and the enemy's towards smaller. With
                // the follow point at 500, a player's shell at 480 leaves the camera where it is.
                const bool forward = mTurnSide < 1 ? base.x > mFollowPoint.x : base.x < mFollowPoint.x;
                if (forward) {
                    mFollowPoint = base;
                    mScroll.UpdateFire(base);
                }
            }
            CGameTool::FixFps(shooter.mBomA && shooter.mBomA->IsBusy(), kFixFpsBombs);
            if (IsShotOver(*this)) {
                // Released before ShotEnd, which can leave these states; no later frame would then
                // come by here to lift the fixed rate.
                CGameTool::FixFps(false, kFixFpsBombs);
                ShotEnd(*this);
            }
            break;
        }
        case 9:
            mScratchItem.Update(dt, Mediator());
            if (!mScratchItem.IsPlay()) StateA(13);
            break;
        case 15:
            if (target.mShip != nullptr) target.mShip->DebugDraw();
            break;
        case 17:
            mScratchItem.Update(dt, Mediator());
            mScratchState.Update(dt, Mediator());
            // The phase ends when it is finished, or early when all targets are open and their
            // effects have played out. In both cases flying items are waited for, since the
            // clean-up below clears them.
            if (!mScratchItem.IsPlay() &&
                (mScratchState.IsFinished() ||
                 (mScratchState.IsAllOpened(Mediator()) && NoEffectPlaying(EnemySlot().mShip)))) {
                mScratchState.End(Mediator());
                if (CBattleShip* enemy = EnemySlot().mShip) enemy->ScratchBG().TerminatePreLoad();
                mContainer.ClearAll();
                mScratchItem.Clear();
                StateA(18);
            }
            break;
        case 18:
            // State 18 has scratched the items still due on the target; once they have come to
            // rest, StateA(19) plays the closing cut and counts the phase.
            mScratchItem.Update(dt, Mediator());
            if (!mScratchItem.IsPlay()) StateA(19);
            break;
        default:
            break;
    }
}
