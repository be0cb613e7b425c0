// The main-road actions against the seeded game state, and an answer for every action.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "TestClient.h"

namespace devserver_test {
namespace {

using devserver::DevServer;
using devserver::DevServerOptions;

// 1 January 2026, 00:56:40 UTC or 09:56:40 in Tokyo. Adding 86400 gives the next calendar day in
// both zones, and adding 31 days lands on 1 February, which the log-in and purchase tests rely on.
constexpr uint32_t kNow = 1767229000;

// Each test gets its own server with freshly seeded state, so changes made by one test do not
// reach another. Requests go through Send as the seed player, replies are read with At, and
// WithState looks at or edits the server's state directly, past the protocol.
class DevServerPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        DevServerOptions options;
        options.contentDir = ServerContentDir();
        // The server asks the fixture for the time, so assigning to `now` moves its clock at once.
        // Tests of recovery, streaks and expiry therefore need no sleeping.
        options.clock = [this] { return now; };
        server = std::make_unique<DevServer>(options);
        ASSERT_TRUE(server->Start());
        client = std::make_unique<TestClient>(*server);
    }

    // Speaks as the seed player with its original network id. Tests that use another player, or a
    // device without ids, call client->Send themselves.
    Answer Send(int action, const Members& members = {}) {
        return client->Send(action, members, kSeedUserId, kSeedNetworkId);
    }

    // Walks nested objects key by key. Lists in these replies are objects keyed "0", "1" and so
    // on, which is why indexes are passed as text. A missing step gives a shared null value, so
    // IsNull and IsObject can be asked of it, but GetInt or GetString on it trips rapidjson's
    // assertion. The result points into the answer's document, so the answer must outlive any
    // reference kept to it.
    static const rapidjson::Value& At(const Answer& answer, std::initializer_list<const char*> path) {
        static const rapidjson::Value kNull;
        const rapidjson::Value* value = &answer.document;
        for (const char* key : path) {
            if (!value->IsObject() || !value->HasMember(key)) return kNull;
            value = &(*value)[key];
        }
        return *value;
    }

    // The ids a helper list offers, from both of its blocks, sorted.
    static std::vector<std::string> OfferedHelpers(const Answer& helpers) {
        std::vector<std::string> offered;
        for (const char* block : {"quhl", "qhro"}) {
            const auto& list = At(helpers, {block, "li"});
            for (auto it = list.MemberBegin(); it != list.MemberEnd(); ++it) {
                // Members that are not objects with an id are passed over, so the result holds ids
                // alone.
                if (it->value.IsObject() && it->value.HasMember("id"))
                    offered.push_back(it->value["id"].GetString());
            }
        }
        // Sorting lets a caller compare against a fixed list without depending on the order in
        // which the server offers the helpers.
        std::sort(offered.begin(), offered.end());
        return offered;
    }

    uint32_t now = kNow;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<TestClient> client;
};

// A sweep over the action numbers that asks for recognition, not success. A refusal with a game
// code such as 1014 passes; an unknown action or a malformed request does not. State carries over
// from one action to the next, and the ascending order leaves 57 and 58, which reset and delete
// the seed player, until after the ordinary actions that need it.
TEST_F(DevServerPlayTest, EveryActionIsAnswered) {
    for (int action = 0; action < devserver::kActionCount; ++action) {
        Members members = {{"uuid", kSeedDevice}};
        if (action == 1 || action == 15 || action == 16) members = {{"ke", "deck"}, {"pa", "0"}};
        // A sale names the cards it sells: serial 20 of the seed is free.
        if (action == 14) members = {{"sl", "20"}};
        // Actions 29 and 59 carry a device id and a name, and are sent without the seed player's
        // user and network ids.
        Answer answer = action == 29 || action == 59
                            ? client->Send(action, {{"uuid", kSeedDevice}, {"na", "船長"}})
                            : Send(action, members);
        EXPECT_EQ(answer.status, 200) << action;
        ASSERT_TRUE(answer.document.IsObject()) << action;
        EXPECT_NE(answer.ErrorCode(), devserver::kErrorUnknownAction) << action;
        EXPECT_NE(answer.ErrorCode(), devserver::kErrorBadRequest) << action << *answer.json;
    }
    // The second half of the check is the server's own view: it must have accepted the requests it
    // logged, whatever the replies said.
    for (const auto& record : server->GetRequestLog())
        EXPECT_TRUE(record.accepted) << record.path << record.error;
}

