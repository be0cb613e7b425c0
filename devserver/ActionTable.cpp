/*
 * Maps action numbers to API paths and back over one constant table. Lookups by number index the
 * table directly, and the path check and file stem build on that lookup, so they share its range
 * check. Lookup by path scans the rows instead, because a path can belong to several actions.
 */
#include "devserver/ActionTable.h"

#include <algorithm>
#include <array>

namespace devserver {

namespace {

// Short marks that keep the table's two flag columns narrow: S fills isStartUp, L fills isLogin
// and _ means false in either.
constexpr bool S = true;
constexpr bool L = true;
constexpr bool _ = false;

// Each row must sit at the index equal to its number, since FindAction never compares the number
// field. A new action needs kActionCount raised with it: a surplus row does not compile, but a
// missing one leaves a zeroed row with a null path.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {0, "startup", S, L},
    {1, "user/set", _, _},
    {2, "card/update", _, _},
    {3, "ship/setup", _, _},
    {4, "quest", _, _},
    {5, "questend", _, _},
    {6, "gacha/lot", _, _},
    {7, "gacha/add", _, _},
    {8, "useitem/action", _, _},
    {9, "ship/buy", _, _},
    {10, "ship/fast", _, _},
    {11, "ship/take", _, _},
    {12, "composite/lv", _, _},
    {13, "composite/evo", _, _},
    {14, "sell", _, _},
    {15, "user/set", _, _},
    {16, "user/set", _, _},
    {17, "quest/key", _, _},
    {18, "quest/helper", _, _},
    {19, "friend", _, _},
    {20, "friend/request", _, _},
    {21, "friend/grant", _, _},
    {22, "friend/cancel", _, _},
    {23, "friend/refuse", _, _},
    {24, "present", _, _},
    {25, "present/recive", _, _},
    {26, "user/shop", _, _},
    {27, "quest/buymap", _, _},
    {28, "friend/search", _, _},
    {29, "startup/build", S, L},
    {30, "user/issuetcode", _, _},
    {31, "startup/entrytcode", S, L},
    {32, "startup/preentrycode", S, _},
    {33, "serial", _, _},
    {34, "palvex/snsprepareauth", _, _},
    {35, "sns/twitter", _, _},
    {36, "palvex/snsprepareauth", _, _},
    {37, "quest/rival", _, _},
    {38, "questend/faile", _, _},
    {39, "user/purchase", _, _},
    {40, "user/purchaseage", _, _},
    {41, "ship/buybase", _, _},
    {42, "user/item", _, _},
    {43, "sns/fb", _, _},
    {44, "user/login", _, _},
    {45, "user/updateend", _, _},
    {46, "title/info", S, _},
    {47, "user/option", _, _},
    {48, "startup/ask", S, _},
    {49, "pvp", _, _},
    {50, "pvpend", _, _},
    {51, "pvp/getlist", _, _},
    {52, "pvp/getlog", _, _},
    {53, "pvpscout", _, _},
    {54, "medal", _, _},
    {55, "medal/getlist", _, _},
    {56, "debug/develop/buygem", _, _},
    {57, "debug/develop/resetuser", _, _},
    {58, "debug/develop/deluser", _, _},
    {59, "debug/develop/custom", S, _},
}};

}  // namespace

const ActionInfo* FindAction(int number) {
    // Checked before the cast, which would turn a negative number into a huge index.
    if (number < 0 || number >= kActionCount) return nullptr;
    return &kActions[static_cast<size_t>(number)];
}

bool ActionHasPath(int number, std::string_view path) {
    const ActionInfo* info = FindAction(number);
    return info && path == info->path;
}

int FirstActionWithPath(std::string_view path) {
    // Rows are in ascending order, so the first hit is the lowest number: "user/set" gives 1, not
    // 15 or 16.
    auto found = std::find_if(kActions.begin(), kActions.end(),
                              [&](const ActionInfo& info) { return path == info.path; });
    return found == kActions.end() ? -1 : found->number;
}

std::string ActionFileStem(int number) {
    const ActionInfo* info = FindAction(number);
    // An unknown number gives an empty stem.
    if (!info) return {};
    std::string stem = info->path;
    // Every slash is replaced, so "debug/develop/buygem" becomes "debug_develop_buygem".
    std::replace(stem.begin(), stem.end(), '/', '_');
    return stem;
}

}  // namespace devserver
