// Row layouts of the 36 master-data tables: file, record type, row size and the named fields at their
// byte offsets. The holder checks every text field of a loaded table against it, and the content tool
// builds the table images from readable sources by the same names. Bytes no field names stay 0.
// Header only, no dependencies, so the offline tools can use it without the game's core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

// The tables, in load order.
enum class eMasterTable : uint8_t {
    // The value of an enumerator is its index in kTables, starting at 0 here. A table added or
    // moved needs its row in kTables at the same place, or LayoutsInOrder stops the build.
    kMap,
    kQuest,
    kEnemy1,
    kEnemy2,
    kCard1,
    kCard2,
    kBullet1,
    kBullet2,
    kBulletPos,
    kParts,
    kShipbase,
    kItem,
    kItemUse,
    kShop,
    kRare,
    kCurve,
    kGacha,
    kGoods,
    kBanner,
    kConst,
    kPassive,
    kBom1,
    kBom2,
    kZako,
    kBuff,
    kComposite,
    kSkillResource,
    kDownloadMemo,
    kTips,
    kMedalEvent,
    kMedalChara,
    kMedalParts,
    kMedalMaterial,
    kMedalJewel,
    kDuelReach,
    kReachReward,
    // Must stay last: kReachReward is 35, so this is 36, the number of tables. It names no table
    // itself.
    kCount
};
inline constexpr size_t kMasterTableCount = static_cast<size_t>(eMasterTable::kCount);

// The type decides how many bytes a field takes in the row, through MasterFieldSize. A text takes
// a four-byte word there, not its characters.
enum class eMasterFieldType : uint8_t { kText, kI32, kU32, kF32, kI16, kU16, kI8, kU8 };

// One field, or `mRepeat` fields `mStride` bytes apart (an array or a column of repeated slots).
struct tMasterFieldLayout {
    const char* mName;
    // Counted in bytes from the start of the row.
    uint16_t mOffset;
    eMasterFieldType mType;
    // The defaults describe a single field. With more than one, element n lies at mOffset + n *
    // mStride, so the stride runs from start to start and includes whatever lies between.
    uint16_t mRepeat = 1;
    uint16_t mStride = 0;
};

// Joins a table to its file, its record type and its fields. Two tables may share a type name and
// a field list, as the enemy, card, bullet and bom pairs do, so only mTable tells them apart.
struct tMasterTableLayout {
    eMasterTable mTable;
    const char* mFile;      // path as the game asks for it, "txp/<name>.xtb"
    const char* mTypeName;  // directory type name of every record
    // Written by hand in kTables, not added up from the fields, so it has to change together with
    // them. It also covers bytes at the end of a row that no field names.
    uint16_t mRowSize;
    // A view of one of the constant arrays below, which live as long as the program; nothing is
    // copied or owned.
    std::span<const tMasterFieldLayout> mFields;
};

constexpr size_t MasterFieldSize(eMasterFieldType type) {
    switch (type) {
        case eMasterFieldType::kI16:
        case eMasterFieldType::kU16:
            return 2;
        case eMasterFieldType::kI8:
        case eMasterFieldType::kU8:
            return 1;
        // Texts, 32-bit integers and floats. A new type of another width needs its own case, or
        // FieldsFit would measure it as four bytes.
        default:
            return 4;
    }
}

