// The per-action half of the server client: the API path of every action, the JSON parameters each one
// writes from the player-data records that the screens filled before entering its request scene, and
// the web pages with their queries.
#include <string>
#include <vector>

#include "app/CAppDeviceId.h"
#include "app/CAppSettings.h"
#include "app/CGameTool.h"
#include "bridge/Palvex.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "data/UrlEncode.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkReply.h"

// Indexed by action number, so the entries must stay in nAction's order. The compiler rejects too
// many entries, but too few leave null pointers at the end, which Connect would append. Some
// actions share a path: three post to "user/set" and are told apart by their "ke" value, and the
// two prepare actions differ in "snsType".
const char* const CNetworkManager::gActionName[kActionNum] = {
    "startup",
    "user/set",
    "card/update",
    "ship/setup",
    "quest",
    "questend",
    "gacha/lot",
    "gacha/add",
    "useitem/action",
    "ship/buy",
    "ship/fast",
    "ship/take",
    "composite/lv",
    "composite/evo",
    "sell",
    "user/set",
    "user/set",
    "quest/key",
    "quest/helper",
    "friend",
    "friend/request",
    "friend/grant",
    "friend/cancel",
    "friend/refuse",
    "present",
    "present/recive",
    "user/shop",
    "quest/buymap",
    "friend/search",
    "startup/build",
    "user/issuetcode",
    "startup/entrytcode",
    "startup/preentrycode",
    "serial",
    "palvex/snsprepareauth",
    "sns/twitter",
    "palvex/snsprepareauth",
    "quest/rival",
    "questend/faile",
    "user/purchase",
    "user/purchaseage",
    "ship/buybase",
    "user/item",
    "sns/fb",
    "user/login",
    "user/updateend",
    "title/info",
    "user/option",
    "startup/ask",
    "pvp",
    "pvpend",
    "pvp/getlist",
    "pvp/getlog",
    "pvpscout",
    "medal",
    "medal/getlist",
    "debug/develop/buygem",
    "debug/develop/resetuser",
    "debug/develop/deluser",
    "debug/develop/custom",
};

// The five outside links are the project's own, under the web server unless the settings name them:
// the game's real pages are not ours to name.
const char* const CNetworkManager::gURLActionName[kURLActionNum] = {
    "information/service",
    "information/policy",
    "information/payment",
    "information/trade",
    "information/license",
    "help",
    "amenity/page",
    "purchase/get_developer_payload",
    "purchase/validate_purchase",
    "information/gacha",
    "palvex/twitteroauth_ios/index",
    "palvex/twitteroauth_and/index",
    "palvex/facebookauth/ios",
    "palvex/facebookauth/android",
    "purchase/restore_purchase",
    "information/ask",
    "help/pvp",
    "links/tracking",
    "links/maker",
    "links/twitter",
    "links/facebook",
    "links/youtube",
    "purchase/usercancel",
};

namespace {

// Pages on the application server: 7, 8, 10 to 13 and 22; outside links: 17 to 21.
constexpr uint32_t kApplicationServerPages =
    (1u << 7) | (1u << 8) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13) | (1u << 22);
// GetURL indexes the settings' link array by page number minus kUrlTracking, so the run of outside
// links must match that array's size: 21 - 17 + 1 = 5.
static_assert(CNetworkManager::kUrlYouTube - CNetworkManager::kUrlTracking + 1 ==
              static_cast<int>(CAppSettings::kOutsideLinkCount));
// Bit n stands for page n, so renumbering nURLAction means changing these masks too. The 23 pages
// fit in 32 bits.
constexpr uint32_t kAbsoluteLinkPages = (1u << 17) | (1u << 18) | (1u << 19) | (1u << 20) | (1u << 21);
// Pages that carry the user and device query.
constexpr uint32_t kDeviceQueryPages =
    (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 15);

