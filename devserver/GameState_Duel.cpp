// The duel actions that act on the state: scouting, the duel start and its end (the list and the log
// are in GameState_Play.cpp), with the duel rules read from the master tables. The end counts the battle
// into the day's duel figures, the win streak and the points, and gives the reach rewards of the reach
// in force whose need the day's highest points passed in that battle ("pvr").
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "devserver/GameState.h"
#include "devserver/MasterJson.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";
constexpr int kErrorNotEnough = 1012;  // too few items, gems or money for the price
constexpr int kErrorUnknownId = 1016;  // the request names nothing the catalogue or the player has
constexpr int kErrorDuelDone = 1017;   // the target was attacked already
constexpr int kCardDeckSize = 5;
constexpr int kPercent = 100;
constexpr const char* kPiratePointsItemId = "it0028";
constexpr int kDuelPointsBoxKind = 4;  // the box picture of the quests' item rewards
// A defence-log entry may be scouted and struck back for one day after its attack.
constexpr int64_t kLogEntrySeconds = 86400;
// The scouting cost of each day's element (0 none, 1 to 5), and the element of each weekday, Sunday first.
constexpr const char* kScoutCostByElement[] = {"iu0010", "iu0006", "iu0007", "iu0008", "iu0009", "iu0005"};
// The index is tm_wday, so Sunday is 0. Wednesday (3) gives element 2, whose scouting cost is
// "iu0007".
constexpr int kElementByWeekday[] = {0, 5, 1, 2, 3, 4, 0};
constexpr const char* kWinBonusCurve = "cvk0000";
constexpr int64_t kWinClampCap = 100;  // the win bonus curve's index never goes past it
constexpr uint32_t kSecondsPerDay = 86400;

