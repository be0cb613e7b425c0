/*
 * Builds the server's players, catalogue and settings from JSON seed files and keeps the players
 * up to date in memory. Load parses the files into locals first and moves them into the members
 * only when every required part is good. ParsePlayer turns a seed object into a Player, both for
 * the seeded players and, from the kept "newPlayer" template, whenever CreatePlayer or ResetPlayer
 * needs a fresh one. A player's status stays a JSON object, which the Get and Set methods read and
 * change by key. The methods below take no lock themselves.
 */
#include "devserver/GameState.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";
constexpr const char* kStateFile = "state.json";
constexpr const char* kCatalogueFile = "catalogue.json";

// Status keys whose values are unsigned 32-bit times or counters, sent as decimal text.
constexpr std::array<const char*, 10> kStatusU32Keys = {"au", "li", "bu", "ku", "du",
                                                        "pw", "pl", "pt", "st", "sf"};

// Decides in ParsePlayer which status values are rewritten as decimal text and which are copied as
// they stand.
bool IsU32Key(std::string_view key) {
    return std::find(kStatusU32Keys.begin(), kStatusU32Keys.end(), key) != kStatusU32Keys.end();
}

// Only a JSON number counts: the text "5" and the boolean true both give the fallback. Going
// through double accepts a fraction as well and cuts it towards zero, so 2.9 reads as 2.
int ReadInt(const JsonValue& object, const char* key, int fallback) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsNumber()) return fallback;
    return static_cast<int>(found->value.GetDouble());
}

double ReadDouble(const JsonValue& object, const char* key, double fallback) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsNumber()) return fallback;
    return found->value.GetDouble();
}

std::string ReadText(const JsonValue& object, const char* key) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) return {};
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// A time or bit word given as a number or as decimal text.
uint32_t ReadU32(const JsonValue& object, const char* key) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return 0;
    if (found->value.IsNumber()) return static_cast<uint32_t>(found->value.GetDouble());
    // Text that does not start with a number gives 0, the same as a missing key, so callers cannot
    // tell the two apart.
    if (found->value.IsString())
        return static_cast<uint32_t>(std::strtoul(found->value.GetString(), nullptr, 10));
    return 0;
}

std::vector<std::string> ReadTextList(const JsonValue& object, const char* key) {
    std::vector<std::string> list;
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsArray()) return list;
    for (const JsonValue& entry : found->value.GetArray()) {
        if (entry.IsString()) list.emplace_back(entry.GetString(), entry.GetStringLength());
    }
    return list;
}

// The pointer leads into the caller's document and holds only as long as that document lives
// unchanged. A key of another type counts as missing, so callers simply skip the section.
const JsonValue* ReadArray(const JsonValue& object, const char* key) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}

// Reads and parses one JSON object file; false with a logged error.
bool ReadJsonFile(const std::filesystem::path& file, rapidjson::Document& document) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "cannot read %s", file.string().c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    document.Parse(text.str().c_str());
    // A top-level array parses without an error and is caught by the second test; the log line
    // then carries the parser's text for no error. An empty file is a parse error.
    if (document.HasParseError() || !document.IsObject()) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "%s is not a JSON object (%s at %zu)",
                       file.string().c_str(), rapidjson::GetParseError_En(document.GetParseError()),
                       document.GetErrorOffset());
        return false;
    }
    return true;
}

std::vector<PricedOffer> ReadPriced(const JsonValue& object, const char* key) {
    std::vector<PricedOffer> offers;
    if (const JsonValue* list = ReadArray(object, key)) {
        for (const JsonValue& entry : list->GetArray()) {
            // The offer goes in with an empty payItems list, which is then filled through
            // offers.back(). The values are positional and must follow the field order of
            // PricedOffer.
            offers.push_back({ReadText(entry, "id"),
                              ReadInt(entry, "money", 0),
                              ReadU32(entry, "seconds"),
                              ReadText(entry, "keyItem"),
                              ReadText(entry, "effect"),
                              {}});
            if (const JsonValue* items = ReadArray(entry, "payItems")) {
                for (const JsonValue& item : items->GetArray())
                    offers.back().payItems.emplace_back(ReadText(item, "id"), ReadInt(item, "num", 0));
            }
        }
    }
    return offers;
}

