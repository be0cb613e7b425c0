/*
 * Answers the start-up, registration, log-in, account transfer, purchase and development requests
 * from the in-memory players. A request enters through Handle, which finds its handler by action
 * number and its sender by "uid", then hands both over. Handlers change the player first and write
 * the reply blocks afterwards, because the blocks are written from the state. Some work spans
 * several requests through fields kept on the player: a code issued by 30 is checked by 32 and
 * used up by 31, and a pack allowed by 39 or 40 is credited by 42. Registration and log-in share
 * CountLoginDay, which queues the bonuses that the reply then reports.
 */
#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "devserver/GameState.h"

namespace devserver {

namespace {

// Game error codes the client knows.
constexpr int kErrorTransferCode = 1005;
// Kept apart from the wrong-code error: CheckTransfer answers it when the code itself matches but
// its time has passed.
constexpr int kErrorTransferCodeTimeOver = 1006;
// In these handlers it is the answer to an empty name; no other check of the name's content is
// made here.
constexpr int kErrorNgName = 1007;
constexpr int kErrorNameLength = 1008;
// The dev server's own refusal of a request naming nothing it has (as the shop's).
constexpr int kErrorUnknownId = 1016;

// Compared with std::string::size, so the limit counts bytes and not characters: 30 bytes pass and
// 31 are refused, and a name in ASCII may have 30 letters.
constexpr size_t kMaxNameBytes = 30;  // ten Japanese characters in UTF-8
// Tied to the modulus 100000000 in OnIssueTransferCode. If this were smaller than the number of
// digits the modulus can leave, the unsigned subtraction that counts the padding zeros would wrap
// round.
constexpr int kTransferCodeDigits = 8;
constexpr int kSecondsPerHour = 3600;
// Yen a month by age bracket (under 16, under 20, twenty and over; -1 no limit).
constexpr int kMonthlyYenLimit[] = {5000, 10000, -1};

// The local month of a time as year * 12 + month.
int MonthOf(uint32_t time) {
    const time_t local = static_cast<time_t>(time);
    std::tm parts{};
    localtime_r(&local, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 gives 124 * 12 + 2 = 1490. The
    // value serves for comparing months with each other, not for display.
    return parts.tm_year * 12 + parts.tm_mon;
}

// The local calendar day of a time, with the game day starting at `loginHour`.
int64_t GameDay(uint32_t time, uint32_t loginHour) {
    // Moving the clock back by the login hour makes the game day change at that hour: with 5, a
    // log-in at 04:59 on 10 March still belongs to 9 March. The casts to time_t come before the
    // subtraction because unsigned arithmetic would wrap for a time near 0; the next line holds a
    // negative result at 0.
    time_t shifted = static_cast<time_t>(time) - static_cast<time_t>(loginHour) * kSecondsPerHour;
    if (shifted < 0) shifted = 0;
    std::tm local{};
    localtime_r(&shifted, &local);
    // A factor of 32 exceeds the longest month, so different dates get different numbers. They
    // have gaps: 31 March 2024 is 47711 and 1 April is 47713. Compare them for equality only, and
    // find the day before by shifting the time, as OnLogin does.
    return (static_cast<int64_t>(local.tm_year) * 12 + local.tm_mon) * 32 + local.tm_mday;
}

// The error to answer for a device id no player may be made for or moved to: none, or over the cap.
std::optional<Reply> CheckDeviceId(const std::string& device) {
    // An empty id names no device. OnDevelopCustom leaves players with an empty device id, so
    // accepting one here could tie a request to such an account.
    if (device.empty()) return Reply::Error(kErrorBadRequest, "no \"uuid\"");
    if (device.size() > kMaxDeviceIdBytes) {
        return Reply::Error(kErrorBadRequest,
                            "\"uuid\" longer than " + std::to_string(kMaxDeviceIdBytes) + " bytes");
    }
    return std::nullopt;
}

}  // namespace

// Several numbers share a handler, which tells them apart by the action number (OnPurchaseCheck)
// or by a field of the request (OnUserSet). A number absent from the table, such as 33, 34 or 36,
// makes Handle return nullopt. The table is built at the first call and then reused.
const std::map<int, GameState::HandlerFunction>& GameState::Handlers() {
    static const std::map<int, HandlerFunction> handlers = {
        {0, &GameState::OnStartUp},
        {1, &GameState::OnUserSet},
        {2, &GameState::OnCardUpdate},
        {3, &GameState::OnShipSetup},
        {4, &GameState::OnQuestStart},
        {5, &GameState::OnQuestEnd},
        {6, &GameState::OnGacha},
        {7, &GameState::OnGacha},
        {8, &GameState::OnUseItem},
        {9, &GameState::OnPartOrder},
        {10, &GameState::OnPartOrder},
        {11, &GameState::OnPartOrder},
        {12, &GameState::OnCompositeLevel},
        {13, &GameState::OnCompositeEvolve},
        {14, &GameState::OnSell},
        {15, &GameState::OnUserSet},
        {16, &GameState::OnUserSet},
        {17, &GameState::OnMapOpen},
        {18, &GameState::OnQuestHelper},
        {19, &GameState::OnFriends},
        {20, &GameState::OnFriendChange},
        {21, &GameState::OnFriendChange},
        {22, &GameState::OnFriendChange},
        {23, &GameState::OnFriendChange},
        {24, &GameState::OnPresents},
        {25, &GameState::OnPresents},
        {26, &GameState::OnShop},
        {27, &GameState::OnMapOpen},
        {28, &GameState::OnFriendSearch},
        {29, &GameState::OnBuild},
        {30, &GameState::OnIssueTransferCode},
        {31, &GameState::OnEntryTransferCode},
        {32, &GameState::OnPreEntryTransferCode},
        {35, &GameState::OnSharePost},
        {37, &GameState::OnQuestRival},
        {38, &GameState::OnQuestFailed},
        {39, &GameState::OnPurchaseCheck},
        {40, &GameState::OnPurchaseCheck},
        {41, &GameState::OnShipBase},
        {42, &GameState::OnItems},
        {43, &GameState::OnSharePost},
        {44, &GameState::OnLogin},
        {45, &GameState::OnStatus},
        {46, &GameState::OnTitleInfo},
        {47, &GameState::OnOption},
        {48, &GameState::OnAsk},
        {49, &GameState::OnDuelStart},
        {50, &GameState::OnDuelEnd},
        {51, &GameState::OnDuelList},
        {52, &GameState::OnDuelLog},
        {53, &GameState::OnDuelScout},
        {54, &GameState::OnMedalTrade},
        {55, &GameState::OnMedalList},
        {56, &GameState::OnDevelopBuyGem},
        {57, &GameState::OnDevelopResetUser},
        {58, &GameState::OnDevelopDeleteUser},
        {59, &GameState::OnDevelopCustom},
    };
    return handlers;
}

std::optional<Reply> GameState::Handle(const ActionRequest& request) {
    const auto& handlers = Handlers();
    auto found = handlers.find(request.action);
    if (found == handlers.end()) return std::nullopt;
    // An unknown "uid" is not refused here, since start-up and registration come from devices that
    // may have no player yet. Handlers that need a sender must test for null themselves.
    Player* player = FindByUserId(request.Form("uid"));
    // Runs before the handler, so that costs are checked and status blocks written with the
    // stamina recovered up to the request's time.
    if (player) RecoverStamina(*player, request.now);
    return (this->*(found->second))(request, player);
}

// Uses neither the request nor the player, so it also answers a device that has no player yet.
std::optional<Reply> GameState::OnTitleInfo(const ActionRequest& request, Player* player) {
    Reply reply;
    WriteTitleInfo(reply);
    return reply;
}

std::optional<Reply> GameState::OnStartUp(const ActionRequest& request, Player* player) {
    std::string device = request.Text("uuid");
    if (std::optional<Reply> error = CheckDeviceId(device)) return error;
    Player* known = FindByDevice(device);
    // The reference stays valid while mPlayers grows, because the vector holds pointers to the
    // players and not the players themselves. `known` is kept, as its being null later tells that
    // the player is new.
    Player& target = known ? *known : CreatePlayer(device, request.now);
    target.notificationsOn = request.Int("pue") != 0;
    Reply reply;
    WriteWholePlayer(target, reply, request.now);
    // A device that holds no network id (or a new one) is given its player's.
    WriteStartUp(target, request.Int("ht") == 0 || !known, reply);
    return reply;
}

// Adds one login day, gives the bonus items at once and appends them to pendingBonus for the
// reply. It does not check whether the day was already counted: callers must call it once per game
// day and clear pendingBonus beforehand.
void GameState::CountLoginDay(Player& player, bool consecutive) const {
    player.loginDays[0] = consecutive ? player.loginDays[0] + 1 : 1;
    player.loginDays[1] += 1;
    // The seven-day cycle gives its entry for the day in the row, which the bonus carries as its day;
    // the total-days calendar gives the entry of exactly the total reached, if any.
    const auto& week = mLoginCalendars[0];
    // Without a weekly calendar the days are still counted and just no bonus is given; the test
    // also keeps the modulo below from dividing by zero.
    if (!week.empty()) {
        // The streak starts at 1 and the index at 0, hence the subtraction. With seven entries,
        // day 7 takes index 6 and day 8 wraps to index 0, while the bonus still reports day 8. The
        // entry is copied so that setting its day leaves the calendar unchanged.
        LoginBonus bonus = week[static_cast<size_t>(player.loginDays[0] - 1) % week.size()];
        bonus.day = player.loginDays[0];
        player.AddItem(bonus.id, bonus.num);
        player.pendingBonus.push_back(bonus);
    }
    for (const LoginBonus& bonus : mLoginCalendars[1]) {
        if (bonus.day != player.loginDays[1]) continue;
        player.AddItem(bonus.id, bonus.num);
        player.pendingBonus.push_back(bonus);
    }
}

std::optional<Reply> GameState::OnBuild(const ActionRequest& request, Player* player) {
    std::string name = request.Text("na");
    if (name.empty()) return Reply::Error(kErrorNgName, "empty name");
    if (name.size() > kMaxNameBytes) return Reply::Error(kErrorNameLength, "name too long");
    std::string device = request.Text("uuid");
    if (std::optional<Reply> error = CheckDeviceId(device)) return error;
    // Registering again from a known device renames its player and keeps the account; the starter
    // cards and the first login day depend on the tutorial flag below.
    Player* known = FindByDevice(device);
    Player& target = known ? *known : CreatePlayer(device, request.now);
    target.SetText("na", name);
    // The first registration is the new player's first login day: its bonus shows on arrival at home.
    const bool first = target.tutorial;
    // Must come before CountLoginDay, which appends to this list; otherwise bonuses from an
    // earlier reply would be reported again.
    target.pendingBonus.clear();
    if (first) {
        GiveStarterCards(target, request.Int("dt"), request.now);
        CountLoginDay(target, false);
        // Marks today as counted, so that a log-in later in the same game day finds the same day
        // in "li" and gives no second bonus.
        target.SetU32("li", request.now);
    }
    // Cleared after `first` was read and before the reply is written, so the start-up block
    // carries the new flag and a repeated registration gives no more starter cards.
    target.tutorial = false;
    Reply reply;
    WriteWholePlayer(target, reply, request.now);
    WriteStartUp(target, true, reply);
    if (first) WriteLoginBonus(target, reply);
    return reply;
}

void GameState::GiveStarterCards(Player& player, int64_t choice, uint32_t now) const {
    if (choice < 0 || static_cast<size_t>(choice) >= mStarterCards.size()) return;
    int serial = 0;
    // New serials continue after the highest one owned, since FindCard looks cards up by serial
    // and a repeated one would be ambiguous. A player without cards starts at 1.
    for (const Card& card : player.cards) serial = std::max(serial, card.serial);
    int position = 0;
    for (const std::string& id : mStarterCards[static_cast<size_t>(choice)]) {
        Card card;
        card.serial = ++serial;
        card.id = id;
        // The first five cards get positions 0 to 4 in all ten decks at once, so whichever deck is
        // chosen is filled. Any further card gets -1, which means it is in no deck.
        card.decks.fill(position < 5 ? position : -1);
        card.getTime = now;
        ++position;
        player.cards.push_back(std::move(card));
    }
}

std::optional<Reply> GameState::OnAsk(const ActionRequest& request, Player* player) {
    std::string networkId = request.Text("cd");
    Player* found = nullptr;
    for (const auto& candidate : mPlayers) {
        // The network id takes precedence over the device. An empty one is skipped, so that it
        // cannot match a player whose network id is empty too.
        if (!networkId.empty() && candidate->networkId == networkId) found = candidate.get();
    }
    if (!found) found = FindByDevice(request.Text("uuid"));
    if (!found) return Reply::Error(kErrorUnknownPlayer, "no player for this device");
    Reply reply;
    JsonValue ask = MakeObject();
    PutText(ask, "id", "ASK" + found->UserId(), reply.Allocator());
    reply.SetTop("ask", ask);
    return reply;
}

std::optional<Reply> GameState::OnIssueTransferCode(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // While issuing is blocked, the reply has an empty code and "ti" holds the time from which one
    // can be issued, not an expiry. A code issued earlier is left as it is.
    if (request.now < player->nextTransferIssue) {
        Reply reply;
        JsonValue block = MakeObject();
        PutText(block, "cd", "", reply.Allocator());
        PutU32(block, "ti", player->nextTransferIssue, reply.Allocator());
        reply.SetTop("trc", block);
        return reply;
    }
    // A code made of the user id's digits and the time: unique enough for the dev server.
    uint32_t mixed =
        static_cast<uint32_t>(std::strtoul(player->UserId().c_str(), nullptr, 10)) * 2654435761u ^
        request.now;
    // The modulus leaves at most eight digits and the next line pads on the left: 1234567 becomes
    // "01234567". The code must stay text, because CheckTransfer compares it as a string and
    // leading zeros count.
    std::string code = std::to_string(mixed % 100000000u);
    code.insert(0, kTransferCodeDigits - code.size(), '0');
    player->transferCode = code;
    // One code is kept per player, so issuing again replaces the earlier one. With the default of
    // 86400 seconds it runs for a day.
    player->transferLimit = request.now + mTransferCodeSeconds;
    Reply reply;
    JsonValue block = MakeObject();
    PutText(block, "cd", player->transferCode, reply.Allocator());
    PutU32(block, "ti", player->transferLimit, reply.Allocator());
    reply.SetTop("trc", block);
    return reply;
}

namespace {

// The player whose transfer code the request names, or the error to answer.
std::optional<Reply> CheckTransfer(Player* owner, const ActionRequest& request) {
    // The empty test matters: a player without an issued code holds "", which a request with an
    // empty "cd" would otherwise match. An unknown player and a wrong code get the same answer.
    // The null test must come first, as the others read through the pointer.
    if (!owner || owner->transferCode.empty() || owner->transferCode != request.Text("cd")) {
        return Reply::Error(kErrorTransferCode, "wrong transfer code");
    }
    // The limit itself still counts as in time; the code expires one second later.
    if (request.now > owner->transferLimit)
        return Reply::Error(kErrorTransferCodeTimeOver, "transfer code expired");
    return std::nullopt;
}

}  // namespace

std::optional<Reply> GameState::OnPreEntryTransferCode(const ActionRequest& request, Player* player) {
    // The owner is named by "uid" among the request's texts and need not be the sender that Handle
    // found. This step only shows the owner's name and leaves the code in place for the actual
    // transfer.
    Player* owner = FindByUserId(request.Text("uid"));
    if (std::optional<Reply> error = CheckTransfer(owner, request)) return error;
    Reply reply;
    JsonValue block = MakeObject();
    PutText(block, "na", owner->GetText("na"), reply.Allocator());
    reply.SetTop("trr", block);
    return reply;
}

std::optional<Reply> GameState::OnEntryTransferCode(const ActionRequest& request, Player* player) {
    Player* owner = FindByUserId(request.Text("uid"));
    if (std::optional<Reply> error = CheckTransfer(owner, request)) return error;
    std::string device = request.Text("uuid");
    if (std::optional<Reply> error = CheckDeviceId(device)) return error;
    // Reached only after the code and the device id have passed, so a refused request leaves the
    // account and its code as they were.
    owner->deviceId = device;
    owner->networkId = NextNetworkId();
    // Makes the code good for one transfer: CheckTransfer refuses an owner whose code is empty.
    owner->transferCode.clear();
    owner->transferLimit = 0;
    Reply reply;
    WriteWholePlayer(*owner, reply, request.now);
    WriteStartUp(*owner, true, reply);
    return reply;
}

std::optional<Reply> GameState::OnLogin(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    player->pendingBonus.clear();
    uint32_t lastLogin = player->GetU32("li");
    // The stored time must be read before "li" is set further down, or each log-in would look like
    // a second one on the same day.
    int64_t today = GameDay(request.now, mLoginHour);
    int64_t lastDay = GameDay(lastLogin, mLoginHour);
    Player::HelperReward reward;
    std::vector<Player::FriendShare> shares;
    if (today != lastDay) {
        // The streak goes on if the time 24 hours ago falls on the game day of the last log-in.
        // With hour 5, log-ins on 9 March at 06:00 and 10 March at 23:00 are consecutive; skipping
        // 10 March restarts the streak at 1.
        CountLoginDay(*player, GameDay(request.now - 24 * kSecondsPerHour, mLoginHour) == lastDay);
        // The exchange empties the player's fields, so the gifts are given once. The local copies
        // feed WriteHelperReward below, and they stay empty at a second log-in on the same game
        // day.
        reward = std::exchange(player->helperReward, {});
        shares = std::exchange(player->friendShares, {});
        if (reward.helped > 0) player->AddItem("it0001", reward.coins);
        if (reward.counterNum > 0 && !reward.counterItem.empty())
            player->AddItem(reward.counterItem, reward.counterNum);
        for (const Player::FriendShare& share : shares) player->AddItem(share.itemId, share.num);
    }
    player->SetU32("li", request.now);
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    WriteLoginBonus(*player, reply);
    WriteHelperReward(reward, shares, reply);
    WritePresents(*player, reply);
    WriteTitleInfo(reply);
    return reply;
}

// Handle has already run RecoverStamina for this player, so asking for the status is enough to
// bring it up to date.
std::optional<Reply> GameState::OnStatus(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    Reply reply;
    WriteStatus(*player, reply);
    return reply;
}

// The purchase check (39) and the age bracket with it (40): "rs" -1 while no bracket is known, 1 when the
// pack's price would pass the bracket's monthly limit, else 0 with the pack kept for the item update.
std::optional<Reply> GameState::OnPurchaseCheck(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // Action 40 stores the bracket, so that a later 39 can be judged without it. The value indexes
    // kMonthlyYenLimit, hence the range check for 0 to 2.
    if (request.action == 40) {
        const int64_t bracket = request.Int("ag");
        if (bracket < 0 || bracket >= static_cast<int64_t>(std::size(kMonthlyYenLimit)))
            return Reply::Error(kErrorBadRequest, "unknown \"ag\"");
        player->ageBracket = static_cast<int>(bracket);
    }
    const std::string goodsId = request.Text("gi");
    auto pack = std::find_if(mCatalogue.gemPacks.begin(), mCatalogue.gemPacks.end(),
                             [&](const GoodsOffer& offer) { return offer.id == goodsId; });
    if (pack == mCatalogue.gemPacks.end()) return Reply::Error(kErrorUnknownId, "no such gem pack");
    // Drops whatever was allowed before, so that a result of 1 or -1 leaves no pack for OnItems to
    // credit.
    player->pendingPurchase.clear();
    const int month = MonthOf(request.now);
    // The yen spent count for one calendar month; the first check in another month starts again
    // from 0.
    if (player->spentMonth != month) {
        player->spentMonth = month;
        player->spentYen = 0;
    }
    int result = 0;
    if (player->ageBracket < 0) {
        result = -1;
    } else {
        const int limit = kMonthlyYenLimit[static_cast<size_t>(player->ageBracket)];
        // Reaching the limit is allowed, passing it is not: in bracket 0, with 4000 yen spent, a
        // pack of 1000 gives 5000 and passes, while one of 1500 is refused. A limit of -1 skips
        // the test.
        if (limit >= 0 && player->spentYen + pack->yen > limit) result = 1;
    }
    // The yen are not counted yet; OnItems adds them when the pack is credited, so an abandoned
    // purchase uses up nothing of the limit.
    if (result == 0) player->pendingPurchase = pack->id;
    Reply reply;
    JsonValue check = MakeObject();
    PutInt(check, "rs", result, reply.Allocator());
    reply.SetTop("pcc", check);
    return reply;
}

std::optional<Reply> GameState::OnItems(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // The store's purchase of an allowed pack is credited once.
    if (!player->pendingPurchase.empty()) {
        auto pack =
            std::find_if(mCatalogue.gemPacks.begin(), mCatalogue.gemPacks.end(),
                         [&](const GoodsOffer& offer) { return offer.id == player->pendingPurchase; });
        if (pack != mCatalogue.gemPacks.end()) {
            player->AddItem(pack->giveItem, pack->giveNum);
            // The bonus goes through Give because it may be a card or a part as well as an item,
            // while the gems are added directly as an item.
            if (!pack->bonusItem.empty()) Give(*player, pack->bonusItem, pack->bonusNum, request.now);
            player->spentYen += pack->yen;
        }
        // Cleared after the lookup, which compares with this field, and also when the catalogue
        // has no such pack. A repeated item update then credits nothing.
        player->pendingPurchase.clear();
    }
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnOption(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    player->notificationsOn = request.Int("pu") != 0;
    Reply reply;
    WriteStatus(*player, reply);
    return reply;
}

// What is set depends on "ke" and not on the action number, so 1, 15 and 16 behave alike here.
std::optional<Reply> GameState::OnUserSet(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::string kind = request.Text("ke");
    if (kind == "name") {
        std::string name = request.Text("pa");
        if (name.empty()) return Reply::Error(kErrorNgName, "empty name");
        if (name.size() > kMaxNameBytes) return Reply::Error(kErrorNameLength, "name too long");
        player->SetText("na", name);
    } else if (kind == "deck") {
        // A deck number outside the range is moved to the nearest valid one instead of refused: 12
        // becomes 9 and -3 becomes 0.
        player->SetInt("de", std::clamp<int64_t>(request.Int("pa"), 0, kDeckCount - 1));
    } else if (kind == "ship") {
        player->SetInt("sh", request.Int("pa"));
    } else {
        return Reply::Error(kErrorBadRequest, "unknown \"ke\"");
    }
    Reply reply;
    WriteStatus(*player, reply);
    return reply;
}

// The development actions. Test equipment only: a production server refuses them.

std::optional<Reply> GameState::OnDevelopBuyGem(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::string goodsId = request.Text("gid");
    auto pack = std::find_if(mCatalogue.gemPacks.begin(), mCatalogue.gemPacks.end(),
                             [&](const GoodsOffer& offer) { return offer.id == goodsId; });
    if (pack == mCatalogue.gemPacks.end()) return Reply::Error(kErrorUnknownId, "no such gem pack");
    // Grants the pack's main item alone: the age bracket, the yen spent and the bonus item play no
    // part, unlike the purchase through 39 or 40 and 42.
    player->AddItem(pack->giveItem, pack->giveNum);
    Reply reply;
    WriteStatus(*player, reply);
    WriteItems(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnDevelopResetUser(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    std::string userId = player->UserId();
    ResetPlayer(*player, request.now);
    // Resetting the player does not touch what others hold, so its id is also removed from the
    // friend lists and requests of the rest.
    for (const auto& other : mPlayers) {
        std::erase(other->friends, userId);
        std::erase(other->friendRequests, userId);
    }
    Reply reply;
    WriteStatus(*player, reply);
    return reply;
}

std::optional<Reply> GameState::OnDevelopDeleteUser(const ActionRequest& request, Player* player) {
    if (!player) return Reply::Error(kErrorUnknownPlayer, "unknown player");
    // The device must be the player's own: a stray id deletes nobody else.
    if (request.Text("uuid") != player->deviceId)
        return Reply::Error(kErrorUnknownPlayer, "the device is not this player's");
    // The id is copied first because the erase below destroys the player. After that `player`
    // dangles, so the clean-up uses the copy and the reply carries no player block.
    std::string userId = player->UserId();
    std::erase_if(mPlayers, [&](const std::unique_ptr<Player>& entry) { return entry.get() == player; });
    for (const auto& other : mPlayers) {
        std::erase(other->friends, userId);
        std::erase(other->friendRequests, userId);
    }
    return Reply();
}

// Rebuilds the player named by "nxid" as the first-run build does, on this device: the name, the
// starter cards while still in the tutorial, and the device's network id.
std::optional<Reply> GameState::OnDevelopCustom(const ActionRequest& request, Player* player) {
    // The player rebuilt is the one "nxid" names, which may differ from the sender; the sender is
    // not used.
    Player* target = FindByUserId(request.Form("nxid"));
    if (!target) return Reply::Error(kErrorUnknownPlayer, "no player \"nxid\"");
    std::string name = request.Text("na");
    if (name.empty()) return Reply::Error(kErrorNgName, "empty name");
    if (name.size() > kMaxNameBytes) return Reply::Error(kErrorNameLength, "name too long");
    std::string device = request.Text("uuid");
    if (std::optional<Reply> error = CheckDeviceId(device)) return error;
    // The device moves to this player; whoever held it before keeps the account without a device.
    if (Player* holder = FindByDevice(device); holder && holder != target) holder->deviceId.clear();
    // Set after the holder was looked up, since FindByDevice could otherwise meet two players with
    // the same device.
    target->deviceId = device;
    target->SetText("na", name);
    // Unlike OnBuild, this counts no login day and leaves "li" alone, so the next log-in decides
    // about the bonus.
    if (target->tutorial) GiveStarterCards(*target, request.Int("dt"), request.now);
    target->tutorial = false;
    Reply reply;
    WriteWholePlayer(*target, reply, request.now);
    WriteStartUp(*target, true, reply);
    return reply;
}

}  // namespace devserver