// Gives 0 both without system data and with an empty id.
int HasNetworkId() {
    CSystemData* system = TSingleton<CSystemData>::mpInstance;
    return system != nullptr && !system->Data().NetworkId().empty() ? 1 : 0;
}

// The option flag works in reverse: when set it gives 0, and without save data the answer is 1.
int NotificationsOn() {
    tSaveData* save = tSaveData::Instance();
    return save != nullptr && save->IsOptionFlag(tSaveData::kOptionNotification) ? 0 : 1;
}

}  // namespace

// Writes the whole card box, not just the cards in a deck. Card j gets "s" and "l" keys ending in
// its index, then one key per deck position k in the form k, "d", j: position 0 of the second card
// is "0d1".
void CNetworkManager::AddParam_CardDeck() {
    const tUserStatus* status = tUserStatus::Instance();
    const tUserCard* box = tUserCard::Instance();
    AddParam("dec", static_cast<int>(status != nullptr ? status->mCardDeckNo : 0));
    // Taken from the same list as the loop below, so the count matches the cards that follow.
    // Without a box it is 0 and no card keys are written.
    AddParam("cct", static_cast<int>(box != nullptr ? box->mCardList.size() : 0));
    if (box == nullptr) return;
    // Has room for two 20-digit indexes, the letter and the NUL.
    char key[48];
    for (size_t j = 0; j < box->mCardList.size(); ++j) {
        const tUserCardOne& card = box->mCardList[j];
        std::snprintf(key, sizeof(key), "s%zu", j);
        AddParam(key, static_cast<int>(card.mSerial));
        std::snprintf(key, sizeof(key), "l%zu", j);
        AddParam(key, card.mIsLock ? 1 : 0);
        for (size_t k = 0; k < card.mDeckPos.size(); ++k) {
            std::snprintf(key, sizeof(key), "%zud%zu", k, j);
            AddParam(key, static_cast<int>(card.mDeckPos[k]));
        }
    }
}

namespace {

// The power figures of the decks in use, taken when the request is written.
void AddPowerBlock(CNetworkManager& m) {
    // Start at 0, so a figure that TotalPower leaves unset is still a defined number.
    int32_t attack = 0;
    int32_t hardness = 0;
    int32_t hp = 0;
    CGameTool::BattleData::TotalPower(&attack, &hardness, &hp);
    // The unsigned overload writes the number as signed again, so the casts here do not change the
    // digits sent.
    m.AddParam("ca", static_cast<unsigned>(attack));
    m.AddParam("sd", static_cast<unsigned>(hardness));
    m.AddParam("hp", static_cast<unsigned>(hp));
}

// Writes a pair of keys for each enemy slot, numbered from 0: "si0", "sm0", "si1", "sm1" and so
// on. Slots with nothing in them are sent as well, so the number of keys is fixed.
void AddScratchCounters(CNetworkManager& m, const tQuestGameData& session) {
    char key[16];
    for (int i = 0; i < tQuestGameData::kEnemySlotNum; ++i) {
        std::snprintf(key, sizeof(key), "si%d", i);
        m.AddParam(key, static_cast<unsigned>(session.mScratchBoxNum[i]));
        std::snprintf(key, sizeof(key), "sm%d", i);
        m.AddParam(key, static_cast<unsigned>(session.mScratchMoneyNum[i]));
    }
}

// Shared by the quest end and the first start-up build, which report the same session record. The
// two treasure words are bit sets but are written as signed decimals: a word with only its top bit
// set goes out as "-2147483648".
void AddIslandResult(CNetworkManager& m, const tQuestGameData& session) {
    m.AddParam("tl0", static_cast<unsigned>(session.mIslandTreasureBit[0]));
    m.AddParam("tl1", static_cast<unsigned>(session.mIslandTreasureBit[1]));
    m.AddParam("tm", static_cast<int>(session.mIslandMoney));
}

}  // namespace