// Days are counted in the server's local time zone, so the daily figures and the weekday element
// change at its local midnight.
std::tm LocalTime(uint32_t at) {
    const time_t t = at;
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

bool SameLocalDay(uint32_t a, uint32_t b) {
    const std::tm x = LocalTime(a);
    const std::tm y = LocalTime(b);
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

int DayElement(uint32_t now) {
    return kElementByWeekday[LocalTime(now).tm_wday];
}

// The player's points of today: the stored points count only on the day they were stamped.
int TodayKp(const Player& player, uint32_t now) {
    // OnDuelEnd is what resets the figures, so until the first battle of a new day ends, "kp"
    // still holds an earlier day's points and has to read as 0 here.
    return SameLocalDay(player.GetU32("ku"), now) ? player.GetInt("kp") : 0;
}

// An entry is known by its attacker and its attack time together, since one rival may stand in the
// log more than once. The first match wins, and the pointer leads into the log document, so it
// lasts only as long as that document stays unchanged.
const JsonValue* FindLogEntry(const rapidjson::Document& log, const std::string& userId, uint32_t time) {
    for (const JsonValue& entry : log.GetArray()) {
        if (!entry.IsObject() || !entry.HasMember("id") || !entry["id"].IsString() ||
            !entry.HasMember("ti") || !entry["ti"].IsNumber())
            continue;
        if (userId == entry["id"].GetString() && static_cast<uint32_t>(entry["ti"].GetDouble()) == time)
            return &entry;
    }
    return nullptr;
}

}  // namespace

int64_t DuelRules::Constant(const std::string& name) const {
    auto found = constants.find(name);
    return found == constants.end() ? 0 : found->second;
}

// The points a win takes grow with the rival's lead. With a rate of 10, an addition of 50 and
// limits of 20 and 100, own 1,000 against 1,300 gives 10 * 300 / 100 + 50 = 80; own 2,000 against
// 1,300 gives -70 + 50 = -20, which is raised to 20.
int DuelRules::StealKp(int own, int rival) const {
    const int64_t min = Constant("duelStealMinKp");
    const int64_t max = Constant("duelStealMaxKp");
    const int64_t v = Constant("duelStealKpRate") * (static_cast<int64_t>(rival) - own) / kPercent +
                      Constant("duelStealAddRate");
    // The minimum is tested first, so the result is defined even when the table's minimum is above
    // its maximum, where std::clamp's would not be.
    const int64_t result = v < min ? min : std::min(v, max);
    return static_cast<int>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

// Fills a local DuelRules and moves it into place at the very end, so a table that cannot be read
// leaves the rules in force as they were.
bool GameState::LoadDuelRules(const std::filesystem::path& masterDirectory) {
    DuelRules rules;
    rapidjson::Document constants, itemUses, reaches, rewards;
    if (!ReadMaster(masterDirectory / "const_list.json", constants) ||
        !ReadMaster(masterDirectory / "itemuse_list.json", itemUses) ||
        !ReadMaster(masterDirectory / "duelreach_list.json", reaches) ||
        !ReadMaster(masterDirectory / "reachreward_list.json", rewards)) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "no duel rules in %s", masterDirectory.string().c_str());
        return false;
    }
    for (const JsonValue& row : constants["rows"].GetArray()) {
        if (row.IsObject() && row.HasMember("name") && row["name"].IsString() && row.HasMember("value") &&
            row["value"].IsNumber())
            rules.constants[row["name"].GetString()] = static_cast<int64_t>(row["value"].GetDouble());
    }
    for (const JsonValue& row : itemUses["rows"].GetArray()) {
        if (!row.IsObject() || !row.HasMember("id") || !row["id"].IsString()) continue;
        // Items and counts are parallel arrays, and only the first pair is kept as the price. A
        // row without such a pair gets no entry.
        auto items = row.FindMember("itemId");
        auto counts = row.FindMember("count");
        if (items == row.MemberEnd() || counts == row.MemberEnd() || !items->value.IsArray() ||
            !counts->value.IsArray() || items->value.Empty() || counts->value.Empty() ||
            !items->value[0].IsString() || !counts->value[0].IsNumber())
            continue;
        rules.itemUses[row["id"].GetString()] = {items->value[0].GetString(),
                                                 static_cast<int>(counts->value[0].GetDouble())};
    }
    for (const JsonValue& row : reaches["rows"].GetArray()) {
        if (MasterInt(row, "enabled") == 0) continue;
        rules.reaches.push_back(
            {MasterText(row, "groupId"), MasterText(row, "termStart"), MasterText(row, "termEnd")});
    }
    for (const JsonValue& row : rewards["rows"].GetArray()) {
        rules.rewards.push_back({MasterText(row, "groupId"), MasterText(row, "itemId"),
                                 MasterInt(row, "count"), MasterInt(row, "points")});
    }
    mDuelRules = std::move(rules);
    return true;
}

// The first reach whose term covers now wins, both ends included. The pointer leads into
// mDuelRules and is good until the rules are loaded again; null means that no reach is in force.
const std::string* GameState::ReachGroupAt(uint32_t now) const {
    const DuelRules::Reach* open = nullptr;
    for (const DuelRules::Reach& reach : mDuelRules.reaches) {
        const time_t start = MasterTermTime(reach.termStart);
        const time_t end = MasterTermTime(reach.termEnd);
        // One end below 0 is enough for a row to count as having no term. It is only remembered,
        // because a later row may still cover now.
        if (start < 0 || end < 0) {
            open = &reach;  // the last one without a term stands when no term covers now
        } else if (static_cast<time_t>(now) >= start && static_cast<time_t>(now) <= end) {
            return &reach.group;
        }
    }
    return open ? &open->group : nullptr;
}

// The bonus is read from the card rules' curve at the number of wins in a row, held between 0 and
// the constant's cap: with a duelWinClamp of 10, the 14th win earns what the 10th did.
int GameState::WinBonus(int wins) const {
    const int64_t top = std::clamp<int64_t>(mDuelRules.Constant("duelWinClamp"), 0, kWinClampCap);
    return mCardRules.Curve(kWinBonusCurve, static_cast<int>(std::clamp<int64_t>(wins, 0, top)));
}

// The mark is 0 for an untouched target, 1 once scouted and 2 once attacked. Its key is the
// rival's id with the attack time of the log entry, or with time 0 for a rival on the duel list.
int Player::DuelMarkOf(std::string_view userId, uint32_t time) const {
    for (const DuelMark& mark : duelMarks) {
        if (mark.userId == userId && mark.time == time) return mark.state;
    }
    return 0;
}

