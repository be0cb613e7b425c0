// The five scene keys the battle registers: the quest start request, the battle scene that hosts the
// battle layer (built on its second frame behind a covered screen and a tip), the item use that buys a
// second scratch phase, and the two requests that report a lost friendship battle and a duel's end.
#pragma once

#include <cstdint>
#include <span>

#include "app/CSceneBase.h"
#include "app/CSceneFactory.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneBase2.h"
#include "network/CNetworkSceneFade.h"

class CBattleLayer2;
class CUITips;

class CBattleStartNetworkScene : public CNetworkSceneFade {
public:
    static constexpr char kSceneKey[] = "battlestart_t";
    // Never entered: the fading kind runs its caller's success action instead.
    static constexpr char kNextKey[] = "dummy";
};

class CBattleScene : public CSceneBase {
public:
    static constexpr char kSceneKey[] = "battle";
    // Options of the tips window shown while the battle is built: topmost only.
    static constexpr uint32_t kTipsOptions = 2;

    CBattleScene() = default;
    ~CBattleScene() override;

    bool Initialize(eng::Ref* param) override;
    void Terminate() override;
    void Check() override {}
    // The per-frame call that builds the battle layer on its second run.
    void InitializeFunc();

    CBattleLayer2* GetLayer() const { return mLayer; }
    CUITips* GetTips() const { return mTips; }
    int32_t GetFrame() const { return mFrame; }
    unsigned GetCallId() const { return mCallId; }

private:
    void ReleaseTips();

    CBattleLayer2* mLayer = nullptr;
    CUITips* mTips = nullptr;
    int32_t mFrame = 0;
    unsigned mCallId = 0;
};

class CNetworkSceneDoubleScratch : public CNetworkSceneBase2 {
public:
    static constexpr char kSceneKey[] = "doublescratch_t";
    static constexpr const char* kItemUseId = "iu0002";
};

class CNetworkSceneRaivalBattleLose : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "RaivalBattleLose_t";
};

class CNetworkScenePvpBattleLose : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "PvpBattleLose_t";
};

// The pending item use becomes `useId`'s (its id and first cost slot); false (logged) when it has no
// master row.
bool SetPendingItemUse(const char* useId);

// The battle's key table, in registration order.
std::span<const CSceneFactoryMethod> BattleSceneTable();