// Called by SetAction after both texts are cleared and before the common parameters are added. It
// reads the player records as they are at that moment, so screens must fill them before the
// request starts.
void CNetworkManager::WriteActionParams(nAction n) {
    // Without the player data the records' empty values are sent (a CUserData would register itself).
    static const tUserStatus kNoStatus;
    // Function-local statics, built once on the first call, so the references chosen below stay
    // valid for the whole method.
    static const tCompositeData kNoComposite;
    static const tGachaData kNoGacha;
    static const tUserOrder kNoOrder;
    static const tUserItem kNoItem;
    static const tQuestGameData kNoSession;
    static const tMapListData kNoMaps;
    static const tFriendListData kNoFriends;
    static const tDuelRivalListData kNoDuel;
    static const std::vector<std::string> kNoIds;
    static const std::string kNoText;
    // This one pointer decides every reference below, so the cases can read the records without
    // testing it. Cases that go through `user` directly, for ships and medals, must test it
    // themselves.
    CUserData* user = TSingleton<CUserData>::mpInstance;
    const tUserStatus& status = user != nullptr ? user->mStatus : kNoStatus;
    const tCompositeData& composite = user != nullptr ? user->mComposite : kNoComposite;
    const tGachaData& gacha = user != nullptr ? user->mGacha : kNoGacha;
    const tUserOrder& order = user != nullptr ? user->mOrder : kNoOrder;
    const tUserItem& item = user != nullptr ? user->mItem : kNoItem;
    const tQuestGameData& session = user != nullptr ? user->mQuestGame : kNoSession;
    const tMapListData& maps = user != nullptr ? user->mMapList : kNoMaps;
    const tFriendListData& friends = user != nullptr ? user->mFriend : kNoFriends;
    const tDuelRivalListData& duel = user != nullptr ? user->mDuelRival : kNoDuel;
    const std::vector<std::string>& presents = user != nullptr ? user->mPresentReceiveIdList : kNoIds;
    const std::string& shopGoods = user != nullptr ? user->mBuyGoodsId : kNoText;
    const std::string uuid = CAppDeviceId::getId();
    // Fits one letter, a signed 32-bit number and the NUL.
    char key[16];
    switch (n) {
        case kStartUp:
            AddParam("uuid", uuid);
            AddParam("ht", HasNetworkId());
            AddParam("pue", NotificationsOn());
            break;
        // "ke" names the setting to change and "pa" carries its new value; the deck and ship cases
        // further down use the same pair.
        case kUserSetName:
            AddParam("ke", "name");
            AddParam("pa", status.mInputName);
            break;
        case kCardUpdate:
            AddParam_CardDeck();
            break;
        case kShipSetup: {
            // The deck the construction editor worked on, as it stored it.
            const int32_t deckNo = user != nullptr ? user->mShip.mEditDeckNo : 0;
            // Written before the deck is looked up, so a deck number that is not found still goes
            // out, without parts.
            AddParam("sl", static_cast<int>(deckNo));
            const tUserShipOne* deck = user != nullptr ? user->mShip.Find(deckNo) : nullptr;
            if (deck == nullptr) break;
            // Counts the parts written, not the slots visited. With a filled, an empty and a
            // filled slot the keys are p0 and p1, without a gap where the empty one was.
            int number = 0;
            for (const tUserShipParts& part : deck->mPartsList) {
                if (part.mPartsId.empty()) continue;
                std::snprintf(key, sizeof(key), "p%d", number);
                AddParam(key, part.mPartsId);
                std::snprintf(key, sizeof(key), "x%d", number);
                AddParam(key, part.mX);
                std::snprintf(key, sizeof(key), "y%d", number);
                AddParam(key, part.mY);
                std::snprintf(key, sizeof(key), "i%d", number);
                AddParam(key, part.mFlag ? 1 : 0);
                ++number;
            }
            break;
        }
        // The power figures are worked out here and again at the quest end, so each request
        // reports the decks as they stand when it is written.
        case kQuest:
            AddParam("map", session.mMapId);
            AddParam("que", session.mQuestId);
            AddParam("rank", static_cast<int>(session.mRank));
            AddParam("he", session.mHelperId);
            AddParam("ra", session.mRivalId);
            AddParam("dec", static_cast<int>(status.mCardDeckNo));
            AddPowerBlock(*this);
            break;
        case kQuestEnd:
            AddParam("lim", session.mIsAllStar ? 1 : 0);
            AddIslandResult(*this, session);
            AddParam("sc", static_cast<int>(session.mMissingStar));
            AddParam("br", static_cast<int>(session.mBattleRank));
            AddScratchCounters(*this, session);
            AddPowerBlock(*this);
            AddParam("qs", static_cast<unsigned>(session.mQsValue));
            break;
        // Sends five values: three for the draw, then the paying item and its number from the case
        // below. kGachaAdd sends only those last two.
        case kGachaLot:
            AddParam("ty", static_cast<int>(gacha.mGachaKind));
            AddParam("gid", gacha.mGachaId);
            AddParam("ct", static_cast<unsigned>(gacha.mGachaCount));
            [[fallthrough]];
        case kGachaAdd:
            AddParam("ii", gacha.mPayItemId);
            AddParam("in", static_cast<unsigned>(gacha.mPayItemNum));
            break;
        case kUseItem:
            AddParam("use", item.mUseId);
            AddParam("ii", item.mUseItemId);
            AddParam("in", static_cast<unsigned>(item.mUseItemNum));
            AddParam("ta", item.mUseTarget);
            break;
        case kShipBuy:
            AddParam("pa", order.mBuyPartsId);
            break;
        case kShipFast:
            AddParam("pa", order.mShortenPartsId);
            AddParam("nu", static_cast<unsigned>(order.mShortenGem));
            break;
        case kShipTake:
            AddParam("pa", order.mReceivePartsId);
            break;
        // Both kinds send the same members; the path and "acs" tell the server which one is meant.
        case kCompositeLv:
        case kCompositeEvo:
            AddParam("ba", static_cast<int>(composite.mBaseSerial));
            AddParam("el", composite.getFoodSlot());
            AddParam_CardDeck();
            break;
        case kSell:
            // The sale screens choose the cards in the material slots of the composite record.
            AddParam("sl", composite.getFoodSlot());
            AddParam_CardDeck();
            break;
        case kUserSetDeck:
            AddParam("ke", "deck");
            AddParam("pa", static_cast<int>(status.mCardDeckNo));
            break;
        case kUserSetShip:
            AddParam("ke", "ship");
            AddParam("pa", static_cast<int>(status.mShipDeckNo));
            break;
        // Opening a map by key and buying one read separate fields, so choosing one does not
        // disturb the other.
        case kQuestKey:
            AddParam("map", maps.mUseKeyMapId);
            break;
        case kQuestBuyMap:
            AddParam("map", maps.mBuyMapId);
            break;
        // The four requests carry only the target's id; what is to be done with it lies in the
        // path and "acs". The search below has its own field, so a typed id does not replace this
        // target.
        case kFriendRequest:
        case kFriendGrant:
        case kFriendCancel:
        case kFriendRefuse:
            AddParam("tid", friends.mTargetUserId);
            break;
        // With nothing chosen, "pid" is still sent, as an empty text.
        case kPresentReceive:
            AddParam_JoinId("pid", presents);
            break;
        case kUserShop:
        case kDebugBuyGem:
            AddParam("gid", shopGoods);
            break;
        case kFriendSearch:
            AddParam("ki", "id");
            AddParam("tid", friends.mSearchUserId);
            break;
        case kDebugCustom:
            // As a start-up action this one gets no "uid" from SetAction, so the player's id is
            // added here. It is a form field, so it travels outside the enciphered JSON and comes
            // first in the form.
            AddBaseParam("nxid", CNetworkReply::PlayerId());
            [[fallthrough]];
        case kStartUpBuild:
            AddParam("uuid", uuid);
            AddParam("na", status.mInputName);
            AddParam("dt", static_cast<unsigned>(status.mFirstCharaNo));
            // The custom action shares only the device id, name and first character number;
            // everything after this belongs to the start-up build.
            if (n == kDebugCustom) break;
            AddParam("ht", HasNetworkId());
            // The first-run battle's result.
            AddIslandResult(*this, session);
            AddScratchCounters(*this, session);
            break;
        case kIssueTransferCode:
        case kDebugDelUser:
            AddParam("uuid", uuid);
            break;
        // Adds the device id to the pair that kPreEntryCode sends alone. The "uid" written below
        // is a JSON member holding the typed account id. It does not meet the form field of the
        // same name, which SetAction leaves out for both actions.
        case kEntryTransferCode:
            AddParam("uuid", uuid);
            [[fallthrough]];
        case kPreEntryCode:
            // The two texts of the transfer-code entry: the account's id, then its code.
            AddParam("uid", status.mTransferInputCode);
            AddParam("cd", status.mTransferInputPass);
            break;
        case kSerial:
            // The code and its kind as the serial-code web page handed them over.
            AddParam("cd", status.mWebCode);
            AddParam("ki", status.mWebCodeKind);
            break;
        case kTwitterPrepare:
            AddParam("snsType", 1);
            break;
        case kFacebookPrepare:
            AddParam("snsType", 0);
            break;
        case kTwitterShare:
        case kFacebookShare:
            AddParam("ms", CNetworkReply::AskId());
            break;
        case kQuestRival:
            AddParam("que", session.mQuestId);
            break;
        // Reads the same goods id as kPurchaseAge, which adds the age bracket in front.
        case kPurchase:
            AddParam("gi", status.mPurchaseGoodsId);
            break;
        case kPurchaseAge:
            AddParam("ag", static_cast<int>(status.mAgeBracket));
            AddParam("gi", status.mPurchaseGoodsId);
            break;
        case kShipBuyBase:
            AddParam("ba", order.mBuyShipBaseId);
            break;
        // The same figure that start-up sends as "pue" goes out here under the key "pu".
        case kUserOption:
            AddParam("pu", NotificationsOn());
            break;
        case kStartUpAsk: {
            AddParam("uuid", uuid);
            AddParam("ht", HasNetworkId());
            CSystemData* system = TSingleton<CSystemData>::mpInstance;
            std::string id = system != nullptr ? system->Data().NetworkId() : "";
            // substr takes a shorter or empty id as it is, so unlike the key text in Connect this
            // value is never padded.
            AddParam("cd", id.substr(0, kKeyTextLength));
            break;
        }
        case kPvp:
            AddParam("ra", duel.mTargetId);
            // The long overload keeps the low 32 bits, so a larger time would wrap. The scout
            // request below sends its time in the same way.
            AddParam("lt", static_cast<long>(duel.mTargetTime));
            AddParam("el", static_cast<int>(duel.mTargetElement));
            AddParam("kp", static_cast<unsigned>(duel.mStealKp));
            break;
        case kPvpEnd:
            AddParam("rs", session.mPvpResult ? 1 : 0);
            break;
        // The item id and number are the same two fields the scout request reads, so the screen
        // must set them anew for whichever request comes next.
        case kPvpGetList:
            AddParam("re", duel.mRefreshFlag ? 1 : 0);
            AddParam("ii", duel.mUseItemId);
            AddParam("in", static_cast<unsigned>(duel.mUseItemNum));
            AddParam("ot", duel.mRefreshOtherFlag ? 1 : 0);
            break;
        case kPvpScout:
            AddParam("ra", duel.mTargetId);
            AddParam("lt", static_cast<long>(duel.mTargetTime));
            AddParam("ii", duel.mUseItemId);
            AddParam("in", static_cast<unsigned>(duel.mUseItemNum));
            break;
        case kMedal: {
            tUserMedelOne* chosen = user != nullptr ? &user->mMedel.mResult : nullptr;
            // This case changes the player data as well as reading it: the chosen record's
            // exchange count goes back to 0 before the request, so an earlier count cannot pass
            // for this one's.
            if (chosen != nullptr) chosen->mExchangeNum = 0;
            AddParam("te", chosen != nullptr ? chosen->mEventId : kNoText);
            AddParam("tt", chosen != nullptr ? chosen->mTradeType : kNoText);
            AddParam("ii", chosen != nullptr ? chosen->mTradeItemId : kNoText);
            break;
        }
        case kMedalGetList:
            // Sends nothing of its own but empties the whole chosen record. A medal exchange after
            // this needs its event, trade type and item set again, or it sends the record's
            // initial values.
            if (user != nullptr) user->mMedel.mResult = tUserMedelOne();
            break;
        default:
            // 18, 19, 24, 38, 42, 44, 45, 46, 52, 57: no parameters of their own.
            break;
    }
}

