// Medal trades: the events and offers of the content's medal tables, the player's trade counts, and
// the trade itself, which pays medals (item "it0027") by the step the count has reached.
#include <algorithm>
#include <ctime>
#include <string>

#include "devserver/GameState.h"
#include "devserver/MasterJson.h"
#include "engine/base/Log.h"

namespace devserver {

namespace {

constexpr const char* kTag = "devserver";
constexpr const char* kMedalItem = "it0027";
constexpr int kErrorNotEnough = 1012;  // too few medals for the step's price
constexpr int kErrorUnknownId = 1016;  // no such running event or offer
constexpr int kErrorLimit = 1013;      // the offer's trade limit is reached
constexpr int kStepCount = 10;
constexpr const char* kOfferTables[] = {"medalchara_list.json", "medalparts_list.json",
                                        "medalmaterial_list.json", "medaljewel_list.json"};

// An event without a full term runs as long as it is listed; one with a term runs with both ends
// included.
bool IsRunning(const MedalRules::Event& event, uint32_t now) {
    if (!event.listed) return false;
    const time_t start = MasterTermTime(event.termStart);
    const time_t end = MasterTermTime(event.termEnd);
    if (start < 0 || end < 0) return true;
    return static_cast<time_t>(now) >= start && static_cast<time_t>(now) <= end;
}

// The step of the next trade: the count while under the limit, the last allowed step at the limit,
// the tenth from then on; always one of the ten.
int StepOf(const MedalRules::Offer& offer, int count) {
    // With a limit of 3, counts 0, 1 and 2 give steps 0, 1 and 2, and 3 gives 2 again; with no
    // limit (-1) a count of 12 gives step 9.
    int step = count;
    if (count >= kStepCount) {
        step = kStepCount - 1;
    } else if (offer.limit != -1 && count >= offer.limit) {
        step = offer.limit - 1;
    }
    // Also covers a limit of 0, for which the branch above gives -1.
    return std::clamp(step, 0, kStepCount - 1);
}

}  // namespace

// Reads the events and the offer tables into a local MedalRules and replaces the rules in force at
// the end, so a table that cannot be read changes nothing.
bool GameState::LoadMedalRules(const std::filesystem::path& masterDirectory) {
    MedalRules rules;
    rapidjson::Document events;
    if (!ReadMaster(masterDirectory / "medalevent_list.json", events)) return false;
    for (const JsonValue& row : events["rows"].GetArray()) {
        MedalRules::Event event;
        event.group = MasterText(row, "offerGroup");
        event.listed = MasterInt(row, "enabled") != 0;
        event.termStart = MasterText(row, "termStart");
        event.termEnd = MasterText(row, "termEnd");
        rules.events[MasterText(row, "id")] = std::move(event);
    }
    for (const char* table : kOfferTables) {
        rapidjson::Document offers;
        if (!ReadMaster(masterDirectory / table, offers)) return false;
        for (const JsonValue& row : offers["rows"].GetArray()) {
            MedalRules::Offer offer;
            // Despite its name, the column is matched with an event's offerGroup, not with the
            // event's id.
            offer.group = MasterText(row, "eventId");
            offer.target = MasterText(row, "countKey");
            // An offer without a limit gets 0, which refuses even the first trade; -1 is what
            // stands for no limit.
            offer.limit = row.HasMember("limit") ? MasterInt(row, "limit") : 0;
            // The three columns are turned into rows: costs 5, 10 and counts 1, 2 become steps[0]
            // = {5, 1, ...} and steps[1] = {10, 2, ...}. A value that is not a number becomes 0
            // but keeps its place, so the later steps do not shift.
            const char* names[3] = {"stepCost", "stepCount", "stepLevel"};
            for (int k = 0; k < 3; ++k) {
                auto list = row.FindMember(names[k]);
                if (list == row.MemberEnd() || !list->value.IsArray()) continue;
                int i = 0;
                for (const JsonValue& value : list->value.GetArray()) {
                    // Values past the tenth are dropped, as StepOf picks among ten steps.
                    if (i >= kStepCount) break;
                    offer.steps[static_cast<size_t>(i++)][static_cast<size_t>(k)] =
                        value.IsNumber() ? static_cast<int>(value.GetDouble()) : 0;
                }
            }
            rules.offers.push_back(std::move(offer));
        }
    }
    mMedalRules = std::move(rules);
    return true;
}

// Sends the trade counts as "l0", "l1" and so on with their number in "ln"; a trade just made is
// repeated as "r0", which a null result leaves out.
void GameState::WriteMedals(const Player& player, const Player::MedalTrade* result, Reply& reply) const {
    JsonAllocator& allocator = reply.Allocator();
    JsonValue block = MakeObject();
    auto put = [&](JsonValue& entry, const Player::MedalTrade& trade) {
        PutText(entry, "te", trade.eventId, allocator);
        PutText(entry, "tt", trade.offerId, allocator);
        PutText(entry, "ii", trade.targetId, allocator);
        PutInt(entry, "ex", trade.count, allocator);
    };
    PutInt(block, "ln", static_cast<int64_t>(player.medalTrades.size()), allocator);
    for (size_t i = 0; i < player.medalTrades.size(); ++i) {
        JsonValue entry = MakeObject();
        put(entry, player.medalTrades[i]);
        PutValue(block, "l" + std::to_string(i), entry, allocator);
    }
    if (result) {
        JsonValue entry = MakeObject();
        put(entry, *result);
        PutValue(block, "r0", entry, allocator);
    }
    reply.SetTop("medal", block);
}

std::optional<Reply> GameState::OnMedalList(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Reply reply;
    WriteMedals(*player, nullptr, reply);
    return reply;
}

// Refusals come first, in the order event, offer, limit, medals, and nothing is changed until they
// are passed. Then the medals are taken, the goods given and the count raised.
std::optional<Reply> GameState::OnMedalTrade(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    const std::string eventId = request.Text("te");
    const std::string offerId = request.Text("tt");
    const std::string targetId = request.Text("ii");
    auto event = mMedalRules.events.find(eventId);
    if (event == mMedalRules.events.end() || !IsRunning(event->second, request.now))
        return Reply::Error(kErrorUnknownId, "no running medal event " + eventId);
    // The request's "tt" has to be the group of the named event, so an offer of another group
    // cannot be traded under this event.
    auto offer = std::find_if(mMedalRules.offers.begin(), mMedalRules.offers.end(), [&](const auto& o) {
        return o.group == event->second.group && o.group == offerId && o.target == targetId;
    });
    if (offer == mMedalRules.offers.end())
        return Reply::Error(kErrorUnknownId, "event " + eventId + " offers no " + offerId + "/" + targetId);
    auto trade = std::find_if(player->medalTrades.begin(), player->medalTrades.end(), [&](const auto& t) {
        return t.eventId == eventId && t.offerId == offerId && t.targetId == targetId;
    });
    const int count = trade == player->medalTrades.end() ? 0 : trade->count;
    if (offer->limit != -1 && count >= offer->limit)
        return Reply::Error(kErrorLimit, "the trade " + targetId + " is at its limit");
    // The count before this trade picks the step, so the first trade pays and gives steps[0].
    const std::array<int, 3>& step = offer->steps[static_cast<size_t>(StepOf(*offer, count))];
    if (player->ItemCount(kMedalItem) < step[0]) return Reply::Error(kErrorNotEnough, "too few medals");
    player->AddItem(kMedalItem, -step[0]);
    const size_t cardsBefore = player->cards.size();
    Give(*player, targetId, std::max(1, step[1]), request.now);
    // Give appends new cards at the end, so those from cardsBefore on are the ones just given, and
    // only they get the step's level. Parts and items add no card, and the loop then does nothing.
    for (size_t i = cardsBefore; i < player->cards.size(); ++i) player->cards[i].level = std::max(1, step[2]);
    if (trade == player->medalTrades.end()) {
        // Adding a record may move the vector's storage, so the iterator is taken anew; the count
        // starts at 0 and is raised below like that of an older record.
        player->medalTrades.push_back({eventId, offerId, targetId, 0});
        trade = player->medalTrades.end() - 1;
    }
    ++trade->count;
    eng::LogTagged(eng::LogLevel::Info, kTag, "medal trade %s/%s/%s: %d medals, now %d times",
                   eventId.c_str(), offerId.c_str(), targetId.c_str(), step[0], trade->count);
    Reply reply;
    WriteStatus(*player, reply);
    WriteCards(*player, reply);
    WriteItems(*player, reply);
    WriteLibraries(*player, reply);
    const Player::MedalTrade result = *trade;
    // Comes after the count was raised, so the list and "r0" both carry the new count.
    WriteMedals(*player, &result, reply);
    return reply;
}

}  // namespace devserver
