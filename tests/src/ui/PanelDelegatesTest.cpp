// The panel delegates' defaults: a controller that overrides only the pure slots gets nothing through
// the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/common/CMenuCommonDelegate.h"
#include "ui/CUIDelegate.h"
#include "ui/CUINavigatorDelegate.h"

namespace {

// Overrides only what must be answered, and records it.
class CPureOnly : public CUIDelegate, public CUINavigatorDelegate, public CMenuCommonDelegate {
public:
    void callbackMenu(const char* command) override { calls.push_back(std::string("menu ") + command); }
    // The prefix tells the two recorded slots apart in one list.
    void callbackGlobalButtonRelease(const char* key) override { calls.push_back(std::string("tab ") + key); }
    std::vector<std::string> calls;
};

TEST(PanelDelegatesTest, AControllerOverridingOnlyThePureSlotsGetsNothingElse) {
    CPureOnly controller;
    // Called through the base reference, as a panel would, so virtual dispatch picks the base's
    // default wherever the controller has no override.
    CUIDelegate& panel = controller;
    panel.callbackGlobalMenu("menuhome");
    panel.callbackPlayerStatus("button_status");
    panel.callbackScrollButtonList("qu00003", 3);
    panel.callbackScrollCardList("card");
    panel.callbackCharaCardSerial("card", 1, 2);
    panel.callbackGachaStart("gacha", 1, 2, nullptr, 3);
    panel.callbackGachaScratchStart("scratch", 1, 2);
    CUINavigatorDelegate& navigator = controller;
    // The navigator slot has its default in another base, so it is reached through that base's
    // reference.
    navigator.callbackNavi("push_ok");
    // Checked before the pure slots are called, as those do record.
    EXPECT_TRUE(controller.calls.empty());

    // Shows that the empty list above was not due to a recorder that fails to record.
    panel.callbackMenu("CLOSE");
    CMenuCommonDelegate& frame = controller;
    frame.callbackGlobalButtonRelease("menugacha");
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"menu CLOSE", "tab menugacha"}));
}

}  // namespace