LoginBonus ParseBonus(const JsonValue& entry) {
    LoginBonus bonus;
    bonus.id = ReadText(entry, "id");
    bonus.num = ReadInt(entry, "nu", 1);
    bonus.type = ReadInt(entry, "ty", 0);
    bonus.day = ReadInt(entry, "da", 0);
    return bonus;
}

// A seeded player; `isTemplate` for the seed of new players, whose id the server gives.
bool ParsePlayer(const JsonValue& seed, Player& player, bool isTemplate, std::string& error) {
    if (!seed.IsObject()) {
        error = "a player is not an object";
        return false;
    }
    player.deviceId = ReadText(seed, "device");
    player.networkId = ReadText(seed, "networkId");
    // Flags are seeded as numbers: 1 sets it, while a JSON true is not a number and reads as 0.
    // The card's "lo" below works the same way.
    player.tutorial = ReadInt(seed, "tutorial", 0) != 0;
    player.transferCode = ReadText(seed, "transferCode");
    player.transferLimit = ReadU32(seed, "transferLimit");

    // Made an object before the first check of the seed's status, so the Set methods can add
    // members to it even when parsing stops there.
    player.status.SetObject();
    auto status = seed.FindMember("status");
    if (status == seed.MemberEnd() || !status->value.IsObject()) {
        error = "a player has no \"status\" object";
        return false;
    }
    for (const auto& member : status->value.GetObject()) {
        std::string_view key(member.name.GetString(), member.name.GetStringLength());
        // These keys end up as decimal text whichever form the seed used: "au": 1700 and "au":
        // "1700" both become the text "1700".
        if (IsU32Key(key)) {
            player.SetU32(std::string(key).c_str(), ReadU32(status->value, std::string(key).c_str()));
        } else {
            // Name and value are deep copies in the player's own allocator, because the seed
            // document may be gone long before the player is. AddMember then takes both over,
            // which is why they are named variables.
            JsonValue name(member.name, player.status.GetAllocator());
            JsonValue value(member.value, player.status.GetAllocator());
            player.status.AddMember(name, value, player.status.GetAllocator());
        }
    }
    // The id has to be JSON text. A numeric id reads as empty and is refused here, since players
    // are looked up by comparing this text.
    if (!isTemplate && player.UserId().empty()) {
        error = "a player's status has no \"id\"";
        return false;
    }

    if (const JsonValue* cards = ReadArray(seed, "cards")) {
        for (const JsonValue& entry : cards->GetArray()) {
            Card card;
            card.serial = ReadInt(entry, "so", 0);
            card.id = ReadText(entry, "id");
            card.level = ReadInt(entry, "lv", 1);
            card.exp = ReadInt(entry, "ex", 0);
            card.skillLevel = ReadInt(entry, "sl", 1);
            card.passiveLevel = ReadInt(entry, "pa", 1);
            card.locked = ReadInt(entry, "lo", 0) != 0;
            card.getTime = ReadU32(entry, "gt");
            if (const JsonValue* decks = ReadArray(entry, "decks")) {
                // Bounded by the seed's list and by the fixed number of decks: surplus entries are
                // ignored, and a deck that is not listed or not a number keeps the card's default.
                for (rapidjson::SizeType k = 0; k < decks->Size() && k < kDeckCount; ++k) {
                    if ((*decks)[k].IsNumber()) card.decks[k] = (*decks)[k].GetInt();
                }
            }
            player.cards.push_back(std::move(card));
        }
    }
    if (const JsonValue* ships = ReadArray(seed, "ships")) {
        for (const JsonValue& entry : ships->GetArray()) {
            ShipDeck deck;
            deck.deckNo = ReadInt(entry, "sl", 0);
            if (const JsonValue* parts = ReadArray(entry, "parts")) {
                for (const JsonValue& part : parts->GetArray()) {
                    deck.parts.push_back({ReadText(part, "p"), ReadDouble(part, "x", 0.0),
                                          ReadDouble(part, "y", 0.0), ReadInt(part, "i", 0)});
                }
            }
            player.ships.push_back(std::move(deck));
        }
    }
    if (const JsonValue* orders = ReadArray(seed, "orders")) {
        for (const JsonValue& entry : orders->GetArray()) {
            player.orders.push_back({ReadText(entry, "id"), ReadU32(entry, "fi")});
        }
    }
    auto items = seed.FindMember("items");
    if (items != seed.MemberEnd() && items->value.IsObject()) {
        for (const auto& member : items->value.GetObject()) {
            if (member.value.IsNumber()) {
                player.items.emplace_back(member.name.GetString(), member.value.GetInt());
            }
        }
    }
    if (const JsonValue* maps = ReadArray(seed, "maps")) {
        for (const JsonValue& entry : maps->GetArray()) {
            MapProgress map;
            map.mapId = ReadText(entry, "mp");
            map.bossHave = ReadInt(entry, "bm", 0);
            map.bossClear = ReadInt(entry, "bc", 0);
            map.keyUseTime = ReadU32(entry, "ut");
            if (const JsonValue* slots = ReadArray(entry, "slots")) {
                // Surplus slots are ignored. A listed slot without "o" or "c" gets -1 there, not
                // 0; a slot that is not listed keeps the default of MapProgress.
                for (rapidjson::SizeType i = 0; i < slots->Size() && i < kQuestSlotCount; ++i) {
                    const JsonValue& slot = (*slots)[i];
                    map.slots[i] = {ReadInt(slot, "o", -1), ReadInt(slot, "c", -1), ReadInt(slot, "l", 0),
                                    ReadInt(slot, "n", 0)};
                }
            }
            player.maps.push_back(std::move(map));
        }
    }
    if (const JsonValue* presents = ReadArray(seed, "presents")) {
        for (const JsonValue& entry : presents->GetArray()) {
            player.presents.push_back({ReadText(entry, "id"), ReadText(entry, "it"), ReadInt(entry, "in", 1),
                                       ReadText(entry, "tx"), ReadU32(entry, "st")});
        }
    }
    player.friends = ReadTextList(seed, "friends");
    player.friendRequests = ReadTextList(seed, "friendRequests");
    // What the next new day's log-in reports beside the bonus: the "hrwd" values and the friend shares.
    auto reward = seed.FindMember("loginRewards");
    if (reward != seed.MemberEnd() && reward->value.IsObject()) {
        const JsonValue& r = reward->value;
        player.helperReward = {ReadInt(r, "ct", 0), ReadInt(r, "sc", 0), ReadInt(r, "cc", 0),
                               ReadText(r, "ci"), ReadInt(r, "cn", 0)};
        if (const JsonValue* shares = ReadArray(r, "frwd")) {
            for (const JsonValue& entry : shares->GetArray()) {
                player.friendShares.push_back(
                    {ReadText(entry, "na"), ReadText(entry, "it"), ReadInt(entry, "nm", 0)});
            }
        }
    }
    return true;
}

}  // namespace

