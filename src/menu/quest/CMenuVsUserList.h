// The rival choice of one duel quest: the rivals the server offered for it, as the player data holds
// them when the scene is made (last first, with their wins and losses); a row stores the rival and opens
// the quest confirmation.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "menu/quest/CMenuQuestListBase.h"

extern const char* const gVsUserList_Category;

class CMenuVsUserList : public CMenuQuestListBase {
public:
    static constexpr const char* kConfirmScene = "menuquestconfirm";

    // The duel quest whose rivals are listed.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(const std::string& questId) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mQuestId = questId;
            return data;
        }
        std::string mQuestId;
    };

    // Autoreleased; null without data.
    static CMenuVsUserList* create(CInitializeData* data);
    ~CMenuVsUserList() override;
    bool Initialize(CInitializeData* data);
    void CreateHelperList();
    // Appends every rival offered for the quest, in order, as not a friend.
    void ChoiceByRivalList();
    void callbackCommandExec(const char* command, int tag) override;
    const char* GetClassName() const override { return "CMenuVsUserList"; }
    void Terminate();

    // The data it was made from; null when none.
    const CInitializeData* GetInitData() const { return mData; }
    const std::vector<tChoiceHelperOne>& GetCandidates() const { return mCandidates; }

private:
    std::vector<tChoiceHelperOne> mCandidates;
    CInitializeData* mData = nullptr;
};
