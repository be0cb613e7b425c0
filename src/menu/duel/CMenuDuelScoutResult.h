// The scouting result, hosted by "menuduel_scoutresult": the rival's five deck cards with their levels,
// its ship with the ship's hardness, the points a win takes and the win bonus. Opening it marks the
// rival scouted; attack goes on to the deck choice, close returns to the list that chose the rival.
// Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;
struct tDuelRivalListOne;

class CMenuDuelScoutResult : public eng::Node {
public:
    static constexpr int kDialogType = 67;
    static constexpr int kCardNum = 5;
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kDeckSelectScene = "menuduel_deckselect";
    static constexpr const char* kTitleFormat = "%s(ランク %d)";
    static constexpr const char* kCardButtonFormat = "button_character_%d";
    static constexpr const char* kCardLevelFormat = "text_character_%d";
    static constexpr const char* kShipPanel = "panel_ship_base";
    static constexpr const char* kHardnessLabel = "text_def";
    static constexpr const char* kPointLabel = "text_1";
    static constexpr const char* kBonusLabel = "text_2";

    CMenuDuelScoutResult() = default;
    ~CMenuDuelScoutResult() override;
    // False when the duel record has no target or the dialog cannot be made.
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelScoutResult"; }
    void SetTitle();
    void SetCard();
    void SetShip();
    void SetButton();
    void CallbackReleaseButton_Attack(eng::Ref* sender);
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::Node* GetShip() const { return mShip; }

private:
    CAppModalUI2* mDialog = nullptr;
    tDuelRivalListOne* mTarget = nullptr;
    eng::Node* mShip = nullptr;
};