std::string Player::UserId() const {
    return GetText("id");
}

// Reads number members only. A key that SetU32 wrote is text and gives 0 here, so times such as
// "au" must be read with GetU32, which takes both forms.
int Player::GetInt(const char* key) const {
    auto found = status.FindMember(key);
    if (found == status.MemberEnd() || !found->value.IsNumber()) return 0;
    return static_cast<int>(found->value.GetDouble());
}

uint32_t Player::GetU32(const char* key) const {
    return ReadU32(status, key);
}

std::string Player::GetText(const char* key) const {
    return ReadText(status, key);
}

// An existing member is overwritten in place whatever its type was, so a key that held text
// becomes a number.
void Player::SetInt(const char* key, int64_t value) {
    auto found = status.FindMember(key);
    if (found != status.MemberEnd()) {
        found->value.SetInt64(value);
    } else {
        PutInt(status, key, value, status.GetAllocator());
    }
}

void Player::SetU32(const char* key, uint32_t value) {
    SetText(key, std::to_string(value));
}

void Player::SetText(const char* key, std::string_view value) {
    auto found = status.FindMember(key);
    // Copies exactly value.size() bytes into the status allocator, so the view needs no
    // terminating null and may end its life after the call. Building the text adds no member, so
    // `found` stays valid.
    JsonValue text(value.data(), static_cast<rapidjson::SizeType>(value.size()), status.GetAllocator());
    if (found != status.MemberEnd()) {
        found->value = text;
    } else {
        PutValue(status, key, text, status.GetAllocator());
    }
}