namespace master_layout {

using F = tMasterFieldLayout;
using T = eMasterFieldType;

// Two runs of slots are interleaved, id first and number second. The five quest slots start at 52
// and step by 8, so the last rank lies at 88 and ends at 92, where sixthQuestId begins. The three
// price slots fill 124 to 147 in the same way, right before priceMoney.
inline constexpr F kMap[] = {
    {"id", 0, T::kText},
    {"name", 4, T::kText},
    {"attribute", 12, T::kI32},
    {"salesKind", 16, T::kI32},
    {"openKind", 20, T::kI32},
    {"mapType", 24, T::kI32},
    {"weekKind", 28, T::kI32},
    {"termStart", 32, T::kText},
    {"termEnd", 36, T::kText},
    {"ranked", 40, T::kI32},
    {"keyKind", 44, T::kI32},
    {"questId", 52, T::kText, 5, 8},
    {"questMaxRank", 56, T::kU32, 5, 8},
    {"sixthQuestId", 92, T::kText},
    {"treasureItemId", 96, T::kText},
    {"treasureItemCount", 100, T::kU32},
    {"moneyRate", 120, T::kU32},
    {"priceItemId", 124, T::kText, 3, 8},
    {"priceItemCount", 128, T::kU32, 3, 8},
    {"priceMoney", 148, T::kU32},
    {"caption", 152, T::kText},
    {"needClearQuestId", 156, T::kText},
    {"buttonText", 160, T::kText},
};

// The eight wave slots take 24 to 87, an id and a level in each, and rankBonus follows at 88 as a
// plain array of words. rewardCount and flags are two bytes each and share the word at 160.
inline constexpr F kQuest[] = {
    {"id", 0, T::kText},
    {"name", 4, T::kText},
    {"mapId", 8, T::kText},
    {"battleSetup", 12, T::kText},
    {"apLow", 16, T::kU32},
    {"apTop", 20, T::kU32},
    {"waveEnemyId", 24, T::kText, 8, 8},
    {"waveLevel", 28, T::kU32, 8, 8},
    {"rankBonus", 88, T::kU32, 5, 4},
    {"expLow", 140, T::kU32},
    {"expTop", 144, T::kU32},
    {"moneyLow", 148, T::kU32},
    {"moneyTop", 152, T::kU32},
    {"rewardId", 156, T::kText},
    {"rewardCount", 160, T::kU16},
    {"flags", 162, T::kU16},
    {"placement", 164, T::kText},
};

// A card slot packs four fields into 8 bytes: a text, a 16-bit level and two single bytes. The
// fifth slot starts at 60 + 4 * 8 = 92, with its level at 96 and its bytes at 98 and 99. The
// one-byte graphic at 37 and the 16-bit distance at 38 share a word with an unnamed byte at 36.
inline constexpr F kEnemy[] = {
    {"id", 0, T::kText},
    {"type", 8, T::kU32},
    {"telop", 12, T::kU32},
    {"element", 16, T::kI32},
    {"leaderCardId", 20, T::kText},
    {"layout", 24, T::kText},
    {"conditionRate", 28, T::kF32},
    {"graphic", 37, T::kI8},
    {"distance", 38, T::kI16},
    {"turnCycle", 40, T::kU32},
    {"baseHp", 44, T::kU32},
    {"hpCurveId", 48, T::kText},
    {"baseDefence", 52, T::kU32},
    {"defenceCurveId", 56, T::kText},
    {"cardId", 60, T::kText, 5, 8},
    {"cardLevel", 64, T::kU16, 5, 8},
    {"cardValueA", 66, T::kU8, 5, 8},
    {"cardValueB", 67, T::kU8, 5, 8},
    {"rareBombChance", 108, T::kF32},
    {"bomb0Count", 112, T::kU32},
    {"bomb1Count", 116, T::kU32},
    {"treasureBoxCount", 120, T::kU32},
    {"treasureId", 124, T::kText},
    {"treasureCount", 128, T::kU32},
    {"moneyPerItem", 132, T::kU32},
};

// The named fields fill all 148 bytes. speech3 lies before speech2 in the row, so the place must
// be taken from the offset, not from the number in the name. The five materialId words run from
// 124 to 143, up to bookNo.
inline constexpr F kCard[] = {
    {"id", 0, T::kText},
    {"name", 4, T::kText},
    {"caption", 8, T::kText},
    {"speech0", 12, T::kText},
    {"speech1", 16, T::kText},
    {"speech3", 20, T::kText},
    {"speech2", 24, T::kText},
    {"picture", 28, T::kText},
    {"bulletPicture", 32, T::kText},
    {"rare", 36, T::kU32},
    {"element", 40, T::kI32},
    {"shotName", 44, T::kText},
    {"attack", 48, T::kI32},
    {"attackCurveId", 52, T::kText},
    {"bulletId", 56, T::kText},
    {"bullet2Id", 60, T::kText},
    {"skillName", 64, T::kText},
    {"skillCaption", 68, T::kText},
    {"skillLabel", 72, T::kText},
    {"skillTurn", 76, T::kI32},
    {"skillTurnCut", 80, T::kU32},
    {"skillPower", 84, T::kI32},
    {"skillBulletId", 88, T::kText},
    {"passiveId", 92, T::kText},
    {"expCurveId", 96, T::kText},
    {"foodCurveId", 100, T::kText},
    {"sellCurveId", 104, T::kText},
    {"evolutionItem", 108, T::kI32},
    {"offsetX", 112, T::kI32},
    {"offsetY", 116, T::kI32},
    {"evolutionId", 120, T::kText},
    {"materialId", 124, T::kText, 5, 4},
    {"bookNo", 144, T::kI32},
};

// Bullet rows are 63 words; positions are word indexes.
inline constexpr F kBullet[] = {
    {"id", 0, T::kText},
    {"type", 4, T::kI32},
    {"subId", 8, T::kText},
    {"flags", 12, T::kU32},
    {"speed", 16, T::kF32},
    {"gravity", 20, T::kF32},
    {"timeScale", 24, T::kF32},
    {"move", 28, T::kI32},
    {"stay", 32, T::kI32},
    {"stick", 36, T::kI32},
    {"bomKind", 40, T::kI32},
    {"give", 44, T::kI32, 3, 4},
    {"take", 56, T::kI32, 4, 4},
    {"layoutKind", 72, T::kI32},
    {"offsetAcross", 76, T::kF32},
    {"offsetUp", 80, T::kF32},
    {"spread", 84, T::kF32},
    {"delay", 88, T::kF32},
    {"delayStep", 92, T::kF32},
    {"count", 96, T::kI32},
    {"angle", 100, T::kF32},
    {"angleStep", 104, T::kF32},
    {"powerStep", 108, T::kF32},
    {"cellSize", 112, T::kF32},
    {"life", 116, T::kF32},
    {"spin", 120, T::kF32},
    {"mpRate", 124, T::kF32},
    {"bomScaleRate", 128, T::kF32},
    {"bomElementWeight", 132, T::kF32},
    {"bomDefence", 136, T::kF32},
    {"bomId", 140, T::kText},
    {"targetKind", 144, T::kI32},
    {"posId", 148, T::kText},
    {"picture", 152, T::kText, 2, 4},
    {"brushScale", 160, T::kF32},
    {"brushX", 164, T::kF32},
    {"brushY", 168, T::kF32},
    {"curveId", 172, T::kText},
    {"bomPicture", 176, T::kText, 2, 4},
    {"bomSize", 184, T::kF32},
    {"biteDelay", 192, T::kF32},
    {"bomEffect", 196, T::kText},
    {"trail", 200, T::kText},
    {"stayEffect", 204, T::kText},
    {"wave", 216, T::kI32},
    {"waveRate", 220, T::kF32},
    {"waveAmplitude", 224, T::kF32},
    {"scaleKind", 228, T::kI32},
    {"scaleTime", 232, T::kF32},
    {"scaleStart", 236, T::kF32},
    {"scaleEnd", 240, T::kF32},
    {"endRule", 244, T::kI32},
    {"endValue", 248, T::kF32},
};

// Five x and y pairs, interleaved. Pair n has x at 4 + 8n and y at 8 + 8n, so the last y is at 40
// and ends exactly at the row size of 44.
inline constexpr F kBulletPos[] = {
    {"id", 0, T::kText},
    {"x", 4, T::kF32, 5, 8},
    {"y", 8, T::kF32, 5, 8},
};

// The two price slots end at 68, but priceMoney starts at 76; the 8 bytes between have no name.
// The map table leaves no such gap between its slots and its money.
inline constexpr F kParts[] = {
    {"id", 0, T::kText},
    {"name", 4, T::kText},
    {"picture", 8, T::kText},
    {"category", 16, T::kU32},
    {"element", 28, T::kI32},
    {"hp", 32, T::kU32},
    {"hardness", 36, T::kU32},
    {"skillText", 40, T::kText},
    {"skillKind", 44, T::kText},
    {"skillValue", 48, T::kI32},
    {"priceItemId", 52, T::kText, 2, 8},
    {"priceItemCount", 56, T::kU32, 2, 8},
    {"priceMoney", 76, T::kU32},
    {"caption", 80, T::kText},
    {"unlockMapId", 88, T::kText},
    {"termStart", 92, T::kText},
    {"termEnd", 96, T::kText},
    {"bookNo", 100, T::kI32},
    {"shopOrder", 104, T::kI32},
};

inline constexpr F kShipbase[] = {
    {"id", 0, T::kText},
    {"picture", 8, T::kText},
    {"hullSize", 16, T::kU32},
    {"offsetX", 24, T::kF32},
    {"offsetY", 28, T::kF32},
    {"partCount", 32, T::kU32},  // inferred place
    {"elementThreshold", 36, T::kU32},
    {"nextId", 40, T::kText},
    {"price", 44, T::kU32},
    {"needQuestId", 48, T::kText},
};

// Apart from the first field, the order of the entries is free: listOrder stands last but lies at
// byte 12, between picture and limit.
inline constexpr F kItem[] = {
    {"id", 0, T::kText},    {"name", 4, T::kText},        {"picture", 8, T::kText},
    {"limit", 16, T::kU32}, {"treasureBox", 20, T::kI32}, {"listOrder", 12, T::kI32},  // inferred place
};

// Two pairs of item and count, at 4 and 8, then at 12 and 16, which ends the row at 20.
inline constexpr F kItemUse[] = {
    {"id", 0, T::kText},
    {"itemId", 4, T::kText, 2, 8},
    {"count", 8, T::kU32, 2, 8},
};

inline constexpr F kShop[] = {
    {"id", 0, T::kText},    {"enabled", 4, T::kI32},     {"type", 8, T::kI32},      {"title", 12, T::kText},
    {"text", 16, T::kText}, {"termStart", 20, T::kText}, {"termEnd", 24, T::kText},
};

// The first column is called name here instead of id. It still has to be a text at byte 0, as
// FieldsFit demands of the first entry.
inline constexpr F kRare[] = {
    {"name", 0, T::kText},
    {"sellGem", 4, T::kU32},
    {"maxLevel", 16, T::kU32},
    {"treasureBox", 24, T::kI32},
};

// There are 101 values, indexes 0 to 100, with value n at 4 + 4n. The last lies at 404 and ends at
// 408, the row size, so one more value would need a larger row.
inline constexpr F kCurve[] = {
    {"id", 0, T::kText},
    {"values", 4, T::kF32, 101, 4},
};

// The three cost slots run from 28 to 51, and banner follows directly at 52.
inline constexpr F kGacha[] = {
    {"id", 0, T::kText},
    {"enabled", 4, T::kI32},
    {"kind", 16, T::kU32},
    {"termStart", 20, T::kText},
    {"termEnd", 24, T::kText},
    {"costItemId", 28, T::kText, 3, 8},
    {"costCount", 32, T::kU32, 3, 8},
    {"banner", 52, T::kText},
};

// Bytes 56 to 67 have no name, so productId at 68 does not follow bonusCount directly.
inline constexpr F kGoods[] = {
    {"id", 0, T::kText},         {"enabled", 4, T::kI32},      {"title", 8, T::kText},
    {"text", 12, T::kText},      {"kind", 16, T::kU32},        {"limit", 20, T::kU32},
    {"termStart", 24, T::kText}, {"termEnd", 28, T::kText},    {"payItemId", 32, T::kText},
    {"price", 36, T::kU32},      {"giveItemId", 40, T::kText}, {"giveCount", 44, T::kU32},
    {"bonusId", 48, T::kText},   {"bonusCount", 52, T::kU32},  {"productId", 68, T::kText},
};

inline constexpr F kBanner[] = {
    {"id", 0, T::kText},      {"picture", 4, T::kText},    {"jump", 8, T::kText},
    {"enabled", 12, T::kI32}, {"termStart", 16, T::kText}, {"termEnd", 20, T::kText},
};

inline constexpr F kConst[] = {
    {"name", 0, T::kText},
    {"value", 4, T::kI32},
};

inline constexpr F kPassive[] = {
    {"id", 0, T::kText},
    {"name", 4, T::kText},
    {"base", 8, T::kI32},
    {"curveId", 12, T::kText},
};

inline constexpr F kBom[] = {
    {"id", 0, T::kText},         {"rings", 4, T::kU32},           {"radius", 8, T::kU32},
    {"radiusStep", 12, T::kU32}, {"startAngle", 16, T::kF32},     {"perRing", 20, T::kU32},
    {"angleStep", 24, T::kF32},  {"addBulletAngle", 28, T::kI32}, {"firstScale", 32, T::kF32},
    {"lastScale", 36, T::kF32},  {"ringDelay", 40, T::kF32},
};

inline constexpr F kZako[] = {
    {"id", 0, T::kText},
    {"value", 4, T::kText},
};

// type and turn are 16 bits wide and share the word at 8; reading either as 32 bits would mix the
// two.
inline constexpr F kBuff[] = {
    {"id", 0, T::kText},    {"picture", 4, T::kText}, {"type", 8, T::kI16},    {"turn", 10, T::kI16},
    {"rateA", 12, T::kI32}, {"rateB", 16, T::kI32},   {"timing", 20, T::kI32},
};

inline constexpr F kComposite[] = {
    {"id", 0, T::kText},       {"enabled", 4, T::kI32},  {"termStart", 8, T::kText},
    {"termEnd", 12, T::kText}, {"notice", 16, T::kText},
};

// Unlike the slots of the map and quest tables, these are two separate arrays: all four particles
// at 8 to 23, then all four heights at 24 to 39. Particle n at 8 + 4n goes by index with height n
// at 24 + 4n.
inline constexpr F kSkillResource[] = {
    {"id", 0, T::kText},
    {"effect", 4, T::kText},
    {"particle", 8, T::kText, 4, 4},
    {"height", 24, T::kF32, 4, 4},
};

inline constexpr F kDownloadMemo[] = {
    {"id", 0, T::kText},       {"enabled", 4, T::kI32}, {"termStart", 8, T::kText},
    {"termEnd", 12, T::kText}, {"memo", 16, T::kText},
};

inline constexpr F kTips[] = {
    {"id", 0, T::kText},
    {"shown", 4, T::kI32},
    {"questId", 8, T::kText},
    {"text", 12, T::kText},
};

inline constexpr F kMedalEvent[] = {
    {"id", 0, T::kText},         {"offerGroup", 4, T::kText}, {"enabled", 8, T::kI32},
    {"termStart", 12, T::kText}, {"termEnd", 16, T::kText},
};

// Shared by the four medal item tables, so a change here moves fields in all of them. Ten steps of
// cost, count and level take 12 bytes each: step 2, counted from 0, lies at 40, 44 and 48, and the
// last level at 132 ends the row at 136.
inline constexpr F kMedalItem[] = {
    {"eventId", 0, T::kText},
    {"countKey", 4, T::kText},
    {"banner", 8, T::kText},
    {"limit", 12, T::kI32},
    {"stepCost", 16, T::kU32, 10, 12},
    {"stepCount", 20, T::kU32, 10, 12},
    {"stepLevel", 24, T::kU32, 10, 12},
};

inline constexpr F kDuelReach[] = {
    {"id", 0, T::kText},         {"groupId", 4, T::kText},  {"enabled", 8, T::kI32},
    {"termStart", 12, T::kText}, {"termEnd", 16, T::kText}, {"picture", 20, T::kText},
};

// Bytes 8 to 11 have no name, so itemId starts at 12 rather than straight after listValue.
inline constexpr F kReachReward[] = {
    {"groupId", 0, T::kText}, {"listValue", 4, T::kU32}, {"itemId", 12, T::kText},
    {"count", 16, T::kU32},   {"points", 20, T::kI32},
};

using E = eMasterTable;

// GetMasterTableLayout takes its row from here by index, so the order must follow eMasterTable.
// Tables that share a field list also need the same row size, which is repeated in each row.
inline constexpr tMasterTableLayout kTables[] = {
    {E::kMap, "txp/map_list.xtb", "tMapParam", 164, kMap},
    {E::kQuest, "txp/quest_list2.xtb", "tQuestParam", 168, kQuest},
    {E::kEnemy1, "txp/enemy_list.xtb", "tEnemyParam", 136, kEnemy},
    {E::kEnemy2, "txp/enemy_list2.xtb", "tEnemyParam", 136, kEnemy},
    {E::kCard1, "txp/card_list.xtb", "tCardParam", 148, kCard},
    {E::kCard2, "txp/card_list2.xtb", "tCardParam", 148, kCard},
    {E::kBullet1, "txp/bullet_list.xtb", "tBulletParam", 252, kBullet},
    {E::kBullet2, "txp/bullet_list2.xtb", "tBulletParam", 252, kBullet},
    {E::kBulletPos, "txp/bulletpos_list.xtb", "tBulletPosParam", 44, kBulletPos},
    {E::kParts, "txp/parts_list.xtb", "tPartsParam", 108, kParts},
    {E::kShipbase, "txp/shipbase_list.xtb", "tShipbaseParam", 52, kShipbase},
    {E::kItem, "txp/item_list.xtb", "tItemParam", 28, kItem},
    {E::kItemUse, "txp/itemuse_list.xtb", "tItemUseParam", 20, kItemUse},
    {E::kShop, "txp/shop_list.xtb", "tShopParam", 28, kShop},
    {E::kRare, "txp/rare_list.xtb", "tRareParam", 28, kRare},
    {E::kCurve, "txp/curve_list.xtb", "tCurveParam", 408, kCurve},
    {E::kGacha, "txp/gacha_list2.xtb", "tGachaParam", 56, kGacha},
    {E::kGoods, "txp/goods_list.xtb", "tGoodsParam", 72, kGoods},
    {E::kBanner, "txp/banner_list.xtb", "tBannerParam", 24, kBanner},
    {E::kConst, "txp/const_list.xtb", "tConstParam", 8, kConst},
    {E::kPassive, "txp/passive_list.xtb", "tPassiveParam", 16, kPassive},
    {E::kBom1, "txp/bom_list.xtb", "tBomParam", 44, kBom},
    {E::kBom2, "txp/bom_list2.xtb", "tBomParam", 44, kBom},
    {E::kZako, "txp/zako_list.xtb", "tZakoParam", 8, kZako},
    {E::kBuff, "txp/buff_list.xtb", "tBuffParam", 24, kBuff},
    {E::kComposite, "txp/composite_list.xtb", "tCompositeParam", 32, kComposite},
    {E::kSkillResource, "txp/skillresource_list.xtb", "tSkillResourceParam", 48, kSkillResource},
    {E::kDownloadMemo, "txp/downloadmemo_list.xtb", "tDownloadMemoParam", 20, kDownloadMemo},
    {E::kTips, "txp/tips_list.xtb", "tTipsParam", 16, kTips},
    {E::kMedalEvent, "txp/medalevent_list.xtb", "tMedalEventParam", 20, kMedalEvent},
    {E::kMedalChara, "txp/medalchara_list.xtb", "tMedalItemChara", 136, kMedalItem},
    {E::kMedalParts, "txp/medalparts_list.xtb", "tMedalItemParts", 136, kMedalItem},
    {E::kMedalMaterial, "txp/medalmaterial_list.xtb", "tMedalItemMaterial", 136, kMedalItem},
    {E::kMedalJewel, "txp/medaljewel_list.xtb", "tMedalItemJewel", 136, kMedalItem},
    {E::kDuelReach, "txp/duelreach_list.xtb", "tDuelReachParam", 24, kDuelReach},
    {E::kReachReward, "txp/reachreward_list.xtb", "tReachRewardParam", 24, kReachReward},
};
// Catches an enumerator added without its row, or a row without its enumerator, before the order
// is looked at.
static_assert(std::size(kTables) == kMasterTableCount, "one layout per table");

// Finds the end of the last element of each field and compares it with the row size. For the curve
// values that is 4 + 100 * 4 + 4 = 408, which just fits a row of 408. Fields are not compared with
// one another, so offsets have to be kept apart by hand.
constexpr bool FieldsFit(const tMasterTableLayout& table) {
    for (const F& field : table.mFields) {
        size_t last = field.mOffset + (field.mRepeat - 1u) * field.mStride + MasterFieldSize(field.mType);
        if (last > table.mRowSize) return false;
    }
    // The count is tested first, so an empty list gives false before its first element is read.
    return table.mFields.size() > 0 && table.mFields[0].mOffset == 0 && table.mFields[0].mType == T::kText;
}
// Runs during the build only. It compares the position of a row with the value of its enumerator:
// the row at index 4 must be kCard1.
constexpr bool LayoutsInOrder() {
    for (size_t i = 0; i < std::size(kTables); ++i) {
        if (static_cast<size_t>(kTables[i].mTable) != i || !FieldsFit(kTables[i])) return false;
    }
    return true;
}
static_assert(LayoutsInOrder(), "layouts are listed in table order and every field lies inside its row");

}  // namespace master_layout

// Returns a reference to a constant row, valid for the whole run. The argument must be a real
// table: kCount would index one past the end, and there is no check.
constexpr const tMasterTableLayout& GetMasterTableLayout(eMasterTable table) {
    return master_layout::kTables[static_cast<size_t>(table)];
}