// Plays one quest from start to end and checks that the reply and the player's totals agree on
// what was paid and won, then that a finished quest cannot be ended again.
TEST_F(DevServerPlayTest, QuestStartAndEndMoveTheProgress) {
    server->WithState([this](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        // The stamina and its time stamp are set together. With "au" at the present moment no
        // recovery is added, so the value after the start is exactly 24 - 7 = 17.
        player->SetInt("ap", 24);
        player->SetU32("au", now);
        // So that the first clear of qu00012 opens mp0002.
        std::erase_if(player->maps, [](const devserver::MapProgress& map) { return map.mapId == "mp0002"; });
    });
    Answer start =
        Send(4, {{"map", "mp0001"}, {"que", "qu00012"}, {"rank", "0"}, {"he", "10000002"}, {"ra", ""}});
    ASSERT_EQ(start.DataStatus(), "ok") << *start.json;
    EXPECT_EQ(At(start, {"status", "ap"}).GetInt(), 24 - 7);
    EXPECT_EQ(At(start, {"qsta", "tc"}).GetInt(), 2);
    EXPECT_EQ(At(start, {"qsta", "dr", "d1"}).GetInt(), 1);
    EXPECT_TRUE(At(start, {"qsta", "tl", "ic1", "p9"}).IsNumber());

    Answer end = Send(5, {{"lim", "1"}, {"tm", "50"}, {"sc", "0"}, {"br", "1"}});
    ASSERT_EQ(end.DataStatus(), "ok");
    EXPECT_EQ(At(end, {"qend", "mo"}).GetInt(), 650);
    EXPECT_STREQ(At(end, {"qend", "fq"}).GetString(), "qu00012");
    EXPECT_EQ(At(end, {"qend", "fr"}).GetInt(), 0) << "a new first clear";
    EXPECT_STREQ(At(end, {"qend", "nm"}).GetString(), "mp0002") << "a first clear opens the next map once";
    // The quest's own figure above is 650, while the status shows the new total: 12500 + 650 + 300
    // = 13450.
    EXPECT_EQ(At(end, {"status", "mo"}).GetInt(), 12500 + 650 + 300) << "the quest's pay and its gold reward";
    EXPECT_EQ(At(end, {"quest", "0", "c2"}).GetInt(), 0);
    EXPECT_EQ(At(end, {"quest", "0", "o2"}).GetInt(), 1);
    // These four boxes account for the totals checked around them: it0000 is the 300 gold in the
    // status, the two cd0002 are the two new cards (40 to 42), and it0001 is the 20 that turns 320
    // into 340.
    const char* const rewards[] = {"it0000", "cd0002", "cd0002", "it0001"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(At(end, {"reward", std::to_string(i).c_str(), "id"}).GetString(), rewards[i]) << i;
    EXPECT_EQ(At(end, {"item", "it0001"}).GetInt(), 320 + 20);
    EXPECT_EQ(At(end, {"card"}).MemberCount(), 40u + 2u) << "the card reward is given twice";

    // Without a started quest there is nothing to end; a closed rank cannot start.
    EXPECT_EQ(Send(5, {}).ErrorCode(), 1014);
    // The same 1014 answers a closed rank and an end without a start, so the code alone does not
    // tell the two apart.
    EXPECT_EQ(Send(4, {{"map", "mp0001"}, {"que", "qu00012"}, {"rank", "3"}}).ErrorCode(), 1014);
}

// Sets a quest end's announcement values by hand so that a client test can ask for any of them,
// then plays the same quest twice. The first end must send the values as given; the second must
// fall back to the ordinary ones, because the override is used up.
TEST_F(DevServerPlayTest, AQuestEndSendsTheAnnouncementValuesATestAskedForOnce) {
    server->WithState([this](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        player->SetInt("ap", 24);
        player->SetU32("au", now);
        devserver::Player::QuestEndOverride& given = player->questEndOverride;
        // Names a different quest from the one played below, which is qu00001. Finding qu00012 in
        // the reply can therefore come from nothing but the override.
        given.firstClearQuest = "qu00012";
        given.firstClearNum = 1;
        given.newShip = "pt0009";
        given.newMap = "mp0012";
        // The first three fields come back one by one: {3, "it0020", 2} as "lii", "lid" and "lnu",
        // and the next line's {1, "cd0002", 7} as "ric", "rid" and "rnu".
        given.starReward = {{3, "it0020", 2, false}};
        given.hpReward = {{1, "cd0002", 7, true}};
        // This list replaces the quest's usual boxes instead of adding to them: two entries are
        // given here and exactly two boxes are expected.
        given.rewards = {{{5, "it0001", 3, false}, {1, "cd0003", 4, true}}};
        given.levelUpRewards = {{{2, "it0020", 1}}};
        given.money = 1000;
        given.exp = 250;
    });
    // The start is checked with EXPECT_EQ because googletest's fatal ASSERT macros need a function
    // returning void, and this lambda returns the answer. The 24 stamina set above covers both
    // plays: the stamina test shows qu00001 refused at 2 points and allowed at 3.
    auto play = [this] {
        EXPECT_EQ(Send(4, {{"map", "mp0001"}, {"que", "qu00001"}, {"rank", "0"}, {"he", ""}, {"ra", ""}})
                      .DataStatus(),
                  "ok");
        return Send(5, {{"lim", "1"}, {"tm", "0"}, {"sc", "0"}, {"br", "1"}});
    };
    Answer asked = play();
    ASSERT_EQ(asked.DataStatus(), "ok");
    EXPECT_STREQ(At(asked, {"qend", "fq"}).GetString(), "qu00012");
    EXPECT_EQ(At(asked, {"qend", "fr"}).GetInt(), 1);
    EXPECT_STREQ(At(asked, {"qend", "ns"}).GetString(), "pt0009");
    EXPECT_STREQ(At(asked, {"qend", "nm"}).GetString(), "mp0012");
    EXPECT_EQ(At(asked, {"qend", "mo"}).GetInt(), 1000);
    EXPECT_EQ(At(asked, {"qend", "ex"}).GetInt(), 250);
    EXPECT_EQ(At(asked, {"qend", "lii"}).GetInt(), 3);
    EXPECT_STREQ(At(asked, {"qend", "lid"}).GetString(), "it0020");
    EXPECT_EQ(At(asked, {"qend", "lnu"}).GetInt(), 2);
    EXPECT_EQ(At(asked, {"qend", "ric"}).GetInt(), 1);
    EXPECT_STREQ(At(asked, {"qend", "rid"}).GetString(), "cd0002");
    EXPECT_EQ(At(asked, {"qend", "rnu"}).GetInt(), 7);
    const auto& boxes = At(asked, {"reward"});
    ASSERT_EQ(boxes.MemberCount(), 2u);
    // The second box is the override's second entry: its first field comes back as "ic" and its
    // true flag as "ne" 1.
    const auto& card = boxes.MemberBegin()[1].value;
    EXPECT_EQ(card["ic"].GetInt(), 1);
    EXPECT_STREQ(card["id"].GetString(), "cd0003");
    EXPECT_EQ(card["ne"].GetInt(), 1);
    EXPECT_EQ(At(asked, {"lrd", "ct"}).GetInt(), 1);
    EXPECT_STREQ(At(asked, {"lrd", "li"}).MemberBegin()->value["it"].GetString(), "it0020");
    Answer again = play();
    ASSERT_EQ(again.DataStatus(), "ok");
    EXPECT_STREQ(At(again, {"qend", "fq"}).GetString(), "") << "used once; qu00001 was cleared before";
    EXPECT_STREQ(At(again, {"qend", "ns"}).GetString(), "");
    EXPECT_STREQ(At(again, {"qend", "nm"}).GetString(), "");
    EXPECT_STREQ(At(again, {"qend", "lid"}).GetString(), "");
    // With nothing to announce the whole block is absent, not empty, so a reader has to test for
    // the member before going into it.
    EXPECT_FALSE(again.document.HasMember("lrd"));
}

// The seed player (rank 12, 2,000 experience) reaches rank 13 (2,145) with the first quest's 150: the
// stamina is filled, the rank's reward given and announced; the next quest end (2,300) reaches no rank.
TEST_F(DevServerPlayTest, AQuestEndThatReachesARankGivesItsReward) {
    int potions = 0;
    server->WithState([this, &potions](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        player->SetInt("ap", 24);
        player->SetU32("au", now);
        // Read before the play, because the quest and the rank both give this item and the check
        // below needs the difference of two, whatever the seed holds.
        potions = player->ItemCount("it0020");
    });
    auto play = [this] {
        EXPECT_EQ(Send(4, {{"map", "mp0001"}, {"que", "qu00001"}, {"rank", "0"}, {"he", ""}, {"ra", ""}})
                      .DataStatus(),
                  "ok");
        return Send(5, {{"lim", "1"}, {"tm", "0"}, {"sc", "0"}, {"br", "1"}});
    };
    Answer reached = play();
    ASSERT_EQ(reached.DataStatus(), "ok");
    EXPECT_EQ(At(reached, {"status", "lv"}).GetInt(), 13);
    EXPECT_EQ(At(reached, {"status", "ex"}).GetInt(), 2150);
    // The quest start has already taken stamina from the 24 set above, so finding it equal to the
    // maximum shows that reaching the rank refilled it.
    EXPECT_EQ(At(reached, {"status", "ap"}).GetInt(), At(reached, {"status", "am"}).GetInt());
    EXPECT_EQ(At(reached, {"lrd", "ct"}).GetInt(), 1);
    const auto& reward = At(reached, {"lrd", "li"}).MemberBegin()->value;
    EXPECT_EQ(reward["lv"].GetInt(), 13);
    EXPECT_STREQ(reward["it"].GetString(), "it0020");
    EXPECT_EQ(reward["nu"].GetInt(), 1);
    EXPECT_EQ(At(reached, {"item", "it0020"}).GetInt(), potions + 2)
        << "the quest's own potion and the rank's";
    Answer next = play();
    ASSERT_EQ(next.DataStatus(), "ok");
    EXPECT_EQ(At(next, {"status", "lv"}).GetInt(), 13);
    EXPECT_FALSE(next.document.HasMember("lrd"));
}

// The road's quest: a player just out of the first run finds the first map's third quest open beside the
// first (the second stays closed), is offered the catalogue's helpers, none of them a friend, and has the
// stamina for the quest.
TEST_F(DevServerPlayTest, ANewPlayerCanPlayTheFirstMapsThirdQuestWithHelpersWhoAreNotItsFriends) {
    // A device the seed does not know gets a new player. The reply carries the user and network
    // ids that the later requests must be sent with.
    Answer first = client->Send(0, {{"uuid", "new-device"}, {"ht", "0"}, {"pue", "0"}});
    ASSERT_EQ(first.DataStatus(), "ok");
    const std::string userId = At(first, {"status", "id"}).GetString();
    const std::string networkId = At(first, {"ut", "sc"}).GetString();
    Answer built = client->Send(29, {{"uuid", "new-device"}, {"na", "新しい船長"}, {"dt", "0"}, {"ht", "1"}});
    ASSERT_EQ(built.DataStatus(), "ok");
    EXPECT_STREQ(At(built, {"quest", "0", "mp"}).GetString(), "mp0001");
    EXPECT_EQ(At(built, {"quest", "0", "o0"}).GetInt(), 0);
    // The -1 marks the closed second quest, whose start is refused with 1014 further down. The 0
    // before and after it are the open first and third quests.
    EXPECT_EQ(At(built, {"quest", "0", "o1"}).GetInt(), -1);
    EXPECT_EQ(At(built, {"quest", "0", "o2"}).GetInt(), 0);
    auto send = [&](int action, const Members& members) {
        return client->Send(action, members, userId, networkId);
    };
    Answer helpers = send(18, {});
    ASSERT_EQ(helpers.DataStatus(), "ok");
    // All three are offered because this player has no friends. For the seed player, the next test
    // expects its friend 10000002 to be left out.
    EXPECT_EQ(OfferedHelpers(helpers), (std::vector<std::string>{"10000002", "10000003", "10000004"}));
    EXPECT_EQ(At(built, {"fri", "ct"}).GetInt(), 0) << "no friends yet";

    // The refused start must cost nothing. The next one ends at 10 - 7 = 3, which holds only if
    // the stamina was still 10 after this refusal.
    EXPECT_EQ(send(4, {{"map", "mp0001"}, {"que", "qu00002"}, {"rank", "0"}}).ErrorCode(), 1014);
    Answer start =
        send(4, {{"map", "mp0001"}, {"que", "qu00012"}, {"rank", "0"}, {"he", "10000003"}, {"ra", ""}});
    ASSERT_EQ(start.DataStatus(), "ok") << *start.json;
    EXPECT_EQ(At(start, {"status", "ap"}).GetInt(), 10 - 7);
}

TEST_F(DevServerPlayTest, TheHelperListLeavesOutThePlayersFriends) {
    Answer helpers = Send(18);
    ASSERT_EQ(helpers.DataStatus(), "ok");
    const std::vector<std::string> offered = OfferedHelpers(helpers);
    // Without this the two checks below would pass on an empty list and prove nothing.
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "10000002"), 0) << "the seed player's friend";
    EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(kSeedUserId)), 0);
}