int Player::ItemCount(std::string_view itemId) const {
    for (const auto& item : items) {
        if (item.first == itemId) return item.second;
    }
    return 0;
}

// Adds a signed change without a lower bound: spending 5 of 3 would leave -2, so a caller that
// takes items checks ItemCount first. An entry that reaches 0 stays in the list.
void Player::AddItem(std::string_view itemId, int delta) {
    for (auto& item : items) {
        if (item.first == itemId) {
            item.second += delta;
            return;
        }
    }
    items.emplace_back(std::string(itemId), delta);
}

Card* Player::FindCard(int serial) {
    for (Card& card : cards) {
        if (card.serial == serial) return &card;
    }
    return nullptr;
}

const Card* Player::FindCard(int serial) const {
    return const_cast<Player*>(this)->FindCard(serial);
}

GameState::GameState() {
    // Until Load fills the template it is an empty object rather than null, so member lookups on
    // it are allowed.
    mNewPlayer.SetObject();
}

GameState::~GameState() = default;

// Appends to the lists of `catalogue`, so it must be given an empty one. It changes no member of
// the state, which lets Load call it before it commits to anything.
bool GameState::LoadCatalogue(const std::filesystem::path& file, Catalogue& catalogue) const {
    rapidjson::Document document;
    if (!ReadJsonFile(file, document)) return false;
    if (const JsonValue* quests = ReadArray(document, "quests")) {
        for (const JsonValue& entry : quests->GetArray()) {
            QuestOffer quest;
            quest.id = ReadText(entry, "id");
            quest.mapId = ReadText(entry, "map");
            // Clamped to the range of the quest slots, so that the value always fits as an index
            // into a map's slots.
            quest.slot = std::clamp(ReadInt(entry, "slot", 0), 0, kQuestSlotCount - 1);
            quest.ap = ReadInt(entry, "ap", 0);
            quest.money = ReadInt(entry, "money", 0);
            quest.exp = ReadInt(entry, "exp", 0);
            quest.islands = std::clamp(ReadInt(entry, "islands", 0), 0, 2);
            if (const JsonValue* boxes = ReadArray(entry, "boxes")) {
                for (rapidjson::SizeType i = 0; i < boxes->Size() && i < quest.boxes.size(); ++i) {
                    if ((*boxes)[i].IsNumber()) quest.boxes[i] = (*boxes)[i].GetInt();
                }
            }
            if (const JsonValue* rewards = ReadArray(entry, "rewards")) {
                for (const JsonValue& reward : rewards->GetArray()) {
                    quest.rewards.push_back(
                        {ReadInt(reward, "ic", 0), ReadText(reward, "id"), ReadInt(reward, "nu", 0)});
                }
            }
            quest.opensMap = ReadText(entry, "opensMap");
            catalogue.quests.push_back(std::move(quest));
        }
    }
    catalogue.maxRank = std::max(0, ReadInt(document, "maxRank", 4));
    if (const JsonValue* levels = ReadArray(document, "levelExp")) {
        for (const JsonValue& exp : levels->GetArray()) {
            // An entry that is not a number is left out, and those after it move down one place.
            if (exp.IsNumber()) catalogue.levelExp.push_back(exp.GetInt());
        }
    }
    if (const JsonValue* rewards = ReadArray(document, "levelRewards")) {
        for (const JsonValue& entry : rewards->GetArray()) {
            catalogue.levelRewards.push_back(
                {ReadInt(entry, "lv", 0), ReadText(entry, "it"), ReadInt(entry, "nu", 0)});
        }
    }
    if (const JsonValue* gachas = ReadArray(document, "gachas")) {
        for (const JsonValue& entry : gachas->GetArray()) {
            catalogue.gachas.push_back({ReadText(entry, "id"), ReadText(entry, "payItem"),
                                        ReadInt(entry, "payNum", 0), ReadTextList(entry, "pool"),
                                        ReadInt(entry, "rate", 0)});
        }
    }
    if (const JsonValue* goods = ReadArray(document, "goods")) {
        for (const JsonValue& entry : goods->GetArray()) {
            // Goods and gem packs fill the same nine positions. Goods leave the last three (yen,
            // bonus item, bonus number) empty; packs below leave the payment item, its number and
            // the card slots empty. A change to the field order must be made in both lists.
            catalogue.goods.push_back({ReadText(entry, "id"), ReadText(entry, "payItem"),
                                       ReadInt(entry, "payNum", 0), ReadText(entry, "giveItem"),
                                       ReadInt(entry, "giveNum", 0), ReadInt(entry, "cardSlots", 0), 0, "",
                                       0});
        }
    }
    if (const JsonValue* packs = ReadArray(document, "gemPacks")) {
        for (const JsonValue& entry : packs->GetArray()) {
            catalogue.gemPacks.push_back({ReadText(entry, "id"), "", 0, ReadText(entry, "giveItem"),
                                          ReadInt(entry, "giveNum", 0), 0, ReadInt(entry, "yen", 0),
                                          ReadText(entry, "bonusItem"), ReadInt(entry, "bonusNum", 0)});
        }
    }
    catalogue.parts = ReadPriced(document, "parts");
    catalogue.shipBases = ReadPriced(document, "shipBases");
    catalogue.itemUses = ReadPriced(document, "itemUses");
    catalogue.maps = ReadPriced(document, "maps");
    catalogue.helpers = ReadTextList(document, "helpers");
    catalogue.rivals = ReadTextList(document, "rivals");
    catalogue.defenceLog.SetArray();
    if (const JsonValue* log = ReadArray(document, "defenceLog")) {
        // A deep copy into the catalogue's own allocator, since `document` ends with this method.
        // Without a "defenceLog" the value stays the empty array set above.
        catalogue.defenceLog.CopyFrom(*log, catalogue.defenceLog.GetAllocator());
    }
    return true;
}

