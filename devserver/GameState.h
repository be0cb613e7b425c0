// The dev server's in-memory game: players (the seeded ones and those made by start-up requests), what
// they own, and the offers of the shops; loaded from the readable seed in content/server/. It answers
// the main-road actions; the others are canned (CannedReplies). Not thread-safe: the server locks it.
//   GameState.cpp         seed loading, players, clock rules
//   GameState_Blocks.cpp  the reply blocks written from the state
//   GameState_Actions.cpp the action handlers
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "devserver/ActionRequest.h"
#include "devserver/Reply.h"

namespace devserver {

inline constexpr int kDeckCount = 10;      // card decks a card has a position in
inline constexpr int kQuestSlotCount = 5;  // quest slots of a map
inline constexpr int kLibraryWords = 32;   // 1024 collection bits
// Longest device id a player is made for or moved to: a UUID's 36 characters with room to spare.
inline constexpr size_t kMaxDeviceIdBytes = 64;

struct Card {
    int serial = 0;
    std::string id;
    int level = 1;
    int exp = 0;
    int skillLevel = 1;
    int passiveLevel = 1;
    std::array<int, kDeckCount> decks{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool locked = false;
    uint32_t getTime = 0;
};

struct ShipPart {
    std::string id;
    double x = 0.0;
    double y = 0.0;
    int flag = 0;
};

struct ShipDeck {
    int deckNo = 0;
    std::vector<ShipPart> parts;
};

struct PartOrder {
    std::string partId;
    uint32_t finishTime = 0;
};

struct QuestSlot {
    int open = -1;  // highest open rank, -1 when the slot is closed
    int cleared = -1;
    int starMask = 0;
    int newMask = 0;
};

struct MapProgress {
    std::string mapId;
    int bossHave = 0;
    int bossClear = 0;
    uint32_t keyUseTime = 0;
    std::array<QuestSlot, kQuestSlotCount> slots;
};

struct Present {
    std::string id;
    std::string itemId;
    int num = 1;
    std::string text;
    uint32_t time = 0;
};

struct LoginBonus {
    std::string id;
    int num = 1;
    int type = 0;
    int day = 0;
};

struct Reward {
    int kind = 0;
    std::string id;
    int num = 0;
};

// What the shops, gachas and quests offer (catalogue.json).
struct QuestOffer {
    std::string id;
    std::string mapId;
    int slot = 0;
    int ap = 0;
    int money = 0;
    int exp = 0;
    int islands = 0;
    std::array<int, 8> boxes{};
    std::vector<Reward> rewards;
    std::string opensMap;
};

struct GachaOffer {
    std::string id;
    std::string payItem;  // "" for friendship points
    int payNum = 0;
    std::vector<std::string> pool;
    int rate = 0;  // the rate mark the reply's "ty" names (0 normal, 1 rare, 2 top rarity)
};

struct GoodsOffer {
    std::string id;
    std::string payItem;
    int payNum = 0;
    std::string giveItem;
    int giveNum = 0;
    int cardSlots = 0;
    int yen = 0;  // a gem pack's price, counted against the monthly limit of the player's age bracket
    std::string bonusItem;  // what a gem pack gives beside its gems
    int bonusNum = 0;
};

struct PricedOffer {
    std::string id;
    int money = 0;
    uint32_t seconds = 0;                               // build time of a part
    std::string keyItem;                                // the item that opens a map instead of money
    std::string effect;                                 // what an item use does
    std::vector<std::pair<std::string, int>> payItems;  // items paid beside the money (parts, maps)
};

// The card master's rules the card actions apply, read from the content's master tables beside the
// server folder: per card its rarity, element, curves and evolution, the curves, and per rarity the
// maximum level and the sale gems.
struct CardRules {
    struct Card {
        int rare = 0;
        int element = 0;
        bool evolutionItem = false;
        std::string expCurve, foodCurve, sellCurve, evolutionId;
        std::vector<std::string> materials;
    };
    std::map<std::string, Card> cards;
    std::map<std::string, std::vector<int>> curves;
    std::vector<std::pair<int, int>> rarities;  // maximum level, sale gems
    // The curve's value at index (0 outside it or for an unknown curve).
    int Curve(const std::string& id, int index) const;
    int MaxLevel(int rare) const;
    int SellGem(const Card& card) const;
};

// The medal trades of the content's master tables: the events with their offer group and term, and
// every offer with its target, limit and ten price steps (cost, count, card level).
struct MedalRules {
    struct Event {
        std::string group;
        bool listed = false;
        std::string termStart, termEnd;  // "year/month/day hour:minute:second" local; empty without a term
    };
    struct Offer {
        std::string group;
        std::string target;
        int limit = -1;
        std::array<std::array<int, 3>, 10> steps{};
    };
    std::map<std::string, Event> events;
    std::vector<Offer> offers;
};

// The duel rules the duel actions apply, read from the master tables: the constants of the points a
// win takes, the win bonus and the list's renewal time, the scouting cost of each day's element (item id
// and count), the enabled duel reaches (reward group and term) and the reach rewards in table order.
struct DuelRules {
    struct Reach {
        std::string group;
        std::string termStart, termEnd;  // empty without a term
    };
    struct Reward {
        std::string group;
        std::string itemId;
        int count = 0;
        int points = 0;  // the day's highest points that reach it
    };
    std::map<std::string, int64_t> constants;
    std::map<std::string, std::pair<std::string, int>> itemUses;  // by item-use id, slot 0
    std::vector<Reach> reaches;
    std::vector<Reward> rewards;
    int64_t Constant(const std::string& name) const;
    // The points a win over `rival` takes from it when the attacker holds `own` today.
    int StealKp(int own, int rival) const;
};

struct Catalogue {
    std::vector<QuestOffer> quests;
    int maxRank = 4;
    std::vector<int> levelExp;
    // What reaching a rank gives (the quest end's "lrd").
    struct LevelReward {
        int level = 0;
        std::string itemId;
        int num = 0;
    };
    std::vector<LevelReward> levelRewards;
    std::vector<GachaOffer> gachas;
    std::vector<GoodsOffer> goods;
    std::vector<GoodsOffer> gemPacks;  // what the test purchase grants, by goods id (nothing is paid)
    std::vector<PricedOffer> parts;
    std::vector<PricedOffer> shipBases;
    std::vector<PricedOffer> itemUses;
    std::vector<PricedOffer> maps;
    std::vector<std::string> helpers;
    std::vector<std::string> rivals;
    rapidjson::Document defenceLog;
};

struct Player {
    std::string deviceId;
    std::string networkId;
    rapidjson::Document status;  // the "status" block, wire keys, large values as decimal text
    bool tutorial = false;
    bool notificationsOn = true;
    std::vector<Card> cards;
    std::vector<ShipDeck> ships;
    std::vector<PartOrder> orders;
    std::vector<std::pair<std::string, int>> items;
    std::vector<MapProgress> maps;
    std::vector<Present> presents;
    std::vector<std::string> friends;         // user ids
    std::vector<std::string> friendRequests;  // user ids that asked this player
    std::vector<std::pair<std::string, int>> buyCounts;
    // Medal trades made: event id, offer id, target id, and how often.
    struct MedalTrade {
        std::string eventId, offerId, targetId;
        int count = 0;
    };
    std::vector<MedalTrade> medalTrades;
    std::string transferCode;
    uint32_t transferLimit = 0;
    // Before this time (seconds since 1970; tests set it, 0 for none) a code request gets no code, only
    // this time as the next time one can be issued.
    uint32_t nextTransferIssue = 0;
    std::array<int, 2> loginDays{0, 0};  // consecutive, total
    std::vector<LoginBonus> pendingBonus;
    // What the next new game day's log-in reports beside the calendar bonus (tests set it): players
    // supported as helper with the silver coins earned, duel attackers beaten back with their reward,
    // and shares from friends. Given and emptied by that log-in.
    struct HelperReward {
        int helped = 0;           // "ct"
        int coins = 0;            // "sc", silver coins (it0001)
        int countered = 0;        // "cc"
        std::string counterItem;  // "ci"
        int counterNum = 0;       // "cn"
    };
    struct FriendShare {
        std::string name;
        std::string itemId;
        int num = 0;
    };
    HelperReward helperReward;
    std::vector<FriendShare> friendShares;
    std::vector<std::string> ownedParts;  // parts received and not placed on a ship
    std::string questMap;                 // the quest session started last; empty when none
    std::string questId;
    int questRank = 0;
    // What the next quest end sends as "fq", "fr", "ns" and "nm" in place of what the clear decides, so
    // that a test can ask for any announcement; each is used once.
    struct QuestEndOverride {
        std::optional<std::string> firstClearQuest;
        std::optional<int> firstClearNum;
        std::optional<std::string> newShip;
        std::optional<std::string> newMap;
        // The result's rewards in place of the quest's: the star and HP boxes ("lii"/"lid"/"lnu",
        // "ric"/"rid"/"rnu"), the box list ("reward", with "ne"), and the rank-up rewards ("lrd").
        struct Box {
            int kind = 0;
            std::string id;
            int num = 0;
            bool isNew = false;
        };
        struct LevelUpReward {
            int level = 0;
            std::string itemId;
            int num = 0;
        };
        std::optional<Box> starReward;
        std::optional<Box> hpReward;
        std::optional<std::vector<Box>> rewards;
        std::optional<std::vector<LevelUpReward>> levelUpRewards;
        std::optional<int> money;
        std::optional<int> exp;
    };
    QuestEndOverride questEndOverride;
    // The duel marks of the rivals offered (time 0) and of the defence-log entries (their attack time):
    // 1 scouted, 2 attacked. A new rival list forgets the list's marks.
    struct DuelMark {
        std::string userId;
        uint32_t time = 0;
        int state = 0;
    };
    std::vector<DuelMark> duelMarks;
    // The duel started last (action 49): the rival, its target number, the day's element and the points
    // a win takes as the server computed them (the client's "kp" is advisory).
    struct DuelStart {
        std::string rivalId;
        uint32_t time = 0;
        int element = 0;
        int stealKp = 0;
    };
    std::optional<DuelStart> duelStart;
    int DuelMarkOf(std::string_view userId, uint32_t time) const;
    void SetDuelMark(std::string_view userId, uint32_t time, int state);
    size_t gachaDraws = 0;  // draws so far, which pick the next card of a pool
    std::string lastGacha;  // the gacha drawn last (its extra draws follow it)
    // The gem purchase: the age bracket sent with 40 (-1 until then), the yen spent in the month
    // `spentMonth` (year * 12 + month), and the pack that 39 or 40 allowed, which 42 credits once.
    int ageBracket = -1;
    int spentMonth = -1;
    int spentYen = 0;
    std::string pendingPurchase;