TEST_F(DevServerPlayTest, ABattleContinueIsPaidWithGems) {
    const Members use = {{"use", "iu0001"}, {"ii", "it0002"}, {"in", "100"}};
    // Paid gems and free ones, which the server spends first.
    auto gems = [this] {
        // Adds both kinds of gem, since a payment may be drawn from either and the split between
        // them is not what is tested.
        int n = 0;
        server->WithState([&](devserver::GameState& state) {
            const devserver::Player* player = state.FindByUserId(kSeedUserId);
            n = player->ItemCount("it0002") + player->ItemCount("it0003");
        });
        return n;
    };
    const int before = gems();
    // Guards the test's own assumption: if the seed held 100 gems or more, the refusal expected
    // next would not happen.
    ASSERT_LT(before, 100);
    EXPECT_EQ(Send(8, use).ErrorCode(), 1012) << "not enough gems";
    server->WithState(
        [](devserver::GameState& state) { state.FindByUserId(kSeedUserId)->AddItem("it0002", 100); });
    // The 100 gems just added are exactly the price, so the total must come back to where it
    // began. With the seed's 55 that is 55 + 100 - 100 = 55, which also shows that the refused
    // attempt took nothing.
    Answer paid = Send(8, use);
    ASSERT_EQ(paid.DataStatus(), "ok") << *paid.json;
    EXPECT_EQ(gems(), before);
}

TEST_F(DevServerPlayTest, StaminaLimitsQuestsAndRecoversWithTime) {
    server->WithState([this](devserver::GameState& state) {
        // Two points are one short for this quest: the start is refused with 1000 here, and passes
        // once the clock has moved 300 s and recovery has brought the player to 3.
        state.FindByUserId(kSeedUserId)->SetInt("ap", 2);
        state.FindByUserId(kSeedUserId)->SetU32("au", now);
    });
    EXPECT_EQ(Send(4, {{"map", "mp0001"}, {"que", "qu00001"}, {"rank", "0"}}).ErrorCode(), 1000);
    now += 300;  // one stamina point per 300 s since "au"
    Answer start = Send(4, {{"map", "mp0001"}, {"que", "qu00001"}, {"rank", "0"}});
    EXPECT_EQ(start.DataStatus(), "ok");
}

// Runs four spending actions in a row on the same player, so later figures build on earlier ones;
// the clock stands still throughout.
TEST_F(DevServerPlayTest, GachaShopAndPartsSpendAndGive) {
    Answer gacha = Send(6, {{"ty", "0"}, {"gid", "ga0001"}, {"ct", "2"}, {"ii", "it0002"}, {"in", "10"}});
    ASSERT_EQ(gacha.DataStatus(), "ok");
    EXPECT_STREQ(At(gacha, {"grwd", "0", "id"}).GetString(), "cd0013");
    EXPECT_STREQ(At(gacha, {"grwd", "1", "id"}).GetString(), "cd0014");
    EXPECT_EQ(At(gacha, {"status", "us"}).GetInt(), 42);
    // The request names it0002, but the payment may be drawn from either kind of gem, so the sum
    // is compared: 55 - 10 = 45.
    EXPECT_EQ(At(gacha, {"item", "it0003"}).GetInt() + At(gacha, {"item", "it0002"}).GetInt(), 55 - 10);

    Answer shop = Send(26, {{"gid", "gd0001"}});
    ASSERT_EQ(shop.DataStatus(), "ok");
    EXPECT_EQ(At(shop, {"status", "cs"}).GetInt(), 65);
    EXPECT_EQ(At(shop, {"bct", "gd0001"}).GetInt(), 1);
    EXPECT_EQ(Send(26, {{"gid", "gd9999"}}).DataStatus(), "ng");

    Answer order = Send(9, {{"pa", "pt0005"}});
    ASSERT_EQ(order.DataStatus(), "ok");
    EXPECT_EQ(At(order, {"order", "ct"}).GetInt(), 2);
    // The part takes an hour: the finish time is kNow + 3600 = 1767232600, sent as decimal text
    // like the other unsigned values. As the clock does not move, taking the part at once is
    // refused.
    EXPECT_STREQ(At(order, {"order", "li", "1", "fi"}).GetString(), std::to_string(kNow + 3600).c_str());
    EXPECT_EQ(Send(11, {{"pa", "pt0005"}}).DataStatus(), "ng") << "not finished yet";
    EXPECT_EQ(Send(10, {{"pa", "pt0005"}, {"nu", "3"}}).DataStatus(), "ng") << "3600 s left cost 4 gems";
    // An offer need not match the price exactly: 3 gems fall short of the 4 due, while 5 are
    // accepted and finish the order at once.
    EXPECT_EQ(Send(10, {{"pa", "pt0005"}, {"nu", "5"}}).DataStatus(), "ok");
    Answer taken = Send(11, {{"pa", "pt0005"}});
    ASSERT_EQ(taken.DataStatus(), "ok");
    // Taking the finished part removes its order, which brings the count from 2 back to 1.
    EXPECT_EQ(At(taken, {"order", "ct"}).GetInt(), 1);
    // The parts owned are sent as a bit field in decimal text. Bits 1, 2, 3, 5 and 7 add up to 2 +
    // 4 + 8 + 32 + 128 = 174, with bit 5 for the pt0005 just taken.
    EXPECT_STREQ(At(taken, {"plib", "f0"}).GetString(),
                 std::to_string((1u << 1) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7)).c_str());
}

// The purchase check by age bracket (under 16: 5000 yen a month), and the item update crediting an
// allowed pack once.
TEST_F(DevServerPlayTest, AGemPurchaseIsCheckedByAgeBracketAndCreditedOnceByTheItemUpdate) {
    // Not a plain read: action 42 is the item update that credits an allowed pack, so each call of
    // this lambda may add gems. Calling it more or less often, or at another point, changes what
    // the checks below see.
    auto gems = [this] { return At(Send(42), {"item", "it0002"}).GetInt(); };
    const int start = gems();
    EXPECT_EQ(At(Send(39, {{"gi", "gd0003"}}), {"pcc", "rs"}).GetInt(), -1) << "no bracket yet";
    // The check answered -1, so the item update that follows has nothing to credit. An update that
    // added gems here would be paying for a purchase that was not allowed.
    EXPECT_EQ(gems(), start) << "nothing was allowed";
    EXPECT_EQ(Send(40, {{"ag", "3"}, {"gi", "gd0003"}}).DataStatus(), "ng");
    EXPECT_EQ(Send(39, {{"gi", "gd9999"}}).DataStatus(), "ng");

    // Sends the age bracket together with the pack and gets the pack allowed in the same step.
    // This is the first of the month's four purchases.
    EXPECT_EQ(At(Send(40, {{"ag", "0"}, {"gi", "gd0003"}}), {"pcc", "rs"}).GetInt(), 0);
    EXPECT_EQ(gems(), start + 120);
    EXPECT_EQ(gems(), start + 120) << "credited once";
    // 1200 yen each: four fit under 5000, the fifth does not.
    for (int i = 0; i < 3; ++i) {
        // Three more packs bring the month to 4 x 1200 = 4800 yen. The next check would reach
        // 6000, over the 5000 limit, and answers 1.
        EXPECT_EQ(At(Send(39, {{"gi", "gd0003"}}), {"pcc", "rs"}).GetInt(), 0);
        Send(42);
    }
    EXPECT_EQ(At(Send(39, {{"gi", "gd0003"}}), {"pcc", "rs"}).GetInt(), 1);
    EXPECT_EQ(gems(), start + 4 * 120);
    // The refusal depends on the price, not on a closed month: 4800 + 120 = 4920 yen still fits.
    EXPECT_EQ(At(Send(39, {{"gi", "gd0001"}}), {"pcc", "rs"}).GetInt(), 0) << "120 yen still fits";
    // A new month starts from nothing.
    now += 31 * 24 * 3600;
    // The clock has moved from 1 January to 1 February, so the pack refused above is allowed
    // again.
    EXPECT_EQ(At(Send(39, {{"gi", "gd0003"}}), {"pcc", "rs"}).GetInt(), 0);
}