// An address in the settings replaces the whole link. Otherwise the page is joined straight onto
// the web server's address, which must end with a slash; the version folder is not part of it.
std::string CNetworkManager::GetShareLinkURL() {
    const std::string& set = CAppSettings::Instance().mShareLinkUrl;
    return set.empty() ? std::string(BaseWebURL()) + kShareLinkPage : set;
}

std::string CNetworkManager::GetURL(nURLAction n) {
    // Comes before the shift and the table reads: it keeps the shift below 32 and the index inside
    // the table.
    if (n < 0 || n >= kURLActionNum) return "";
    const uint32_t bit = 1u << static_cast<uint32_t>(n);
    if ((kAbsoluteLinkPages & bit) != 0) {
        // The settings' array starts at the first outside link, so page 19 reads entry 2. These
        // links return here, without the version folder or a query.
        const std::string& set = CAppSettings::Instance().mOutsideLinkUrls[n - kUrlTracking];
        return set.empty() ? std::string(BaseWebURL()) + gURLActionName[n] : set;
    }
    // Pages in the mask come from the application server, all others from the web server. Nothing
    // is put between the address and "v10000/", so both addresses must end with a slash.
    std::string url = (kApplicationServerPages & bit) != 0 ? BaseURL() : BaseWebURL();
    url += kVersionPath;
    url += gURLActionName[n];
    const std::string user = UserText();
    // Takes the user and platform but none of the device values. Without a user the address stays
    // bare.
    if (n == kUrlAmenity) {
        if (!user.empty()) url += "?user=" + UrlEncode::UrlEncode(user) + "&plf=" + kPlatform;
    } else if (n == kUrlGacha) {
        // Written even when the name is empty, and without regard to the user.
        url += "?gid=" + UrlEncode::UrlEncode(CNetworkReply::GachaName());
    } else if ((kDeviceQueryPages & bit) != 0 && !user.empty()) {
        // Starts the query with "?", so the optional values below can each begin with "&". They
        // are added only inside this branch: without a user there is no query at all. Pages
        // outside the mask, such as 14 and 16, also end without one.
        url += "?user=" + UrlEncode::UrlEncode(user) + "&plf=" + kPlatform;
        const std::string brand = Palvex::CDeviceInfo::GetBrandName();
        const std::string model = Palvex::CDeviceInfo::GetModelName();
        const std::string os = Palvex::CDeviceInfo::GetOSVersion();
        const std::string ask = CNetworkReply::AskId();
        // Empty device values are left out here, whereas SetAction sends them as empty texts. The
        // help page for a known user ends in "v10000/help?user=...&plf=Android", then "&bn=" if
        // there is a brand.
        if (!brand.empty()) url += "&bn=" + UrlEncode::UrlEncode(brand);
        if (!model.empty()) url += "&dn=" + UrlEncode::UrlEncode(model);
        if (!os.empty()) url += "&ov=" + UrlEncode::UrlEncode(os);
        if (!ask.empty()) url += "&as=" + UrlEncode::UrlEncode(ask);
    }
    return url;
}