void Player::SetDuelMark(std::string_view userId, uint32_t time, int state) {
    for (DuelMark& mark : duelMarks) {
        if (mark.userId == userId && mark.time == time) {
            // A mark only rises: scouting a rival that was attacked leaves it at 2, so the attack
            // is not forgotten.
            mark.state = std::max(mark.state, state);
            return;
        }
    }
    duelMarks.push_back({std::string(userId), time, state});
}

// Shared by scouting and duel start. An empty result means the target holds and rivalKp is set;
// otherwise the error reply is to be returned as it is, and rivalKp is untouched.
std::optional<Reply> GameState::CheckDuelTarget(const ActionRequest& request, const Player& player,
                                                int& rivalKp) const {
    const std::string id = request.Text("ra");
    const int64_t number = request.Int("lt");
    const Player* rival = FindByUserId(id);
    // The range is checked before the cast to 32 bits, where 4,294,967,297 would turn into 1 and
    // name another entry.
    if (!rival || id == player.UserId() || number < 0 || number > UINT32_MAX)
        return Reply::Error(kErrorUnknownId, "no such rival");
    const uint32_t time = static_cast<uint32_t>(number);
    // Time 0 means a rival on the duel list; other times name the attack in the defence log that
    // is to be struck back.
    if (time == 0) {
        if (std::find(mCatalogue.rivals.begin(), mCatalogue.rivals.end(), id) == mCatalogue.rivals.end())
            return Reply::Error(kErrorUnknownId, "the rival is not on the player's list");
        rivalKp = rival->GetInt("kp");
        return std::nullopt;
    }
    const JsonValue* entry = FindLogEntry(mCatalogue.defenceLog, id, time);
    if (!entry) return Reply::Error(kErrorUnknownId, "no such entry in the defence log");
    // The sum is taken in 64 bits so that it cannot wrap. An attack at 1,000,000 may be answered
    // up to and including 1,086,400.
    if (static_cast<int64_t>(time) + kLogEntrySeconds < static_cast<int64_t>(request.now))
        return Reply::Error(kErrorUnknownId, "the defence-log entry is older than a day");
    rivalKp = entry->HasMember("tk") && (*entry)["tk"].IsNumber()
                  ? static_cast<int>((*entry)["tk"].GetDouble())
                  : 0;
    return std::nullopt;
}

// Builds the "pve" block from the rival's present state, also when the target is a log entry; of
// that entry only the time is passed on.
void GameState::WriteDuelEnemy(const Player& rival, uint32_t time, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue enemy = MakeObject();
    PutText(enemy, "id", rival.UserId(), allocator);
    PutU32(enemy, "lt", time, allocator);
    PutText(enemy, "sb", rival.GetText("bd"), allocator);
    auto rate = rival.status.FindMember("cr");
    PutFloat(enemy, "cr",
             rate != rival.status.MemberEnd() && rate->value.IsNumber() ? rate->value.GetDouble() : 1.0,
             allocator);
    // The deck it defends with, in deck order.
    const int deck = std::clamp(rival.GetInt("de"), 0, kDeckCount - 1);
    std::vector<const Card*> cards;
    for (const Card& card : rival.cards) {
        // decks holds the card's place in each deck, and a negative place means that the card is
        // not in it. The deck number was clamped above, so it is a valid index.
        if (card.decks[static_cast<size_t>(deck)] >= 0) cards.push_back(&card);
    }
    std::sort(cards.begin(), cards.end(), [deck](const Card* a, const Card* b) {
        return a->decks[static_cast<size_t>(deck)] < b->decks[static_cast<size_t>(deck)];
    });
    if (cards.size() > static_cast<size_t>(kCardDeckSize)) cards.resize(kCardDeckSize);
    JsonValue list = EntryList(cards, allocator, [&](JsonValue& entry, const Card* card) {
        PutText(entry, "id", card->id, allocator);
        PutInt(entry, "lv", card->level, allocator);
        PutInt(entry, "sl", card->skillLevel, allocator);
        PutInt(entry, "pl", card->passiveLevel, allocator);
    });
    PutValue(enemy, "ca", list, allocator);
    // The ship it defends with, as deck 0.
    const int shipDeck = rival.GetInt("sh");
    // Holds one ship at most. With no ship of that deck number the list is written empty instead
    // of being left out.
    std::vector<const ShipDeck*> ships;
    for (const ShipDeck& one : rival.ships) {
        if (one.deckNo == shipDeck) {
            ships.push_back(&one);
            break;
        }
    }
    JsonValue shipList = EntryList(ships, allocator, [&](JsonValue& entry, const ShipDeck* one) {
        PutInt(entry, "sl", 0, allocator);
        PutInt(entry, "pc", static_cast<int64_t>(one->parts.size()), allocator);
        for (size_t i = 0; i < one->parts.size(); ++i) {
            const std::string index = std::to_string(i);
            PutText(entry, "p" + index, one->parts[i].id, allocator);
            PutFloat(entry, "x" + index, one->parts[i].x, allocator);
            PutFloat(entry, "y" + index, one->parts[i].y, allocator);
            PutInt(entry, "i" + index, one->parts[i].flag, allocator);
        }
    });
    PutValue(enemy, "sh", shipList, allocator);
    reply.SetTop("pve", enemy);
}