// Parts and maps priced in items take all or nothing.
TEST_F(DevServerPlayTest, APartOrMapShortOfItemsTakesNothing) {
    // The gold is read before and after the two refusals. A price taken in gold before the items
    // are checked would show up as a difference.
    const int money = At(Send(45), {"status", "mo"}).GetInt();
    EXPECT_EQ(Send(9, {{"pa", "pt0004"}}).DataStatus(), "ng") << "no wood or iron";
    EXPECT_EQ(Send(27, {{"map", "mp0032"}}).DataStatus(), "ng");
    EXPECT_EQ(At(Send(45), {"status", "mo"}).GetInt(), money);
    Answer map = Send(27, {{"map", "mp0030"}});
    ASSERT_EQ(map.DataStatus(), "ok") << "50 gems of 55";
    // Compares the sum of both kinds of gem, 55 - 50 = 5, because the price may be drawn from
    // either.
    EXPECT_EQ(At(map, {"item", "it0003"}).GetInt() + At(map, {"item", "it0002"}).GetInt(), 55 - 50);
}

// Contrasts two faults on the same purchase. A server error stands in place of the action, which
// is then not carried out; a truncated body damages the reply after the action has taken effect. A
// client that gets an unreadable reply therefore cannot assume that nothing was bought.
TEST_F(DevServerPlayTest, AFailedAnswerLeavesTheStateAlone) {
    server->InjectFault(26, devserver::Fault::ServerError(1012));
    EXPECT_EQ(Send(26, {{"gid", "gd0003"}}).ErrorCode(), 1012);
    server->InjectFault(26, devserver::Fault::TruncatedBody());
    EXPECT_FALSE(Send(26, {{"gid", "gd0003"}}).json);
    // Clears the faults before the state is read. One charge of 100 gives 320 - 100 = 220; had
    // both attempts been charged, it would be 120.
    server->ClearFaults();
    // Only the purchase whose reply was cut short happened.
    EXPECT_EQ(At(Send(42), {"item", "it0001"}).GetInt(), 320 - 100);
}

TEST_F(DevServerPlayTest, FriendsAndPresents) {
    Answer friends = Send(19);
    EXPECT_EQ(At(friends, {"fri", "ct"}).GetInt(), 1);
    EXPECT_STREQ(At(friends, {"fri", "li", "0", "le"}).GetString(), "cd0015");
    EXPECT_STREQ(At(friends, {"frrq", "li", "0", "id"}).GetString(), "10000003");

    // Granting moves the sender from the requests to the friends: the friend count goes from 1 to
    // 2 in both the list and the status, and the requests drop to none.
    Answer granted = Send(21, {{"tid", "10000003"}});
    ASSERT_EQ(granted.DataStatus(), "ok");
    EXPECT_EQ(At(granted, {"fri", "ct"}).GetInt(), 2);
    EXPECT_EQ(At(granted, {"frrq", "ct"}).GetInt(), 0);
    EXPECT_EQ(At(granted, {"status", "fr"}).GetInt(), 2);
    EXPECT_EQ(At(granted, {"frlt", "st"}).GetInt(), 1);
    EXPECT_EQ(At(Send(28, {{"ki", "id"}, {"tid", "10000004"}}), {"fsea", "li", "0", "na"}).GetString(),
              std::string("アヤメ"));

    EXPECT_EQ(At(Send(24), {"pre", "ct"}).GetInt(), 4);
    // The middle id matches no present. It is skipped without failing the request: two of three
    // are received, the reply lists those two in order, and 4 - 2 = 2 remain.
    Answer received = Send(25, {{"pid", "pr0001,pr0404,pr0003"}});
    ASSERT_EQ(received.DataStatus(), "ok");
    EXPECT_EQ(At(received, {"prlt", "ct"}).GetInt(), 2);
    EXPECT_STREQ(At(received, {"prlt", "list", "0"}).GetString(), "pr0001");
    EXPECT_STREQ(At(received, {"prlt", "list", "1"}).GetString(), "pr0003");
    EXPECT_EQ(At(received, {"pre", "ct"}).GetInt(), 2);
    EXPECT_EQ(At(received, {"item", "it0002"}).GetInt(), 45);
    // Gold is the status's money.
    EXPECT_EQ(At(received, {"status", "mo"}).GetInt(), 12500 + 500);
    // An empty id list is a valid request that receives nothing, not an error.
    EXPECT_EQ(At(Send(25, {{"pid", ""}}), {"prlt", "ct"}).GetInt(), 0);
}

TEST_F(DevServerPlayTest, AskingBackAPlayerWhoAskedFirstMakesBothFriends) {
    Answer pending = Send(20, {{"tid", "10000004"}});
    ASSERT_EQ(pending.DataStatus(), "ok");
    // The result code is 1 whether a request was merely sent or a friendship was made. The friend
    // count tells the two apart: it stays at 1 here and becomes 2 below.
    EXPECT_EQ(At(pending, {"frlt", "st"}).GetInt(), 1);
    EXPECT_EQ(At(pending, {"fri", "ct"}).GetInt(), 1) << "the target has still to grant it";
    Answer mutual = Send(20, {{"tid", "10000003"}});
    ASSERT_EQ(mutual.DataStatus(), "ok");
    EXPECT_EQ(At(mutual, {"frlt", "st"}).GetInt(), 1);
    // 10000003 had already asked the seed player, so asking back settles it at once and removes
    // the waiting request.
    EXPECT_EQ(At(mutual, {"fri", "ct"}).GetInt(), 2);
    EXPECT_STREQ(At(mutual, {"fri", "li", "1", "id"}).GetString(), "10000003");
    EXPECT_EQ(At(mutual, {"frrq", "ct"}).GetInt(), 0);
}

// A queued refusal answers its code and changes nothing; the next change answers 1 and makes it.
TEST_F(DevServerPlayTest, QueuedFriendResultCodesAnswerTheChangesAndTheSearchFindsTheSenderToo) {
    struct Case {
        int action;
        const char* target;
        int status;
    };
    // The rows cover the four friend-changing actions, 20 to 23. Each code comes from the queue
    // and not from the target: asking 10000004, for instance, succeeds in the test above but
    // answers 5 here.
    for (const Case& c : {Case{20, "10000004", 5}, Case{21, "10000003", 8}, Case{22, "10000002", 4},
                          Case{23, "10000003", 6}, Case{20, "99999999", 7}}) {
        SCOPED_TRACE(::testing::Message() << c.action << " st " << c.status);
        // One code is queued for one request, so the queue is empty again after each row and the
        // grant that follows the loop gets its real result.
        server->WithState([&](devserver::GameState& state) { state.QueueFriendStatuses({c.status}); });
        Answer refused = Send(c.action, {{"tid", c.target}});
        // A refusal still has the data status "ok"; the reason is in "frlt". A client that looks
        // at the header alone would take it for success.
        ASSERT_EQ(refused.DataStatus(), "ok");
        EXPECT_EQ(At(refused, {"frlt", "st"}).GetInt(), c.status);
        // The seed's one friend and one waiting request must both survive, whichever action was
        // refused.
        EXPECT_EQ(At(refused, {"fri", "ct"}).GetInt(), 1);
        EXPECT_EQ(At(refused, {"frrq", "ct"}).GetInt(), 1);
    }
    Answer granted = Send(21, {{"tid", "10000003"}});
    EXPECT_EQ(At(granted, {"frlt", "st"}).GetInt(), 1);
    EXPECT_EQ(At(granted, {"fri", "ct"}).GetInt(), 2);

    EXPECT_STREQ(At(Send(28, {{"ki", "id"}, {"tid", kSeedUserId}}), {"fsea", "li", "0", "id"}).GetString(),
                 kSeedUserId);
    // A search that finds nobody is an empty result, not an error.
    EXPECT_EQ(At(Send(28, {{"ki", "id"}, {"tid", "99999999"}}), {"fsea", "ct"}).GetInt(), 0);
}

TEST_F(DevServerPlayTest, LoginOnANewDayGivesTheCalendarBonus) {
    // One day after the seed's time, so this counts as the first log-in of a new calendar day.
    now = kNow + 86400;
    Answer login = Send(44);
    ASSERT_EQ(login.DataStatus(), "ok");
    EXPECT_STREQ(At(login, {"lgb", "0", "id"}).GetString(), "it0001");
    EXPECT_EQ(At(login, {"lgbl", "ty0da"}).GetInt(), 1);
    // List keys start at 0 and days at 1, so key "6" holds day 7, the last of the seven-day cycle.
    EXPECT_EQ(At(login, {"lgbl", "ty0", "6", "da"}).GetInt(), 7);
    EXPECT_STREQ(At(login, {"status", "li"}).GetString(), std::to_string(now).c_str());
    // With no bonus the block is still there but empty, so its members can be counted without
    // testing for it first.
    EXPECT_EQ(At(Send(44), {"lgb"}).MemberCount(), 0u) << "a second log-in the same day gives nothing";
}

