// Game-wide static helpers, one nested class per concern.
// ResourceData (CGameTool_ResourceData.cpp): the term and weekday rules by which every master record
// reads its open period. Times are seconds since 1970 in 64 bits, dates are read as local time.
// Scene (CGameTool_Scene.cpp): the scene changes several screens share. Data (CGameTool_Data.cpp):
// the player's level, leader, gems, stamina and duel points. BattleData (CGameTool_BattleData.cpp):
// the book of the battle being played. MenuData (CGameTool_MenuData.cpp): the menus' session flags and
// the game clock. CGameTool.cpp: the rest.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class tUserCardOne;
namespace eng {
class String;
}

// Login-age texts of the friend lists, each with one %u.
extern const char* const gEtcMenu_Friend_Login_LimitDay;
extern const char* const gEtcMenu_Friend_Login_Day;
extern const char* const gEtcMenu_Friend_Login_Hour;
extern const char* const gEtcMenu_Friend_Login_Min;
extern const char* const gEtcMenu_Friend_Login_Sec;

static_assert(sizeof(time_t) >= 8, "term ends up to the year 3000 need 64-bit time values");

class CGameTool {
public:
    class ResourceData {
    public:
        // Largest term end that counts as a date; later ends are open-ended.
        static constexpr time_t kLastDatedEnd = 1893423599;
        // Remaining time reported for an open-ended term.
        static constexpr time_t kOpenEndedLimit = 1893423600;
        // Remaining time reported for a row without an end text.
        static constexpr time_t kNoEndLimit = 10000000;

        // False when either text is null, "0" or "-1"; true otherwise.
        static bool IsTermEnable(const char* start, const char* end);
        // True when the texts form a term and start <= t <= end; an unreadable start counts as 0 and
        // an unreadable end as the year 3000.
        static bool IsTermTime(const char* start, const char* end, time_t t);
        // Seconds from t until `end` (0 when past); open-ended and missing ends give the fixed limits.
        static time_t GetLimitSec(const char* end, time_t t);
        // Seconds from t until midnight at the end of weekday w (0 Sunday .. 6 Saturday) of this week;
        // a w earlier in the week than today counts to the end of the coming Sunday.
        static time_t GetLimitSecByWeek(int w, time_t t);
        // The app's package name, as the purchase kit needs it.
        static const char* ApkName();
    };

    class Data {
    public:
        static constexpr int32_t kRankMax = 200;
        // Above this many seconds the login text reads "100 days or more".
        static constexpr uint32_t kLoginTextLimit = 8639999;
        static constexpr uint32_t kLoginTextLimitDays = 100;

        // The player is at the top level, 200.
        static bool IsPlayerRankMax();
        // The first owned card at position 0 of the current card deck, or null.
        static const tUserCardOne* LeaderCard();
        static bool IsTutorial();
        static void FinishUpdateTutorial();
        static bool IsNewUid();
        static int32_t NumGem();
        // A negative gem count counts as none.
        static bool IsHaveGem(uint32_t n);
        // The stamina / duel points the menu frame shows now; 0 without the menu frame.
        static int NowAp();
        static int NowBp();
        // The menu frame exists and shows no duel points.
        static bool IsBpEmpty();
        // The time since a friend's last login as a short text ("3日前", "5分前"); autoreleased.
        static eng::String* LonginTimeText(uint32_t seconds);
        // Duel points a win takes from a rival, by the duel-steal constants.
        static int32_t CalcKp_Steal(int32_t own, int32_t rival);
        // The win-streak bonus from the growth curve "cvk0000".
        static int32_t CalcKp_WinBonus(int32_t wins);
        static int32_t CalcKp(int32_t own, int32_t rival, int32_t wins);
        // The element of the local weekday of t: Monday 5, Tuesday 1 .. Friday 4, weekends 0.
        static int32_t DayElemnt(time_t t);
    };

    class BattleData {
    public:
        static constexpr int kSlotNum = 8;
        static constexpr int kMaxIslandTreasure = 10;

