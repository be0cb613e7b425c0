// The helper choice of the chosen quest: the most recently active friends not taken as helper of
// late, then players near the player's level, then rookies, drawn once when the scene is made; a row
// stores the chosen player and goes on to the quest confirm.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/quest/CMenuQuestListBase.h"

extern const char* const gHelperList_Title;

class CMenuHelperList : public CMenuQuestListBase {
public:
    static constexpr const char* kConfirmScene = "menuquestconfirm";
    static constexpr const char* kFriendNum = "helperFriendNum";
    static constexpr const char* kRecoveryTime = "helperRecoveryTime";
    static constexpr const char* kNearLvNum = "helperNearLvNum";
    static constexpr const char* kRookieNum = "helperRookieNum";

    // Autoreleased; null when it cannot be made.
    static CMenuHelperList* create();
    ~CMenuHelperList() override;
    bool Initialize();
    void CreateHelperList();
    void callbackCommandExec(const char* command, int tag) override;
    const char* GetClassName() const override { return "CMenuHelperList"; }
    void Terminate();

    // Each appends to the candidates; the forms with values take the constants as given.
    void ChoiceByFriend();
    void ChoiceByFriend(int32_t num, uint32_t recoverySeconds);
    void ChoiceByHelper();
    void ChoiceByRookie();
    void ChoiceByList(const std::vector<tFriendListOne>& source, int32_t num);
    const std::vector<tChoiceHelperOne>& GetCandidates() const { return mCandidates; }
    void ClearCandidates() { mCandidates.clear(); }

private:
    std::vector<tChoiceHelperOne> mCandidates;
};
