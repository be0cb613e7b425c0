// The application foundation and the animation and effects layer as the screens use them: one row per
// operation or type that the battle's rows leave out, each checking the result or effect the screens
// rely on, each in a freshly booted app (the battle's row harness).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../battle/ServiceRows.h"
#include "app/CAppActionUtil.h"
#include "app/CAppFontChecker.h"
#include "app/CAppNotice.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CInterpolateValue.h"
#include "app/CStable.h"
#include "app/CommonText.h"
#include "data/CSaveData.h"
#include "data/tMapListData.h"
#include "data/tMenuTemp.h"
#include "data/tShipbaseParam.h"
#include "data/tUserCard.h"
#include "data/tUserLoginBonus.h"
#include "data/tUserStatus.h"
#include "effect/CCExtraAction.h"
#include "effect/CCard.h"
#include "effect/CEffectParticlePlayer.h"
#include "effect/CPart.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "support/MainThreadPump.h"

namespace {

using services_test::ServiceRowTest;
using services_test::tServiceRow;

// Tolerance for layout and scale values that went through float arithmetic.
constexpr float kEps = 1e-3f;
// 2014-07-11 10:00:00 in Tokyo, a Friday: the test app's clock.
constexpr time_t kFriday = 1405040400;
constexpr time_t kDay = 86400;

// A null result becomes a text that fails the comparison readably instead of being dereferenced.
std::string Text(eng::String* text) {
    return text ? text->getCString() : "(null)";
}

// Runs the app's frames (1/60 s each) for `seconds`.
void RunFor(ServiceRowTest& env, float seconds) {
    // Rounded, because a float product just under a whole number would lose a frame if it were
    // truncated.
    env.Step(static_cast<int>(std::lround(seconds * 60.0f)));
}

// The frame on which a new action takes its first step of time.
void StartFrame(ServiceRowTest& env) {
    // Goes between runAction and RunFor, so that the seconds given to RunFor count from the
    // action's zero.
    env.Step(1);
}

// A node on the root node, so that its actions run with the frames whatever the scenes do.
eng::Node* StageNode(ServiceRowTest& env) {
    eng::Node* node = eng::Node::create();
    // The parent holds the node from here on; callers get a borrowed pointer.
    env.Scenes().GetStable()->addChild(node);
    return node;
}

eng::ui::Label* MakeLabel(const char* name) {
    eng::ui::Label* label = eng::ui::Label::create();
    // The name is what lookups such as getChildByName and getWidgetByName go by.
    label->setName(name);
    return label;
}

// Each row is a label and a check that receives the fixture as its environment. Rows do not build
// on one another: a row sets the singletons it reads, since user data, menu state and save data
// are shared by the whole app.
const tServiceRow kRows[] = {
    {"CGameTool::MenuData::SetGlobalMenuNew / IsGlobalMenuNew",
     [](ServiceRowTest&) {
         // The value is a set of bits and the query a mask test: 0x5 holds bits 0 and 2, so 0x4
         // hits and 0x2 misses.
         CGameTool::MenuData::SetGlobalMenuNew(3, 0x5);
         EXPECT_TRUE(CGameTool::MenuData::IsGlobalMenuNew(3, 0x4));
         EXPECT_FALSE(CGameTool::MenuData::IsGlobalMenuNew(3, 0x2));
         EXPECT_FALSE(CGameTool::MenuData::IsGlobalMenuNew(2, 0xff)) << "another tab";
         // Setting replaces the tab's value instead of adding bits, so 0 clears both.
         CGameTool::MenuData::SetGlobalMenuNew(3, 0);
         EXPECT_FALSE(CGameTool::MenuData::IsGlobalMenuNew(3, 0xff));
     }},
    {"CGameTool::MenuData::IsOpneShipMenu / IsOpneDuelMenu / IsOpneVsBattle",
     [](ServiceRowTest&) {
         // Open bits left in the menu state would answer true without any cleared quest.
         tMenuTemp::Instance()->Clear();
         EXPECT_FALSE(CGameTool::MenuData::IsOpneShipMenu());
         EXPECT_FALSE(CGameTool::MenuData::IsOpneDuelMenu());
         EXPECT_FALSE(CGameTool::MenuData::IsOpneVsBattle());
         // This quest opens the ship and duel menus; the versus battle waits for qu00036 below.
         tMapListData::Instance()->mQuestClearList.push_back("qu00012");
         EXPECT_TRUE(CGameTool::MenuData::IsOpneShipMenu());
         EXPECT_TRUE(CGameTool::MenuData::IsOpneDuelMenu());
         EXPECT_FALSE(CGameTool::MenuData::IsOpneVsBattle());
         // The queries above, having found the quest, recorded the open bit. Emptying the list
         // before them would leave the menus closed.
         tMapListData::Instance()->mQuestClearList.clear();
         EXPECT_TRUE(CGameTool::MenuData::IsOpneDuelMenu()) << "the open bit stays";
         EXPECT_TRUE(tMenuTemp::Instance()->IsOpenMenu(CGameTool::MenuData::kOpenDuelMenuBit));
         // Now the only entry, so the versus battle does not need qu00012 as well.
         tMapListData::Instance()->mQuestClearList.push_back("qu00036");
         EXPECT_TRUE(CGameTool::MenuData::IsOpneVsBattle());
     }},
    {"CGameTool::MenuData::IsLookShipBaseShop / SetLookShipBaseShop / IsOpenByNextShipBase",
     [](ServiceRowTest&) {
         tUserStatus::Instance()->mShipBaseId = "bd0001";  // next: bd0002, opened by qu00002
         tMapListData::Instance()->mQuestClearList.clear();
         EXPECT_FALSE(CGameTool::MenuData::IsOpenByNextShipBase());
         EXPECT_TRUE(CGameTool::MenuData::IsLookShipBaseShop()) << "nothing new for sale";
         // Clearing the quest that opens the next base turns the answer around: there is now
         // something unseen in the shop.
         tMapListData::Instance()->mQuestClearList.push_back("qu00002");
         EXPECT_TRUE(CGameTool::MenuData::IsOpenByNextShipBase());
         EXPECT_FALSE(CGameTool::MenuData::IsLookShipBaseShop());
         // Marks the next base, bd0002, as seen and not the current bd0001, so a later base can
         // count as new again.
         CGameTool::MenuData::SetLookShipBaseShop();
         EXPECT_TRUE(CGameTool::MenuData::IsLookShipBaseShop());
         EXPECT_TRUE(tSaveData::Instance()->IsLookShipBaseShop("bd0002"));
     }},
    {"CGameTool::MenuData::IsIsExistLoginBonus / IsNoticeCheck",
     [](ServiceRowTest&) {
         // Both lists are emptied first; one entry in the bonus list is then enough for a true
         // answer.
         tUserLoginBonus::Instance()->mBonusList.clear();
         tUserLoginBonus::Instance()->mFriendRewardList.clear();
         EXPECT_FALSE(CGameTool::MenuData::IsIsExistLoginBonus());
         tUserLoginBonus::Instance()->mBonusList.push_back(tUserLoginBonusOne{});
         EXPECT_TRUE(CGameTool::MenuData::IsIsExistLoginBonus());
         // The query answers the reverse of the flag: pending gives false, and true means that
         // nothing is left to check.
         tUserStatus::Instance()->mIsNoticePending = true;
         EXPECT_FALSE(CGameTool::MenuData::IsNoticeCheck());
         tUserStatus::Instance()->mIsNoticePending = false;
         EXPECT_TRUE(CGameTool::MenuData::IsNoticeCheck());
     }},
    {"CGameTool::MenuData::SetLastSelectMap / IsLastSelectByEventMap",
     [](ServiceRowTest&) {
         CGameTool::MenuData::SetLastSelectMap(true);
         EXPECT_TRUE(CGameTool::MenuData::IsLastSelectByEventMap());
         CGameTool::MenuData::SetLastSelectMap(false);
         EXPECT_FALSE(CGameTool::MenuData::IsLastSelectByEventMap());
     }},
    {"CGameTool::MenuData::IsNeedInitializePalvexPurchase / FinishInitializePalvexPurchase",
     [](ServiceRowTest&) {
         // Holds only until the finish call, so this row depends on its own fresh boot.
         EXPECT_TRUE(CGameTool::MenuData::IsNeedInitializePalvexPurchase()) << "once per run of the app";
         CGameTool::MenuData::FinishInitializePalvexPurchase();
         EXPECT_FALSE(CGameTool::MenuData::IsNeedInitializePalvexPurchase());
     }},
    {"CGameTool::MenuData::BattleBegin / BattleEnd / IsBackFromBattle",
     [](ServiceRowTest&) {
         EXPECT_FALSE(CGameTool::MenuData::IsBackFromBattle());
         // The flag is set when the battle begins, not when it ends, so that the screen entered
         // afterwards can read it; BattleEnd is what clears it.
         CGameTool::MenuData::BattleBegin();
         EXPECT_TRUE(CGameTool::MenuData::IsBackFromBattle());
         CGameTool::MenuData::BattleEnd();
         EXPECT_FALSE(CGameTool::MenuData::IsBackFromBattle());
     }},
    {"CGameTool::MenuData::UseShipDeck / UseCardDeck (clamped choices)",
     [](ServiceRowTest&) {
         tUserStatus::Instance()->mCardDeckNo = 2;
         // Clearing drops any chosen deck, which would otherwise win over the main deck number.
         tMenuTemp::Instance()->Clear();
         EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 2) << "the main deck while none is chosen";
         // The overload with an argument stores and the one without reads. Out-of-range choices
         // are moved to the nearest end: 12 comes back as 9, and -3 below as 0.
         CGameTool::MenuData::UseCardDeck(12);
         EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 9);
         CGameTool::MenuData::UseShipDeck(-3);
         EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 0);
     }},
    {"CGameTool::MenuData::IsBuildShipParts / SetBuildShipParts",
     [](ServiceRowTest&) {
         // Buying marks the part and building it removes the mark; pt0004 was not marked and stays
         // false throughout.
         CGameTool::MenuData::SetNewBuyShipParts("pt0003");
         EXPECT_TRUE(CGameTool::MenuData::IsBuildShipParts("pt0003"));
         EXPECT_FALSE(CGameTool::MenuData::IsBuildShipParts("pt0004"));
         CGameTool::MenuData::SetBuildShipParts("pt0003");
         EXPECT_FALSE(CGameTool::MenuData::IsBuildShipParts("pt0003"));
     }},
    {"CGameTool::MenuData::Time / TimeByDuelReset / LookedPvP / PvPDefenseTime / GameTime",
     [](ServiceRowTest&) {
         // Two different numbers, so that a mix-up of the two stored times would show.
         CGameTool::MenuData::Time(1234);
         CGameTool::MenuData::TimeByDuelReset(5678);
         EXPECT_EQ(CGameTool::MenuData::Time(), 1234);
         EXPECT_EQ(CGameTool::MenuData::TimeByDuelReset(), 5678);
         EXPECT_EQ(tSaveData::Instance()->PvPDefenseTime(), 0u);
         // Looking turns a time of 0 into 1; a time that is already held, as set below, is left as
         // it is.
         CGameTool::MenuData::LookedPvP();
         EXPECT_EQ(tSaveData::Instance()->PvPDefenseTime(), 1u);
         CGameTool::MenuData::PvPDefenseTime(1405000000u);
         CGameTool::MenuData::LookedPvP();
         EXPECT_EQ(CGameTool::MenuData::PvPDefenseTime(), 1405000000u) << "only a 0 becomes 1";
         // The time comes back both as the result and through the pointer, in the manner of
         // time().
         time_t out = 0;
         EXPECT_EQ(CGameTool::MenuData::GameTime(&out), kFriday);
         EXPECT_EQ(out, kFriday);
     }},
    {"CGameTool::Data::FinishUpdateTutorial / IsNewUid / IsPlayerRankMax / LeaderCard",
     [](ServiceRowTest&) {
         tUserStatus* status = tUserStatus::Instance();
         status->mIsTutorial = true;
         CGameTool::Data::FinishUpdateTutorial();
         EXPECT_FALSE(CGameTool::Data::IsTutorial());
         status->mIsNewUid = true;
         EXPECT_TRUE(CGameTool::Data::IsNewUid());
         // 199 and 200 stand on either side of the limit.
         status->mLevel = 199;
         EXPECT_FALSE(CGameTool::Data::IsPlayerRankMax());
         status->mLevel = 200;
         EXPECT_TRUE(CGameTool::Data::IsPlayerRankMax());
         tUserCard* box = tUserCard::Instance();
         // Without cards there is no leader, and the answer is null.
         box->mCardList.clear();
         EXPECT_EQ(CGameTool::Data::LeaderCard(), nullptr);
         box->AddDefaultCard(7, "cd0003");  // slot 0 of deck 0
         box->AddDefaultCard(8, "cd0004");
         // Only the card with serial 8 is assigned to deck 1, and deck 1 is then made the main
         // one. The leader has to follow the deck and be 8, not the first card of the box, 7.
         box->mCardList[1].SetDeckNo(1, 0);
         status->mCardDeckNo = 1;
         // A deck chosen earlier in the menu could take the place of mCardDeckNo.
         tMenuTemp::Instance()->Clear();
         ASSERT_NE(CGameTool::Data::LeaderCard(), nullptr);
         EXPECT_EQ(CGameTool::Data::LeaderCard()->mSerial, 8);
     }},
    {"CGameTool::Data::NowAp / NowBp / IsBpEmpty",
     [](ServiceRowTest&) {
         EXPECT_EQ(CGameTool::Data::NowAp(), 0) << "no menu frame";
         // Points that cannot be read are not reported as empty, although NowAp answers 0 in the
         // same state.
         EXPECT_FALSE(CGameTool::Data::IsBpEmpty());
         // With the frame's status bar: MenuFrameTest.
     }},
    {"CGameTool::Data::LonginTimeText",
     [](ServiceRowTest&) {
         // 8640000 s are 100 days of 86400 s, where the text changes to "or more"; one second less
         // is still 99 full days.
         EXPECT_EQ(Text(CGameTool::Data::LonginTimeText(8640000)), "100日以上前");
         EXPECT_EQ(Text(CGameTool::Data::LonginTimeText(8639999)), "99日前");
         // Only the largest unit is shown and the rest is dropped: 7205 s are two hours, and 61 s
         // below one minute.
         EXPECT_EQ(Text(CGameTool::Data::LonginTimeText(2 * 3600 + 5)), "2時間前");
         EXPECT_EQ(Text(CGameTool::Data::LonginTimeText(61)), "1分前");
         EXPECT_EQ(Text(CGameTool::Data::LonginTimeText(0)), "0秒前");
     }},
    {"CGameTool::Data::DayElemnt",
     [](ServiceRowTest&) {
         // Friday 4, Saturday and Sunday 0, Monday 5, Tuesday 1, Wednesday 2, Thursday 3.
         const int expected[] = {4, 0, 0, 5, 1, 2, 3};
         // Whole days are added to 10:00, so each step lands on the next weekday at the same hour,
         // far from midnight.
         for (int i = 0; i < 7; ++i)
             EXPECT_EQ(CGameTool::Data::DayElemnt(kFriday + i * kDay), expected[i]) << i;
     }},
    {"CGameTool::Data::CalcKp_Steal / CalcKp_WinBonus",
     [](ServiceRowTest& env) {
         // The amount is rate x (second level - first level) / 100 plus the added 5, then held
         // between the minimum 8 and the maximum 100.
         env.Load(eMasterTable::kConst, R"([{"name": "duelStealAddRate", "value": 5},
             {"name": "duelStealKpRate", "value": 10}, {"name": "duelStealMaxKp", "value": 100},
             {"name": "duelStealMinKp", "value": 8}, {"name": "duelWinClamp", "value": 3}])");
         // The number of wins is the index into these values.
         env.Load(eMasterTable::kCurve, R"([{"id": "cvk0000", "values": [0, 2, 4, 6, 8]}])");
         EXPECT_EQ(CGameTool::Data::CalcKp_Steal(100, 500), 45) << "10 x 400 / 100 + 5";
         // The difference is -400 here, so -40 + 5 = -35 before the limit.
         EXPECT_EQ(CGameTool::Data::CalcKp_Steal(500, 100), 8) << "raised to the minimum";
         // 10 x 5000 / 100 + 5 = 505 before the limit.
         EXPECT_EQ(CGameTool::Data::CalcKp_Steal(0, 5000), 100) << "limited to the maximum";
         EXPECT_EQ(CGameTool::Data::CalcKp_Steal(0, 29), 8) << "truncated: 2.9 + 5 is 7, then 8";
         EXPECT_EQ(CGameTool::Data::CalcKp_WinBonus(2), 4);
         // 9 becomes 3, and values[3] is 6. Without the clamp the index would lie past the five
         // values.
         EXPECT_EQ(CGameTool::Data::CalcKp_WinBonus(9), 6) << "clamped to duelWinClamp";
         // A negative number is taken as index 0.
         EXPECT_EQ(CGameTool::Data::CalcKp_WinBonus(-4), 0);
     }},
    {"CGameTool::ResourceData::GetLimitSec / GetLimitSecByWeek",
     [](ServiceRowTest&) {
         // Without a date the result is a large fixed number, about 115 days, rather than 0, which
         // would read as expired.
         EXPECT_EQ(CGameTool::ResourceData::GetLimitSec(nullptr, kFriday), 10000000);
         EXPECT_EQ(CGameTool::ResourceData::GetLimitSec("2014/07/11 11:00:00", kFriday), 3600);
         // This date lies 23 hours in the past.
         EXPECT_EQ(CGameTool::ResourceData::GetLimitSec("2014/07/10 11:00:00", kFriday), 0)
             << "never below 0";
         // 10:00 on Friday (weekday 5): 14 hours to its midnight; Sunday's midnight two days later.
         EXPECT_EQ(CGameTool::ResourceData::GetLimitSecByWeek(5, kFriday), 14 * 3600);
         // Sunday is weekday 0, below Friday's 5, so the distance has to wrap round the week: 0 -
         // 5 + 7 = 2 days.
         EXPECT_EQ(CGameTool::ResourceData::GetLimitSecByWeek(0, kFriday), 14 * 3600 + 2 * kDay);
     }},
    {"CGameTool::TitleVersion / TitleUserId",
     [](ServiceRowTest&) {
         // The resource version becomes the last part of the title's version text.
         tSaveData::Instance()->SetResourceVersion(102);
         EXPECT_EQ(CGameTool::TitleVersion(), "1.1.2.102");
         EXPECT_EQ(CGameTool::TitleUserId(), 0) << "none known";
     }},
    {"CAppUIUtil::SetText (button, labels, prefix and number, named widget)",
     [](ServiceRowTest&) {
         eng::ui::Button* button = eng::ui::Button::create();
         // The result tells whether the widget could take a text. The overloads cover buttons,
         // labels, and a prefix followed by a signed or unsigned number.
         EXPECT_TRUE(CAppUIUtil::SetText(button, "OK"));
         EXPECT_EQ(button->getTitleText(), "OK");
         eng::ui::Label* label = MakeLabel("text_1");
         EXPECT_TRUE(CAppUIUtil::SetText(label, "Lv.", 12));
         EXPECT_EQ(label->getStringValue(), "Lv.12");
         EXPECT_TRUE(CAppUIUtil::SetText(label, "x", 7u));
         EXPECT_EQ(label->getStringValue(), "x7");
         // An image has no text to set, so the call answers false instead of casting blindly.
         EXPECT_FALSE(CAppUIUtil::SetText(eng::ui::ImageView::create(), "no text"));
         // The cast picks the widget overload; a bare nullptr could match others.
         EXPECT_FALSE(CAppUIUtil::SetText(static_cast<eng::ui::Widget*>(nullptr), "x"));
         eng::ui::TouchGroup* layer = eng::ui::TouchGroup::create();
         eng::ui::Panel* root = eng::ui::Panel::create();
         // The label sits under the root panel and not directly on the layer, so the lookup by
         // name has to search downwards.
         root->addChild(MakeLabel("text_title"));
         layer->addWidget(root);
         EXPECT_TRUE(CAppUIUtil::SetText(layer, "text_title", "タイトル"));
         EXPECT_EQ(static_cast<eng::ui::Label*>(layer->getWidgetByName("text_title"))->getStringValue(),
                   "タイトル");
     }},
    {"CAppUIUtil::SetLevelText",
     [](ServiceRowTest&) {
         eng::ui::Label* label = MakeLabel("text_lv");
         // Level 9 of 10; the last argument turns the "Lv." prefix on. At 10 of 10 the given word
         // replaces the number and the prefix together.
         CAppUIUtil::SetLevelText(label, "MAX", 9, 10, true);
         EXPECT_EQ(label->getStringValue(), "Lv.9");
         CAppUIUtil::SetLevelText(label, "MAX", 9, 10, false);
         EXPECT_EQ(label->getStringValue(), "9");
         CAppUIUtil::SetLevelText(label, "MAX", 10, 10, true);
         EXPECT_EQ(label->getStringValue(), "MAX");
     }},
    {"CAppUIUtil::SetTextureWithFile / SetTextureWithPList",
     [](ServiceRowTest&) {
         eng::ui::ImageView* image = eng::ui::ImageView::create();
         CAppUIUtil::SetTextureWithFile(image, "Card/cd0001.png");
         EXPECT_EQ(image->getTextureSource().path, "Card/cd0001.png");
         eng::ui::Button* button = eng::ui::Button::create();
         // With a plist, the source keeps the frame's name as its path, and the type says that it
         // is not a file.
         CAppUIUtil::SetTextureWithPList(button, "que00.png", "UI/pack.plist");
         EXPECT_EQ(button->getNormalSource().path, "que00.png");
         EXPECT_EQ(button->getNormalSource().type, eng::ui::TextureResType::Plist);
         // A null widget is ignored, just as a null name is on the next line.
         CAppUIUtil::SetTextureWithPList(static_cast<eng::ui::ImageView*>(nullptr), "que00.png", nullptr);
         CAppUIUtil::SetTextureWithPList(image, nullptr, nullptr);
         EXPECT_EQ(image->getTextureSource().path, "Card/cd0001.png") << "a null name is ignored";
     }},
    {"CAppUIUtil::SetButtonsInitialize / SetButtonBright / SetWidgetColor / TouchEnableAllChildren",
     [](ServiceRowTest& env) {
         // Derives from eng::Ref so that its member can serve as a touch selector.
         struct CTarget : eng::Ref {
             void On(eng::Ref*) { ++count; }
             int count = 0;
         } target;
         eng::ui::Panel* root = eng::ui::Panel::create();
         eng::ui::Button* a = eng::ui::Button::create();
         a->setName("button_1");
         // Switched off first, so the check for touch below proves that the set-up switched it on.
         a->setTouchEnabled(false);
         root->addChild(a);
         eng::ui::Button* buttons[2] = {};
         // The slots of buttons follow the order of the names. A name that is not found leaves its
         // slot null and does not stop the others.
         const char* names[] = {"button_1", "button_missing"};
         CAppUIUtil::SetButtonsInitialize(buttons, names, 2, root, &target,
                                          eng::CallFuncOSelector(&CTarget::On));
         EXPECT_EQ(buttons[0], a);
         EXPECT_EQ(buttons[1], nullptr);
         EXPECT_TRUE(a->isTouchEnabled());
         CAppUIUtil::SetButtonBright(a, false);
         EXPECT_FALSE(a->isBright());
         CAppUIUtil::SetWidgetColor(a, CAppUIUtil::kColorYellow);
         EXPECT_EQ(a->getColor(), eng::Color3B(255, 241, 0));
         CAppUIUtil::SetWidgetColor(nullptr, CAppUIUtil::kColorRed);
         // Called on the root but checked on the button, to show that the setting reaches the
         // children.
         CAppUIUtil::TouchEnableAllChildren(static_cast<eng::ui::Widget*>(root), false);
         EXPECT_FALSE(a->isTouchEnabled());
     }},
    {"CAppUIUtil::Ajustment / AjustmentHorizontal / AjustmentPile",
     [](ServiceRowTest&) {
         // Three items of 60 in a view of 100, so the content has to grow beyond the view in
         // either direction.
         auto view = [](eng::ui::ScrollDirection direction) {
             eng::ui::ScrollView* v = eng::ui::ScrollView::create();
             v->setDirection(direction);
             v->setSize(eng::Size(100, 100));
             for (int i = 0; i < 3; ++i) {
                 eng::ui::Panel* row = eng::ui::Panel::create();
                 row->setSize(eng::Size(60, 60));
                 v->addChild(row);
             }
             return v;
         };
         eng::ui::ScrollView* vertical = view(eng::ui::ScrollDirection::Vertical);
         CAppUIUtil::Ajustment(vertical);
         // 3 x 60 = 180.
         EXPECT_FLOAT_EQ(vertical->getInnerContainerSize().height, 180.0f);
         // y counts upwards from the bottom, so the first row lies at 180 - 60 = 120 and the last
         // at 0.
         EXPECT_FLOAT_EQ(vertical->getWidgetChildren()[0]->getPositionY(), 120.0f) << "stacked from the top";
         EXPECT_FLOAT_EQ(vertical->getWidgetChildren()[2]->getPositionY(), 0.0f);
         eng::ui::ScrollView* horizontal = view(eng::ui::ScrollDirection::Horizontal);
         CAppUIUtil::AjustmentHorizontal(horizontal);
         EXPECT_FLOAT_EQ(horizontal->getInnerContainerSize().width, 180.0f);
         // Sideways the order is plain: the third item starts after two widths of 60.
         EXPECT_FLOAT_EQ(horizontal->getWidgetChildren()[2]->getPositionX(), 120.0f);
         eng::ui::Panel* pile = eng::ui::Panel::create();
         // Four items of 40 need 160, more than the width of 100, so they have to overlap.
         pile->setSize(eng::Size(100, 40));
         for (int i = 0; i < 4; ++i) {
             eng::ui::Panel* item = eng::ui::Panel::create();
             item->setSize(eng::Size(40, 40));
             item->setPositionX(10.0f);  // the template's left margin
             eng::ui::LabelBMFont* order = eng::ui::LabelBMFont::create();
             order->setName("text_order");
             item->addChild(order);
             pile->addChild(item);
         }
         CAppUIUtil::AjustmentPile(pile);
         const std::vector<eng::ui::Widget*> items = pile->getWidgetChildren();
         // The order label carries the index counted from 0, so the fourth item shows 3.
         EXPECT_EQ(
             static_cast<eng::ui::LabelBMFont*>(items[3]->getChildByName("text_order"))->getStringValue(),
             "3");
         EXPECT_LT(items[2]->getPositionX(), items[3]->getPositionX());
         // The last item may start at 60 at most. From a first item at 10, that leaves steps of no
         // more than 50 / 3, about 16.7.
         EXPECT_LE(items[3]->getPositionX() + 40.0f, 100.0f + kEps) << "overlapping to fit";
     }},
    {"CAppActionUtil::NewBadgeBlink / CursorLRMove / CardConvBlink",
     [](ServiceRowTest& env) {
         // One cycle is 1 s down to 100, 1 s back to 255 and a hold of 0.5 s. The next low point
         // therefore comes at 3.5 s, which is 1.5 s after the high one.
         eng::Node* badge = StageNode(env);
         CAppActionUtil::NewBadgeBlink(badge);
         StartFrame(env);
         RunFor(env, 1.0f);
         EXPECT_NEAR(badge->getOpacity(), 100, 2) << "down to 100 over 1 s";
         RunFor(env, 1.0f);
         EXPECT_NEAR(badge->getOpacity(), 255, 2);
         RunFor(env, 1.5f);
         EXPECT_NEAR(badge->getOpacity(), 100, 2) << "after the 0.5 s hold, again";
         // A null node has to be accepted without effect.
         CAppActionUtil::NewBadgeBlink(nullptr);
         eng::Node* arrow = StageNode(env);
         // With true the arrow moves left first: 10 units out in half a second and back in the
         // next half.
         CAppActionUtil::CursorLRMove(arrow, true);
         StartFrame(env);
         RunFor(env, 0.5f);
         EXPECT_NEAR(arrow->getPositionX(), -10.0f, 0.01f);
         RunFor(env, 0.5f);
         EXPECT_NEAR(arrow->getPositionX(), 0.0f, 0.01f);
         eng::Node* mark = StageNode(env);
         CAppActionUtil::CardConvBlink(mark);
         // Checks only that the blink is running as a single action, not its course.
         EXPECT_EQ(mark->numberOfRunningActions(), 1u);
     }},
    {"CInterpolateValue",
     [](ServiceRowTest&) {
         // The values expected a quarter of the way from 0 to 100: linear 25, cubic in about 1.56,
         // cubic out about 57.81, sine about 14.64.
         const struct {
             CInterpolate::tType type;
             float atQuarter;
         } curves[] = {
             {CInterpolate::kLinear, 25.0f},
             {CInterpolate::kCubicEaseIn, 100.0f * 0.25f * 0.25f * 0.25f},
             {CInterpolate::kCubicEaseOut, 100.0f * (1.0f - 0.75f * 0.75f * 0.75f)},
             {CInterpolate::kSineEaseInOut, 100.0f * (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f}};
         for (const auto& c : curves) {
             CInterpolateValue value;
             value.Start(0.0f, 100.0f, 2.0f, c.type);
             // 0.5 s of the 2 s duration is the quarter point.
             value.Progress(0.5f);
             EXPECT_NEAR(value.GetValue(), c.atQuarter, 0.01f) << c.type;
             // Far past the end, where the value has to stop at its target instead of running on.
             value.Progress(5.0f);
             EXPECT_FLOAT_EQ(value.GetValue(), 100.0f);
         }
         CInterpolateValue still;
         // Without a duration there is no fraction of time to work out, so the value must not
         // count as playing.
         still.Start(3.0f, 9.0f, 0.0f, CInterpolate::kLinear);
         still.Progress(1.0f);
         EXPECT_FALSE(still.IsPlaying()) << "a duration of 0 moves nothing";
     }},
    {"CAppNotice::create / setToScrollView",
     [](ServiceRowTest&) {
         const std::string wide(200, 'w');
         // [BR] separates three lines, [/CENTER] centres the line it begins, and 200 letters are
         // wider than the view of 400.
         CAppNotice* notice = CAppNotice::create("お知らせ[BR][/CENTER]中央[BR]" + wide);
         ASSERT_NE(notice, nullptr);
         eng::ui::ScrollView* view = eng::ui::ScrollView::create();
         view->setSize(eng::Size(400, 300));
         notice->setToScrollView(view);
         const std::vector<eng::ui::Widget*> lines = view->getWidgetChildren();
         ASSERT_EQ(lines.size(), 3u);
         const eng::ui::Widget* centred = lines[1];
         // The position is the left edge, so the middle is x plus half the width, and has to be
         // half of 400.
         EXPECT_NEAR(centred->getPositionX() + centred->getSize().width * 0.5f, 200.0f, 0.5f) << "centred";
         EXPECT_LT(lines[2]->getScaleX(), 1.0f) << "a wide line is scaled down";
         // The size stays unscaled, so the width on screen is size x scale, which fits the view
         // exactly.
         EXPECT_NEAR(lines[2]->getSize().width * lines[2]->getScaleX(), 400.0f, 0.5f);
         EXPECT_FLOAT_EQ(lines[0]->getScaleX(), 1.0f);
     }},
    {"CAppTool::RemainingTimeBySecond / StringConvertByComma / StringConvertByBR / StringLenByUtf8",
     [](ServiceRowTest&) {
         EXPECT_EQ(CAppTool::RemainingTimeBySecond(125, CAppTool::kTimeMS), "02:05");
         // The wording names only the largest unit; the 5 s beyond three days are dropped.
         EXPECT_EQ(CAppTool::RemainingTimeBySecond(3 * kDay + 5, CAppTool::kTimeWords), "あと 3日");
         EXPECT_EQ(CAppTool::RemainingTimeBySecond(7200, CAppTool::kTimeWords), "あと 2時間");
         EXPECT_EQ(CAppTool::RemainingTimeBySecond(59, CAppTool::kTimeWords), "あと 59秒");
         std::string out;
         CAppTool::StringConvertByComma(1234567u, &out);
         EXPECT_EQ(out, "1,234,567");
         // Zero has to give a digit and not an empty text, and the earlier content of out is
         // replaced.
         CAppTool::StringConvertByComma(0u, &out);
         EXPECT_EQ(out, "0");
         std::string text = "一[BR]二[BR]";
         CAppTool::StringConvertByBR(&text);
         // Each mark becomes a line break, the one at the end included.
         EXPECT_EQ(text, "一\n二\n");
         // Characters are counted, not bytes: this text is 1 + 3 + 3 = 7 bytes long.
         EXPECT_EQ(CAppTool::StringLenByUtf8("a日本"), 3);
     }},
    {"CAppTool::RandArea",
     [](ServiceRowTest&) {
         for (int i = 0; i < 200; ++i) {
             const float r = CAppTool::RandArea(2.0f, 4.0f);
             EXPECT_GE(r, 2.0f);
             EXPECT_LE(r, 4.0f);
         }
         // The same seed is set twice: first to learn the draw, then to let RandArea make it
         // again. This pins the formula, low end + draw / 2^31 x range, as well as the use of
         // lrand48.
         srand48(7);
         const long draw = lrand48();
         srand48(7);
         EXPECT_FLOAT_EQ(
             CAppTool::RandArea(10.0f, 20.0f),
             10.0f + static_cast<float>(static_cast<double>(draw) * (1.0 / 2147483648.0)) * 10.0f);
     }},
    {"CAppTool::IsHitCircleByLine",
     [](ServiceRowTest&) {
         eng::Point at;
         // The 4 acts as a diameter, so the reach is 2: a centre 1 away from the line hits, and
         // one 3 away misses.
         EXPECT_TRUE(CAppTool::IsHitCircleByLine({0, 0}, {10, 0}, {5, 1}, 4.0f, &at)) << "crosses";
         EXPECT_FALSE(CAppTool::IsHitCircleByLine({0, 0}, {10, 0}, {5, 3}, 4.0f));
         // The centre is past the end of the line but only 1 from it, within the reach of 2; at 13
         // the distance is 3.
         EXPECT_TRUE(CAppTool::IsHitCircleByLine({0, 0}, {10, 0}, {11, 0}, 4.0f)) << "an end inside";
         EXPECT_FALSE(CAppTool::IsHitCircleByLine({0, 0}, {10, 0}, {13, 0}, 4.0f)) << "beyond the end";
     }},
    {"CAppFontChecker::Fix / IsSpaceOnlyWord",
     [](ServiceRowTest&) {
         // The literal is split because the hex escape would otherwise take the letters of "abc"
         // as further digits.
         EXPECT_EQ(CAppFontChecker::Fix("\xEF\xBB\xBF"
                                        "abc"),
                   "abc")
             << "the byte-order mark goes";
         // The three-byte kanji stays, while the four-byte character is replaced as a whole by one
         // asterisk.
         EXPECT_EQ(CAppFontChecker::Fix("船\xF0\x9F\x98\x80"), "船*");
         // The answer is true for a word that can be used, not for spaces: two blanks and an
         // ideographic space give false, and " a " gives true. Empty text counts as true and null
         // as false, so callers must not treat those two alike.
         EXPECT_FALSE(CAppFontChecker::IsSpaceOnlyWord("  \xE3\x80\x80"));
         EXPECT_TRUE(CAppFontChecker::IsSpaceOnlyWord(" a "));
         EXPECT_TRUE(CAppFontChecker::IsSpaceOnlyWord(""));
         EXPECT_FALSE(CAppFontChecker::IsSpaceOnlyWord(nullptr));
     }},
    {"CInstantActionTool::RangeMoveTo / RangeScaleTo / ShipShakeByHome",
     [](ServiceRowTest& env) {
         eng::Node* node = StageNode(env);
         // Each leg takes 1 s, first to (10, 0) and then to (0, 20). The last argument makes it
         // repeat, so at 3 s the node is at the first point again.
         node->runAction(CInstantActionTool::RangeMoveTo(1.0f, {10, 0}, {0, 20}, true));
         StartFrame(env);
         RunFor(env, 1.0f);
         EXPECT_NEAR(node->getPositionX(), 10.0f, 0.01f);
         RunFor(env, 1.0f);
         EXPECT_NEAR(node->getPositionY(), 20.0f, 0.01f);
         RunFor(env, 1.0f);
         EXPECT_NEAR(node->getPositionX(), 10.0f, 0.01f) << "forever";
         node->stopAllActions();
         // Without repeating: 0.5 s up to 2, 0.5 s back to 1, then the action is gone.
         node->runAction(CInstantActionTool::RangeScaleTo(0.5f, 1.0f, 2.0f, false));
         StartFrame(env);
         RunFor(env, 0.5f);
         EXPECT_NEAR(node->getScale(), 2.0f, 0.01f);
         RunFor(env, 0.5f);
         EXPECT_NEAR(node->getScale(), 1.0f, 0.01f);
         EXPECT_EQ(node->numberOfRunningActions(), 0u) << "once";
         node->setPosition({0, 3});
         node->runAction(CInstantActionTool::ShipShakeByHome(1.0f, {0, 3}, {0, -3}, 2.0f, -2.0f));
         // The starting values are the opposite extremes, so that any real movement replaces them.
         float lowest = 3, highest = -3;
         // Sampled in each of 420 frames, since the turning points are looked for and not their
         // exact times.
         for (int i = 0; i < 60 * 7; ++i) {
             RunFor(env, 1.0f / 60.0f);
             lowest = std::min(lowest, node->getPositionY());
             highest = std::max(highest, node->getRotation());
         }
         EXPECT_NEAR(lowest, -3.0f, 0.05f);
         EXPECT_NEAR(highest, 2.0f, 0.05f);
         EXPECT_EQ(node->numberOfRunningActions(), 1u) << "endless";
         node->stopAllActions();
     }},
    {"CCBoundTo::create",
     [](ServiceRowTest& env) {
         eng::Node* node = StageNode(env);
         node->runAction(CCBoundTo::create(1.0f, 3.0f, 0.4f));
         StartFrame(env);
         RunFor(env, 0.5f);
         // Halfway through, the swing has faded to half: 1 + 0.4 x 0.5 x sin(1.5 pi) = 0.8. The
         // height is the reciprocal, 1.25, so the area stays the same.
         const float x = 1.0f + 0.4f * 0.5f * std::sin(3.0f * 3.14159265f * 0.5f);
         EXPECT_NEAR(node->getScaleX(), x, 0.02f);
         EXPECT_NEAR(node->getScaleY(), 1.0f / x, 0.02f);
         // 1.1 s in all, past the duration of 1 s, where the scale has to be back at exactly 1.
         RunFor(env, 0.6f);
         EXPECT_NEAR(node->getScaleX(), 1.0f, kEps);
     }},
    {"CEffectParticlePlayer::create / AddParticle / AddLoopPlayParam / ExchangeTexture / RemoveEffect",
     [](ServiceRowTest& env) {
         // Without a parameter there is nothing to play, and the result is null instead of an
         // empty player.
         EXPECT_EQ(CEffectParticlePlayer::create(nullptr), nullptr);
         CEffectParticlePlayer::tEffectParam param;
         param.mName = "ef010";
         param.mLoop = true;
         CEffectParticlePlayer* player = CEffectParticlePlayer::create(&param);
         ASSERT_NE(player, nullptr);
         // On the stage, so that the player is held and gets its frames.
         env.Scenes().GetStable()->addChild(player);
         ASSERT_NE(player->GetEffect(), nullptr);
         EXPECT_EQ(player->GetEffect()->getZOrder(), CEffectParticlePlayer::kZEffect);
         player->AddParticle({"pe00_00a", "bomb", 0.0f, 100.0f, false, nullptr});
         CEffectParticlePlayer::tLoopPlayParam loop;
         loop.mJump = 0.0f;
         loop.mTrigger = 2.0f;
         loop.mCount = 1;
         player->AddLoopPlayParam(loop);
         EXPECT_TRUE(player->ExchangeTexture(0u, "Card/cd0001.png"));
         // A null picture is refused and reported as false.
         EXPECT_FALSE(player->ExchangeTexture(0u, nullptr));
         // The particle system is made while frames run, not in AddParticle, so a few are needed
         // before looking at it.
         env.Step(3);
         ASSERT_FALSE(player->GetParticles().empty());
         EXPECT_NE(player->GetParticles()[0].mSystem, nullptr);
         player->RemoveEffect();
         // The getter must not hand out the removed effect.
         EXPECT_EQ(player->GetEffect(), nullptr);
     }},
    {"CCard setters: SetReductionCardSize, SetLeftTopIcon, SetColor, SetDetailsScale, ChangeToDetails",
     [](ServiceRowTest&) {
         CCard* card = CCard::createFromCardId("cd0001", 3, true, false, false);
         ASSERT_NE(card, nullptr);
         card->retain();  // held while its large picture arrives
         EXPECT_TRUE(card->IsNew());
         EXPECT_EQ(card->GetLevel(), 3u);
         EXPECT_FALSE(card->IsLevelMax());
         card->SetReductionCardSize(eng::Size(64, 80));
         // The card is shrunk by scale and its content size stays, so the width on screen is the
         // product of both.
         EXPECT_NEAR(card->GetCardButton()->getContentSize().width * card->GetCardButton()->getScaleX(),
                     64.0f, 0.5f);
         card->SetLeftTopIcon(CCard::kLeftTopLine);
         // The line and the element share the corner, so choosing the line hides the element's
         // button.
         EXPECT_FALSE(card->GetAttrButton()->isVisible());
         card->SetLeftTopIcon(CCard::kLeftTopElement);
         EXPECT_TRUE(card->GetAttrButton()->isVisible());
         card->SetColor(CCard::kGray);
         EXPECT_EQ(card->getColor(), eng::Color3B(100, 100, 100));
         card->SetColor(CCard::kWhite);
         EXPECT_EQ(card->getColor(), eng::Color3B(255, 255, 255));
         card->SetDetailsScale(0.5f);
         card->ChangeToDetails();
         // The large picture arrives through the main thread's queue, so the change is complete
         // only after pumping.
         EXPECT_TRUE(testing_support::PumpMainThreadUntil([card] { return card->IsDetailsShown(); }));
         // Matches the retain above. Only EXPECTs lie between the two, so a failed check cannot
         // skip it.
         card->release();
     }},
    {"CCard::setLoadingTex / CPart::SetLoadingTex / CPart::ShowSize / CPart::ShowLarge",
     [](ServiceRowTest& env) {
         CCard* card = CCard::createFromCardId("cd0002", 1, false, false, true);
         ASSERT_NE(card, nullptr);
         card->setLoadingTex(true);
         // The placeholder takes the place of the card's own picture.
         EXPECT_EQ(card->GetCardButton()->getNormalSource().path, "Card/cd0000.png");
         CPart* part = CPart::create("pt0001");
         env.Scenes().GetStable()->addChild(part);  // shown: its large pictures are taken when they arrive
         part->SetLoadingTex(true);
         EXPECT_EQ(part->GetListImage()->getTextureSource().path, CPart::kLoadingPicture);
         // Switching the placeholder off has to bring the part's own list picture back.
         part->SetLoadingTex(false);
         EXPECT_EQ(part->GetListImage()->getTextureSource().path, "parts/pt0001_list.png");
         part->ShowSize(eng::Size(50, 50));
         // 50 is the largest allowed width; the half unit allows for rounding.
         EXPECT_LE(part->GetListImage()->getContentSize().width * part->GetListImage()->getScaleX(), 50.5f);
         part->ShowLarge(true, eng::Size(200, 200));
         EXPECT_EQ(part->GetShowState(), CPart::kShowLargeFitted);
         // Both large pictures load in the background, so frames are stepped with short pauses
         // until both are there, for 15 s at most.
         EXPECT_TRUE(env.App().StepWithPausesUntil(
             [part] { return part->IsShaveLoaded() && part->IsNonShaveLoaded(); }, std::chrono::seconds(15),
             std::chrono::milliseconds(2)));
         // Set on the part and read on its image, to show that the opacity is passed down.
         part->setOpacity(76);
         EXPECT_EQ(part->GetListImage()->getOpacity(), 76);
     }},
    {"gCommonText_Element, gCommonText_WDay, gCommonText_Num..., gCommonText_Cancel, gCommonText_BpRecovery, "
     "gUseGemConfirm_StaminaRecovery_Button",
     [](ServiceRowTest&) {
         // Built from the array and its count constant, so a count that does not match the entries
         // fails too.
         const std::vector<std::string> elements(gCommonText_Element,
                                                 gCommonText_Element + kCommonText_ElementCount);
         EXPECT_EQ(elements, (std::vector<std::string>{"無", "グー", "パー", "チョキ", "光", "闇"}));
         // Starts with Sunday, matching the weekday numbers above, where Sunday is 0.
         const std::vector<std::string> days(gCommonText_WDay, gCommonText_WDay + kCommonText_WDayCount);
         EXPECT_EQ(days, (std::vector<std::string>{"日", "月", "火", "水", "木", "金", "土"}));
         char text[64];
         // These texts are format strings, so they are checked filled in; the argument has to be
         // an int.
         std::snprintf(text, sizeof text, gCommonText_Num, 3);
         EXPECT_STREQ(text, "3個");
         std::snprintf(text, sizeof text, gCommonText_NumGold, 1000);
         EXPECT_STREQ(text, "1000ゴールド");
         std::snprintf(text, sizeof text, gCommonText_NumSheet, 2);
         EXPECT_STREQ(text, "2枚");
         EXPECT_STREQ(gCommonText_Cancel, "キャンセル");
         EXPECT_STREQ(gCommonText_BpRecovery, "BPを回復しました");
         EXPECT_STREQ(gUseGemConfirm_StaminaRecovery_Button, "回復");
     }},
};

// The empty subclass gives these rows a suite name of their own beside other users of the same row
// harness.
class ScreenServices : public ServiceRowTest {};

TEST_P(ScreenServices, Row) {
    // The fixture itself is the environment the row gets. A failed ASSERT inside a row ends that
    // row's check only.
    GetParam().mCheck(*this);
}

// Makes one test of each entry in kRows, so a new row needs no further registration; RowName
// supplies the name it is listed under.
INSTANTIATE_TEST_SUITE_P(ScreenFoundationAndEffects, ScreenServices, ::testing::ValuesIn(kRows),
                         services_test::RowName);

}  // namespace
