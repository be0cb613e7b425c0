// What the duel screen tests share on top of the home fixture: the player logged in at a set time and
// standing at home, the duel tab, and reading label texts and the buttons of list rows.
#pragma once

#include <ctime>
#include <string>

#include "HomeFixture.h"
#include "app/CGameTool.h"
#include "data/tMenuTemp.h"
#include "engine/base/Clock.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"

namespace duel_testing {

class DuelFixture : public home_testing::HomeFixture {
protected:
    // The seed player loaded at `now`, logged in today (the tabs go straight to their screens), at home.
    void Start(time_t now) {
        eng::Clock::setTime(static_cast<double>(now));
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        User().mStatus.mLastLoginTime = static_cast<uint32_t>(now);
        ASSERT_NO_FATAL_FAILURE(GoHome());
    }
    // The duel tab, with the opening quest cleared or not.
    void OpenTab(bool open) {
        if (open) tMenuTemp::Instance()->AddOpenMenuBit(CGameTool::MenuData::kOpenDuelMenuBit);
        ASSERT_TRUE(mHarness->TapWidget("button_battle"));
    }
    static std::string Text(eng::ui::Widget* label) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) return bm->getStringValue();
        return "(not a label)";
    }
    // The last button among a list row's children; null for a row without one (a category row).
    static eng::ui::Widget* RowButton(eng::ui::Panel* row) {
        eng::ui::Widget* button = nullptr;
        for (eng::ui::Widget* child : row->getWidgetChildren()) {
            if (dynamic_cast<eng::ui::Button*>(child)) button = child;
        }
        return button;
    }
};

}  // namespace duel_testing