// Day 10 in a row and in all: the cycle's third entry carries day 10, the total calendar's day-10 entry
// comes with it, and the helper reward and friend shares set for the day go out once.
TEST_F(DevServerPlayTest, ALoginDayCarriesItsRunningDayTheTotalEntryOfThatDayAndTheRewardsSetForIt) {
    server->WithState([this](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        // The last log-in is put at the present moment, so that moving the clock one day on makes
        // the next log-in consecutive. Together with the two counters at 9 this makes it day 10 on
        // both calendars.
        player->SetU32("li", now);
        player->loginDays = {9, 9};
        player->helperReward = {3, 30, 2, "it0002", 4};
        player->friendShares = {{"ルイ", "it0001", 20}};
    });
    // Taken before the log-in through a lambda called on the spot, so that the value can be const
    // although WithState passes nothing back.
    const int coins = [&] {
        int n = 0;
        server->WithState(
            [&](devserver::GameState& state) { n = state.FindByUserId(kSeedUserId)->ItemCount("it0001"); });
        return n;
    }();
    now += 86400;
    Answer login = Send(44);
    ASSERT_EQ(login.DataStatus(), "ok");
    ASSERT_EQ(At(login, {"lgb"}).MemberCount(), 2u);
    // The seven-day cycle has wrapped: (10 - 1) % 7 = 2, the third entry. Its "da" still carries
    // the running day 10, not the entry's place in the cycle.
    EXPECT_STREQ(At(login, {"lgb", "0", "id"}).GetString(), "it0002");
    EXPECT_EQ(At(login, {"lgb", "0", "ty"}).GetInt(), 0);
    EXPECT_EQ(At(login, {"lgb", "0", "da"}).GetInt(), 10);
    EXPECT_EQ(At(login, {"lgb", "1", "ty"}).GetInt(), 1);
    EXPECT_EQ(At(login, {"lgb", "1", "da"}).GetInt(), 10);
    EXPECT_EQ(At(login, {"lgbl", "ty1da"}).GetInt(), 10);
    // The helper reward set above comes back field by field: {3, 30, 2, "it0002", 4} as "ct",
    // "sc", "cc", "ci" and "cn".
    EXPECT_EQ(At(login, {"hrwd", "ct"}).GetInt(), 3);
    EXPECT_EQ(At(login, {"hrwd", "sc"}).GetInt(), 30);
    EXPECT_EQ(At(login, {"hrwd", "cc"}).GetInt(), 2);
    EXPECT_STREQ(At(login, {"hrwd", "ci"}).GetString(), "it0002");
    EXPECT_EQ(At(login, {"hrwd", "cn"}).GetInt(), 4);
    EXPECT_STREQ(At(login, {"frwd", "0", "na"}).GetString(), "ルイ");
    EXPECT_EQ(At(login, {"frwd", "0", "nm"}).GetInt(), 20);
    server->WithState([&](devserver::GameState& state) {
        // Both rewards are paid out as well as announced: 30 from the helper reward and 20 from
        // the friend's share, in the same item.
        EXPECT_EQ(state.FindByUserId(kSeedUserId)->ItemCount("it0001"), coins + 30 + 20);
    });
    // The next day in a row: day 11 is no total calendar day, and the rewards were given.
    now += 86400;
    Answer next = Send(44);
    ASSERT_EQ(At(next, {"lgb"}).MemberCount(), 1u);
    EXPECT_EQ(At(next, {"lgb", "0", "da"}).GetInt(), 11);
    // The helper reward was used up by the day before, so its block now reports a count of 0 and
    // the friend shares are empty.
    EXPECT_EQ(At(next, {"hrwd", "ct"}).GetInt(), 0);
    EXPECT_EQ(At(next, {"frwd"}).MemberCount(), 0u);
}

// Reads lists that come straight from the seed, plus a reply with a fixed token. Changing the
// seeded rivals or duel log means changing these values too, along with the scouting test, which
// uses the same rivals.
TEST_F(DevServerPlayTest, DuelListsAndCannedReplies) {
    Answer list = Send(51, {{"re", "0"}, {"ii", ""}, {"in", "0"}, {"ot", "0"}});
    ASSERT_EQ(list.DataStatus(), "ok");
    EXPECT_STREQ(At(list, {"pvl", "0", "id"}).GetString(), "10000004");
    EXPECT_EQ(At(list, {"pvl", "0", "vl"}).GetInt(), 3);
    Answer log = Send(52);
    EXPECT_EQ(At(log, {"pvh", "ct"}).GetInt(), 2);
    EXPECT_STREQ(At(log, {"pvh", "li", "0", "ti"}).GetString(), "1767210000");
    EXPECT_EQ(At(log, {"pvh", "li", "1", "gk"}).GetInt(), 15);
    Answer token = Send(34, {{"snsType", "1"}});
    EXPECT_STREQ(At(token, {"prepareToken"}).GetString(), "devserver-prepare-token");
}

TEST_F(DevServerPlayTest, AMedalTradePaysTheStepsPriceGivesItsTargetAndCountsIt) {
    EXPECT_EQ(At(Send(55), {"medal", "ln"}).GetInt(), 0);
    int cards = 0;
    server->WithState([&](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        // Adds the difference to 24, so the player ends with exactly 24 medals whatever the seed
        // gives. The trade recorded on the next line makes the coming one the second of its offer.
        player->AddItem("it0027", 24 - player->ItemCount("it0027"));
        player->medalTrades = {{"me0001", "mg0001", "cd0004", 1}};
        cards = static_cast<int>(player->cards.size());
    });
    // the second step of the unlimited offer: 12 medals
    Answer traded = Send(54, {{"te", "me0001"}, {"tt", "mg0001"}, {"ii", "cd0004"}});
    ASSERT_EQ(traded.DataStatus(), "ok");
    // The recorded trade count goes from 1 to 2, and the step's price leaves 24 - 12 = 12 medals.
    EXPECT_EQ(At(traded, {"medal", "r0", "ex"}).GetInt(), 2);
    EXPECT_EQ(At(traded, {"medal", "ln"}).GetInt(), 1);
    EXPECT_EQ(At(traded, {"item", "it0027"}).GetInt(), 12);
    server->WithState([&](devserver::GameState& state) {
        const devserver::Player* player = state.FindByUserId(kSeedUserId);
        ASSERT_EQ(static_cast<int>(player->cards.size()), cards + 1);
        // The traded card is appended, so the last card must be the target.
        EXPECT_EQ(player->cards.back().id, "cd0004");
    });
    struct Refusal {
        const char* event;
        const char* target;
        int code;
    };
    // too few medals for 50; traded out (its limit 0); an event not begun; an offer not in the event
    for (const Refusal& r : {Refusal{"me0001", "cd0007", 1012}, Refusal{"me0001", "cd0013", 1013},
                             Refusal{"me0002", "cd0011", 1016}, Refusal{"me0001", "cd0011", 1016}}) {
        // The codes keep the reasons apart: 1012 for a price that cannot be paid, 1013 for a
        // used-up limit and 1016 for an offer that is not available.
        EXPECT_EQ(Send(54, {{"te", r.event}, {"tt", "mg0001"}, {"ii", r.target}}).ErrorCode(), r.code)
            << r.target;
    }
    // Still 2 after the four refusals, so none of them was counted as a trade.
    EXPECT_EQ(At(Send(55), {"medal", "l0", "ex"}).GetInt(), 2);
}

