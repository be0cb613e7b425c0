// The first run's tutorial gacha: the guide explains scratching, the player uncovers four of ten cards
// (always the same four, written into the local card list, no server request), the guide announces the
// departure, and its button wipes into the first battle. Main thread only.
#pragma once

#include "menu/gacha/CMenuGachaBase.h"
#include "ui/CUINavigatorDelegate.h"

class CUINavigatorDialog;

class CMenuGachaFirst : public CMenuGachaBase, public CUINavigatorDelegate {
public:
    static constexpr unsigned kScratchAllowance = 4;
    static constexpr unsigned kRateKind = 0;
    static constexpr int kRewardPerChara = 4;
    static constexpr const char* kBattleScene = "battle";

    // One card under a seal: id, level and whether it counts as new.
    struct tReword {
        const char* mCardId;
        unsigned mLevel;
        bool mNew;
    };
    // Row = starter number x 4 + k.
    static const tReword kReword[12];

    CMenuGachaFirst() = default;
    ~CMenuGachaFirst() override;
    bool init() override;
    const char* GetClassName() const override { return "CMenuGachaFirst"; }
    // The guide's typing, then the base's frame (panel, state).
    void update(float dt) override;
    void CreateNavi();
    void StateFirst();
    void StateNavi_01_Begin();
    void StateNavi_01_End();
    void SetFinishNavi();
    void StateNavi_Finish() {}
    void SetNextScene();
    void StateNextScene();
    void InitializeFirstUserCard();
    void callbackMenu(const char* command) override;
    void callbackGachaScratchStart(const char* command, unsigned card, unsigned order) override;
    void callbackNavi(const char* command) override;
    void Terminate() override;

    CUINavigatorDialog* GetNavi() const { return mNavi; }

private:
    CUINavigatorDialog* mNavi = nullptr;
};
