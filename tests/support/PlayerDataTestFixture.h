// Shared set-up of the quest, friend and duel record tests: the reply parser's fixture plus a small
// master data set (maps of every opening kind, quests, enemies, duel constants and the win-bonus
// curve) and the reply fixtures under tests/src/data/replies/.
#pragma once

#include <string>

#include "data/tBattleTemp.h"
#include "data/tMenuTemp.h"
#include "support/ReplyTestFixture.h"

namespace player_test {

inline std::string Reply(const std::string& name) {
    std::ifstream in(testing_support::SourceDir() / "tests/src/data/replies" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayerDataTest : public reply_test::ReplyTest {
protected:
    PlayerDataTest() {
        // Story maps mp0000 and mp0001; event and weekday maps from mp0100: auto-open (mp0100 unranked,
        // mp0101 weekday, mp0105 without a slot-0 quest, mp0106 with a key), never auto-open (mp0102
        // closed, mp0103 server-only, mp0104 sold in the shop).
        LoadTable(eMasterTable::kMap, R"([
            {"id":"mp0000","openKind":1,"ranked":1,"questId":["qu00000"],"questMaxRank":[0],
             "treasureItemId":"it0005","treasureItemCount":2,"moneyRate":3},
            {"id":"mp0001","openKind":1,"ranked":1,"questId":["qu00001","qu00002","qu00003"],
             "questMaxRank":[2,1,4],"sixthQuestId":"qu00009","moneyRate":7},
            {"id":"mp0100","openKind":1,"mapType":1,"ranked":0,"questId":["qu00100","qu00101"],
             "questMaxRank":[3,3]},
            {"id":"mp0101","openKind":1,"weekKind":1,"ranked":1,"questId":["qu00102",null,"qu00104"],
             "questMaxRank":[1,0,0]},
            {"id":"mp0102","openKind":0,"mapType":1,"questId":["qu00105"]},
            {"id":"mp0103","openKind":2,"mapType":1,"questId":["qu00106"]},
            {"id":"mp0104","openKind":1,"mapType":1,"salesKind":3,"questId":["qu00107"]},
            {"id":"mp0105","openKind":1,"mapType":1,"ranked":0,"questId":[null,"qu00108"]},
            {"id":"mp0106","openKind":1,"mapType":2,"ranked":1,"keyKind":1,"questId":["qu00109"],
             "questMaxRank":[4000000000]}])");
        LoadTable(eMasterTable::kQuest, R"([
            {"id":"qu00000","waveEnemyId":["en0001","en0002"],"rewardId":"cd0009","rewardCount":1,
             "moneyLow":100,"moneyTop":200,"expLow":10,"expTop":20},
            {"id":"qu00001","waveEnemyId":["en0001","en0009","en0002"]},
            {"id":"qu00009","waveEnemyId":["en0001"]},
            {"id":"qu00050","waveEnemyId":["en0005","en0001"]}])");
        LoadTable(eMasterTable::kEnemy1, R"([
            {"id":"en0001","treasureId":"it0003","treasureCount":2,"moneyPerItem":10},
            {"id":"en0002","treasureId":"it0004","treasureCount":1,"moneyPerItem":5},
            {"id":"en0005","type":5}])");
        LoadTable(eMasterTable::kConst, R"([
            {"name":"duelListRefresh","value":3600},{"name":"duelStealAddRate","value":3},
            {"name":"duelStealKpRate","value":10},{"name":"duelStealMaxKp","value":50},
            {"name":"duelStealMinKp","value":5},{"name":"duelWinClamp","value":4},
            {"name":"it0011","value":600},{"name":"loginHour","value":5}])");
        LoadTable(eMasterTable::kCurve, R"([{"id":"cvk0000","values":[0,1.5,2.9,4,8,16]}])");
        tBattleTemp::Instance()->Clear();
        tMenuTemp::Instance()->Clear();
    }
    ~PlayerDataTest() override {
        tBattleTemp::Instance()->Clear();
        tMenuTemp::Instance()->Clear();
    }

    tMapListData& Maps() { return User().mMapList; }
    tQuestGameData& Session() { return User().mQuestGame; }
    tFriendListData& Friends() { return User().mFriend; }
    tDuelRivalListData& Duel() { return User().mDuelRival; }
};

}  // namespace player_test
