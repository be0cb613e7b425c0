/*
 * Turns player state into the JSON blocks of a reply. The Write methods build values with the
 * reply's allocator and attach them under short keys through SetTop, while the helpers above them
 * make the repeated shapes: lists, counted lists, count objects and bit words. WriteStatus also
 * changes the player, because it stores fresh counts before copying. WriteWholePlayer chains many
 * of these writers for a full state; a handler that changed one thing can call single ones.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "devserver/GameState.h"

namespace devserver {

namespace {

constexpr int kBitsPerWord = 32;
constexpr int kLibraryBits = kLibraryWords * kBitsPerWord;

// The number after an id's letters ("cd0012" -> 12); -1 when the id carries no number.
int IdNumber(std::string_view id, std::string_view prefix) {
    // An id with another prefix, or with nothing after it, gives -1, which SetBit later ignores.
    // The copy into a std::string supplies the terminating null that atoi needs and a string_view
    // does not promise.
    if (id.substr(0, prefix.size()) != prefix || id.size() == prefix.size()) return -1;
    return std::atoi(std::string(id.substr(prefix.size())).c_str());
}

// Marks one id number in the bit set. The range check keeps -1 and numbers past the last word from
// touching memory outside the array. Number 45 lands in word 1 (45 / 32) at bit 13 (45 % 32).
// Setting a bit twice changes nothing, so callers need not filter duplicates.
void SetBit(std::array<uint32_t, kLibraryWords>& words, int bit) {
    if (bit < 0 || bit >= kLibraryBits) return;
    words[bit / kBitsPerWord] |= 1u << (bit % kBitsPerWord);
}

// Trailing zero words are left out, but a zero word before a used one stays, so that each index
// keeps its meaning: with only word 2 set, "ma" is 3 and "f0" and "f1" are 0. An empty set gives
// "ma" 0 and no words.
void PutBitWords(JsonValue& block, const std::array<uint32_t, kLibraryWords>& words,
                 JsonAllocator& allocator) {
    int used = 0;
    for (int i = 0; i < kLibraryWords; ++i) {
        if (words[i] != 0) used = i + 1;
    }
    PutInt(block, "ma", used, allocator);
    for (int i = 0; i < used; ++i) PutU32(block, "f" + std::to_string(i), words[i], allocator);
}

// Login bonuses as a list block: one entry per bonus.
JsonValue BonusList(const std::vector<LoginBonus>& bonuses, JsonAllocator& allocator) {
    return EntryList(bonuses, allocator, [&](JsonValue& entry, const LoginBonus& bonus) {
        PutText(entry, "id", bonus.id, allocator);
        PutInt(entry, "nu", bonus.num, allocator);
        PutInt(entry, "ty", bonus.type, allocator);
        PutInt(entry, "da", bonus.day, allocator);
    });
}

// A counted list block: the number of entries ("ct"), then the entries ("li").
template <class Record, class Fill>
JsonValue CountedList(const std::vector<Record>& records, JsonAllocator& allocator, Fill fill) {
    // The count comes from the vector, not from what fill writes, so a list that skips records has
    // to count for itself, as WriteFriendList does.
    JsonValue block = MakeObject();
    PutInt(block, "ct", static_cast<int64_t>(records.size()), allocator);
    JsonValue list = EntryList(records, allocator, fill);
    PutValue(block, "li", list, allocator);
    return block;
}

// Counts by id ("item", "bct"): the block is an object of id to number.
JsonValue CountBlock(const std::vector<std::pair<std::string, int>>& counts, JsonAllocator& allocator) {
    JsonValue block = MakeObject();
    for (const auto& count : counts) PutInt(block, count.first, count.second, allocator);
    return block;
}

}  // namespace

// The card and friend counts are recomputed before the status is copied, so a handler that removes
// cards must do that before this call. The deep copy leaves the player's own status intact when
// the reply takes the value.
void GameState::WriteStatus(Player& player, Reply& reply) const {
    player.SetInt("us", static_cast<int64_t>(player.cards.size()));
    player.SetInt("fr", static_cast<int64_t>(player.friends.size()));
    JsonValue status(player.status, reply.Allocator());
    reply.SetTop("status", status);
}

void GameState::WriteCards(const Player& player, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = EntryList(player.cards, allocator, [&](JsonValue& entry, const Card& card) {
        PutInt(entry, "so", card.serial, allocator);
        PutText(entry, "id", card.id, allocator);
        PutInt(entry, "lv", card.level, allocator);
        PutInt(entry, "ex", card.exp, allocator);
        PutInt(entry, "sl", card.skillLevel, allocator);
        PutInt(entry, "pa", card.passiveLevel, allocator);
        // The card's place in each deck, as "d0", "d1" and so on. Place 0 is the leader's; a
        // negative number means the card is not in that deck.
        for (int k = 0; k < kDeckCount; ++k) PutInt(entry, "d" + std::to_string(k), card.decks[k], allocator);
        PutInt(entry, "lo", card.locked ? 1 : 0, allocator);
        PutU32(entry, "gt", card.getTime, allocator);
    });
    reply.SetTop("card", block);
}

void GameState::WriteShips(const Player& player, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = EntryList(player.ships, allocator, [&](JsonValue& entry, const ShipDeck& deck) {
        PutInt(entry, "sl", deck.deckNo, allocator);
        PutInt(entry, "pc", static_cast<int64_t>(deck.parts.size()), allocator);
        // Each part spreads over four numbered members, so part 0 gives "p0", "x0", "y0" and "i0";
        // "pc" tells how many such groups follow.
        for (size_t i = 0; i < deck.parts.size(); ++i) {
            std::string index = std::to_string(i);
            PutText(entry, "p" + index, deck.parts[i].id, allocator);
            PutFloat(entry, "x" + index, deck.parts[i].x, allocator);
            PutFloat(entry, "y" + index, deck.parts[i].y, allocator);
            PutInt(entry, "i" + index, deck.parts[i].flag, allocator);
        }
    });
    reply.SetTop("ship", block);
}

void GameState::WriteOrders(const Player& player, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = CountedList(player.orders, allocator, [&](JsonValue& entry, const PartOrder& order) {
        PutText(entry, "id", order.partId, allocator);
        PutU32(entry, "fi", order.finishTime, allocator);
    });
    reply.SetTop("order", block);
}

void GameState::WriteItems(const Player& player, Reply& reply) const {
    JsonValue block = CountBlock(player.items, reply.Allocator());
    reply.SetTop("item", block);
}

void GameState::WriteQuest(const Player& player, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = EntryList(player.maps, allocator, [&](JsonValue& entry, const MapProgress& map) {
        PutText(entry, "mp", map.mapId, allocator);
        PutInt(entry, "bm", map.bossHave, allocator);
        PutInt(entry, "bc", map.bossClear, allocator);
        PutU32(entry, "ut", map.keyUseTime, allocator);
        // Slots are written flat with the slot number as suffix: slot 2 gives "o2", "c2", "l2" and
        // "n2".
        for (int i = 0; i < kQuestSlotCount; ++i) {
            std::string slot = std::to_string(i);
            PutInt(entry, "o" + slot, map.slots[i].open, allocator);
            PutInt(entry, "c" + slot, map.slots[i].cleared, allocator);
            PutInt(entry, "l" + slot, map.slots[i].starMask, allocator);
            PutInt(entry, "n" + slot, map.slots[i].newMask, allocator);
        }
    });
    reply.SetTop("quest", block);
}

void GameState::WriteLibraries(const Player& player, Reply& reply) const {
    // Both sets are rebuilt from the player's current cards and parts on each call. The braces
    // zero them first, which matters because SetBit only adds bits.
    std::array<uint32_t, kLibraryWords> cards{};
    std::array<uint32_t, kLibraryWords> parts{};
    for (const Card& card : player.cards) SetBit(cards, IdNumber(card.id, "cd"));
    for (const ShipDeck& deck : player.ships) {
        for (const ShipPart& part : deck.parts) SetBit(parts, IdNumber(part.id, "pt"));
    }
    // Parts count from two places, the ship decks and ownedParts; a part found in both just sets
    // the same bit again.
    for (const std::string& part : player.ownedParts) SetBit(parts, IdNumber(part, "pt"));
    JsonValue lib = MakeObject();
    PutBitWords(lib, cards, reply.Allocator());
    reply.SetTop("lib", lib);
    JsonValue plib = MakeObject();
    PutBitWords(plib, parts, reply.Allocator());
    reply.SetTop("plib", plib);
}

void GameState::WritePresents(const Player& player, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = CountedList(player.presents, allocator, [&](JsonValue& entry, const Present& present) {
        PutText(entry, "id", present.id, allocator);
        PutText(entry, "tx", present.text, allocator);
        PutU32(entry, "st", present.time, allocator);
        PutText(entry, "it", present.itemId, allocator);
        PutInt(entry, "in", present.num, allocator);
    });
    reply.SetTop("pre", block);
}

// Builds the friend list and the request list alike; blockKey names the block in the reply. An id
// that finds no player is skipped, and count grows only with written entries, so the keys have no
// gaps: of three ids with the second unknown, the entries use EntryKey(0) and EntryKey(1), and
// "ct" is 2.
void GameState::WriteFriendList(const std::vector<std::string>& userIds, const char* blockKey, Reply& reply,
                                uint32_t now) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = MakeObject();
    JsonValue list = MakeObject();
    size_t count = 0;
    for (const std::string& userId : userIds) {
        const Player* other = FindByUserId(userId);
        if (!other) continue;
        JsonValue entry = MakeObject();
        PutText(entry, "id", other->UserId(), allocator);
        PutText(entry, "na", other->GetText("na"), allocator);
        PutInt(entry, "lv", other->GetInt("lv"), allocator);
        // The leader is the first card of the player's current deck.
        int deck = std::clamp(other->GetInt("de"), 0, kDeckCount - 1);
        // The clamp above keeps deck a valid index whatever number is stored. Without a card at
        // place 0 the leader stays null, and the entry falls back to an empty id and levels of 1.
        const Card* leader = nullptr;
        for (const Card& card : other->cards) {
            if (card.decks[deck] == 0) leader = &card;
        }
        PutText(entry, "le", leader ? leader->id : std::string(), allocator);
        PutInt(entry, "cl", leader ? leader->level : 1, allocator);
        PutInt(entry, "sl", leader ? leader->skillLevel : 1, allocator);
        PutInt(entry, "pl", leader ? leader->passiveLevel : 1, allocator);
        uint32_t lastLogin = other->GetU32("li");
        // The times are unsigned, so a login stamp later than now would wrap to a huge number
        // without this test. With now at 1000, a login at 400 gives 600 and one at 1200 gives 0.
        PutU32(entry, "ll", now > lastLogin ? now - lastLogin : 0, allocator);
        PutU32(entry, "lh", 0, allocator);
        PutU32(entry, "bt", 0, allocator);
        PutU32(entry, "bw", 0, allocator);
        PutValue(list, EntryKey(count++), entry, allocator);
    }
    PutInt(block, "ct", static_cast<int64_t>(count), allocator);
    PutValue(block, "li", list, allocator);
    reply.SetTop(blockKey, block);
}

void GameState::WriteBuyCounts(const Player& player, Reply& reply) const {
    JsonValue block = CountBlock(player.buyCounts, reply.Allocator());
    reply.SetTop("bct", block);
}

void GameState::WriteLoginBonus(const Player& player, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue given = BonusList(player.pendingBonus, allocator);
    reply.SetTop("lgb", given);
    JsonValue calendars = MakeObject();
    // Calendar 0 becomes two members, "ty0da" for the player's loginDays value and "ty0" for its
    // bonuses. loginDays must have an entry for each calendar.
    for (size_t t = 0; t < mLoginCalendars.size(); ++t) {
        std::string type = "ty" + std::to_string(t);
        PutInt(calendars, type + "da", player.loginDays[t], allocator);
        JsonValue days = BonusList(mLoginCalendars[t], allocator);
        PutValue(calendars, type, days, allocator);
    }
    reply.SetTop("lgbl", calendars);
}

void GameState::WriteHelperReward(const Player::HelperReward& reward,
                                  const std::vector<Player::FriendShare>& shares, Reply& reply) {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue helper = MakeObject();
    PutInt(helper, "ct", reward.helped, allocator);
    PutInt(helper, "sc", reward.coins, allocator);
    PutInt(helper, "cc", reward.countered, allocator);
    PutText(helper, "ci", reward.counterItem, allocator);
    PutInt(helper, "cn", reward.counterNum, allocator);
    reply.SetTop("hrwd", helper);
    JsonValue given = EntryList(shares, allocator, [&](JsonValue& entry, const Player::FriendShare& share) {
        PutText(entry, "na", share.name, allocator);
        PutText(entry, "it", share.itemId, allocator);
        PutInt(entry, "nm", share.num, allocator);
    });
    reply.SetTop("frwd", given);
}

void GameState::WriteStartUp(const Player& player, bool withNetworkId, Reply& reply) const {
    JsonValue startUp = MakeObject();
    PutInt(startUp, "st", player.tutorial ? 1 : 0, reply.Allocator());
    reply.SetTop("stup", startUp);
    // The block with the network id is added only when the caller asks for it; otherwise this
    // method writes "stup" alone.
    if (!withNetworkId) return;
    JsonValue user = MakeObject();
    PutText(user, "sc", player.networkId, reply.Allocator());
    reply.SetTop("ut", user);
}

void GameState::WriteTitleInfo(Reply& reply) const {
    JsonValue version = MakeObject();
    PutInt(version, "rv", mResourceVersion, reply.Allocator());
    reply.SetTop("ver", version);
    JsonValue info = MakeObject();
    PutText(info, "tx", mNotice, reply.Allocator());
    reply.SetTop("info", info);
}

// The player is not const because WriteStatus stores counts in it. Login bonuses, helper rewards
// and the start-up block are not included and need their own calls.
void GameState::WriteWholePlayer(Player& player, Reply& reply, uint32_t now) const {
    WriteStatus(player, reply);
    WriteCards(player, reply);
    WriteShips(player, reply);
    WriteQuest(player, reply);
    WriteItems(player, reply);
    WriteOrders(player, reply);
    WriteLibraries(player, reply);
    WriteFriendList(player.friends, "fri", reply, now);
    // The received requests too: the menus count them from the start.
    WriteFriendList(player.friendRequests, "frrq", reply, now);
    WritePresents(player, reply);
    WriteBuyCounts(player, reply);
    WriteMedals(player, nullptr, reply);
    WriteTitleInfo(reply);
}

}  // namespace devserver