    std::string UserId() const;
    int GetInt(const char* key) const;
    uint32_t GetU32(const char* key) const;
    std::string GetText(const char* key) const;
    void SetInt(const char* key, int64_t value);
    void SetU32(const char* key, uint32_t value);
    void SetText(const char* key, std::string_view value);
    int ItemCount(std::string_view itemId) const;
    void AddItem(std::string_view itemId, int delta);
    Card* FindCard(int serial);
    const Card* FindCard(int serial) const;
};

class GameState {
public:
    GameState();
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Reads "state.json" and "catalogue.json" of `directory`; false (state unchanged) with a logged
    // error when either fails.
    bool Load(const std::filesystem::path& directory);

    // The network id of the player with that user id, nullopt when there is none.
    std::optional<std::string> NetworkIdOf(std::string_view userId) const;
    // Answers a deciphered request; nullopt when the action is not kept in the state or its reply is
    // the canned block.
    std::optional<Reply> Handle(const ActionRequest& request);

    Player* FindByUserId(std::string_view userId);
    const Player* FindByUserId(std::string_view userId) const;
    Player* FindByDevice(std::string_view deviceId);
    const std::vector<std::unique_ptr<Player>>& GetPlayers() const { return mPlayers; }
    // The resource version the "ver" block announces.
    int GetResourceVersion() const { return mResourceVersion; }
    void SetResourceVersion(int version) { mResourceVersion = version; }
    // The SNS statuses ("st" of "sns") that the next share posts (actions 35 and 43) answer, one each,
    // oldest first: 0 posted, 2 the account must be linked first, anything else failed. Once they are
    // used up the posts answer their canned reply.
    void QueueShareStatuses(std::initializer_list<int> statuses);
    size_t QueuedShareStatuses() const { return mShareStatuses.size(); }
    // The friend result codes ("st" of "frlt") that the next friend changes (actions 20 to 23) answer,
    // one each, oldest first: 1 makes the change as usual, any other code (the server's refusals 2 to 9)
    // changes nothing. Once they are used up the changes answer 1.
    void QueueFriendStatuses(std::initializer_list<int> statuses);

private:
    using HandlerFunction = std::optional<Reply> (GameState::*)(const ActionRequest&, Player*);

