/*
 * Fills the player's data with a named preset, writing straight into the shared session, ship, map
 * and card objects. CTestData::Set chooses the preset, and a hook registered during static
 * initialisation lets start-up ask for the default one. The tutorial preset writes the ship and
 * the session; the default one also replaces the story maps and the card box. The developer battle
 * is laid over the default preset and depends on it having run first. Where a needed data object
 * does not exist, the step that needs it returns without writing.
 */
#include "battle/CTestData.h"

#include <cstring>
#include <iterator>

#include "app/CGameTool.h"
#include "app/CStartup.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tQuestGameData.h"
#include "data/tUserCard.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CTestData";

// The four places of every tutorial ship, in part order.
constexpr float kPartX[CTestData::kTutorialParts] = {144.9f, -214.5f, -36.8f, 250.5f};
constexpr float kPartY[CTestData::kTutorialParts] = {220.5f, 338.4f, 402.3f, 196.5f};

// The default player's card ids, used in order and then again from the start.
constexpr const char* kDefaultCards[] = {"cd0087", "cd0089", "cd0091", "cd0093", "cd0095",
                                         "cd0148", "cd0150", "cd0152", "cd0154", "cd0156",
                                         "cd0187", "cd0188", "cd0189", "cd0190", "cd0191"};
constexpr int kDefaultCardKinds = static_cast<int>(std::size(kDefaultCards));
// Twice the fifteen ids above, so each id ends up on two cards.
constexpr int kDefaultCardNum = 30;
// Cards 0 to 4 take their own number as position in decks 0 to 4.
constexpr int kDeckedCards = 5;
constexpr int kDeckedDecks = 5;
constexpr int kCardExpStep = 10;
constexpr int kCardSkillLevel = 10;

constexpr const char* kDefaultMapId = "mp9000";
constexpr const char* kDefaultQuestId = "qu90000";
// The session's per-wave treasure boxes, its one scratch phase and the island boxes.
constexpr int32_t kDefaultBoxes = 3;
constexpr int32_t kDefaultScratchAllowance = 1;

// The map progress: three maps of the same two quests of three ranks; the last map's key is in use.
constexpr const char* kDefaultMaps[] = {"mp0001", "mp0012", "mp0016"};
constexpr const char* kKeyedMapId = "mp0016";
constexpr const char* kDefaultQuests[] = {"qu00001", "qu00002"};
constexpr uint32_t kDefaultRanks = 3;

constexpr const char* kDeveloperMapId = "mp0060";
constexpr const char* kDeveloperQuestId = "qu00183";
constexpr const char* kDeveloperCardId = "cd0243";
constexpr int kDeveloperCardNum = 5;

// Serials are the keys of the card box; the developer cards follow the default ones instead of
// repeating their serials.
constexpr int32_t kDeveloperFirstSerial = kDefaultCardNum;

// The starter choice selects a row of gParamEx, and its four parts become the ship of the deck in
// use. The range check keeps a bad choice from reading outside the table; the deck then stays as
// it was.
void SetTutorialShip() {
    tUserStatus* status = tUserStatus::Instance();
    tUserShip* ships = tUserShip::Instance();
    if (!status || !ships) return;
    const int32_t row = status->mFirstCharaNo;
    if (row < 0 || row >= CTestData::kTutorialRows) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "starter choice %d has no tutorial ship; deck left",
                       row);
        return;
    }
    const int32_t deck = CGameTool::MenuData::UseShipDeck();
    tUserShipOne one;
    // The deck number goes into the record as well as into the Set call below, and the two have to
    // agree.
    one.mDeckNo = deck;
    for (const CTestData::tParam& part : CTestData::gParamEx[row]) {
        tUserShipParts parts;
        parts.mPartsId = part.mPartsId;
        parts.mX = part.mX;
        parts.mY = part.mY;
        parts.mFlag = false;
        one.mPartsList.push_back(parts);
    }
    ships->Set(deck, one);
}

// The index, not the serial, sets the growth and the deck place. Index 3 gives 30 experience,
// level 4 and position 3 in decks 0 to 4; index 7 gives 70 experience, level 8 and no deck
// position.
tUserCardOne MakeCard(int32_t serial, const char* cardId, int index) {
    tUserCardOne card;
    card.mSerial = serial;
    card.mCardId = cardId;
    card.mExp = kCardExpStep * index;
    card.mLevel = index + 1;
    card.mSkillLevel = kCardSkillLevel;
    card.mPassiveLevel = 0;
    card.mServerDeck.fill(tUserCardOne::kNotInDeck);
    card.mIsLock = false;
    card.mIsNew = false;
    card.mGetTime = 0;
    if (index < kDeckedCards) {
        for (int deck = 0; deck < kDeckedDecks; ++deck) card.SetDeckNo(deck, index);
    }
    return card;
}

// Runs after SetTest_default, which clears the card list and would otherwise wipe these cards. It
// overwrites the session's map and quest and appends five cards with serials 30 to 34.
void SetDeveloperBattle() {
    tQuestGameData* session = tQuestGameData::Instance();
    tUserCard* cards = tUserCard::Instance();
    if (!session || !cards) return;
    session->mMapId = kDeveloperMapId;
    session->mQuestId = kDeveloperQuestId;
    session->mRank = 0;
    for (int j = 0; j < kDeveloperCardNum; ++j) {
        // The serial continues after the default cards while the index starts again at 0, so the
        // levels run from 1 to 5.
        cards->mCardList.push_back(MakeCard(kDeveloperFirstSerial + j, kDeveloperCardId, j));
    }
}