// Charges the day's cost on the first look and replies with the rival's deck and ship. Nothing is
// changed before the payment succeeds, so a refused request leaves the player as before.
std::optional<Reply> GameState::OnDuelScout(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    int rivalKp = 0;
    if (std::optional<Reply> refusal = CheckDuelTarget(request, *player, rivalKp)) return refusal;
    const std::string id = request.Text("ra");
    const uint32_t time = static_cast<uint32_t>(request.Int("lt"));
    // Looking again at a scouted rival costs nothing.
    if (player->DuelMarkOf(id, time) == 0) {
        auto cost = mDuelRules.itemUses.find(kScoutCostByElement[DayElement(request.now)]);
        if (cost == mDuelRules.itemUses.end()) return Reply::Error(kErrorUnknownId, "no scouting cost today");
        // The request must name the very price now in force, so a client that still shows an
        // earlier day's cost is refused rather than charged another item.
        if (request.Text("ii") != cost->second.first || request.Int("in") != cost->second.second)
            return Reply::Error(kErrorUnknownId, "not today's scouting cost");
        if (!Pay(*player, cost->second.first, cost->second.second))
            return Reply::Error(kErrorNotEnough, "not enough for the scouting");
        player->SetDuelMark(id, time, 1);
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    WriteDuelEnemy(*FindByUserId(id), time, reply);
    return reply;
}

// Fixes the stake before the battle and keeps it in duelStart for OnDuelEnd. Scouting first is not
// required: a mark of 0 or 1 may go on, 2 may not.
std::optional<Reply> GameState::OnDuelStart(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    int rivalKp = 0;
    if (std::optional<Reply> refusal = CheckDuelTarget(request, *player, rivalKp)) return refusal;
    const std::string id = request.Text("ra");
    const uint32_t time = static_cast<uint32_t>(request.Int("lt"));
    if (player->DuelMarkOf(id, time) >= 2)
        return Reply::Error(kErrorDuelDone, "the rival was attacked already");
    // The target counts as attacked from the start, so breaking off the battle does not give a
    // second try.
    player->SetDuelMark(id, time, 2);
    Player::DuelStart start;
    start.rivalId = id;
    start.time = time;
    start.element = DayElement(request.now);
    start.stealKp = mDuelRules.StealKp(TodayKp(*player, request.now), rivalKp);
    player->duelStart = start;
    Reply reply;
    WriteStatus(*player, reply);
    WriteDuelEnemy(*FindByUserId(id), time, reply);
    return reply;
}

// The order matters: take the stake, roll the day over, count the battle, add the points, then
// give the rewards crossed. The result comes from the request's "rs", where any value but 0 is a
// win.
std::optional<Reply> GameState::OnDuelEnd(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const bool won = request.Int("rs") != 0;
    if (!player->duelStart) {
        eng::LogTagged(eng::LogLevel::Warning, kTag,
                       "duel end of %s without a duel start: a win takes no points",
                       player->UserId().c_str());
    }
    // Without a pending start the battle still counts, and a win still earns the streak bonus;
    // only the stake is 0.
    const int stake = player->duelStart ? player->duelStart->stealKp : 0;
    // A start is used up by one end, so a repeated end cannot take the stake again.
    player->duelStart.reset();

    // A new day starts the figures from zero and keeps the day before's highest points only when it
    // was the day just before.
    const uint32_t stored = player->GetU32("ku");
    if (stored == 0 || !SameLocalDay(stored, request.now)) {
        // With figures stamped on Monday, a battle on Tuesday keeps Monday's highest points in
        // "km"; one on Wednesday sets "km" to 0.
        const bool yesterday = stored != 0 && SameLocalDay(stored, request.now - kSecondsPerDay);
        // Has to come before "mk" is cleared below.
        player->SetInt("km", yesterday ? player->GetInt("mk") : 0);
        player->SetInt("kp", 0);
        player->SetInt("mk", 0);
        player->SetU32("pl", 0);
        player->SetU32("pw", 0);
    }
    player->SetU32("ku", request.now);
    // The battle and win counts are unsigned status values, which travel as decimal text.
    player->SetU32("pl", player->GetU32("pl") + 1);
    // Read after the rollover, so on a new day it is 0 and the rewards can be reached again.
    const int highestBefore = player->GetInt("mk");
    int gained = 0;
    if (won) {
        // The streak is not part of the day's figures: it runs on over midnight until a loss.
        const int streak = player->GetInt("wc") + 1;
        player->SetInt("wc", streak);
        player->SetU32("pw", player->GetU32("pw") + 1);
        gained = stake + WinBonus(streak);
        player->SetInt("kp", player->GetInt("kp") + gained);
    } else {
        player->SetInt("wc", 0);
    }
    const int highest = std::max(highestBefore, player->GetInt("kp"));
    player->SetInt("mk", highest);

    Reply reply;
    JsonValue arrivals = MakeObject();
    int arrived = 0;
    if (const std::string* group = ReachGroupAt(request.now)) {
        for (const DuelRules::Reward& reward : mDuelRules.rewards) {
            // Takes the rewards above the old highest up to and including the new one: going from
            // 90 to 210 gives those at 100 and 200, but not those at 90 or 300.
            if (reward.group != *group || reward.points <= highestBefore || reward.points > highest) continue;
            Give(*player, reward.itemId, reward.count, request.now);
            JsonValue entry = MakeObject();
            PutText(entry, "id", reward.itemId, reply.Allocator());
            PutInt(entry, "nu", reward.count, reply.Allocator());
            PutInt(entry, "bo", reward.points, reply.Allocator());
            PutValue(arrivals, std::to_string(arrived++), entry, reply.Allocator());
        }
    }
    eng::LogTagged(eng::LogLevel::Info, kTag,
                   "duel end of %s: %s, %d points, day's highest %d, %d reach rewards",
                   player->UserId().c_str(), won ? "won" : "lost", player->GetInt("kp"), highest, arrived);
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    WriteItems(*player, reply);
    WriteLibraries(*player, reply);
    if (arrived > 0) reply.SetTop("pvr", arrivals);
    if (gained > 0) {
        // The result screen opens what the battle won as boxes and lists it: the points, as the pirate
        // points item (they are status, not given as an item).
        JsonAllocator& allocator = reply.Allocator();
        JsonValue box = MakeObject();
        PutInt(box, "ic", kDuelPointsBoxKind, allocator);
        PutText(box, "id", kPiratePointsItemId, allocator);
        PutInt(box, "nu", gained, allocator);
        PutInt(box, "ne", 0, allocator);
        JsonValue boxes = MakeObject();
        PutValue(boxes, EntryKey(0), box, allocator);
        reply.SetTop("reward", boxes);
    }
    return reply;
}

}  // namespace devserver