bool GameState::Load(const std::filesystem::path& directory) {
    std::filesystem::path file = directory / kStateFile;
    rapidjson::Document seed;
    if (!ReadJsonFile(file, seed)) return false;
    // From here to the last check everything is read into locals. A false return therefore leaves
    // the players, the catalogue and the settings as they were before the call.
    Catalogue catalogue;
    if (!LoadCatalogue(directory / kCatalogueFile, catalogue)) return false;

    std::vector<std::unique_ptr<Player>> players;
    std::string error;
    if (const JsonValue* list = ReadArray(seed, "players")) {
        for (const JsonValue& entry : list->GetArray()) {
            auto player = std::make_unique<Player>();
            if (!ParsePlayer(entry, *player, false, error)) {
                eng::LogTagged(eng::LogLevel::Error, kTag, "seed state %s: %s", file.string().c_str(),
                               error.c_str());
                return false;
            }
            players.push_back(std::move(player));
        }
    }
    auto newPlayer = seed.FindMember("newPlayer");
    // A trial parse whose result is thrown away. It proves the template good once, so CreatePlayer
    // and ResetPlayer can go without checking the result of ParsePlayer.
    Player probe;
    if (newPlayer == seed.MemberEnd() || !ParsePlayer(newPlayer->value, probe, true, error)) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "seed state %s: \"newPlayer\" is missing or broken (%s)",
                       file.string().c_str(), error.c_str());
        return false;
    }

    // The point of no return: nothing below makes Load fail, and missing settings fall back to
    // defaults.
    mPlayers = std::move(players);
    mCatalogue = std::move(catalogue);
    // Without the master tables the card actions refuse every request.
    LoadCardRules(directory / ".." / "master");
    LoadMedalRules(directory / ".." / "master");
    // Without them a duel win takes nothing and scouting refuses.
    LoadDuelRules(directory / ".." / "master");
    // The template is kept as JSON, copied out of the local `seed`, and is parsed anew for each
    // fresh player.
    mNewPlayer.CopyFrom(newPlayer->value, mNewPlayer.GetAllocator());
    mStarterCards.clear();
    if (const JsonValue* starters = ReadArray(seed, "starters")) {
        for (const JsonValue& entry : starters->GetArray()) {
            std::vector<std::string> ids;
            if (entry.IsArray()) {
                for (const JsonValue& id : entry.GetArray()) {
                    if (id.IsString()) ids.emplace_back(id.GetString());
                }
            }
            // Added even when the entry is not an array or holds no text, so that each list keeps
            // the index it has in the seed.
            mStarterCards.push_back(std::move(ids));
        }
    }
    // There are always two calendars, empty if the seed has none, so indexes 0 and 1 are valid
    // after Load. A third one in the seed is ignored.
    mLoginCalendars.assign(2, {});
    auto calendars = seed.FindMember("loginCalendars");
    if (calendars != seed.MemberEnd() && calendars->value.IsArray()) {
        for (rapidjson::SizeType t = 0; t < calendars->value.Size() && t < 2; ++t) {
            if (!calendars->value[t].IsArray()) continue;
            for (const JsonValue& entry : calendars->value[t].GetArray())
                mLoginCalendars[t].push_back(ParseBonus(entry));
        }
    }
    mResourceVersion = ReadInt(seed, "resourceVersion", 1);
    mNotice = ReadText(seed, "notice");
    // At least 1, because RecoverStamina divides by it.
    mApRecoverySeconds = static_cast<uint32_t>(std::max(1, ReadInt(seed, "apRecoverySeconds", 300)));
    mTransferCodeSeconds = static_cast<uint32_t>(std::max(1, ReadInt(seed, "transferCodeSeconds", 86400)));
    mLoginHour = static_cast<uint32_t>(std::clamp(ReadInt(seed, "loginHour", 5), 0, 23));
    uint64_t highest = 0;
    for (const auto& player : mPlayers)
        highest = std::max<uint64_t>(highest, std::strtoull(player->UserId().c_str(), nullptr, 10));
    // New ids start above every seeded one. With players "1001" and "1005" and a firstNewUserId of
    // 2000 the next id is 2000; with a firstNewUserId of 1000 it is 1006. An id that is not a
    // number counts as 0.
    mNextUserId = std::max<uint64_t>(highest + 1, ReadU32(seed, "firstNewUserId"));
    return true;
}

