// Duels on the player's state: 49 keeps what a win would take from the chosen rival, and 50 counts the
// battle into the day's duel figures, the win streak and the points, and gives the reach rewards of the
// reach in force whose need the day's highest points passed in that battle ("pvr").
#include <algorithm>
#include <ctime>
#include <string>

#include "devserver/GameState.h"
#include "devserver/MasterJson.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";
constexpr const char* kWinBonusCurve = "cvk0000";
constexpr int kWinClampCap = 100;  // the win bonus curve's index never goes past it
constexpr int64_t kSecondsPerDay = 86400;

// The local calendar day of a time (year and day of the year), the day the duel figures belong to.
int64_t LocalDay(int64_t time) {
    const time_t t = static_cast<time_t>(time);
    std::tm fields{};
    localtime_r(&t, &fields);
    return static_cast<int64_t>(fields.tm_year) * 1000 + fields.tm_yday;
}

}  // namespace

bool GameState::LoadDuelRules(const std::filesystem::path& masterDirectory) {
    DuelRules rules;
    rapidjson::Document reaches, rewards, constants;
    if (!ReadMaster(masterDirectory / "duelreach_list.json", reaches) ||
        !ReadMaster(masterDirectory / "reachreward_list.json", rewards) ||
        !ReadMaster(masterDirectory / "const_list.json", constants)) {
        return false;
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
    for (const JsonValue& row : constants["rows"].GetArray()) {
        const std::string name = MasterText(row, "name");
        if (name == "duelWinClamp") rules.winClamp = MasterInt(row, "value");
        if (name == "duelStealMinKp") rules.stealMin = MasterInt(row, "value");
        if (name == "duelStealMaxKp") rules.stealMax = MasterInt(row, "value");
    }
    mDuelRules = std::move(rules);
    return true;
}

const std::string* GameState::ReachGroupAt(uint32_t now) const {
    const DuelRules::Reach* open = nullptr;
    for (const DuelRules::Reach& reach : mDuelRules.reaches) {
        const time_t start = MasterTermTime(reach.termStart);
        const time_t end = MasterTermTime(reach.termEnd);
        if (start < 0 || end < 0) {
            open = &reach;  // the last one without a term stands when no term covers now
        } else if (static_cast<time_t>(now) >= start && static_cast<time_t>(now) <= end) {
            return &reach.group;
        }
    }
    return open ? &open->group : nullptr;
}

int GameState::WinBonus(int wins) const {
    const int top = std::clamp(mDuelRules.winClamp, 0, kWinClampCap);
    return mCardRules.Curve(kWinBonusCurve, std::clamp(wins, 0, top));
}

std::optional<Reply> GameState::OnDuelStart(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // What a win takes is the client's reckoning of the steal; it always falls within the steal's bounds.
    player->duelStake = std::clamp(static_cast<int>(request.Int("kp")), mDuelRules.stealMin,
                                   std::max(mDuelRules.stealMin, mDuelRules.stealMax));
    player->duelStarted = true;
    // The rival's ship and cards are the canned block.
    return std::nullopt;
}

std::optional<Reply> GameState::OnDuelEnd(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const bool won = request.Int("rs") != 0;
    if (!player->duelStarted) {
        eng::LogTagged(eng::LogLevel::Warning, kTag,
                       "duel end of %s without a duel start: a win takes no points",
                       player->UserId().c_str());
    }
    const int stake = player->duelStarted ? player->duelStake : 0;
    player->duelStarted = false;
    player->duelStake = 0;

    // A new day starts the figures from zero and keeps the day before's highest points only when it
    // was the day just before.
    const int64_t today = LocalDay(request.now);
    const int64_t stored = LocalDay(player->GetU32("ku"));
    if (player->GetU32("ku") == 0 || stored != today) {
        const bool yesterday = player->GetU32("ku") != 0 && stored == LocalDay(request.now - kSecondsPerDay);
        player->SetInt("km", yesterday ? player->GetInt("mk") : 0);
        player->SetInt("kp", 0);
        player->SetInt("mk", 0);
        player->SetInt("pl", 0);
        player->SetInt("pw", 0);
    }
    player->SetU32("ku", request.now);
    player->SetInt("pl", player->GetInt("pl") + 1);
    const int highestBefore = player->GetInt("mk");
    if (won) {
        const int streak = player->GetInt("wc") + 1;
        player->SetInt("wc", streak);
        player->SetInt("pw", player->GetInt("pw") + 1);
        player->SetInt("kp", player->GetInt("kp") + stake + WinBonus(streak));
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
    return reply;
}

}  // namespace devserver
