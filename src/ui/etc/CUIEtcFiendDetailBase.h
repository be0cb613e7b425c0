// What the friend detail pop-ups share: the dialog's picture of the friend (the leader card's icon, the
// name, the leader level or "MAX" at the rarity's top level) and the last-login text. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

class CAppModalUI2;
struct tFriendListOne;
namespace eng::ui {
class Widget;
}

class CUIEtcFiendDetailBase : public eng::Node {
public:
    static constexpr const char* kIconName = "button_icon";
    static constexpr const char* kLoginName = "text_login";
    static constexpr const char* kIconFormat = "Card/%s";

    // The last-login text of those seconds on a bitmap-font label; other widgets are left alone.
    void setLonginTime(eng::ui::Widget* label, uint32_t seconds) const;

    // The leader level as the dialogs show it: "MAX" at or above the top level of the card's rarity,
    // else the number (also when the card is not in the master data).
    static std::string LevelText(const tFriendListOne& record);
    // Icon, name and level on a detail dialog. A leader card missing from the master data keeps the
    // layout's picture (logged).
    static void ShowFriend(CAppModalUI2* dialog, const tFriendListOne& record);
};