    Player& CreatePlayer(std::string_view deviceId, uint32_t now);
    // Back to a new player's seed, keeping the device, the network id and the user id.
    void ResetPlayer(Player& player, uint32_t now);
    void RecoverStamina(Player& player, uint32_t now) const;
    std::string NextNetworkId();

    // Blocks (GameState_Blocks.cpp).
    void WriteStatus(Player& player, Reply& reply) const;
    void WriteCards(const Player& player, Reply& reply) const;
    void WriteShips(const Player& player, Reply& reply) const;
    void WriteOrders(const Player& player, Reply& reply) const;
    void WriteItems(const Player& player, Reply& reply) const;
    void WriteQuest(const Player& player, Reply& reply) const;
    void WriteLibraries(const Player& player, Reply& reply) const;
    void WritePresents(const Player& player, Reply& reply) const;
    void WriteFriendList(const std::vector<std::string>& userIds, const char* block, Reply& reply,
                         uint32_t now) const;
    void WriteBuyCounts(const Player& player, Reply& reply) const;
    void WriteLoginBonus(const Player& player, Reply& reply) const;
    // The helper-reward block ("hrwd") and the friend shares ("frwd") of a log-in.
    static void WriteHelperReward(const Player::HelperReward& reward,
                                  const std::vector<Player::FriendShare>& shares, Reply& reply);
    void WriteTitleInfo(Reply& reply) const;
    // "stup" with the tutorial flag, and "ut" with the network id when `withNetworkId`.
    void WriteStartUp(const Player& player, bool withNetworkId, Reply& reply) const;
    void WriteWholePlayer(Player& player, Reply& reply, uint32_t now) const;

