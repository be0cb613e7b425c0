/*
 * Turns a friend record into what the detail dialogs display. ShowFriend fills in the picture,
 * name and level, taking the level from LevelText, while setLonginTime handles the login label
 * separately. Nothing is stored between calls, so each call depends only on its arguments and the
 * card master data.
 */
#include "ui/etc/CUIEtcFiendDetailBase.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "data/tCardParam.h"
#include "data/tFriendListData.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"

namespace {
constexpr const char* kLogTag = "CUIEtcFiendDetailBase";
constexpr const char* kMax = "MAX";
}  // namespace

void CUIEtcFiendDetailBase::setLonginTime(eng::ui::Widget* label, uint32_t seconds) const {
    // The type test also turns away a null label, so callers can pass a failed lookup straight in.
    if (!eng::ui::WidgetAs<eng::ui::LabelBMFont>(label)) return;
    eng::String* text = CGameTool::Data::LonginTimeText(seconds);
    CAppUIUtil::SetText(label, text ? text->getString().c_str() : "");
}

std::string CUIEtcFiendDetailBase::LevelText(const tFriendListOne& record) {
    const tCardParam* card = tCardParam::Find(record.mLeaderCardId.c_str());
    // The sign is tested before the cast because -1 would become 4294967295 as unsigned and pass
    // for the top level. With a top level of 60, 59 shows as "59" and 60 as "MAX".
    if (card && record.mLeaderCardLevel >= 0 &&
        static_cast<unsigned>(record.mLeaderCardLevel) >= tRareParam::MaxLevel(card->Rare())) {
        return kMax;
    }
    return std::to_string(record.mLeaderCardLevel);
}

void CUIEtcFiendDetailBase::ShowFriend(CAppModalUI2* dialog, const tFriendListOne& record) {
    if (!dialog) return;
    const tCardParam* card = tCardParam::Find(record.mLeaderCardId.c_str());
    auto* icon = eng::ui::WidgetAs<eng::ui::Button>(dialog->GetWidgetByName(kIconName));
    if (icon) {
        if (card && card->Picture()) {
            char path[128];
            // Only the normal picture is given. An overlong name is cut to the buffer rather than
            // written past it.
            std::snprintf(path, sizeof path, kIconFormat, card->Picture());
            icon->loadTextures(path, "", "");
        } else {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag, "leader card \"%s\" of %s is not known",
                           record.mLeaderCardId.c_str(), record.mUserId.c_str());
        }
        // The icon is a button widget used purely as a picture, so touch goes off whether or not
        // the card was found.
        icon->setTouchEnabled(false);
    }
    dialog->SetLabelText(CAppModalUI2::kLabelTitle, record.mName.c_str());
    dialog->SetLabelText(CAppModalUI2::kLabelLv0, LevelText(record).c_str());
}
