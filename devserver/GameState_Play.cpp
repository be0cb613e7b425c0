/*
 * Answers the client's play requests: cards and ships, quests, maps, draws, shop, part orders,
 * friends, presents and the duel lists. Handlers refuse a null player, look up what the request
 * names in mCatalogue or the player's own data, and let Pay or PayOffer take a price before Give
 * hands out the goods. The reply is written last, so that it shows the new state. A quest runs
 * over two requests: OnQuestStart stores quest and rank in the player, and OnQuestEnd or
 * OnQuestFailed clears the quest again. The duel lists read the marks that scouting and attacking
 * leave on the player.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "devserver/GameState.h"

namespace devserver {

namespace {

// Game error codes the client knows.
constexpr int kErrorApNotEnough = 1000;
constexpr int kErrorApFull = 1001;
constexpr int kErrorBuildUpParts = 1002;
constexpr int kErrorFriendMaxMe = 1003;
constexpr int kErrorFriendMaxTarget = 1004;
constexpr int kErrorNoEntryMap = 1014;
// The dev server's own refusals of a well-formed request.
constexpr int kErrorNotEnough = 1012;  // too few items, gems or money for the price
constexpr int kErrorUnknownId = 1016;  // the request names nothing the catalogue or the player has

// Finishing a part order now: 1 gem up to 1,800 s left, then one more every 900 s.
constexpr int64_t kFinishNowFirstStep = 1800;
constexpr int64_t kFinishNowStep = 900;

// The first step ends just before 1,800 s: 1,799 s cost 1 gem, 1,800 s and 2,699 s cost 2, and
// 2,700 s cost 3. With no time left the price is 0.
int64_t FinishNowGems(int64_t left) {
    if (left <= 0) return 0;
    if (left < kFinishNowFirstStep) return 1;
    return 2 + (left - kFinishNowFirstStep) / kFinishNowStep;
}

constexpr size_t kMaxFriends = 30;
constexpr int kMaxShipParts = 30;
constexpr int kCardDeckSize = 5;
constexpr const char* kGemItems[] = {"it0003", "it0002"};  // free gems are spent first
constexpr int kFriendResultDone = 1;
// The item id of gold: its count is the money of the status ("mo").
constexpr const char* kGoldItem = "it0000";
constexpr const char* kFriendPointItem = "it0001";
// The item use that prices a renewal of the duel rival list.
constexpr const char* kDuelRenewalCost = "iu0011";

template <typename Offer>
const Offer* FindOffer(const std::vector<Offer>& offers, const std::string& id) {
    for (const Offer& offer : offers) {
        if (offer.id == id) return &offer;
    }
    return nullptr;
}

// The pointer leads into player.maps and may go stale when OpenMap adds a map to it.
MapProgress* FindMap(Player& player, const std::string& mapId) {
    for (MapProgress& map : player.maps) {
        if (map.mapId == mapId) return &map;
    }
    return nullptr;
}

// Calling it for a map the player has changes nothing, so a map keeps its progress when it is
// opened again. A new map starts with just its first slot open; the same four values open a later
// slot in OnQuestEnd.
MapProgress& OpenMap(Player& player, const std::string& mapId) {
    if (MapProgress* map = FindMap(player, mapId)) return *map;
    MapProgress map;
    map.mapId = mapId;
    map.slots[0] = {0, -1, 0, 1};
    player.maps.push_back(map);
    return player.maps.back();
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Takes out every copy of the id. An id that is not in the list is no error, which OnFriendChange
// counts on.
void Remove(std::vector<std::string>& list, const std::string& id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

}  // namespace

// The item id decides what pays: empty stands for the status value "sc", gold and "money" for
// "mo", either gem id for both kinds of gems together, other ids for the item itself. It takes the
// full price or nothing, and a price of 0 or less is met without taking anything.
bool GameState::Pay(Player& player, const std::string& itemId, int num) {
    if (num <= 0) return true;
    if (itemId.empty()) {
        if (player.GetInt("sc") < num) return false;
        player.SetInt("sc", player.GetInt("sc") - num);
        return true;
    }
    if (itemId == "money" || itemId == kGoldItem) {
        if (player.GetInt("mo") < num) return false;
        player.SetInt("mo", player.GetInt("mo") - num);
        return true;
    }
    bool isGem = itemId == kGemItems[0] || itemId == kGemItems[1];
    if (!isGem) {
        if (player.ItemCount(itemId) < num) return false;
        player.AddItem(itemId, -num);
        return true;
    }
    int gems = std::max(0, player.ItemCount(kGemItems[0])) + std::max(0, player.ItemCount(kGemItems[1]));
    if (gems < num) return false;
    // With 3 free and 5 other gems, a price of 4 takes 3 from the first id and 1 from the second.
    // The sum was checked above, so num ends at 0.
    for (const char* gem : kGemItems) {
        int take = std::min(num, std::max(0, player.ItemCount(gem)));
        player.AddItem(gem, -take);
        num -= take;
    }
    return true;
}

// Must follow the same cases as Pay: PayOffer relies on it to know beforehand that a price is
// covered, and does not look at Pay's result.
bool GameState::CanPay(const Player& player, const std::string& itemId, int num) {
    if (num <= 0) return true;
    if (itemId.empty()) return player.GetInt("sc") >= num;
    if (itemId == "money" || itemId == kGoldItem) return player.GetInt("mo") >= num;
    if (itemId == kGemItems[0] || itemId == kGemItems[1]) {
        return std::max(0, player.ItemCount(kGemItems[0])) + std::max(0, player.ItemCount(kGemItems[1])) >=
               num;
    }
    return player.ItemCount(itemId) >= num;
}

// An offer may cost money and several items at once. The first pass only asks and the second
// takes, and both walk the same prices, so a new kind of price has to go into both.
bool GameState::PayOffer(Player& player, const PricedOffer& offer) {
    // Checked whole first: a price not covered takes nothing.
    if (!CanPay(player, "money", offer.money)) return false;
    for (const auto& [item, num] : offer.payItems) {
        if (!CanPay(player, item, num)) return false;
    }
    Pay(player, "money", offer.money);
    for (const auto& [item, num] : offer.payItems) Pay(player, item, num);
    return true;
}

// The start of the id decides where the goods go: "cd" adds cards, "pt" an owned part, the gold id
// raises the money, and other ids go to the items; an empty id gives nothing. OnMedalTrade relies
// on new cards being appended at the end.
void GameState::Give(Player& player, const std::string& id, int num, uint32_t now) {
    if (id.rfind("cd", 0) == 0) {
        int serial = 0;
        // New serials go on from the highest one held: with 3 and 7 present, two cards get 8 and
        // 9. OnCardUpdate finds cards by serial, so two cards must not share one.
        for (const Card& card : player.cards) serial = std::max(serial, card.serial);
        for (int n = 0; n < std::max(1, num); ++n) {
            Card card;
            card.serial = ++serial;
            card.id = id;
            card.getTime = now;
            player.cards.push_back(std::move(card));
        }
    } else if (id.rfind("pt", 0) == 0) {
        player.ownedParts.push_back(id);
    } else if (id == kGoldItem) {
        player.SetInt("mo", player.GetInt("mo") + num);
    } else if (!id.empty()) {
        player.AddItem(id, num);
    }
}

// The request numbers its cards from 0 to "cct" - 1: "s" and the number is the serial, "l" and the
// number the lock.
std::optional<Reply> GameState::OnCardUpdate(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    int64_t count = request.Int("cct");
    for (int64_t j = 0; j < count; ++j) {
        std::string index = std::to_string(j);
        Card* card = player->FindCard(static_cast<int>(request.Int("s" + index)));
        if (!card) return Reply::Error(kErrorUnknownId, "no card with serial " + request.Text("s" + index));
        card->locked = request.Int("l" + index) != 0;
        for (int k = 0; k < kDeckCount; ++k) {
            // The deck number comes first: "2d0" is the place in deck 2 of the request's card 0. A
            // deck without a key keeps its place as it was.
            std::string key = std::to_string(k) + "d" + index;
            if (request.Has(key)) card->decks[k] = static_cast<int>(request.Int(key));
        }
    }
    if (request.Has("dec")) player->SetInt("de", std::clamp<int64_t>(request.Int("dec"), 0, kDeckCount - 1));
    Reply reply;
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    return reply;
}

// The request carries the whole ship, so the deck is built from nothing and replaces the old one;
// parts it does not name are gone.
std::optional<Reply> GameState::OnShipSetup(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    ShipDeck deck;
    deck.deckNo = static_cast<int>(request.Int("sl"));
    // Parts are numbered without a gap; reading stops at the first number that is missing.
    for (int n = 0; n < kMaxShipParts && request.Has("p" + std::to_string(n)); ++n) {
        std::string index = std::to_string(n);
        deck.parts.push_back({request.Text("p" + index),
                              std::strtod(request.Text("x" + index).c_str(), nullptr),
                              std::strtod(request.Text("y" + index).c_str(), nullptr),
                              static_cast<int>(request.Int("i" + index))});
    }
    auto existing = std::find_if(player->ships.begin(), player->ships.end(),
                                 [&](const ShipDeck& ship) { return ship.deckNo == deck.deckNo; });
    if (existing != player->ships.end()) {
        *existing = std::move(deck);
    } else {
        player->ships.push_back(std::move(deck));
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteShips(*player, reply);
    WriteLibraries(*player, reply);
    return reply;
}

// Takes the stamina and remembers the quest for OnQuestEnd, which settles what is stored here and
// not what its own request names.
std::optional<Reply> GameState::OnQuestStart(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const QuestOffer* quest = FindOffer(mCatalogue.quests, request.Text("que"));
    MapProgress* map = quest ? FindMap(*player, quest->mapId) : nullptr;
    int rank = static_cast<int>(request.Int("rank"));
    // open is the highest rank the player may enter, below 0 for a closed slot. The test for a
    // negative rank is needed on its own, since such a rank could match a closed slot. The null
    // tests come first because the later ones read quest and map.
    if (!quest || !map || request.Text("map") != quest->mapId || map->slots[quest->slot].open < rank ||
        rank < 0) {
        return Reply::Error(kErrorNoEntryMap, "the quest is not open");
    }
    int cost = quest->ap + rank;
    if (player->GetInt("ap") < cost) return Reply::Error(kErrorApNotEnough, "not enough stamina");
    // A full bar gets its time stamp now, while one already below the maximum keeps the earlier
    // one. The test has to see the stamina before the cost is taken.
    if (player->GetInt("ap") >= player->GetInt("am")) player->SetU32("au", request.now);
    player->SetInt("ap", player->GetInt("ap") - cost);
    player->questMap = quest->mapId;
    player->questId = quest->id;
    player->questRank = rank;

    Reply reply;
    WriteStatus(*player, reply);
    JsonAllocator& allocator = reply.Allocator();
    JsonValue start = MakeObject();
    PutInt(start, "tc", quest->islands, allocator);
    JsonValue boxes = MakeObject();
    for (size_t i = 0; i < quest->boxes.size(); ++i)
        PutInt(boxes, "d" + std::to_string(i), quest->boxes[i], allocator);
    PutValue(start, "dr", boxes, allocator);
    JsonValue islands = MakeObject();
    for (int row = 0; row < quest->islands; ++row) {
        JsonValue slots = MakeObject();
        // Every third slot is set, shifted by one with each row: row 0 sets p0, p3, p6 and p9, row
        // 1 sets p2, p5 and p8.
        for (int i = 0; i < 10; ++i)
            PutInt(slots, "p" + std::to_string(i), (i + row) % 3 == 0 ? 1 : 0, allocator);
        PutValue(islands, "ic" + std::to_string(row), slots, allocator);
    }
    PutValue(start, "tl", islands, allocator);
    reply.SetTop("qsta", start);
    return reply;
}

// Settles the stored quest: money and experience, level, the map's progress, then the rewards, and
// last the reply. The values of questEndOverride replace the reckoned ones where they are set.
std::optional<Reply> GameState::OnQuestEnd(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const QuestOffer* quest = FindOffer(mCatalogue.quests, player->questId);
    MapProgress* map = quest ? FindMap(*player, quest->mapId) : nullptr;
    if (!quest || !map) return Reply::Error(kErrorNoEntryMap, "no quest was started");
    int rank = player->questRank;
    // Cleared before anything is given, so one start is settled once.
    player->questId.clear();
    player->questMap.clear();

    // Taking the override out leaves an empty one behind, so it holds for a single quest end.
    Player::QuestEndOverride given = std::exchange(player->questEndOverride, {});
    // Rank counts from 0: a quest worth 100 money ended at rank 2 with a "tm" of 40 pays 100 * 3 +
    // 40 = 340.
    int money = given.money.value_or(quest->money * (rank + 1) + static_cast<int>(request.Int("tm")));
    int exp = given.exp.value_or(quest->exp * (rank + 1));
    player->SetInt("mo", player->GetInt("mo") + money);
    player->SetInt("ex", player->GetInt("ex") + exp);
    const int levelBefore = player->GetInt("lv");
    int level = levelBefore;
    // levelExp[n] is the total experience that takes level n to the next, and experience is not
    // used up. With 100 at index 1 and 250 at index 2, a level 1 player at 260 goes to level 3 in
    // one quest. The table's size ends the climb.
    while (static_cast<size_t>(level) < mCatalogue.levelExp.size() &&
           player->GetInt("ex") >= mCatalogue.levelExp[static_cast<size_t>(level)]) {
        ++level;
    }
    if (level > levelBefore) {
        player->SetInt("lv", level);
        player->SetInt("ap", std::max(player->GetInt("ap"), player->GetInt("am")));
        // The ranks reached give their rewards, unless a test set the list.
        if (!given.levelUpRewards) {
            std::vector<Player::QuestEndOverride::LevelUpReward> reached;
            for (const Catalogue::LevelReward& reward : mCatalogue.levelRewards) {
                // Going from level 3 to 5 gives the rewards of 4 and 5; level 3 itself is left
                // out.
                if (reward.level <= levelBefore || reward.level > level) continue;
                Give(*player, reward.itemId, reward.num, request.now);
                reached.push_back({reward.level, reward.itemId, reward.num});
            }
            if (!reached.empty()) given.levelUpRewards = std::move(reached);
        }
    }
    QuestSlot& slot = map->slots[quest->slot];
    // Has to be read before the next line raises cleared; below 0 means that no rank was cleared
    // yet.
    bool firstClear = slot.cleared < 0;
    slot.cleared = std::max(slot.cleared, rank);
    // Each rank has a bit in the masks, and the shift stops at 30 to stay clear of int's sign bit.
    // The rank just cleared is no longer new.
    slot.newMask &= ~(1 << std::min(rank, 30));
    // Only clearing the highest open rank opens another: with ranks up to 1 open, a clear of 1
    // opens 2 if maxRank allows, while a clear of 0 opens nothing.
    if (slot.open <= rank && rank < mCatalogue.maxRank) {
        slot.open = rank + 1;
        slot.newMask |= 1 << std::min(rank + 1, 30);
    }
    if (request.Int("sc") == 0) slot.starMask |= 1 << std::min(rank, 30);
    std::string newMap;
    if (firstClear) {
        // The next quest slot of the map opens, or the map the quest leads to.
        for (const QuestOffer& next : mCatalogue.quests) {
            // The check for a closed slot keeps the progress of one that is open already from
            // being overwritten.
            if (next.mapId == quest->mapId && next.slot == quest->slot + 1 &&
                map->slots[next.slot].open < 0) {
                map->slots[next.slot] = {0, -1, 0, 1};
            }
        }
        if (!quest->opensMap.empty() && !FindMap(*player, quest->opensMap)) {
            // This may add to player.maps and move its storage, so map and slot must not be used
            // from here on.
            OpenMap(*player, quest->opensMap);
            newMap = quest->opensMap;
        }
    }
    // These rewards are given even when an override lists other boxes; the override changes what
    // the result shows.
    for (const Reward& reward : quest->rewards) Give(*player, reward.id, reward.num, request.now);

    Reply reply;
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    WriteQuest(*player, reply);
    JsonAllocator& allocator = reply.Allocator();
    JsonValue end = MakeObject();
    PutInt(end, "mo", money, allocator);
    PutInt(end, "ex", exp, allocator);
    using Box = Player::QuestEndOverride::Box;
    const Box star = given.starReward.value_or(Box{});
    const Box hp = given.hpReward.value_or(Box{});
    PutInt(end, "lii", star.kind, allocator);
    PutText(end, "lid", star.id, allocator);
    PutInt(end, "lnu", star.num, allocator);
    PutInt(end, "ric", hp.kind, allocator);
    PutText(end, "rid", hp.id, allocator);
    PutInt(end, "rnu", hp.num, allocator);
    PutText(end, "nm", given.newMap.value_or(newMap), allocator);
    PutText(end, "ns", given.newShip.value_or(""), allocator);
    PutText(end, "fq", given.firstClearQuest.value_or(firstClear ? quest->id : ""), allocator);
    // 0 marks the clear as new: the area list announces what it unlocks.
    PutInt(end, "fr", given.firstClearNum.value_or(0), allocator);
    reply.SetTop("qend", end);
    std::vector<Box> boxes;
    if (given.rewards) {
        boxes = *given.rewards;
    } else {
        for (const Reward& reward : quest->rewards)
            boxes.push_back({reward.kind, reward.id, reward.num, false});
    }
    JsonValue rewards = EntryList(boxes, allocator, [&](JsonValue& entry, const Box& box) {
        PutInt(entry, "ic", box.kind, allocator);
        PutText(entry, "id", box.id, allocator);
        PutInt(entry, "nu", box.num, allocator);
        PutInt(entry, "ne", box.isNew ? 1 : 0, allocator);
    });
    reply.SetTop("reward", rewards);
    if (given.levelUpRewards) {
        using LevelUp = Player::QuestEndOverride::LevelUpReward;
        JsonValue block = MakeObject();
        PutInt(block, "ct", static_cast<int>(given.levelUpRewards->size()), allocator);
        JsonValue list =
            EntryList(*given.levelUpRewards, allocator, [&](JsonValue& entry, const LevelUp& reward) {
                PutInt(entry, "lv", reward.level, allocator);
                PutText(entry, "it", reward.itemId, allocator);
                PutInt(entry, "nu", reward.num, allocator);
            });
        PutValue(block, "li", list, allocator);
        reply.SetTop("lrd", block);
    }
    WriteItems(*player, reply);
    WriteLibraries(*player, reply);
    return reply;
}

// Forgets the quest without giving back the stamina that OnQuestStart took; a later OnQuestEnd
// then finds no started quest.
std::optional<Reply> GameState::OnQuestFailed(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    player->questId.clear();
    player->questMap.clear();
    Reply reply;
    WriteStatus(*player, reply);
    return reply;
}

// Offers the catalogue's helpers in two lists split at half the player's level, rounded down: for
// level 21 those below 10 are rookies.
std::optional<Reply> GameState::OnQuestHelper(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::vector<std::string> helpers;
    std::vector<std::string> rookies;
    for (const std::string& id : mCatalogue.helpers) {
        const Player* other = FindByUserId(id);
        // Friends are offered from the player's own friend list; listing them here too doubled them.
        const bool isFriend =
            std::find(player->friends.begin(), player->friends.end(), id) != player->friends.end();
        if (!other || id == player->UserId() || isFriend) continue;
        (other->GetInt("lv") < player->GetInt("lv") / 2 ? rookies : helpers).push_back(id);
    }
    Reply reply;
    WriteFriendList(helpers, "quhl", reply, request.now);
    WriteFriendList(rookies, "qhro", reply, request.now);
    return reply;
}

std::optional<Reply> GameState::OnQuestRival(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Reply reply;
    WriteFriendList(mCatalogue.rivals, "qrv", reply, request.now);
    // The quest id is added after WriteFriendList, which writes the block it goes into. The text
    // is copied into the reply's allocator because the request's string does not last as long as
    // the reply.
    JsonValue quest(request.Text("que").c_str(), reply.Allocator());
    reply.Block("qrv").AddMember("que", quest, reply.Allocator());
    return reply;
}

std::optional<Reply> GameState::OnMapOpen(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::string mapId = request.Text("map");
    const PricedOffer* offer = FindOffer(mCatalogue.maps, mapId);
    if (!offer) return Reply::Error(kErrorUnknownId, "no such map");
    bool byKey = request.action == 17;
    // The test for an empty key item is needed: Pay reads an empty id as the status value "sc" and
    // would take a point of that.
    if (byKey ? (offer->keyItem.empty() || !Pay(*player, offer->keyItem, 1)) : !PayOffer(*player, *offer)) {
        return Reply::Error(kErrorNotEnough, byKey ? "no key for this map" : "not enough items or money");
    }
    // Gives back the map the player has already, or a new one; using a key again thus keeps the
    // progress and only renews keyUseTime.
    MapProgress& map = OpenMap(*player, mapId);
    if (byKey) map.keyUseTime = request.now;
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    WriteQuest(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnGacha(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // A box that is exactly full may still draw: with 50 slots, 50 cards pass and 51 are refused.
    if (player->GetInt("cs") < static_cast<int>(player->cards.size())) {
        return Reply::Error(kErrorNotEnough, "the card box is over-full");
    }
    // Action 7 draws once more from the gacha drawn last, paid with the request's item.
    const GachaOffer* gacha =
        FindOffer(mCatalogue.gachas, request.action == 6 ? request.Text("gid") : player->lastGacha);
    // An empty pool is refused here because its size divides the draw counter below.
    if (!gacha || gacha->pool.empty()) return Reply::Error(kErrorUnknownId, "no such gacha");
    int draws = std::max<int64_t>(1, request.action == 6 ? request.Int("ct") : 1);
    std::string payItem =
        request.Has("ii") && !request.Text("ii").empty() ? request.Text("ii") : gacha->payItem;
    // The friend-point gacha names its cost as the friend-point item; the points are the status's "sc".
    if (payItem == kFriendPointItem) payItem.clear();
    int price = request.Has("in") && request.Int("in") > 0 ? static_cast<int>(request.Int("in"))
                                                           : gacha->payNum * draws;
    if (!Pay(*player, payItem, price)) return Reply::Error(kErrorNotEnough, "not enough to pay the gacha");
    // Set after the payment, so a refused draw does not change what action 7 repeats.
    player->lastGacha = gacha->id;

    Reply reply;
    JsonAllocator& allocator = reply.Allocator();
    JsonValue drawn = MakeObject();
    for (int n = 0; n < draws; ++n) {
        // Cards come from the pool in turn, not by chance, and the counter runs on over requests
        // and gachas. With a pool of 3 and a counter of 4, three draws take places 1, 2 and 0.
        const std::string& cardId = gacha->pool[player->gachaDraws++ % gacha->pool.size()];
        // Asked before Give, after which the card would be found each time. A second copy within
        // the same draw is thus not new.
        bool isNew = std::none_of(player->cards.begin(), player->cards.end(),
                                  [&](const Card& card) { return card.id == cardId; });
        Give(*player, cardId, 1, request.now);
        JsonValue entry = MakeObject();
        PutInt(entry, "ic", 1, allocator);
        PutText(entry, "id", cardId, allocator);
        PutInt(entry, "nu", 1, allocator);
        PutInt(entry, "ne", isNew ? 1 : 0, allocator);
        PutValue(drawn, EntryKey(static_cast<size_t>(n)), entry, allocator);
    }
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    WriteItems(*player, reply);
    JsonValue state = MakeObject();
    PutInt(state, "ty", gacha->rate, allocator);
    PutInt(state, "ct", draws, allocator);
    reply.SetTop("gacha", state);
    reply.SetTop("grwd", drawn);
    WriteLibraries(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnUseItem(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const PricedOffer* use = FindOffer(mCatalogue.itemUses, request.Text("use"));
    if (!use) return Reply::Error(kErrorUnknownId, "no such item use");
    if (use->effect == "stamina" && player->GetInt("ap") >= player->GetInt("am")) {
        return Reply::Error(kErrorApFull, "stamina is full");
    }
    if (!Pay(*player, request.Text("ii"), static_cast<int>(std::max<int64_t>(1, request.Int("in"))))) {
        return Reply::Error(kErrorNotEnough, "not enough items");
    }
    if (use->effect == "stamina") {
        player->SetInt("ap", player->GetInt("am"));
        player->SetU32("au", request.now);
    } else if (use->effect == "battlePoints") {
        // Raises the battle points to 5 and leaves a higher count alone.
        player->SetInt("bp", std::max(player->GetInt("bp"), 5));
        player->SetU32("bu", request.now);
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnShop(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const GoodsOffer* goods = FindOffer(mCatalogue.goods, request.Text("gid"));
    if (!goods) return Reply::Error(kErrorUnknownId, "no such goods");
    if (!Pay(*player, goods->payItem, goods->payNum))
        return Reply::Error(kErrorNotEnough, "not enough to pay");
    if (goods->cardSlots > 0) player->SetInt("cs", player->GetInt("cs") + goods->cardSlots);
    if (!goods->giveItem.empty()) Give(*player, goods->giveItem, goods->giveNum, request.now);
    auto count = std::find_if(player->buyCounts.begin(), player->buyCounts.end(),
                              [&](const auto& entry) { return entry.first == goods->id; });
    if (count == player->buyCounts.end()) {
        player->buyCounts.emplace_back(goods->id, 1);
    } else {
        ++count->second;
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    WriteCards(*player, reply);
    WriteBuyCounts(*player, reply);
    return reply;
}

// Action 9 places an order, 10 buys it finished, and other actions collect the part. Collecting is
// a request of its own in either case, because action 10 only moves the finish time.
std::optional<Reply> GameState::OnPartOrder(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::string partId = request.Text("pa");
    auto order = std::find_if(player->orders.begin(), player->orders.end(),
                              [&](const PartOrder& entry) { return entry.partId == partId; });
    if (request.action == 9) {
        const PricedOffer* part = FindOffer(mCatalogue.parts, partId);
        if (!part) return Reply::Error(kErrorUnknownId, "no such part");
        if (!PayOffer(*player, *part)) return Reply::Error(kErrorNotEnough, "not enough items or money");
        player->orders.push_back({partId, request.now + part->seconds});
    } else if (order == player->orders.end()) {
        return Reply::Error(kErrorUnknownId, "no order for this part");
    } else if (request.action == 10) {
        if (order->finishTime <= request.now) return Reply::Error(kErrorBuildUpParts, "the part is finished");
        // The price at the server's clock: a client that offers less (a stale price) is refused.
        if (request.Int("nu") <
            FinishNowGems(static_cast<int64_t>(order->finishTime) - static_cast<int64_t>(request.now)))
            return Reply::Error(kErrorNotEnough, "fewer gems than finishing now costs");
        // Naming either gem id makes Pay draw on both kinds, the free ones first.
        if (!Pay(*player, kGemItems[1], static_cast<int>(request.Int("nu")))) {
            return Reply::Error(kErrorNotEnough, "not enough gems");
        }
        // Setting the finish time to now is enough: the collecting request accepts an order whose
        // time is not later than its own.
        order->finishTime = request.now;
    } else {
        if (order->finishTime > request.now) return Reply::Error(kErrorUnknownId, "the part is not finished");
        player->ownedParts.push_back(order->partId);
        player->orders.erase(order);
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    WriteOrders(*player, reply);
    WriteLibraries(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnShipBase(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const PricedOffer* base = FindOffer(mCatalogue.shipBases, request.Text("ba"));
    if (!base) return Reply::Error(kErrorUnknownId, "no such ship base");
    if (!Pay(*player, "money", base->money)) return Reply::Error(kErrorNotEnough, "not enough money");
    player->SetText("bd", base->id);
    Reply reply;
    WriteStatus(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnFriends(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Reply reply;
    WriteStatus(*player, reply);
    WriteFriendList(player->friends, "fri", reply, request.now);
    WriteFriendList(player->friendRequests, "frrq", reply, request.now);
    return reply;
}

// Lets a caller set the results of coming friend changes; OnFriendChange uses up one for each
// request, in the order queued.
void GameState::QueueFriendStatuses(std::initializer_list<int> statuses) {
    mFriendStatuses.insert(mFriendStatuses.end(), statuses.begin(), statuses.end());
}

// A friendship is held in both players' lists, so it is made and ended on both sides; a request
// stands only in the list of the player who was asked.
std::optional<Reply> GameState::OnFriendChange(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    int status = kFriendResultDone;
    if (!mFriendStatuses.empty()) {
        status = mFriendStatuses.front();
        mFriendStatuses.pop_front();
    }
    // A queued status other than done is answered without touching any list.
    if (status != kFriendResultDone) return FriendReply(*player, status, request.now);
    std::string targetId = request.Text("tid");
    Player* target = FindByUserId(targetId);
    if (!target || target == player) return Reply::Error(kErrorUnknownId, "no such player");
    std::string selfId = player->UserId();
    switch (request.action) {
        case 20:  // ask
            // Both limits are tested before anything changes, since asking back makes the
            // friendship at once.
            if (player->friends.size() >= kMaxFriends)
                return Reply::Error(kErrorFriendMaxMe, "friend list full");
            if (target->friends.size() >= kMaxFriends)
                return Reply::Error(kErrorFriendMaxTarget, "target full");
            if (Contains(player->friendRequests, targetId)) {
                // The target asked first: asking back makes both friends at once.
                Remove(player->friendRequests, targetId);
                if (!Contains(player->friends, targetId)) player->friends.push_back(targetId);
                if (!Contains(target->friends, selfId)) target->friends.push_back(selfId);
            } else if (!Contains(target->friendRequests, selfId) && !Contains(target->friends, selfId)) {
                target->friendRequests.push_back(selfId);
            }
            break;
        case 21:  // grant
            if (!Contains(player->friendRequests, targetId))
                return Reply::Error(kErrorUnknownId, "no such request");
            if (player->friends.size() >= kMaxFriends)
                return Reply::Error(kErrorFriendMaxMe, "friend list full");
            if (target->friends.size() >= kMaxFriends)
                return Reply::Error(kErrorFriendMaxTarget, "target full");
            // Taken out after both limits are passed, so a refused grant leaves the request
            // waiting.
            Remove(player->friendRequests, targetId);
            player->friends.push_back(targetId);
            if (!Contains(target->friends, selfId)) target->friends.push_back(selfId);
            break;
        case 22:  // cancel a friendship
            Remove(player->friends, targetId);
            Remove(target->friends, selfId);
            break;
        default:  // refuse a request
            Remove(player->friendRequests, targetId);
            break;
    }
    return FriendReply(*player, kFriendResultDone, request.now);
}

Reply GameState::FriendReply(Player& player, int status, uint32_t now) const {
    Reply reply;
    WriteStatus(player, reply);
    WriteFriendList(player.friends, "fri", reply, now);
    WriteFriendList(player.friendRequests, "frrq", reply, now);
    JsonValue result = MakeObject();
    PutInt(result, "st", status, reply.Allocator());
    reply.SetTop("frlt", result);
    return reply;
}

std::optional<Reply> GameState::OnFriendSearch(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::vector<std::string> found;
    std::string targetId = request.Text("tid");
    // The player's own id is found too: the client shows it and keeps its request button dark.
    if (FindByUserId(targetId)) found.push_back(targetId);
    Reply reply;
    WriteFriendList(found, "fsea", reply, request.now);
    return reply;
}

// Action 25 receives the presents named in "pid" and then lists the rest; other actions only list.
std::optional<Reply> GameState::OnPresents(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Reply reply;
    if (request.action == 25) {
        std::vector<std::string> chosen;
        std::string list = request.Text("pid");
        // Splits at commas and drops empty pieces: "a,,b" names a and b.
        for (size_t start = 0; start < list.size();) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            if (comma > start) chosen.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
        JsonAllocator& allocator = reply.Allocator();
        JsonValue texts = MakeObject();
        int received = 0;
        for (const std::string& id : chosen) {
            auto present = std::find_if(player->presents.begin(), player->presents.end(),
                                        [&](const Present& entry) { return entry.id == id; });
            // An id that is unknown, or named a second time after its present was taken, is passed
            // over.
            if (present == player->presents.end()) continue;
            Give(*player, present->itemId, present->num, request.now);
            // The result lists the ids of the presents received, in the order asked.
            PutText(texts, EntryKey(static_cast<size_t>(received++)), present->id, allocator);
            // Last of the steps, since it ends the entry that present points to.
            player->presents.erase(present);
        }
        JsonValue result = MakeObject();
        PutInt(result, "ct", received, allocator);
        PutValue(result, "list", texts, allocator);
        reply.SetTop("prlt", result);
        WriteStatus(*player, reply);
        WriteItems(*player, reply);
        WriteCards(*player, reply);
    }
    WritePresents(*player, reply);
    return reply;
}

// Renews or keeps the rival list, then sends it with each rival's figures and the player's marks.
// The rivals themselves come from the catalogue; a renewal only resets the marks and the time.
std::optional<Reply> GameState::OnDuelList(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // A renewal by item ("re") pays the renewal cost, which "ii" and "in" must name; other requests pay
    // nothing and get the current list with its marks while it is current and not all attacked.
    const bool renewal = request.Int("re") != 0;
    if (renewal) {
        auto cost = mDuelRules.itemUses.find(kDuelRenewalCost);
        if (cost == mDuelRules.itemUses.end() || request.Text("ii") != cost->second.first ||
            request.Int("in") != cost->second.second) {
            return Reply::Error(kErrorUnknownId, "not the renewal cost");
        }
        if (!Pay(*player, cost->second.first, cost->second.second)) {
            return Reply::Error(kErrorNotEnough, "not enough items");
        }
    }
    // Widened to 64 bits so that the sum cannot wrap. A missing duelListRefresh reads as 0, which
    // makes a list out of date at once.
    const bool timedOut = static_cast<int64_t>(request.now) >=
                          static_cast<int64_t>(player->GetU32("pt")) + mDuelRules.Constant("duelListRefresh");
    // A rival only scouted (mark 1) holds the list in place. An empty rival list counts as all
    // attacked.
    const bool allAttacked =
        std::all_of(mCatalogue.rivals.begin(), mCatalogue.rivals.end(),
                    [&](const std::string& id) { return player->DuelMarkOf(id, 0) >= 2; });
    if (renewal || timedOut || allAttacked) {
        // A new list forgets what was scouted and attacked on the old one.
        player->SetU32("pt", request.now);
        // Marks with a time belong to defence-log entries and stay, so a new list does not allow
        // the same attack to be answered twice.
        std::erase_if(player->duelMarks, [](const Player::DuelMark& mark) { return mark.time == 0; });
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    WriteFriendList(mCatalogue.rivals, "pvl", reply, request.now);
    // The duel list is the block itself, with the duel figures of each rival.
    JsonValue& list = reply.Block("pvl");
    // WriteFriendList puts the entries under "li". They are copied out first, because emptying the
    // block on the next line destroys them.
    JsonValue entries(list["li"], reply.Allocator());
    list.SetObject();
    for (auto& entry : entries.GetObject()) {
        const Player* rival = FindByUserId(entry.value["id"].GetString());
        PutInt(entry.value, "kp", rival ? rival->GetInt("kp") : 0, reply.Allocator());
        PutInt(entry.value, "pw", rival ? static_cast<int64_t>(rival->GetU32("pw")) : 0, reply.Allocator());
        int64_t battles = rival ? static_cast<int64_t>(rival->GetU32("pl")) : 0;
        // Losses are not stored: they are battles less wins, so 12 battles with 7 wins send 5.
        PutInt(entry.value, "vl", battles - (rival ? static_cast<int64_t>(rival->GetU32("pw")) : 0),
               reply.Allocator());
        PutInt(entry.value, "ia", player->DuelMarkOf(entry.value["id"].GetString(), 0), reply.Allocator());
        // AddMember moves entry.value away, so the figures have to be in it by now.
        list.AddMember(JsonValue(entry.name, reply.Allocator()), entry.value, reply.Allocator());
    }
    return reply;
}

std::optional<Reply> GameState::OnDuelLog(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // Entries of the log whose attacker is a known player, so that each lines up with its list entry.
    std::vector<std::string> ids;
    std::vector<const JsonValue*> seeds;
    for (const JsonValue& entry : mCatalogue.defenceLog.GetArray()) {
        if (entry.IsObject() && entry.HasMember("id") && entry["id"].IsString() &&
            FindByUserId(entry["id"].GetString())) {
            // ids and seeds grow together, so position n means the same attack in both.
            ids.push_back(entry["id"].GetString());
            seeds.push_back(&entry);
        }
    }
    Reply reply;
    WriteFriendList(ids, "pvh", reply, request.now);
    JsonValue& list = reply.Block("pvh")["li"];
    for (size_t n = 0; n < seeds.size(); ++n) {
        const JsonValue& seed = *seeds[n];
        // Relies on WriteFriendList having numbered its entries in the order of ids.
        JsonValue& entry = list[EntryKey(n).c_str()];
        for (const auto& member : seed.GetObject()) {
            std::string name = member.name.GetString();
            // The list entry has its id already, and "rv" is left for the end, where it is merged
            // with the player's mark.
            if (name == "id") continue;
            if (name == "ti" && member.value.IsNumber()) {
                PutU32(entry, name, static_cast<uint32_t>(member.value.GetDouble()), reply.Allocator());
            } else if (name == "rv") {
                continue;
            } else {
                JsonValue value(member.value, reply.Allocator());
                PutValue(entry, name, value, reply.Allocator());
            }
        }
        // The seed's mark, or what the player scouted or struck back since.
        const uint32_t time =
            seed.HasMember("ti") && seed["ti"].IsNumber() ? static_cast<uint32_t>(seed["ti"].GetDouble()) : 0;
        const int seeded =
            seed.HasMember("rv") && seed["rv"].IsNumber() ? static_cast<int>(seed["rv"].GetDouble()) : 0;
        // The higher mark wins: a seed of 1 and a duel started since (2) send 2.
        PutInt(entry, "rv", std::max(seeded, player->DuelMarkOf(ids[n], time)), reply.Allocator());
    }
    return reply;
}

}  // namespace devserver
