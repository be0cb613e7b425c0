// The quest result: "QuestReward_t" reports the end of a quest to the server (action 5), sends the
// quest's analytics and goes on to "QuestReward", the result screen, which switches the recording
// overlay to its reward icon and hands re-entry to the result screen.
#pragma once

#include "menu/quest/CMenuQuestReward.h"
#include "network/CNetworkSceneBase.h"
#include "scene/THostScene.h"

class CQuestRewardScene : public THostScene<CMenuQuestReward, tPlainController<CMenuQuestReward>,
                                            eKeep::kKept, &CMenuQuestReward::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "QuestReward";

    bool Initialize(eng::Ref* param) override;
};

class CQuestRewardNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "QuestReward_t";
    // The attack average's band texts: bands of 1000 up to 20000.
    static constexpr uint32_t kAttackGroupTop = 20000;
    static constexpr uint32_t kAttackGroupStep = 1000;
    // The average is over the deck's five slots, empty ones counting 0.
    static constexpr uint32_t kDeckSlots = 5;

    // The quest's analytics, then the base's moving on.
    void NetworkSuccess() override;
    // The deck's average attack: the sum of the five slots' attacks at their levels, divided by five;
    // an empty slot or a card without a master record adds 0.
    static uint32_t AverageDeckAttack(int32_t deck);
};