std::optional<std::string> GameState::NetworkIdOf(std::string_view userId) const {
    const Player* player = FindByUserId(userId);
    // A known player without a network id gives an empty string; only an unknown user gives
    // nullopt.
    return player ? std::optional<std::string>(player->networkId) : std::nullopt;
}

const Player* GameState::FindByUserId(std::string_view userId) const {
    if (userId.empty()) return nullptr;
    for (const auto& player : mPlayers) {
        if (player->UserId() == userId) return player.get();
    }
    return nullptr;
}

Player* GameState::FindByUserId(std::string_view userId) {
    // The cast to const picks the other overload; without it the method would call itself for
    // ever.
    return const_cast<Player*>(static_cast<const GameState*>(this)->FindByUserId(userId));
}

Player* GameState::FindByDevice(std::string_view deviceId) {
    // A seeded player without a "device" has an empty device id, and an empty request would
    // otherwise match the first of them.
    if (deviceId.empty()) return nullptr;
    for (const auto& player : mPlayers) {
        if (player->deviceId == deviceId) return player.get();
    }
    return nullptr;
}

// The reference stays good when more players are added, because the list holds pointers and
// growing it does not move the Player objects. A second call with the same device makes a second
// player, so callers look with FindByDevice first.
Player& GameState::CreatePlayer(std::string_view deviceId, uint32_t now) {
    auto player = std::make_unique<Player>();
    std::string error;
    ParsePlayer(mNewPlayer, *player, true, error);  // checked when the seed was loaded
    player->deviceId = std::string(deviceId);
    player->networkId = NextNetworkId();
    // Set after ParsePlayer, which replaces the whole status; the same goes for the times below,
    // which start stamina recovery at `now` rather than at the seed's time.
    player->SetText("id", std::to_string(mNextUserId++));
    player->SetU32("au", now);
    player->SetU32("li", now);
    player->tutorial = true;
    mPlayers.push_back(std::move(player));
    return *mPlayers.back();
}

