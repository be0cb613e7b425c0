// The map list, the first step of the quest path: the event maps, then the story maps; a map opens its
// area list (the duel maps their duel area list), a key-locked map the key confirm. Rebuilt on every
// re-entry; hidden for its first frame until it scrolled to the story maps.
#pragma once

#include "menu/quest/CMenuQuestListBase.h"

extern const char* const gMapListData_Title;
extern const char* const gMapListData_Ev_Category;
extern const char* const gMapListData_St_Category;

class CMenuMapList : public CMenuQuestListBase {
public:
    static constexpr const char* kAreaScene = "menuarea";
    static constexpr const char* kVsAreaScene = "menuvsarea";
    static constexpr const char* kUseKeyScene = "menumapusekeyconfirm";
    static constexpr int kDuelMapType = 2;

    bool init() override;
    bool ReInitialize(eng::Ref* param) override;
    void callbackCommandExec(const char* command, int tag) override;
    const char* GetClassName() const override { return "CMenuMapList"; }
    void CreateMapList();
    void FirstOnceUpdate(float dt);
};