// A duel's end counts the battle into the day's figures and gives the reach rewards (reach dr0001: 15,
// 100, 300 and 600 points) whose need the day's highest points passed in that battle, equal included.
TEST_F(DevServerPlayTest, ADuelEndCountsTheDayAndSendsTheReachRewardsItsBattlePassed) {
    // One row is one duel end: the figures stored before it, the result sent, and what must come
    // back. A win adds the stake and a streak bonus. With 70 points, a stake of 20 and a first win
    // the sum is 70 + 20 + 10 = 100, which meets the need of 100. A third win in a row adds 30:
    // 250 + 30 + 30 = 310.
    struct Case {
        const char* name;
        int kp, highest;
        bool yesterday;  // the stored figures are the day before's
        int streak;
        int stake;  // the points the duel start kept; -1: no duel start
        bool won;
        int wantKp, wantHighest, wantStreak, wantBattles, wantPrevious;
        std::vector<std::tuple<std::string, int, int>> wantReached;  // id, count, need
    };
    // clang-format off
    const Case cases[] = {
        {"below the need",                   50,  50,  false, 0, 20, true,  80,  80,  1, 4, 0,   {}},
        {"equal to the need",                70,  70,  false, 0, 20, true,  100, 100, 1, 4, 0,   {{"it0001", 10, 100}}},
        {"passing the second need",          250, 250, false, 2, 30, true,  310, 310, 3, 4, 0,   {{"it0002", 5, 300}}},
        {"a need passed earlier in the day", 80,  120, false, 0, 20, true,  110, 120, 1, 4, 0,   {}},
        {"a loss breaks the streak",         95,  95,  false, 3, 20, false, 95,  95,  0, 4, 0,   {}},
        {"a new day starts from zero",       500, 500, true,  0, 90, true,  100, 100, 1, 1, 500, {{"it0001", 5, 15}, {"it0001", 10, 100}}},
        {"no duel start takes no points",    95,  95,  false, 0, -1, true,  105, 105, 1, 4, 0,   {{"it0001", 10, 100}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int coins = 0, gems = 0;
        server->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(kSeedUserId);
            // The rows share one player and each duel end changes it, so every figure a row
            // depends on is set anew here.
            player->SetInt("kp", c.kp);
            player->SetInt("mk", c.highest);
            // Starts at 0 so that a value carried over is visible: on a new day the 500 points of
            // the day before must appear here, and on the same day it stays 0.
            player->SetInt("km", 0);
            player->SetInt("wc", c.streak);
            // Three battles and two wins are stored. On the same day the duel makes that four
            // battles; on a new day the old counts are dropped and it is the first.
            player->SetU32("pl", 3);
            player->SetU32("pw", 2);
            // The time stamp decides which day the stored figures belong to: a minute ago is still
            // today at this clock, 86400 s ago is the day before.
            player->SetU32("ku", c.yesterday ? now - 86400 : now - 60);
            // Clears what an earlier row may have left, so a stake of -1 really means that no duel
            // was started. The win then adds just the bonus: 95 + 10 = 105.
            player->duelStart.reset();
            if (c.stake >= 0) player->duelStart = devserver::Player::DuelStart{"10000004", 0, 2, c.stake};
            coins = player->ItemCount("it0001");
            gems = player->ItemCount("it0002");
        });
        Answer end = Send(50, {{"rs", c.won ? "1" : "0"}});
        ASSERT_EQ(end.DataStatus(), "ok") << *end.json;
        EXPECT_EQ(At(end, {"status", "kp"}).GetInt(), c.wantKp);
        // The day's highest decides the reach rewards, not the present points. In the row that
        // starts at 80 points with a highest of 120, the win reaches 110 and the highest stays at
        // 120, so the need of 100 is not rewarded again.
        EXPECT_EQ(At(end, {"status", "mk"}).GetInt(), c.wantHighest);
        EXPECT_EQ(At(end, {"status", "km"}).GetInt(), c.wantPrevious);
        EXPECT_EQ(At(end, {"status", "wc"}).GetInt(), c.wantStreak);
        // The counts are unsigned status values: the client reads them only as decimal text.
        const int wantWins = (c.yesterday ? 0 : 2) + (c.won ? 1 : 0);
        for (const auto& [key, want] : {std::pair{"pl", c.wantBattles}, std::pair{"pw", wantWins}}) {
            const rapidjson::Value& count = At(end, {"status", key});
            // Fatal on purpose: GetString on a number would trip rapidjson's assertion and end the
            // program instead of failing the test.
            ASSERT_TRUE(count.IsString()) << key;
            EXPECT_EQ(std::string(count.GetString()), std::to_string(want)) << key;
        }
        // A win's points come as the result's one box, the pirate points item; a loss has none.
        const rapidjson::Value& box = At(end, {"reward", "0"});
        if (c.won) {
            ASSERT_TRUE(box.IsObject());
            EXPECT_STREQ(box["id"].GetString(), "it0028");
            // The amount is what this duel added. On a new day the old points no longer count, so
            // nothing is subtracted: 100 - 0 = 100.
            EXPECT_EQ(box["nu"].GetInt(), c.wantKp - (c.yesterday ? 0 : c.kp));
        } else {
            EXPECT_TRUE(box.IsNull());
        }
        std::vector<std::tuple<std::string, int, int>> reached;
        const rapidjson::Value& arrivals = At(end, {"pvr"});
        // The block may be missing when no reward was reached. The list then stays empty, which is
        // what such rows expect.
        if (arrivals.IsObject()) {
            for (const auto& entry : arrivals.GetObject()) {
                reached.emplace_back(entry.value["id"].GetString(), entry.value["nu"].GetInt(),
                                     entry.value["bo"].GetInt());
            }
        }
        EXPECT_EQ(reached, c.wantReached);
        int coinsGiven = 0, gemsGiven = 0;
        // Splits the expected rewards by item. The table uses it0001 and it0002 alone, so whatever
        // is not the first is counted as the second; a row with another item would need a change
        // here.
        for (const auto& [id, count, need] : c.wantReached)
            (id == "it0001" ? coinsGiven : gemsGiven) += count;
        EXPECT_EQ(At(end, {"item", "it0001"}).GetInt(), coins + coinsGiven) << "the rewards are the player's";
        EXPECT_EQ(At(end, {"item", "it0002"}).GetInt(), gems + gemsGiven);
    }

    // A real start keeps the steal the server reckoned, which the won end adds with the first win's bonus.
    int steal = -1;
    server->WithState([&](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        player->SetInt("kp", 0);
        player->SetInt("mk", 0);
        player->SetInt("wc", 0);
        // A rival can be attacked just once while it is marked, so the marks are removed to let
        // the start below go through.
        player->duelMarks.clear();
    });
    ASSERT_EQ(Send(49, {{"ra", "10000004"}, {"lt", "0"}, {"el", "2"}, {"kp", "1"}}).DataStatus(), "ok");
    server->WithState([&](devserver::GameState& state) {
        const devserver::Player* player = state.FindByUserId(kSeedUserId);
        ASSERT_TRUE(player->duelStart.has_value());
        // The stake is read from the state after a real start, so the check below does not depend
        // on how the server reckons it. With points and streak at 0, the result is that stake plus
        // the first win's 10.
        steal = player->duelStart->stealKp;
    });
    EXPECT_EQ(At(Send(50, {{"rs", "1"}}), {"status", "kp"}).GetInt(), steal + 10);
}