// The start-up's default-player step.
void SetDefaultPlayer() {
    // A null name matches no preset in Set and so falls through to the default one.
    CTestData::Set(nullptr);
}

// The variable exists for its initialiser: the comma expression registers the hook as a side
// effect and then yields true. No explicit call is needed, but this object file has to be linked
// into the program.
const bool gStartupHook = (CStartup::SetDefaultPlayerHook(&SetDefaultPlayer), true);

}  // namespace

// One row per starter choice, in the order of mFirstCharaNo. The rows differ in their part ids and
// share the four places, and the column order becomes the order of the ship's parts list.
const std::array<std::array<CTestData::tParam, CTestData::kTutorialParts>, CTestData::kTutorialRows>
    CTestData::gParamEx = {{
        {{{"pt0084", kPartX[0], kPartY[0]},
          {"pt0081", kPartX[1], kPartY[1]},
          {"pt0031", kPartX[2], kPartY[2]},
          {"pt0034", kPartX[3], kPartY[3]}}},
        {{{"pt0078", kPartX[0], kPartY[0]},
          {"pt0075", kPartX[1], kPartY[1]},
          {"pt0013", kPartX[2], kPartY[2]},
          {"pt0016", kPartX[3], kPartY[3]}}},
        {{{"pt0001", kPartX[0], kPartY[0]},
          {"pt0159", kPartX[1], kPartY[1]},
          {"pt0067", kPartX[2], kPartY[2]},
          {"pt0091", kPartX[3], kPartY[3]}}},
    }};

// Names are compared exactly, including case. "none" leaves all data as it is, while a null, empty
// or unknown name gives the default preset. The player data is checked before the name, so its
// absence is logged for any preset.
void CTestData::Set(const char* name) {
    if (!tUserStatus::Instance()) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no player data: preset \"%s\" not written",
                       name ? name : "");
        return;
    }
    if (name && std::strcmp(name, "tutorial") == 0) {
        SetTest_tutorial();
    } else if (name && std::strcmp(name, "none") == 0) {
        return;
    } else if (name && std::strcmp(name, "dralv_battle") == 0) {
        SetTest_default();
        SetDeveloperBattle();
    } else {
        SetTest_default();
    }
}

// The quest is looked up from the map id that the session holds after InitializeTutorial, so that
// call has to come before the lookup.
void CTestData::SetTest_tutorial() {
    tQuestGameData* session = tQuestGameData::Instance();
    if (!session) return;
    SetTutorialShip();
    session->InitializeTutorial();
    const tMapParam* map = tMapParam::Find(session->mMapId.c_str());
    const char* questId = map ? map->QuestId(0) : nullptr;
    if (!questId) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "tutorial map \"%s\" has no first quest",
                       session->mMapId.c_str());
    }
    // Without a first quest the id becomes empty, so no quest from an earlier session stays
    // behind; the rank and helper are reset either way.
    session->mQuestId = questId ? questId : "";
    session->mRank = 0;
    session->mHelperId.clear();
}

// All three objects are checked before the first write, so a missing one cannot leave the session
// changed with the maps or cards still old.
void CTestData::SetTest_default() {
    tQuestGameData* session = tQuestGameData::Instance();
    tMapListData* maps = tMapListData::Instance();
    tUserCard* cards = tUserCard::Instance();
    if (!session || !maps || !cards) return;

    session->mMapId = kDefaultMapId;
    session->mQuestId = kDefaultQuestId;
    session->mRank = 0;
    session->mEnemyBoxNum.fill(kDefaultBoxes);
    session->mIslandNum = kDefaultScratchAllowance;
    for (auto& row : session->mIslandBox) row.fill(kDefaultBoxes);

    // This may return without setting a ship; the maps and cards below are written all the same.
    SetTutorialShip();

    // Read once before the loop. The map whose key is in use gets this time, and the other two get
    // 0.
    const uint32_t now = static_cast<uint32_t>(CGameTool::MenuData::GameTime());
    // Cleared first, so running the preset again replaces the maps instead of adding them twice.
    maps->mStoryMapList.clear();
    for (const char* mapId : kDefaultMaps) {
        // Built from the inside out, because push_back stores a copy: ranks go into the quest
        // before the quest goes into the map, and the map into the list last. The result is 3 maps
        // with 2 quests of 3 ranks, 18 rank entries in all.
        tMapListOne map;
        map.mMapId = mapId;
        map.mIsNew = false;
        map.mKeyUseTime = std::strcmp(mapId, kKeyedMapId) == 0 ? now : 0;
        for (const char* questId : kDefaultQuests) {
            tQuestOne quest;
            quest.mQuestId = questId;
            for (uint32_t rank = 0; rank < kDefaultRanks; ++rank) {
                tQuestRankOne entry;
                entry.mRank = rank;
                quest.mRankList.push_back(entry);
            }
            map.mQuestList.push_back(quest);
        }
        maps->mStoryMapList.push_back(map);
    }

    cards->mCardList.clear();
    for (int i = 0; i < kDefaultCardNum; ++i) {
        // The remainder starts the ids over after the fifteenth: card 17 takes entry 2, "cd0091",
        // with serial 17, level 18 and 170 experience. Serials stay unique although ids repeat.
        cards->mCardList.push_back(MakeCard(i, kDefaultCards[i % kDefaultCardKinds], i));
    }
}
