/*
 * Applies the card rules of the master tables to three requests: raising a card's level with
 * material cards, evolving a card, and selling cards. LoadCardRules fills mCardRules, which the
 * handlers read, so it has to succeed before these requests can pass. A handler checks the cards
 * and any price first, then changes money and cards, then writes the changed blocks to the reply,
 * so a refusal leaves the player as it was. The readers at the end turn table fields into plain
 * values, with defaults for missing ones.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "devserver/GameState.h"
#include "devserver/MasterJson.h"
#include "engine/base/Log.h"
#include "rapidjson/error/en.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";
constexpr int kErrorNotEnough = 1012;  // too little money for the price
constexpr int kErrorUnknownId = 1016;  // the request names a card the player does not have
constexpr int kMaterialMax = 10;
// Charged per material and multiplied by a level: the base's current one for leveling, its maximum
// for evolving.
constexpr int kPricePerLevel = 100;
constexpr double kSameElementFoodRate = 1.5;
constexpr const char* kGiftItem = "it0003";  // the free gems a card leaves

// The serials of a comma-joined list; false for an entry that is not a number.
bool ParseSerials(const std::string& text, std::vector<int>& serials) {
    // Empty text gives true with no serials, so the caller has to check for an empty list. "3,,4"
    // fails on its empty entry, while "3,4," passes because getline yields nothing after the last
    // comma.
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) return false;
        char* end = nullptr;
        const long value = std::strtol(item.c_str(), &end, 10);
        if (!end || *end != '\0') return false;
        serials.push_back(static_cast<int>(value));
    }
    return true;
}

std::vector<std::string> TextList(const JsonValue& row, const char* key) {
    std::vector<std::string> list;
    auto found = row.FindMember(key);
    if (found == row.MemberEnd() || !found->value.IsArray()) return list;
    for (const JsonValue& entry : found->value.GetArray()) {
        if (entry.IsString()) list.emplace_back(entry.GetString());
    }
    return list;
}

}  // namespace

// Callers pass a card level as the index, or level + 1 for the cost of the next level. An unknown
// curve or an index outside it gives 0, which then counts as no food, no money or no further
// level.
int CardRules::Curve(const std::string& id, int index) const {
    auto found = curves.find(id);
    if (found == curves.end() || index < 0 || index >= static_cast<int>(found->second.size())) return 0;
    return found->second[static_cast<size_t>(index)];
}

// The rarity number is the index itself. An unknown rarity gives 1, so a card of that kind cannot
// gain levels.
int CardRules::MaxLevel(int rare) const {
    return rare >= 0 && rare < static_cast<int>(rarities.size()) ? rarities[static_cast<size_t>(rare)].first
                                                                 : 1;
}

int CardRules::SellGem(const Card& card) const {
    const int gems = card.rare >= 0 && card.rare < static_cast<int>(rarities.size())
                         ? rarities[static_cast<size_t>(card.rare)].second
                         : 0;
    // An evolution item leaves at most one gem: a table value of 5 becomes 1, and 0 stays 0.
    return card.evolutionItem ? std::min(gems, 1) : gems;
}

bool GameState::LoadCardRules(const std::filesystem::path& masterDirectory) {
    // Built in a local object and moved into mCardRules at the end, so a failed load keeps the
    // rules already in use.
    CardRules rules;
    rapidjson::Document cards, curves, rarities;
    if (!ReadMaster(masterDirectory / "card_list.json", cards) ||
        !ReadMaster(masterDirectory / "curve_list.json", curves) ||
        !ReadMaster(masterDirectory / "rare_list.json", rarities)) {
        return false;
    }
    // The second card table (the shop's and the gacha's cards) is optional.
    rapidjson::Document moreCards;
    const bool hasMore = ReadMaster(masterDirectory / "card_list2.json", moreCards);
    // The null stands for an absent second table. Rows are stored by id, so a card in both tables
    // ends up with the row of the second.
    for (const rapidjson::Document* table : {&cards, hasMore ? &moreCards : nullptr}) {
        if (!table) continue;
        for (const JsonValue& row : (*table)["rows"].GetArray()) {
            CardRules::Card card;
            card.rare = MasterInt(row, "rare");
            card.element = MasterInt(row, "element");
            card.evolutionItem = MasterInt(row, "evolutionItem") == 1;
            card.expCurve = MasterText(row, "expCurveId");
            card.foodCurve = MasterText(row, "foodCurveId");
            card.sellCurve = MasterText(row, "sellCurveId");
            card.evolutionId = MasterText(row, "evolutionId");
            card.materials = TextList(row, "materialId");
            rules.cards[MasterText(row, "id")] = std::move(card);
        }
    }
    for (const JsonValue& row : curves["rows"].GetArray()) {
        std::vector<int> values;
        auto list = row.FindMember("values");
        if (list != row.MemberEnd() && list->value.IsArray()) {
            // An entry that is not a number becomes 0 instead of being dropped, because a value's
            // position is the level it belongs to.
            for (const JsonValue& value : list->value.GetArray())
                values.push_back(value.IsNumber() ? static_cast<int>(value.GetDouble()) : 0);
        }
        rules.curves[MasterText(row, "id")] = std::move(values);
    }
    // The row's position is the rarity number, so the order of the table matters: its first row
    // serves rarity 0.
    for (const JsonValue& row : rarities["rows"].GetArray())
        rules.rarities.emplace_back(MasterInt(row, "maxLevel"), MasterInt(row, "sellGem"));
    mCardRules = std::move(rules);
    return true;
}

// Returns a refusal, or nullopt when the list is usable. Then serials holds one to ten different
// cards the player owns, none of them the base, locked or in a deck, and each with a master row.
// The handlers rely on this when they use FindCard and cards.at without checks. serials must come
// in empty, since parsing appends to it.
std::optional<Reply> GameState::CheckUsableCards(const Player& player, const std::string& list, int base,
                                                 std::vector<int>& serials) const {
    if (!ParseSerials(list, serials) || serials.empty() || static_cast<int>(serials.size()) > kMaterialMax)
        return Reply::Error(kErrorBadRequest, "the card list is not one to ten serials");
    std::set<int> seen;
    for (int serial : serials) {
        const Card* card = player.FindCard(serial);
        if (!card || serial == base || !seen.insert(serial).second)
            return Reply::Error(kErrorUnknownId, "card " + std::to_string(serial) + " cannot be used");
        const bool inDeck = std::any_of(card->decks.begin(), card->decks.end(), [](int p) { return p >= 0; });
        if (card->locked || inDeck)
            return Reply::Error(kErrorBadRequest,
                                "card " + std::to_string(serial) + " is locked or in a deck");
        if (mCardRules.cards.find(card->id) == mCardRules.cards.end())
            return Reply::Error(kErrorUnknownId, "no master card " + card->id);
    }
    return std::nullopt;
}

// Erasing shifts the cards behind a gap, so a Card pointer taken before this call must not be used
// after it.
void GameState::RemoveCards(Player& player, const std::vector<int>& serials) {
    const std::set<int> gone(serials.begin(), serials.end());
    player.cards.erase(std::remove_if(player.cards.begin(), player.cards.end(),
                                      [&](const Card& card) { return gone.count(card.serial) != 0; }),
                       player.cards.end());
}

// Feeds the cards in "el" to the base card "ba". Food and gems are summed while the materials
// still exist, and the price is checked before anything changes. A card's exp is its progress
// within the current level, not a total.
std::optional<Reply> GameState::OnCompositeLevel(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Card* base = player->FindCard(static_cast<int>(request.Int("ba")));
    if (!base) return Reply::Error(kErrorUnknownId, "no base card with serial " + request.Text("ba"));
    auto baseRule = mCardRules.cards.find(base->id);
    if (baseRule == mCardRules.cards.end())
        return Reply::Error(kErrorUnknownId, "no master card " + base->id);
    std::vector<int> serials;
    if (auto refused = CheckUsableCards(*player, request.Text("el"), base->serial, serials)) return refused;
    int64_t gain = 0;
    int gifts = 0;
    for (int serial : serials) {
        const CardRules::Card& rule = mCardRules.cards.at(player->FindCard(serial)->id);
        const int food = mCardRules.Curve(rule.foodCurve, player->FindCard(serial)->level);
        // A material of the base's element feeds half as much again, rounded down per card: food
        // 25 gives 37.
        gain += rule.element == baseRule->second.element
                    ? static_cast<int64_t>(std::floor(static_cast<double>(food) * kSameElementFoodRate))
                    : food;
        gifts += mCardRules.SellGem(rule);
    }
    // A base at level 5 with three materials costs 5 * 3 * 100 = 1500.
    const int64_t price =
        static_cast<int64_t>(base->level) * static_cast<int64_t>(serials.size()) * kPricePerLevel;
    if (player->GetInt("mo") < price) return Reply::Error(kErrorNotEnough, "not enough money");
    player->SetInt("mo", player->GetInt("mo") - price);
    RemoveCards(*player, serials);
    // The base is looked up again because the removal may have moved it. baseRule stays valid, as
    // it points into mCardRules.
    base = player->FindCard(static_cast<int>(request.Int("ba")));
    const int maxLevel = mCardRules.MaxLevel(baseRule->second.rare);
    int64_t left = static_cast<int64_t>(base->exp) + gain;
    // Each step pays for the next level out of what is left. At level 3 with 60 in hand, and costs
    // of 40 for level 4 and 60 for level 5, the card reaches level 4 and keeps 20. A cost of 0, as
    // Curve gives past its end, stops the climb; otherwise the remaining levels would be free.
    while (base->level < maxLevel) {
        const int need = mCardRules.Curve(baseRule->second.expCurve, base->level + 1);
        if (need <= 0 || left < need) break;
        left -= need;
        ++base->level;
    }
    // Experience left at the maximum level is dropped, though "ex" in the reply still reports the
    // full gain.
    base->exp = base->level >= maxLevel ? 0 : static_cast<int>(left);
    if (gifts > 0) player->AddItem(kGiftItem, gifts);
    Reply reply;
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    WriteItems(*player, reply);
    JsonValue& result = reply.Block("clrt");
    PutInt(result, "st", 0, reply.Allocator());
    PutInt(result, "ex", gain, reply.Allocator());
    if (gifts > 0) {
        JsonValue& gift = reply.Block("sellrwd");
        PutInt(gift, kGiftItem, gifts, reply.Allocator());
    }
    return reply;
}

// Turns a base at its maximum level into the card its rule names. The card keeps its serial, while
// level and exp start over. The materials leave no gems here, so the item block is not rewritten.
std::optional<Reply> GameState::OnCompositeEvolve(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Card* base = player->FindCard(static_cast<int>(request.Int("ba")));
    if (!base) return Reply::Error(kErrorUnknownId, "no base card with serial " + request.Text("ba"));
    auto baseRule = mCardRules.cards.find(base->id);
    if (baseRule == mCardRules.cards.end())
        return Reply::Error(kErrorUnknownId, "no master card " + base->id);
    const CardRules::Card& rule = baseRule->second;
    if (rule.evolutionId.empty() || mCardRules.cards.find(rule.evolutionId) == mCardRules.cards.end())
        return Reply::Error(kErrorBadRequest, base->id + " does not evolve");
    const int maxLevel = mCardRules.MaxLevel(rule.rare);
    if (base->level < maxLevel) return Reply::Error(kErrorBadRequest, "the base is below its maximum level");
    std::vector<int> serials;
    if (auto refused = CheckUsableCards(*player, request.Text("el"), base->serial, serials)) return refused;
    // The materials must be the recipe's cards, each as often as the recipe names it.
    std::multiset<std::string> wanted(rule.materials.begin(), rule.materials.end());
    // Multisets ignore order but not number: a recipe of A, A, B accepts B, A, A and refuses A, B.
    // An empty recipe can never be met, because CheckUsableCards refuses an empty list.
    std::multiset<std::string> given;
    for (int serial : serials) given.insert(player->FindCard(serial)->id);
    if (given != wanted)
        return Reply::Error(kErrorBadRequest, "the materials are not the recipe of " + base->id);
    const int64_t price =
        static_cast<int64_t>(maxLevel) * static_cast<int64_t>(serials.size()) * kPricePerLevel;
    if (player->GetInt("mo") < price) return Reply::Error(kErrorNotEnough, "not enough money");
    player->SetInt("mo", player->GetInt("mo") - price);
    RemoveCards(*player, serials);
    base = player->FindCard(static_cast<int>(request.Int("ba")));
    base->id = rule.evolutionId;
    base->level = 1;
    base->exp = 0;
    Reply reply;
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    JsonValue& result = reply.Block("crlt");
    PutInt(result, "ne", 1, reply.Allocator());
    return reply;
}

std::optional<Reply> GameState::OnSell(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::vector<int> serials;
    // A sale has no base card, so -1 fills that place.
    if (auto refused = CheckUsableCards(*player, request.Text("sl"), -1, serials)) return refused;
    int64_t money = 0;
    int gifts = 0;
    for (int serial : serials) {
        const Card* card = player->FindCard(serial);
        const CardRules::Card& rule = mCardRules.cards.at(card->id);
        money += mCardRules.Curve(rule.sellCurve, card->level);
        gifts += mCardRules.SellGem(rule);
    }
    player->SetInt("mo", player->GetInt("mo") + money);
    RemoveCards(*player, serials);
    if (gifts > 0) player->AddItem(kGiftItem, gifts);
    Reply reply;
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    WriteItems(*player, reply);
    if (gifts > 0) {
        JsonValue& gift = reply.Block("sellrwd");
        PutInt(gift, kGiftItem, gifts, reply.Allocator());
    }
    return reply;
}

// On true the document is an object with a "rows" array, so callers can go through the rows
// directly. A file that cannot be opened fails without a log entry, while one with unusable
// content is logged.
bool ReadMaster(const std::filesystem::path& file, rapidjson::Document& document) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    document.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.str().c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("rows") ||
        !document["rows"].IsArray()) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "%s is not a master table", file.string().c_str());
        return false;
    }
    return true;
}

std::string MasterText(const JsonValue& row, const char* key) {
    auto found = row.FindMember(key);
    return found != row.MemberEnd() && found->value.IsString() ? found->value.GetString() : "";
}

// Reading through GetDouble accepts both 3 and 3.0; a fraction is cut off, so 3.7 gives 3.
int MasterInt(const JsonValue& row, const char* key) {
    auto found = row.FindMember(key);
    return found != row.MemberEnd() && found->value.IsNumber() ? static_cast<int>(found->value.GetDouble())
                                                               : 0;
}

// Reads local time. Empty text, "0" and "-1" give -1, and so does text without all six numbers,
// such as a bare date.
time_t MasterTermTime(const std::string& text) {
    if (text.empty() || text == "0" || text == "-1") return -1;
    std::tm fields{};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6) {
        return -1;
    }
    // tm counts years from 1900 and months from 0, so 2015/4 becomes 115 and 3.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // A negative value lets mktime work out whether daylight saving applies; the initial 0 would
    // state that it does not.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

}  // namespace devserver