// Follows one purse of 20 coins through scouting, refused requests, duel starts and list renewals.
// The order matters: later checks depend on the marks and the balance left by the earlier steps.
TEST_F(DevServerPlayTest, ScoutingAndTheDuelStartActOnTheState) {
    now = 1767236400;  // Thursday 2026-01-01, 03:00 UTC and 12:00 in Tokyo: element 3, cost iu0008
    constexpr uint32_t kLogTime = 1767180000;  // the seed log's entry of 10000003
    auto withSeed = [this](const std::function<void(devserver::Player*)>& look) {
        server->WithState([&](devserver::GameState& state) { look(state.FindByUserId(kSeedUserId)); });
    };
    withSeed([&](devserver::Player* player) {
        // The item's entry is removed and added again, so the balance is exactly 20 and the
        // payments can be followed: 20 - 8 = 12 after the first scouting.
        std::erase_if(player->items, [](const auto& item) { return item.first == "it0001"; });
        player->items.emplace_back("it0001", 20);
        // The points feed the steal reckoned further down, and the time stamp on the next line
        // keeps them from being reset as a past day's figures.
        player->SetInt("kp", 120);
        player->SetU32("ku", now);
        player->SetU32("pt", now);  // the rival list was renewed just now
    });
    auto coins = [&] {
        int n = 0;
        withSeed([&](devserver::Player* player) { n = player->ItemCount("it0001"); });
        return n;
    };
    // The offer names today's cost, 8 of it0001. An offer that does not match is refused, as the
    // third row of refusals shows with 2.
    const Members aRival = {{"ra", "10000004"}, {"lt", "0"}, {"ii", "it0001"}, {"in", "8"}};
    Answer scouted = Send(53, aRival);
    ASSERT_EQ(scouted.DataStatus(), "ok") << *scouted.json;
    EXPECT_STREQ(At(scouted, {"pve", "id"}).GetString(), "10000004");
    EXPECT_STREQ(At(scouted, {"pve", "sb"}).GetString(), "bd0001");
    EXPECT_STREQ(At(scouted, {"pve", "ca", "0", "id"}).GetString(), "cd0012");
    EXPECT_EQ(At(scouted, {"pve", "ca", "0", "lv"}).GetInt(), 18);
    EXPECT_STREQ(At(scouted, {"pve", "ca", "1", "id"}).GetString(), "cd0013");
    EXPECT_EQ(At(scouted, {"pve", "sh", "0", "sl"}).GetInt(), 0);
    EXPECT_EQ(At(scouted, {"pve", "sh", "0", "pc"}).GetInt(), 2);
    EXPECT_EQ(coins(), 12);
    EXPECT_EQ(Send(53, aRival).DataStatus(), "ok");
    EXPECT_EQ(coins(), 12) << "a second look is free";

    struct Refusal {
        const char* name;
        int action;
        Members members;
        uint32_t at;
    };
    // Kept because the refusals and the log check move the clock, and the rest of the test must
    // return to this moment.
    const uint32_t thursday = now;
    for (const Refusal& r : {
             Refusal{"an unknown rival",
                     53,
                     {{"ra", "99999999"}, {"lt", "0"}, {"ii", "it0001"}, {"in", "8"}},
                     now},
             Refusal{"the player itself", 49, {{"ra", kSeedUserId}, {"lt", "0"}}, now},
             Refusal{"not today's cost",
                     53,
                     {{"ra", "10000003"}, {"lt", "0"}, {"ii", "it0001"}, {"in", "2"}},
                     now},
             Refusal{"a renewal short of its cost", 51, {{"re", "1"}, {"ii", "it0001"}, {"in", "2"}}, now},
             Refusal{"no log entry at that time", 49, {{"ra", "10000003"}, {"lt", "1767180001"}}, now},
             Refusal{"a log entry a day and a second old",
                     49,
                     {{"ra", "10000003"}, {"lt", std::to_string(kLogTime)}},
                     kLogTime + 86401},
         }) {
        SCOPED_TRACE(r.name);
        // Each row chooses its own time. The last one stands 86401 s after the log entry, one
        // second past the limit.
        now = r.at;
        EXPECT_EQ(Send(r.action, r.members).ErrorCode(), 1016);
        // A refused request must leave the 12 coins alone, including those that offered coins as
        // payment.
        EXPECT_EQ(coins(), 12) << "nothing paid";
    }
    // The other side of the limit: at exactly 86400 s the log entry can still be answered with a
    // duel.
    now = kLogTime + 86400;
    EXPECT_EQ(Send(49, {{"ra", "10000003"}, {"lt", std::to_string(kLogTime)}}).DataStatus(), "ok")
        << "exactly one day old still counts";
    // Goes back to the day whose element and cost the test was set up for, and to the time at
    // which the rival list counts as fresh.
    now = thursday;

    // The client claims 999 points to steal. The server keeps its own figure instead, as the check
    // of the stored duel start shows.
    Answer start = Send(49, {{"ra", "10000004"}, {"lt", "0"}, {"el", "3"}, {"kp", "999"}});
    ASSERT_EQ(start.DataStatus(), "ok") << *start.json;
    EXPECT_STREQ(At(start, {"pve", "ca", "0", "id"}).GetString(), "cd0012");
    withSeed([](devserver::Player* player) {
        ASSERT_TRUE(player->duelStart.has_value());
        EXPECT_EQ(player->duelStart->rivalId, "10000004");
        // 10 % of (210 - 120) + 5, within 5 to 100; not the client's 999.
        EXPECT_EQ(player->duelStart->stealKp, 14);
        EXPECT_EQ(player->duelStart->element, 3);
    });
    EXPECT_EQ(Send(49, {{"ra", "10000004"}, {"lt", "0"}}).ErrorCode(), 1017) << "attacked once only";

    // The mark is 2 after an attack. Further down it is 1 after scouting alone and 0 on a renewed
    // list.
    EXPECT_EQ(At(Send(51, {{"ot", "1"}}), {"pvl", "0", "ia"}).GetInt(), 2)
        << "a current list keeps its marks";
    Answer log = Send(52);
    EXPECT_EQ(At(log, {"pvh", "li", "1", "rv"}).GetInt(), 2) << "the struck-back log entry";
    EXPECT_EQ(At(log, {"pvh", "li", "0", "rv"}).GetInt(), 0);
    // A renewal by item pays and starts unmarked; so does a free request once the list has timed out.
    EXPECT_EQ(At(Send(51, {{"re", "1"}, {"ii", "it0001"}, {"in", "3"}}), {"pvl", "0", "ia"}).GetInt(), 0);
    // The renewal cost 3 of the 12 coins.
    EXPECT_EQ(coins(), 9);
    // The rival was scouted before, but the renewal dropped its mark, so a look costs the full 8
    // again: 9 - 8 = 1.
    ASSERT_EQ(Send(53, aRival).DataStatus(), "ok");
    EXPECT_EQ(At(Send(51), {"pvl", "0", "ia"}).GetInt(), 1);
    // After 60 s the list has timed out, so the same free request as above now renews it and the
    // mark is gone.
    now += 60;  // "duelListRefresh"
    EXPECT_EQ(At(Send(51), {"pvl", "0", "ia"}).GetInt(), 0);
    EXPECT_EQ(coins(), 1) << "nothing paid but the scouting";
}

TEST_F(DevServerPlayTest, TransferCodeMovesThePlayerToANewDevice) {
    Answer issued = Send(30, {{"uuid", kSeedDevice}});
    std::string code = At(issued, {"trc", "cd"}).GetString();
    ASSERT_EQ(code.size(), 8u);
    // A wrong code is refused by the look-up. These requests carry no user or network id, as a new
    // device does not have them yet.
    EXPECT_EQ(client->Send(32, {{"uid", kSeedUserId}, {"cd", "00000000"}}).ErrorCode(), 1005);
    // Action 32 shows whose data the code belongs to without using the code up: the same code
    // still moves the player below.
    EXPECT_STREQ(At(client->Send(32, {{"uid", kSeedUserId}, {"cd", code}}), {"trr", "na"}).GetString(),
                 "テスト船長");
    Answer moved = client->Send(31, {{"uuid", "other-device"}, {"uid", kSeedUserId}, {"cd", code}});
    ASSERT_EQ(moved.DataStatus(), "ok");
    std::string networkId = At(moved, {"ut", "sc"}).GetString();
    // The move issues a new network id. The old device is shut out by this change, since its
    // requests are still made with the former one.
    EXPECT_NE(networkId, kSeedNetworkId);
    EXPECT_EQ(Send(45).ErrorCode(), devserver::kErrorBadRequest) << "the old device key no longer deciphers";
    EXPECT_EQ(client->Send(45, {}, kSeedUserId, networkId).DataStatus(), "ok");
}

// The development actions change the state: gems granted, the user reset, customised on a device, and
// deleted only from its own device.
TEST_F(DevServerPlayTest, TheDevelopmentActionsActOnTheState) {
    auto withSeed = [this](const std::function<void(devserver::Player*)>& look) {
        server->WithState([&](devserver::GameState& state) { look(state.FindByUserId(kSeedUserId)); });
    };
    int gems = 0;
    withSeed([&](devserver::Player* player) { gems = player->ItemCount("it0002"); });
    // The pack adds its gems directly, so the state read below must show exactly 55 more; the
    // unknown pack after it must add nothing.
    EXPECT_EQ(Send(56, {{"gid", "gd0002"}}).DataStatus(), "ok");
    EXPECT_EQ(Send(56, {{"gid", "gd9999"}}).ErrorCode(), 1016);
    withSeed([&](devserver::Player* player) { EXPECT_EQ(player->ItemCount("it0002"), gems + 55); });

    // Custom: the player named by "nxid" is rebuilt on the device of the request.
    auto [fullPath, form] = client->Build(59, {{"uuid", "other-device"}, {"na", "改名"}, {"dt", "0"}});
    // Build returns the path with the version in front, while PostRaw takes it without, so the
    // version is cut off.
    const std::string path = fullPath.substr(devserver::kVersionPath.size());
    // "nxid" is added to the finished form as a plain field, outside the members that Build packs.
    // This lets the same form be sent again below with another id.
    Answer custom = client->PostRaw(path, form + "&nxid=" + kSeedUserId);
    ASSERT_EQ(custom.DataStatus(), "ok") << *custom.json;
    // The player keeps its network id although it has moved to another device, so Send still works
    // afterwards.
    EXPECT_STREQ(At(custom, {"ut", "sc"}).GetString(), kSeedNetworkId);
    withSeed([](devserver::Player* player) {
        EXPECT_EQ(player->GetText("na"), "改名");
        EXPECT_EQ(player->deviceId, "other-device");
    });
    Answer unknown = client->PostRaw(path, form + "&nxid=99999999");
    EXPECT_EQ(unknown.ErrorCode(), devserver::kErrorUnknownPlayer);

    // A reset empties the player but does not remove it: the tutorial flag is back on and the
    // cards are gone, while the network id and device remain. The delete below depends on both.
    EXPECT_EQ(Send(57).DataStatus(), "ok");
    withSeed([](devserver::Player* player) {
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->tutorial);
        EXPECT_TRUE(player->cards.empty());
        EXPECT_EQ(player->GetText("na"), "no entry");
        EXPECT_EQ(player->networkId, kSeedNetworkId);
        EXPECT_EQ(player->deviceId, "other-device");
    });

    // The player was moved to "other-device" above, so its first device can no longer delete it.
    // The player must still exist after this refusal.
    EXPECT_EQ(Send(58, {{"uuid", kSeedDevice}}).ErrorCode(), devserver::kErrorUnknownPlayer)
        << "not the player's device";
    withSeed([](devserver::Player* player) { EXPECT_NE(player, nullptr); });
    EXPECT_EQ(Send(58, {{"uuid", "other-device"}}).DataStatus(), "ok");
    withSeed([](devserver::Player* player) { EXPECT_EQ(player, nullptr); });
    // Once the player is gone, even a well-formed request with its former ids is answered as
    // coming from an unknown player.
    EXPECT_EQ(Send(45).ErrorCode(), devserver::kErrorUnknownPlayer);
}