        // Clears the session's battle values and the battle book, and records the level, experience
        // and whether the quest was cleared before.
        static void Begin();
        // One more star (the argument is not used).
        static void AddStar(int n);
        static int32_t NumStar();
        static int32_t BeforeLevel();
        static int32_t BeforeExp();
        static bool IsQuestClear();
        // The player ship's remaining area rate at the end, 0 to 1.
        static float RemainHpRate();
        static void SetMoney(int slot, float factor);
        static int32_t IslandMoney();
        // Sets treasure bit t of an island (island 0 or 1, t below 32; others ignored).
        static void AddIslandTreasure(int island, int t);
        // One more scratched money item / treasure box of enemy slot n (0..7; others ignored).
        static void AddScratchMoney(int n);
        static void AddScratchTreasure(int n);
        static int32_t RoundBox(int n);
        static bool IsRoundBox(int n) { return RoundBox(n) != 0; }
        // The island box value of a slot (0..9) of an island (0..1); 0 outside.
        static int32_t LandTreasureBox(int slot, int island);
        static int MaxIslandTreasure() { return kMaxIslandTreasure; }
        static bool IsIslandTreasureGem() { return false; }
        static void SetBattleRank(int32_t rank);
        // Treasure boxes won so far: island bits, boxes of the first enemies (all for wave < 0) and
        // scratched boxes.
        static int32_t NumBox(int wave, bool inclusive);
        // The kinds of the scratched treasure boxes, one per box.
        static std::vector<int> ScratchBox();
        // The stars the quest can give (0 for sixth quests, the tutorial and friend or duel battles).
        static int32_t MaxStar();
        // Settles the stars at battle end; returns MaxStar().
        static int32_t End();
        // The session's quest rank was already fully starred.
        static bool AlreadyCompleteStar();
        // Deck attack and ship hardness and HP for the battle-start request; null outputs are skipped.
        static void TotalPower(int32_t* attack, int32_t* hardness, int32_t* hp);
    };

    class MenuData {
    public:
        static constexpr uint32_t kBattleBit = 1;
        static constexpr uint32_t kOpenShipMenuBit = 1;
        static constexpr uint32_t kOpenVsBattleBit = 2;
        static constexpr uint32_t kOpenDuelMenuBit = 4;
        static constexpr const char* kShipMenuQuestId = "qu00012";
        static constexpr const char* kVsBattleQuestId = "qu00036";
        static constexpr const char* kDuelMenuQuestId = "qu00012";

        // Clears the menu session and the helper, newcomer and rival lists.
        static void Begin();
        static void BattleBegin();
        static void BattleEnd();
        static bool IsBackFromBattle();
        static bool IsGlobalMenuNew(int i, uint32_t mask);
        static void SetGlobalMenuNew(int i, uint32_t word);
        static void SetNewBuyShipParts(const char* partsId);
        static void SetBuildShipParts(const char* partsId);
        static bool IsBuildShipParts(const char* partsId);
        // The quest the ship base after the current one needs is cleared.
        static bool IsOpenByNextShipBase();
        static bool IsLookShipBaseShop();
        static void SetLookShipBaseShop();
        // Once a menu's quest was seen cleared the menu stays open for the rest of the run.
        static bool IsOpneShipMenu();
        static bool IsOpneVsBattle();
        static bool IsOpneDuelMenu();
        static bool IsIsExistLoginBonus();
        static bool IsNoticeCheck();
        static bool IsLastSelectByEventMap();
        static void SetLastSelectMap(bool byEvent);
        static bool IsNeedInitializePalvexPurchase();
        static void FinishInitializePalvexPurchase();
        // The deck chosen for the next battle, else the player's current one.
        static int32_t UseCardDeck();
        static int32_t UseShipDeck();
        static void UseCardDeck(int32_t n);
        static void UseShipDeck(int32_t n);
        // The game's one clock: the system time in seconds (the engine's settable clock).
        static time_t GameTime(time_t* out = nullptr);
        static int32_t Time();
        static void Time(int32_t t);
        static int32_t TimeByDuelReset();
        static void TimeByDuelReset(int32_t t);
        // The save data's duel defence time; 0 without save data.
        static uint32_t PvPDefenseTime();
        static void PvPDefenseTime(uint32_t t);
        static bool IsLookedPvP();
        static void LookedPvP();
    };

    // Main thread; each needs the scene manager (logged and nothing done without one).
    class Scene {
    public:
        // Down to "menu" (or an empty stack), "boot" pushed, the menu frame re-applied, the notice
        // marked pending, the duel rival lists emptied and a running recording cancelled.
        static void SceneChangeToTitle();
        // The same with "titlelogo" pushed.
        static void SceneChangeToTitleLogo();
        // Down to "menu" (or an empty stack), "download" pushed, the menu frame re-applied, the notice
        // marked pending.
        static void SceneChangeToDownload();
        // Down to "menu" (made with "menubg" under it when absent), "menuhome" pushed, the menu session
        // begun and the frame refreshed; then the login bonus when one waits, else the notice list when
        // it is pending. With cleanup, textures nothing uses are released.
        static void SceneChangeToHome(bool cleanup);
        // Pops every scene and pushes "reboot".
        static void ReBoot();
    };

    // Switches the fixed frame rate on or off for the reasons in `bits`.
    static void FixFps(bool set, uint32_t bits);
    // The user id kept in the save data; 0 without save data.
    static int TitleUserId();
    // The version text of the title screen: "1.1.2.<resource version of the save data>".
    static std::string TitleVersion();
};