    // Handlers (GameState_Actions.cpp); `player` is the sender, null for start-up actions.
    std::optional<Reply> OnTitleInfo(const ActionRequest& request, Player* player);
    std::optional<Reply> OnStartUp(const ActionRequest& request, Player* player);
    std::optional<Reply> OnBuild(const ActionRequest& request, Player* player);
    std::optional<Reply> OnAsk(const ActionRequest& request, Player* player);
    std::optional<Reply> OnEntryTransferCode(const ActionRequest& request, Player* player);
    std::optional<Reply> OnPreEntryTransferCode(const ActionRequest& request, Player* player);
    std::optional<Reply> OnIssueTransferCode(const ActionRequest& request, Player* player);
    std::optional<Reply> OnLogin(const ActionRequest& request, Player* player);
    std::optional<Reply> OnStatus(const ActionRequest& request, Player* player);
    std::optional<Reply> OnItems(const ActionRequest& request, Player* player);
    std::optional<Reply> OnPurchaseCheck(const ActionRequest& request, Player* player);
    std::optional<Reply> OnOption(const ActionRequest& request, Player* player);
    std::optional<Reply> OnUserSet(const ActionRequest& request, Player* player);
    // (GameState_Play.cpp)
    std::optional<Reply> OnCardUpdate(const ActionRequest& request, Player* player);
    std::optional<Reply> OnShipSetup(const ActionRequest& request, Player* player);
    std::optional<Reply> OnQuestStart(const ActionRequest& request, Player* player);
    std::optional<Reply> OnQuestEnd(const ActionRequest& request, Player* player);
    std::optional<Reply> OnQuestFailed(const ActionRequest& request, Player* player);
    std::optional<Reply> OnQuestHelper(const ActionRequest& request, Player* player);
    std::optional<Reply> OnQuestRival(const ActionRequest& request, Player* player);
    std::optional<Reply> OnMapOpen(const ActionRequest& request, Player* player);
    std::optional<Reply> OnGacha(const ActionRequest& request, Player* player);
    std::optional<Reply> OnUseItem(const ActionRequest& request, Player* player);
    std::optional<Reply> OnShop(const ActionRequest& request, Player* player);
    std::optional<Reply> OnPartOrder(const ActionRequest& request, Player* player);
    std::optional<Reply> OnShipBase(const ActionRequest& request, Player* player);
    std::optional<Reply> OnFriends(const ActionRequest& request, Player* player);
    std::optional<Reply> OnFriendChange(const ActionRequest& request, Player* player);
    std::optional<Reply> OnFriendSearch(const ActionRequest& request, Player* player);
    // A friend change's answer: the status, both friend lists and the result code.
    Reply FriendReply(Player& player, int status, uint32_t now) const;
    std::optional<Reply> OnPresents(const ActionRequest& request, Player* player);
    std::optional<Reply> OnDuelList(const ActionRequest& request, Player* player);
    std::optional<Reply> OnDuelLog(const ActionRequest& request, Player* player);
    // (GameState_Duel.cpp) Scouting (53) pays the day's scouting cost once per target and answers the
    // rival's deck cards and defending ship; the duel start (49) records the attack and the points a win
    // takes. Both check that the target is offered to the player (list) or attacked it in the last day
    // (log).
    std::optional<Reply> OnDuelScout(const ActionRequest& request, Player* player);
    std::optional<Reply> OnDuelStart(const ActionRequest& request, Player* player);
    // Null when the target ("ra", "lt") is current for the player; else the refusal. `rivalKp` gets the
    // target's points as its list or log entry shows them.
    std::optional<Reply> CheckDuelTarget(const ActionRequest& request, const Player& player,
                                         int& rivalKp) const;
    // The "pve" block of a rival: its current deck's cards and its current ship deck as deck 0.
    void WriteDuelEnemy(const Player& rival, uint32_t time, Reply& reply) const;
    bool LoadDuelRules(const std::filesystem::path& masterDirectory);
    // The development actions.
    std::optional<Reply> OnDevelopBuyGem(const ActionRequest& request, Player* player);
    std::optional<Reply> OnDevelopResetUser(const ActionRequest& request, Player* player);
    std::optional<Reply> OnDevelopDeleteUser(const ActionRequest& request, Player* player);
    std::optional<Reply> OnDevelopCustom(const ActionRequest& request, Player* player);
    // Gives a new player's starter cards of choice `choice` (ignored outside the choices).
    void GiveStarterCards(Player& player, int64_t choice, uint32_t now) const;
    // Counts a new login day (`consecutive` when the last one was the day before) and gives its calendar
    // bonuses, kept for the reply's "lgb".
    void CountLoginDay(Player& player, bool consecutive) const;
    // (GameState_Card.cpp) Power-up, evolve and sale, checked against the player's cards and gold.
    std::optional<Reply> OnCompositeLevel(const ActionRequest& request, Player* player);
    // Evolves the base at its maximum level into its target at level 1 (same serial), consuming exactly
    // the recipe's materials and maximum level x materials x 100 gold.
    std::optional<Reply> OnCompositeEvolve(const ActionRequest& request, Player* player);
    // Sells one to ten free cards for their sale-curve gold and their gems.
    std::optional<Reply> OnSell(const ActionRequest& request, Player* player);
    // Null when every serial of the comma-joined list is an owned, known card, not `base`, not repeated,
    // not locked and in no deck (the parsed serials in `serials`); else the refusal.
    std::optional<Reply> CheckUsableCards(const Player& player, const std::string& list, int base,
                                          std::vector<int>& serials) const;
    static void RemoveCards(Player& player, const std::vector<int>& serials);
    bool LoadCardRules(const std::filesystem::path& masterDirectory);
    // (GameState_Medal.cpp) The medal tables beside the card tables; without them every trade is refused.
    bool LoadMedalRules(const std::filesystem::path& masterDirectory);
    // Trades the offer "tt"/"ii" of the running event "te" at its next step: pays its medals, gives its
    // target and counts the trade, which "r0" of the "medal" block reports.
    std::optional<Reply> OnMedalTrade(const ActionRequest& request, Player* player);
    std::optional<Reply> OnMedalList(const ActionRequest& request, Player* player);
    void WriteMedals(const Player& player, const Player::MedalTrade* result, Reply& reply) const;
    // (GameState_Duel.cpp) The reward group of the reach in force at `now`: the first enabled one whose term
    // covers it, else the last enabled one without a term; null when there is none.
    const std::string* ReachGroupAt(uint32_t now) const;
    // The win bonus after a streak of `wins` (curve "cvk0000", held within "duelWinClamp").
    int WinBonus(int wins) const;
    // Counts the battle ("rs" 1 won) into the day's figures and the streak, adds a win's points (the
    // duel start's steal and the win bonus), and gives and sends ("pvr") the reach rewards whose need
    // the day's highest points passed.
    std::optional<Reply> OnDuelEnd(const ActionRequest& request, Player* player);
    // (GameState_Share.cpp)
    std::optional<Reply> OnSharePost(const ActionRequest& request, Player* player);