// Tries one bad choice at a time and checks after each that neither the cards nor the gold
// changed. The valid request at the end depends on that: card 20 must have survived all the
// refusals.
TEST_F(DevServerPlayTest, APowerUpRefusesCardsItMayNotUseAndShortGoldAndChangesNothing) {
    // Seed: serial 1 (cd0001, level 15, locked, deck 0) as the base; 20 (cd0087) free; 2 in deck 0.
    struct Case {
        const char* name;
        const char* base;
        const char* materials;
        int gold;
        int error;
    };
    // Rows about the choice of cards carry 100000 gold, so a shortage cannot be the reason for the
    // refusal. The last row has a valid choice and 1499 gold, one short of the 1500 accepted
    // below.
    for (const Case& c : {Case{"unknown base", "99999", "20", 100000, 1016},
                          Case{"unknown material", "1", "20,99999", 100000, 1016},
                          Case{"the base as material", "1", "1", 100000, 1016},
                          Case{"a material twice", "1", "20,20", 100000, 1016},
                          Case{"a deck card", "1", "2", 100000, devserver::kErrorBadRequest},
                          Case{"no materials", "1", "", 100000, devserver::kErrorBadRequest},
                          Case{"gold one short", "1", "20", 1499, 1012}}) {
        SCOPED_TRACE(c.name);
        server->WithState(
            [&](devserver::GameState& state) { state.FindByUserId(kSeedUserId)->SetInt("mo", c.gold); });
        // Counted anew for each row, so a card lost in one row is not hidden by the next.
        const size_t cards = [&] {
            size_t n = 0;
            server->WithState(
                [&](devserver::GameState& state) { n = state.FindByUserId(kSeedUserId)->cards.size(); });
            return n;
        }();
        Answer answer = Send(12, {{"ba", c.base}, {"el", c.materials}});
        EXPECT_EQ(answer.ErrorCode(), c.error);
        server->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(kSeedUserId);
            EXPECT_EQ(player->cards.size(), cards);
            EXPECT_EQ(player->GetInt("mo"), c.gold);
        });
    }
    // Exactly enough: paid, the material gone, the base grown.
    server->WithState(
        [&](devserver::GameState& state) { state.FindByUserId(kSeedUserId)->SetInt("mo", 1500); });
    // The price is exactly 1500, so no gold is left. Card 20 as material was refused for gold
    // alone in the last row.
    Answer answer = Send(12, {{"ba", "1"}, {"el", "20"}});
    ASSERT_EQ(answer.DataStatus(), "ok") << *answer.json;
    EXPECT_EQ(At(answer, {"status", "mo"}).GetInt(), 0);
    EXPECT_EQ(At(answer, {"clrt", "st"}).GetInt(), 0);
    EXPECT_TRUE(At(answer, {"card"}).IsObject() || At(answer, {"card"}).IsArray());
}

TEST_F(DevServerPlayTest, AnEvolveNeedsTheMaximumLevelAndExactlyItsRecipeAndASaleOnlyFreeCards) {
    // Added: 901 (cd0001 at its maximum, 30), 902 and 903 (cd0013, the recipe names it twice), 904 (cd0006,
    // SR, level 4). Seed: 1 is cd0001 at level 15; 18 a locked cd0013; 20 (cd0087, level 14) free; 2 in a
    // deck.
    server->WithState([&](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        for (const auto& [serial, id, level] : {std::tuple{901, "cd0001", 30}, std::tuple{902, "cd0013", 1},
                                                std::tuple{903, "cd0013", 1}, std::tuple{904, "cd0006", 4}}) {
            // Other fields keep their defaults; the new cards serve below as cards that are
            // neither locked nor in a deck.
            devserver::Card card;
            card.serial = serial;
            card.id = id;
            card.level = level;
            player->cards.push_back(card);
        }
    });
    struct Case {
        const char* name;
        int action;
        Members members;
        int gold;
        int error;
    };
    const int bad = devserver::kErrorBadRequest;
    // Two codes are expected for bad choices: a bad request for cards that exist but may not be
    // used, and 1016 for an unknown or repeated serial. In the last row card 20 could be sold by
    // itself, but the unknown one beside it refuses the whole sale.
    for (const Case& c : {Case{"evolve below the maximum", 13, {{"ba", "1"}, {"el", "902,903"}}, 100000, bad},
                          Case{"one material of two", 13, {{"ba", "901"}, {"el", "902"}}, 100000, bad},
                          Case{"another card", 13, {{"ba", "901"}, {"el", "902,20"}}, 100000, bad},
                          Case{"a locked material", 13, {{"ba", "901"}, {"el", "902,18"}}, 100000, bad},
                          Case{"the same card twice", 13, {{"ba", "901"}, {"el", "902,902"}}, 100000, 1016},
                          Case{"evolve gold one short", 13, {{"ba", "901"}, {"el", "902,903"}}, 5999, 1012},
                          Case{"sell a deck card", 14, {{"sl", "2"}}, 0, bad},
                          Case{"sell a locked card", 14, {{"sl", "18"}}, 0, bad},
                          Case{"sell nothing", 14, {{"sl", ""}}, 0, bad},
                          Case{"sell an unknown card", 14, {{"sl", "20,99999"}}, 0, 1016}}) {
        SCOPED_TRACE(c.name);
        size_t cards = 0;
        server->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(kSeedUserId);
            player->SetInt("mo", c.gold);
            cards = player->cards.size();
        });
        Answer answer = Send(c.action, c.members);
        EXPECT_EQ(answer.ErrorCode(), c.error);
        server->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(kSeedUserId);
            EXPECT_EQ(player->cards.size(), cards);
            EXPECT_EQ(player->GetInt("mo"), c.gold);
            // Checks the base as well as the counts: an evolve done without payment would leave
            // the number of cards and the gold unchanged but alter this id.
            EXPECT_EQ(player->FindCard(901)->id, "cd0001");
        });
    }

    // Exactly enough gold (maximum level 30 x 2 materials x 100): the base evolves in place.
    server->WithState(
        [&](devserver::GameState& state) { state.FindByUserId(kSeedUserId)->SetInt("mo", 6000); });
    // The materials are given in the reverse order of the rows above, so their order does not
    // matter.
    Answer evolved = Send(13, {{"ba", "901"}, {"el", "903,902"}});
    ASSERT_EQ(evolved.DataStatus(), "ok") << *evolved.json;
    EXPECT_EQ(At(evolved, {"status", "mo"}).GetInt(), 0);
    server->WithState([&](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        // The evolved card keeps its serial 901: the id becomes cd0002 and the level returns to 1,
        // while both materials are gone.
        ASSERT_NE(player->FindCard(901), nullptr);
        EXPECT_EQ(player->FindCard(901)->id, "cd0002");
        EXPECT_EQ(player->FindCard(901)->level, 1);
        EXPECT_EQ(player->FindCard(902), nullptr);
        EXPECT_EQ(player->FindCard(903), nullptr);
    });

    // A sale: the sale curves' gold at each level (cd0087 at 14: 380, cd0006 at 4: 500) and the SR's 3 gems.
    server->WithState(
        [&](devserver::GameState& state) { state.FindByUserId(kSeedUserId)->SetInt("mo", 100); });
    Answer sold = Send(14, {{"sl", "20,904"}});
    ASSERT_EQ(sold.DataStatus(), "ok") << *sold.json;
    // The gold of both cards is added to what the player had: 100 + 380 + 500 = 980.
    EXPECT_EQ(At(sold, {"status", "mo"}).GetInt(), 100 + 380 + 500);
    // The gems come from card 904, the SR one, and are reported apart from the gold in the status.
    EXPECT_EQ(At(sold, {"sellrwd", "it0003"}).GetInt(), 3);
    server->WithState([&](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(kSeedUserId);
        EXPECT_EQ(player->FindCard(20), nullptr);
        EXPECT_EQ(player->FindCard(904), nullptr);
    });
}

}  // namespace
}  // namespace devserver_test