// Starts the player over from the template and carries over only the device id, the network id and
// the user id. Cards, items, maps, friends and any transfer code are replaced by what the template
// gives.
void GameState::ResetPlayer(Player& player, uint32_t now) {
    Player fresh;
    std::string error;
    ParsePlayer(mNewPlayer, fresh, true, error);  // checked when the seed was loaded
    fresh.deviceId = player.deviceId;
    fresh.networkId = player.networkId;
    fresh.SetText("id", player.UserId());
    fresh.SetU32("au", now);
    fresh.SetU32("li", now);
    fresh.tutorial = true;
    // Assigned in place, so references to the player stay valid, but pointers to its cards, such
    // as those from FindCard, do not.
    player = std::move(fresh);
}

std::string GameState::NextNetworkId() {
    // Distinct per issue and not guessable from the user id; the dev server needs no more than that.
    uint64_t value = 0x9E3779B97F4A7C15ull * (++mIssuedIds) ^ 0xD1B54A32D192ED03ull;
    // Sixteen hex digits and the terminating null. The zero padding keeps each id at the same
    // length. The multiplier above is odd, so different counts give different 64-bit values.
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, value);
    return text;
}

// Recovery is worked out on demand from the time in "au", not by a timer, so it must run before
// "ap" is read or spent. One point comes back per mApRecoverySeconds.
void GameState::RecoverStamina(Player& player, uint32_t now) const {
    int ap = player.GetInt("ap");
    int apMax = player.GetInt("am");
    uint32_t since = player.GetU32("au");
    if (ap >= apMax || now <= since) {
        // While stamina is full the time moves along with `now`, so the hours spent full do not
        // count as recovery once points are used. If `now` is not after "au", nothing recovers,
        // and the unsigned subtraction below cannot wrap.
        if (ap >= apMax) player.SetU32("au", now);
        return;
    }
    uint32_t steps = (now - since) / mApRecoverySeconds;
    // The sum is taken in 64 bits so that a very long absence cannot overflow an int. On reaching
    // the maximum the surplus time is dropped.
    if (ap + static_cast<int64_t>(steps) >= apMax) {
        player.SetInt("ap", apMax);
        player.SetU32("au", now);
    } else {
        player.SetInt("ap", ap + static_cast<int>(steps));
        // Moves on by whole steps only and keeps the remainder. With 300 seconds a step, 3 of 10
        // points, "au" 1000 and `now` 1700, two steps give 5 points and "au" 1600, leaving 100
        // seconds towards the next point. Storing `now` instead would lose them at each call.
        player.SetU32("au", since + steps * mApRecoverySeconds);
    }
}

}  // namespace devserver