    bool LoadCatalogue(const std::filesystem::path& file, Catalogue& catalogue) const;
    // Gives a reward by its id: a card ("cd..."), a part ("pt...") or an item.
    void Give(Player& player, const std::string& id, int num, uint32_t now);
    // Takes `num` of `itemId` ("" for friendship points; either gem pays for a gem price); false
    // when the player has too few.
    bool Pay(Player& player, const std::string& itemId, int num);
    static bool CanPay(const Player& player, const std::string& itemId, int num);
    // The offer's money and items, all or nothing.
    bool PayOffer(Player& player, const PricedOffer& offer);

    static const std::map<int, HandlerFunction>& Handlers();

    std::vector<std::unique_ptr<Player>> mPlayers;
    Catalogue mCatalogue;
    CardRules mCardRules;
    MedalRules mMedalRules;
    DuelRules mDuelRules;
    rapidjson::Document mNewPlayer;                        // seed of players made by start-up requests
    std::vector<std::vector<std::string>> mStarterCards;   // card ids by starter choice
    std::vector<std::vector<LoginBonus>> mLoginCalendars;  // consecutive, total
    int mResourceVersion = 1;
    std::string mNotice;
    uint32_t mApRecoverySeconds = 300;
    uint32_t mTransferCodeSeconds = 86400;
    uint32_t mLoginHour = 5;
    uint64_t mNextUserId = 20000001;
    uint64_t mIssuedIds = 0;
    std::deque<int> mShareStatuses;
    std::deque<int> mFriendStatuses;
};

}  // namespace devserver
