// The shop over the real scene stack against the dev server on the gles2 harness: the top with its sales
// and shops, the four goods lists with their buy dialogs, requests and results, and the gem purchase road
// (purchase check, age question, the purchase run driving the scripted kit, the item update, the error
// notices), with the game speed and the player's gems, gold and card box checked on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CGameTool.h"
#include "bridge/CKitClock.h"
#include "data/CSaveData.h"
#include "data/tCardParam.h"
#include "data/tMapParam.h"
#include "data/tMenuTemp.h"
#include "data/tPartsParam.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "menu/shop/CMenuShop.h"
#include "menu/shop/CMenuShopAgeVerification.h"
#include "menu/shop/CMenuShopCardSlotList.h"
#include "menu/shop/CMenuShopGemBuy.h"
#include "menu/shop/CMenuShopGemBuyError.h"
#include "menu/shop/CMenuShopGemList.h"
#include "menu/shop/CMenuShopQuestMapList.h"
#include "menu/shop/CMenuShopShipPartsList.h"
#include "network/CNetworkManager.h"
#include "scene/CMenuShopScene.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;
using N = CNetworkManager;

// Drives the shop scenes as a player would and compares what comes out: label texts, the scene
// stack, the requests the dev server logged and the calls the scripted kit received. OpenShop and
// OpenList bring a scene up, Rows and Headings turn its list into plain values, and the Tap
// helpers send real touches and step frames. Kit answers and player values have to be set before
// the step that reads them. The request log is cleared before a step whose requests are counted,
// so that index 0 is that step's first request.
constexpr int kRunningState = 2;
// Running keeps the purchase polling and bought ends it with gems. The notice test also feeds the
// kit's failed, cancelled and unknown values as plain numbers.
constexpr int kBoughtState = 3;

// One row as shown: its button's name and tag, the NEW badge and texts 1 to 5.
struct Shown {
    std::string name;
    int tag = 0;
    bool isNew = false;
    std::vector<std::string> texts;
};

// A null parent, a missing child and a child of another type all give the marker text, so a
// missing label can be told from an empty one. Headings relies on this to skip children without a
// heading.
std::string LabelText(const eng::ui::Widget* parent, const char* name) {
    auto* label = parent ? dynamic_cast<eng::ui::LabelBMFont*>(parent->getChildByName(name)) : nullptr;
    return label ? label->getStringValue() : std::string("(no label)");
}

// Starts each test on the home scene with a loaded player and an empty request log.
class ShopScreensTest : public HomeFixture {
protected:
    void SetUp() override {
        // The open-menu bits live in a process-wide object. A ship menu bit left by an earlier
        // test would break the tests that need the menu closed.
        tMenuTemp::Instance()->Clear();
        HomeFixture::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so the failure
        // has to be checked here before going on with a half-built app.
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        // Set before GoHome, so that home is entered with no notice pending.
        User().mStatus.mIsNoticePending = false;
        ASSERT_NO_FATAL_FAILURE(GoHome());
        // Drops the requests made while loading the player and going home; from here on, logged
        // requests belong to the test.
        mServer->ClearRequestLog();
    }
    void TearDown() override {
        // Some tests install a source that captures a local variable by reference. That variable
        // is gone once the test body ends, so the source is removed before the base teardown runs.
        CKitClock::SetSource({});
        // The process-wide caches point into this app's master data.
        CMenuShopShipPartsList::mShopCacheList.clear();
        CMenuShopQuestMapList::mShopCacheList.clear();
        HomeFixture::TearDown();
        tMenuTemp::Instance()->Clear();
    }

    // The shop tab as the global menu takes it: the shop top replaces home.
    void OpenShop(bool shipMenuOpen) {
        // The bit is only ever added here; a closed menu relies on the Clear in SetUp. The
        // assertion below catches a bit that came from elsewhere.
        if (shipMenuOpen) tMenuTemp::Instance()->AddOpenMenuBit(CGameTool::MenuData::kOpenShipMenuBit);
        ASSERT_EQ(CGameTool::MenuData::IsOpneShipMenu(), shipMenuOpen);
        // What the shop tab's badge check leaves for the top to read.
        CMenuShopShipPartsList::RefreshShopCache();
        CMenuShopQuestMapList::RefreshShopCache();
        // Passing false replaces home. OpenList passes true instead, which keeps the scene below
        // for Back to return to.
        Scenes()->_State(CMenuShopScene::kSceneKey, nullptr, false);
        mHarness->StepFrames(2);
        ASSERT_NE(Top(), nullptr);
    }
    // A goods list pushed over the top (or home), the kit's start-up run out.
    template <class Scene>
    typename Scene::Controller* OpenList() {
        Scenes()->_State(Scene::kSceneKey, nullptr, true);
        mHarness->StepFrames(3);
        auto* scene = Find<Scene>(Scene::kSceneKey);
        // Null when the scene did not come up, so callers assert the result before using it.
        return scene ? scene->GetController() : nullptr;
    }
    static CMenuShop* Top() {
        auto* scene = Find<CMenuShopScene>(CMenuShopScene::kSceneKey);
        return scene ? scene->GetController() : nullptr;
    }
    // Finds a button among the row's direct children. A null result marks a title or category row,
    // and that is how Rows, Headings and TapRow tell the two kinds of row apart.
    static eng::ui::Button* RowButton(eng::ui::Panel* row) {
        for (eng::Node* child : row->getChildren()) {
            if (auto* button = dynamic_cast<eng::ui::Button*>(child)) return button;
        }
        return nullptr;
    }
    // The item rows of a list, in order.
    static std::vector<Shown> Rows(CUIScrollButtonList* list) {
        std::vector<Shown> rows;
        for (eng::ui::Panel* row : list->GetRows()) {
            eng::ui::Button* button = RowButton(row);
            // Rows without a button are skipped, so an index into the result counts item rows
            // alone, exactly as TapRow counts them.
            if (!button) continue;
            Shown shown{button->getName(), button->getTag(), false, {}};
            // A row without a badge node counts as not new.
            if (eng::Node* badge = button->getChildByName("image_new")) shown.isNew = badge->isVisible();
            // A missing label still adds its marker text, so the positions are fixed: texts[0] is
            // text_1 and texts[4] is text_5.
            for (const char* label : {"text_1", "text_2", "text_3", "text_4", "text_5"})
                shown.texts.push_back(LabelText(button, label));
            rows.push_back(shown);
        }
        return rows;
    }
    // The texts of the title and category rows, in order.
    static Names Headings(CUIScrollButtonList* list) {
        Names headings;
        for (eng::ui::Panel* row : list->GetRows()) {
            if (RowButton(row)) continue;
            for (eng::Node* node : row->getChildren()) {
                auto* child = dynamic_cast<eng::ui::Widget*>(node);
                if (!child) continue;
                // Both label names are tried on each child, since a title row and a category row
                // name theirs differently; the one that is missing is skipped.
                for (const char* label : {"text_title", "text_category"}) {
                    const std::string text = LabelText(child, label);
                    if (text != "(no label)") headings.push_back(text);
                }
            }
        }
        return headings;
    }
    // The stack above the menu frame's two scenes.
    static Names Screens() {
        Names names = Stack();
        const auto home = std::find(names.begin(), names.end(), "menuhome");
        // With home not on the stack both ends are equal and the result is empty, which fails any
        // comparison with an expected stack.
        return Names(home, names.end());
    }
    static Names RowNames(CUIScrollButtonList* list) {
        Names names;
        for (const Shown& row : Rows(list)) names.push_back(row.name);
        return names;
    }
    // Taps the i-th item row, scrolled into view first.
    void TapRow(CUIScrollButtonList* list, size_t index) {
        size_t seen = 0;
        for (eng::ui::Panel* row : list->GetRows()) {
            eng::ui::Button* button = RowButton(row);
            // The short circuit keeps headings out of the count: seen goes up only for rows with a
            // button. With index 2, the first two item rows are passed over and the third is
            // tapped.
            if (!button || seen++ != index) continue;
            eng::ui::ScrollView* view = list->GetScrollView();
            const float viewHeight = view->getSize().height;
            // The lowest offset the container can take. A view 400 high over content 1000 high
            // gives -600, which shows the far end; 0 is the other end.
            const float low = viewHeight - view->getInnerContainerSize().height;
            // Centres the row, then keeps the offset in range. With that view, a row 100 high at y
            // 700 gives -700 + 150 = -550, while one at y 20 gives 130 and is held at 0. When the
            // content is shorter than the view, low is positive, and the inner min keeps the lower
            // bound of clamp from passing the upper.
            const float y = std::clamp(-row->getPositionY() + (viewHeight - row->getSize().height) / 2.0f,
                                       std::min(low, 0.0f), 0.0f);
            view->setInnerContainerPosition(eng::Point(0.0f, y));
            // The container was moved directly and not by a drag, so culling is run by hand for
            // the new position before the frame and the tap.
            list->CullingCardPanel(true);
            mHarness->StepFrame();
            TapWidget(button);
            // The tap may change the list or the scene, so the loop must not go on to another row.
            return;
        }
        // A non-fatal failure: the test carries on, and its next check shows what the missing tap
        // left.
        ADD_FAILURE() << "no item row " << index;
    }
    void TapRowNamed(CUIScrollButtonList* list, const std::string& name) {
        const Names names = RowNames(list);
        const auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << name;
        // The position found in RowNames can be passed on because both count item rows alone. With
        // repeated names the first one wins, so the shop entries of the top, all named "base", are
        // tapped by index instead.
        TapRow(list, static_cast<size_t>(found - names.begin()));
    }
    void TapWidget(const eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const eng::Size& size = widget->getSize();
        // Taps the widget's middle in world coordinates, so scrolling and the position of its
        // parents are taken into account. The two frames after it let the handler and a scene
        // change take effect.
        mHarness->Tap(widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f)));
        mHarness->StepFrames(2);
    }
    void TapButton(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        ASSERT_NE(dialog, nullptr);
        // A hidden dialog must not be tapped, as the touch would land on whatever lies there
        // instead. A fatal assertion ends this helper but not the calling test.
        ASSERT_TRUE(dialog->IsShow());
        TapWidget(dialog->GetButtonInstance(kind));
    }
    static std::string Label(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
        auto* label = dialog ? dialog->GetLabelInstance(kind) : nullptr;
        return label ? label->getStringValue() : std::string("(no label)");
    }
    // Reads one field of the index-th request since the log was last cleared. The two marker texts
    // tell a request that was not sent from one sent without the field.
    std::string Member(size_t index, const std::string& name) const {
        const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        if (index >= log.size()) return "(no request)";
        for (const auto& [key, value] : log[index].json) {
            if (key == name) return value;
        }
        return "(no member)";
    }
    static float Speed() { return eng::Director::instance().getGameSpeed(); }
};

TEST_F(ShopScreensTest, TheTopListsTheSalesAndTheShopsAndTheShipPartsOnlyWithTheShipMenuOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenShop(true));
    Shoot("shop_top.png");
    CUIScrollButtonList* list = Top()->GetScrollList();
    EXPECT_EQ(Headings(list), (Names{"ショップ", "いちおしセール品", "ショップ一覧"}));
    const std::vector<Shown> rows = Rows(list);
    // Four sales and four shops. This is a fatal assertion because the fixed indexes below would
    // run past a shorter list.
    ASSERT_EQ(rows.size(), 8u);
    // The sales on 2014-07-11 (sh0005 is off), each with its type as tag; only the summer sale has a term.
    EXPECT_EQ(RowNames(list),
              (Names{"sh0001", "sh0002", "sh0003", "sh0004", "base", "base", "base", "base"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)].tag, i);
        EXPECT_TRUE(rows[static_cast<size_t>(i)].isNew);
    }
    EXPECT_EQ(rows[3].texts[0], "夏の特売");
    EXPECT_EQ(rows[3].texts[3], "あと 20日");
    EXPECT_EQ(rows[0].texts[3], "");
    EXPECT_EQ(rows[4].texts[0], "秘宝石");
    EXPECT_EQ(rows[4].texts[1], "多く買ったほうがだんぜんお得!");
    EXPECT_EQ(rows[6].texts[0], "船パーツ");
    EXPECT_EQ(rows[7].texts[0], "キャラ枠拡張");

    // A sale is marked looked at and pushes its type's list.
    TapRow(list, 2);
    EXPECT_EQ(Stack().back(), "menushoppartslist");
    EXPECT_TRUE(tSaveData::Instance()->IsLookShop("sh0003"));
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack().back(), "menushop");
    EXPECT_FALSE(Rows(Top()->GetScrollList())[2].isNew) << "the top refreshes on its return";
    // Each shop entry pushes its list.
    for (size_t i = 4; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The list is fetched anew on each pass, because the top refreshes when it comes back.
        TapRow(Top()->GetScrollList(), i);
        EXPECT_EQ(Stack().back(), CMenuShop::kShopTypeSceneNames[i - 4]);
        Scenes()->_PopStable(nullptr);
        mHarness->StepFrames(2);
    }
}

TEST_F(ShopScreensTest, WithTheShipMenuClosedTheTopShowsNoPartShopAndNoPartSale) {
    ASSERT_NO_FATAL_FAILURE(OpenShop(false));
    CUIScrollButtonList* list = Top()->GetScrollList();
    // Closing the ship menu takes out two rows, the part sale sh0003 and the part shop. The shops
    // now start at index 3, which moves the map shop from row 5 to row 4.
    EXPECT_EQ(RowNames(list), (Names{"sh0001", "sh0002", "sh0004", "base", "base", "base"}));
    const std::vector<Shown> rows = Rows(list);
    EXPECT_EQ(rows[4].texts[0], "財宝の地図");
    EXPECT_EQ(rows[5].texts[0], "キャラ枠拡張");
}

TEST_F(ShopScreensTest, TheGemListShowsPricesWithCommasAndTheConfirmHasTwoLinesWithoutABonus) {
    CMenuShopGemList* gems = OpenList<CMenuShopGemListScene>();
    ASSERT_NE(gems, nullptr);
    // The frames stepped by OpenList are enough for the start-up when the kit is not scripted to
    // be busy.
    EXPECT_FALSE(gems->IsStartingPurchaseKit());
    Shoot("shop_gem_list.png");
    EXPECT_EQ(Headings(gems->GetScrollList()), (Names{"秘宝石ショップ"}));
    const std::vector<Shown> rows = Rows(gems->GetScrollList());
    ASSERT_EQ(RowNames(gems->GetScrollList()), (Names{"gd0001", "gd0002", "gd0003"}));
    EXPECT_EQ(rows[0].texts[1], "120 円");
    EXPECT_EQ(rows[2].texts[1], "1,200 円");
    EXPECT_EQ(rows[2].texts[2], "あと 20日") << "the pack's sale term";
    EXPECT_EQ(rows[0].texts[2], "");

    TapRow(gems->GetScrollList(), 2);
    CAppModalUI2* confirm = gems->GetBuyDialog();
    ASSERT_TRUE(confirm->IsShow());
    Shoot("shop_gem_confirm.png");
    EXPECT_EQ(Label(confirm, CAppModalUI2::kLabelTitle), "宝石の購入");
    EXPECT_EQ(Label(confirm, CAppModalUI2::kLabel1),
              "秘宝石120個を 1,200円 で購入します。\n※秘宝石所持数:55個");
    EXPECT_EQ(Label(confirm, CAppModalUI2::kLabel2), "");
    // A pack with a bonus names it on a line between.
    gems->SetBuyConfirmParam("gd0002");
    EXPECT_EQ(Label(confirm, CAppModalUI2::kLabel1),
              "秘宝石55個を 600円 で購入します。\n※おまけ：銀貨が5個付いてきます。\n※秘宝石所持数:55個");
    // Back closes the confirm, then leaves the list.
    mHarness->App().PressBack();
    mHarness->StepFrames(1);
    EXPECT_FALSE(confirm->IsShow());
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack().back(), "menuhome");
}

TEST_F(ShopScreensTest, AFirstPurchaseAsksTheAgeRunsTheKitAndShowsTheResultWithTheNewGems) {
    CMenuShopGemList* gems = OpenList<CMenuShopGemListScene>();
    ASSERT_NE(gems, nullptr);
    // Queued answers are used up one per poll: two polls find the purchase running and the third
    // finds it bought. They have to be in place before the run starts polling.
    mHarness->Java().queueAnswers("PalvexPurchaseGetPurchaseState",
                                  {kRunningState, kRunningState, kBoughtState});
    TapRow(gems->GetScrollList(), 2);
    // Cleared after the row is tapped and before the buy button, so the purchase check is request
    // 0 and the age answer is request 1.
    mServer->ClearRequestLog();
    TapButton(gems->GetBuyDialog(), CAppModalUI2::kButton1);
    ASSERT_TRUE(WaitForScene(CMenuShopGemList::kAgeScene));
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kPurchase}));
    EXPECT_EQ(Member(0, "gi"), "gd0003");
    // With -1 the flow goes to the age question instead of straight to the purchase run.
    EXPECT_EQ(User().mStatus.mPurchaseCheck, -1);
    EXPECT_EQ(Screens(), (Names{"menuhome", "menushopgemlist", "menushopageverification"}));
    auto* age = Find<CMenuAgeVerificationScene>(CMenuShopGemList::kAgeScene)->GetController();
    mHarness->StepFrames(10);
    Shoot("shop_age_question.png");
    EXPECT_EQ(Label(age->GetDialog(), CAppModalUI2::kLabelTitle), "年齢確認");

    // Taken before the run stops the game, so the end of the test can check that the same speed
    // comes back.
    const float speedBefore = Speed();
    // The third button is sent as age value 2.
    TapButton(age->GetDialog(), CAppModalUI2::kButton3);
    ASSERT_TRUE(WaitForScene(CMenuShopGemList::kPurchaseScene));
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kPurchase, N::kPurchaseAge}));
    EXPECT_EQ(Member(1, "ag"), "2");
    EXPECT_EQ(Member(1, "gi"), "gd0003");
    // The age scene is gone from the stack: the run took its place, so the run ends directly on
    // the gem list.
    EXPECT_EQ(Screens(), (Names{"menuhome", "menushopgemlist", "menushopgembuypalvex"}));
    // Three frames under the overlay, then the kit is asked. Frames may have passed while the wait for the
    // scene ran: the waits are counted by the state stack, not from here.
    EXPECT_EQ(Speed(), 0.0f);
    auto* run = Find<CMenuShopGemBuyPalvexScene>(CMenuShopGemList::kPurchaseScene)->GetController();
    ASSERT_NE(run->GetOverlay(), nullptr);
    EXPECT_TRUE(run->GetOverlay()->IsShow());
    int frames = 0;
    // Each frame takes a wait off the state stack, and a count of 2 means the request is next. The
    // limit of five frames makes a stuck run fail at the assertion below and not loop forever.
    while (run->GetStateCount() > 2 && frames++ < 5) {
        EXPECT_EQ(mHarness->Java().countCalls("requestPurchaseStart"), 0u) << "still waiting";
        mHarness->StepFrame();
    }
    ASSERT_EQ(run->GetStateCount(), 2) << "the three waits are gone; the request is next";
    EXPECT_EQ(mHarness->Java().countCalls("requestPurchaseStart"), 0u);
    // One more frame moves the call count from 0 to 1, which ties the request to this exact state.
    mHarness->StepFrame();
    EXPECT_EQ(mHarness->Java().countCalls("requestPurchaseStart"), 1u);
    Shoot("shop_purchase_overlay.png");
    // Polls and other calls are filtered out, while the order is kept: the user id and the
    // application name must reach the kit before the purchase request.
    Names kit;
    for (const std::string& call : mHarness->Java().getCallTexts()) {
        if (call.rfind("SetUserId", 0) == 0 || call.rfind("SetApplicationName", 0) == 0 ||
            call.rfind("requestPurchaseStart", 0) == 0)
            kit.push_back(call);
    }
    EXPECT_EQ(kit, (Names{R"(SetUserId("10000001"))", R"(SetApplicationName("jp.co.brivel"))",
                          R"(requestPurchaseStart("jp.co.brivel.gem120"))"}));
    EXPECT_EQ(Speed(), 0.0f) << "still running";
    // Read while the kit still reports running, before the item update adds the new gems.
    const int gemsBefore = User().GetGem();
    ASSERT_TRUE(WaitFor([&] { return Stack().back() == "menushopgemlist"; }));
    // Equal to the number of queued answers, so polling stops once the bought state has been seen.
    EXPECT_EQ(mHarness->Java().countCalls("PalvexPurchaseGetPurchaseState"), 3u);
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kPurchase, N::kPurchaseAge, N::kUserItem}));
    EXPECT_EQ(Speed(), speedBefore);
    // 120 gems is the size of gd0003, the pack chosen in the third row.
    EXPECT_EQ(User().GetGem(), gemsBefore + 120);
    ASSERT_TRUE(gems->GetResultDialog()->IsShow());
    EXPECT_FALSE(gems->GetBuyDialog()->IsShow());
    EXPECT_EQ(Label(gems->GetResultDialog(), CAppModalUI2::kLabel1), "宝石120個\nを購入しました。");
    Shoot("shop_gem_result.png");
    TapButton(gems->GetResultDialog(), CAppModalUI2::kButton1);
    EXPECT_EQ(Screens(), (Names{"menuhome"}));

    // The bracket is kept: the next purchase goes straight to the run.
    mServer->ClearRequestLog();
    // Closing the result left the gem list, so the old controller pointer must not be used again;
    // a new list gives a new one.
    gems = OpenList<CMenuShopGemListScene>();
    mHarness->Java().queueAnswers("PalvexPurchaseGetPurchaseState", {kBoughtState});
    TapRow(gems->GetScrollList(), 0);
    TapButton(gems->GetBuyDialog(), CAppModalUI2::kButton1);
    ASSERT_TRUE(
        WaitFor([&] { return Stack().back() == "menushopgemlist" && gems->GetResultDialog()->IsShow(); }));
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kPurchase, N::kUserItem}));
}

// Each way a purchase ends without gems: its notice, then the list closes.
TEST_F(ShopScreensTest, ARefusedFailedOrCancelledPurchaseShowsItsNoticeAndTheListCloses) {
    struct Case {
        const char* name;
        int bracketSpent;  // yen spent this month by an under-16 player; -1 no bracket yet
        std::vector<int> states;
        const char* goods;
        const char* text;
        // Null when no screenshot is wanted.
        const char* shot;
    };
    // In the limit case 4500 yen are already spent and gd0003 costs 1,200 more. The purchase ends
    // at the check, before the kit is polled, so no states are queued.
    const Case cases[] = {
        {"over the monthly limit",
         4500,
         {},
         "gd0003",
         "今月の購入限度額を超えています。",
         "shop_error_limit.png"},
        {"cancelled", 0, {kRunningState, 5}, "gd0001", "購入をキャンセルしました。", "shop_error_cancel.png"},
        {"failed", 0, {4}, "gd0001", "購入に失敗しました。", "shop_error_failed.png"},
        {"an unknown state", 0, {kRunningState, 7}, "gd0001", "購入に失敗しました。", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's player carries over from one pass to the next, so bracket and spending are
        // set back before each case.
        mServer->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(home_testing::kSeedUserId);
            player->ageBracket = 0;
            player->spentMonth = -1;
            player->spentYen = 0;
        });
        if (c.bracketSpent > 0) {
            mServer->WithState([&](devserver::GameState& state) {
                devserver::Player* player = state.FindByUserId(home_testing::kSeedUserId);
                // The month of the pinned clock.
                const time_t now = static_cast<time_t>(eng::Clock::getTime());
                std::tm local{};
                localtime_r(&now, &local);
                // Counts months in one running number from the year since 1900 and the month from
                // 0. July 2014 gives 114 * 12 + 6 = 1374. The spending belongs to the current
                // month only if this matches.
                player->spentMonth = local.tm_year * 12 + local.tm_mon;
                player->spentYen = c.bracketSpent;
            });
        }
        CMenuShopGemList* gems = OpenList<CMenuShopGemListScene>();
        ASSERT_NE(gems, nullptr);
        std::vector<eng::jni::Answer> states(c.states.begin(), c.states.end());
        mHarness->Java().queueAnswers("PalvexPurchaseGetPurchaseState", states);
        // Kept to show at the end of the pass that a purchase without success leaves the gems as
        // they were.
        const int gems0 = User().GetGem();
        // Fills in the goods and then shows the confirm without a row tap, so each case starts at
        // the same dialog whichever pack it uses.
        gems->SetBuyConfirmParam(c.goods);
        gems->SetDialogShow_Buy(true);
        TapButton(gems->GetBuyDialog(), CAppModalUI2::kButton1);
        ASSERT_TRUE(WaitForScene(CMenuShopGemList::kErrorScene));
        // Holds for all four cases, whether or not the purchase run was reached.
        EXPECT_EQ(Speed(), 1.0f) << "the game runs again under the notice";
        auto* notice = Find<CMenuShopGemBuyErrorScene>(CMenuShopGemList::kErrorScene)->GetController();
        EXPECT_EQ(Label(notice->GetDialog(), CAppModalUI2::kLabel1), c.text);
        EXPECT_EQ(Label(notice->GetDialog(), CAppModalUI2::kLabelTitle), "");
        if (c.shot) Shoot(c.shot);
        TapButton(notice->GetDialog(), CAppModalUI2::kButton1);
        // Confirming the notice removes the gem list as well, so the next pass opens its list over
        // home again.
        EXPECT_EQ(Screens(), (Names{"menuhome"}));
        EXPECT_EQ(User().GetGem(), gems0);
    }
}

TEST_F(ShopScreensTest, AnAgeResultOtherThanAllowedAndGoodsWithoutARecordEndInTheirNotices) {
    // Any check result but 0 after the age was sent, -1 included, is the monthly limit.
    CMenuShopGemList* gems = OpenList<CMenuShopGemListScene>();
    ASSERT_NE(gems, nullptr);
    Scenes()->_State(CMenuShopGemList::kAgeScene, nullptr, true);
    // The check result is written by hand before the callback, which decides from it as it would
    // after a server reply.
    User().mStatus.mPurchaseCheck = -1;
    CMenuShopAgeVerification::CallbackAgeNetworkSuccess();
    mHarness->StepFrames(1);
    ASSERT_EQ(Stack().back(), "menushopgembuyerror");
    auto* notice = Find<CMenuShopGemBuyErrorScene>(CMenuShopGemList::kErrorScene)->GetController();
    EXPECT_EQ(notice->GetKind(), CMenuShopGemBuyError::kKindMonthlyLimit);
    Scenes()->_PopStable(nullptr);

    // A goods id the master does not know: the failure notice, not an endless overlay.
    testing_support::LogCapture log;
    // The purchase run takes its goods from this field, so setting it is enough to start a run
    // without going through the list.
    User().mStatus.mPurchaseGoodsId = "gd9999";
    Scenes()->_State(CMenuShopGemList::kPurchaseScene, nullptr, true);
    // The game stops as soon as the scene is pushed, before a frame has passed.
    EXPECT_EQ(Speed(), 0.0f);
    // Five frames cover the run's three waits and the lookup that fails after them.
    mHarness->StepFrames(5);
    ASSERT_EQ(Stack().back(), "menushopgembuyerror");
    EXPECT_EQ(Find<CMenuShopGemBuyErrorScene>(CMenuShopGemList::kErrorScene)->GetController()->GetKind(),
              CMenuShopGemBuyError::kKindFailed);
    EXPECT_EQ(Speed(), 1.0f);
    // The unknown id is caught before the kit is asked for anything.
    EXPECT_EQ(mHarness->Java().countCalls("requestPurchaseStart"), 0u);
    EXPECT_TRUE(log.Contains("gd9999"));
}

TEST_F(ShopScreensTest, TheGemListStartsTheKitUnderTheLoadingDialogAndGivesUpAfterTenSeconds) {
    double seconds = 100.0;
    // The lambda holds a reference, so adding to seconds moves the kit's clock. The ten-second
    // limit is then tested without waiting in real time.
    CKitClock::SetSource([&] { return seconds; });
    // This answer stays in force for later calls, unlike the queued ones, so the start-up stays
    // busy until its time runs out.
    mHarness->Java().setAnswer("PalvexPurchaseIsInitializeBusy", true);
    CMenuShopGemList* gems = OpenList<CMenuShopGemListScene>();
    ASSERT_NE(gems, nullptr);
    // Searches the dialogs of the manager for a loading layout that is shown.
    auto loading = [] {
        for (CAppModalUI2* dialog : CAppModalUIManager::mpInstance->GetDialogs()) {
            if (dialog->GetLayoutType() == CAppModalUI2::kUILoading && dialog->IsShow()) return true;
        }
        return false;
    };
    // 9.9 seconds is just under the limit and the start-up must still be going. The 0.2 added
    // below makes 10.1, which is just over it.
    seconds += 9.9;
    mHarness->StepFrames(3);
    EXPECT_TRUE(gems->IsStartingPurchaseKit());
    EXPECT_TRUE(loading());
    seconds += 0.2;
    mHarness->StepFrames(2);
    EXPECT_FALSE(gems->IsStartingPurchaseKit());
    EXPECT_FALSE(loading());
    // Giving up ends the loading dialog but leaves the player on the gem list.
    EXPECT_EQ(Stack().back(), "menushopgemlist");
}

// Home's own start-up (on its first return, from the list) and a new list's both end on one restore:
// it is reported once.
TEST_F(ShopScreensTest, ARestoreFoundWhileHomeAndAGemListBothStartTheKitIsReportedOnce) {
    double seconds = 100.0;
    CKitClock::SetSource([&] { return seconds; });
    mHarness->Java().setAnswer("PalvexPurchaseIsInitializeBusy", true);
    CMenuShopGemList* gems = OpenList<CMenuShopGemListScene>();
    ASSERT_NE(gems, nullptr);
    // Lets the first list give up on the kit, so the start-up is still owed when home comes back.
    seconds += 10.1;
    mHarness->StepFrames(3);
    ASSERT_FALSE(gems->IsStartingPurchaseKit());
    ASSERT_TRUE(CGameTool::MenuData::IsNeedInitializePalvexPurchase()) << "home starts the kit on its return";
    Scenes()->_PopStable(nullptr);
    // Both answers change before a frame is stepped after the pop, so the start-up of home and
    // that of the new list find the same restorable purchase.
    mHarness->Java().setAnswer("PalvexPurchaseIsInitializeBusy", false);
    mHarness->Java().setAnswer("PalvexPurchaseCheckRestorePurchase", true);
    mServer->ClearRequestLog();
    Scenes()->_State(CMenuShopGemListScene::kSceneKey, nullptr, true);
    // Waits for at least one request and then for the network to be idle, so the count is not
    // taken halfway through a request.
    ASSERT_TRUE(WaitFor([&] {
        return !ReceivedActions().empty() &&
               CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone;
    }));
    // The extra frames give a second report time to show up; without them the test could pass too
    // early.
    mHarness->StepFrames(30);
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kUserItem}));
    EXPECT_EQ(Screens(), (Names{"menuhome", "menushopgemlist"}));
}

TEST_F(ShopScreensTest, AGemListBuildThatFindsARestorablePurchaseReportsItOnce) {
    mHarness->Java().setAnswer("PalvexPurchaseCheckRestorePurchase", true);
    mServer->ClearRequestLog();
    // Pushed without OpenList, because the restore sends a request and needs a wait, not a fixed
    // number of frames.
    Scenes()->_State(CMenuShopGemListScene::kSceneKey, nullptr, true);
    ASSERT_TRUE(WaitFor([&] {
        return ReceivedActions().size() == 1 && Stack().back() == "menushopgemlist" &&
               CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone;
    })) << ::testing::PrintToString(Stack())
        << ::testing::PrintToString(ReceivedActions());
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kUserItem}));
    // The kit's restore itself must also run once, not just the request that reports it.
    EXPECT_EQ(mHarness->Java().countCalls("PalvexPurchasekRestoreExec"), 1u);
}

TEST_F(ShopScreensTest, APartShortOfItemsAndGoldNamesEachAndACoveredOneIsOrderedAndDropsOut) {
    ASSERT_NO_FATAL_FAILURE(OpenShop(true));
    CMenuShopShipPartsList* parts = OpenList<CMenuShopShipPartsListScene>();
    ASSERT_NE(parts, nullptr);
    const Names offered = RowNames(parts->GetScrollList());
    ASSERT_FALSE(offered.empty());
    ASSERT_NE(std::find(offered.begin(), offered.end(), "pt0004"), offered.end());
    Shoot("shop_parts_list.png");
    const std::vector<Shown> rows = Rows(parts->GetScrollList());
    for (const Shown& row : rows) EXPECT_TRUE(row.isNew) << row.name << " is new the first time";
    // An index into the names also fits rows, because RowNames is built from Rows.
    const auto big = std::find(offered.begin(), offered.end(), "pt0004") - offered.begin();
    EXPECT_EQ(rows[static_cast<size_t>(big)].texts[0], "大型砲台");
    EXPECT_EQ(rows[static_cast<size_t>(big)].texts[1], "HP : 150\n硬さ : 15");
    EXPECT_EQ(rows[static_cast<size_t>(big)].texts[3], "") << "no wood or iron is held";

    // Two items and the gold short: three rows in the dialog, three lines in the result, no request.
    User().mStatus.mMoney = 100;
    TapRowNamed(parts->GetScrollList(), "pt0004");
    CAppModalUI2* dialog = parts->GetBuyDialog();
    ASSERT_TRUE(dialog->IsShow());
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "大型砲台");
    EXPECT_EQ(LabelText(dialog->GetWidgetByName("root"), "text_1"), "木材 5個\n  (0個所持)\n");
    EXPECT_EQ(LabelText(dialog->GetWidgetByName("root"), "text_2"), "鉄材 2個\n  (0個所持)\n");
    // The gold takes the next free row after the items, here the third after wood and iron.
    EXPECT_EQ(LabelText(dialog->GetWidgetByName("root"), "text_3"), "4000ゴールド");
    for (const char* picture : {"image_material_1", "image_material_2", "image_material_3"})
        EXPECT_TRUE(dialog->GetWidgetByName(picture)->isVisible()) << picture;
    Shoot("shop_parts_confirm.png");
    mServer->ClearRequestLog();
    TapButton(dialog, CAppModalUI2::kButton1);
    ASSERT_TRUE(parts->GetResultDialog()->IsShow());
    EXPECT_EQ(Label(parts->GetResultDialog(), CAppModalUI2::kLabel1),
              "木材が足りません。\n鉄材が足りません。\nゴールドが足りません。");
    Shoot("shop_parts_shortage.png");
    // Back does nothing under the result (not even to the dialog below); its OK goes back to the dialog.
    mHarness->App().PressBack();
    mHarness->StepFrames(1);
    EXPECT_TRUE(parts->GetResultDialog()->IsShow());
    TapButton(parts->GetResultDialog(), CAppModalUI2::kButton1);
    EXPECT_FALSE(parts->GetResultDialog()->IsShow());
    EXPECT_TRUE(dialog->IsShow());
    EXPECT_TRUE(ReceivedActions().empty());
    TapButton(dialog, CAppModalUI2::kButtonClose);
    EXPECT_FALSE(dialog->IsShow());

    // A part without price items shows only its gold row; once covered it is ordered.
    User().mStatus.mMoney = 12500;
    // pt0005: 800 gold and no items.
    const std::string plainId = "pt0005";
    ASSERT_NE(std::find(offered.begin(), offered.end(), plainId), offered.end());
    // Looked up in the master data, so the expected texts follow the table and not a copy of it.
    const std::string plainName = tPartsParam::Find(plainId.c_str())->Name();
    TapRowNamed(parts->GetScrollList(), plainId);
    // With no items the gold moves up to the first row, and the second picture and the third text
    // are hidden.
    EXPECT_EQ(LabelText(dialog->GetWidgetByName("root"), "text_1"),
              std::to_string(tPartsParam::Find(plainId.c_str())->PriceMoney()) + "ゴールド");
    EXPECT_TRUE(dialog->GetWidgetByName("image_material_1")->isVisible());
    EXPECT_FALSE(dialog->GetWidgetByName("image_material_2")->isVisible());
    EXPECT_FALSE(dialog->GetWidgetByName("text_3")->isVisible());
    TapButton(dialog, CAppModalUI2::kButton1);
    ASSERT_TRUE(
        WaitFor([&] { return Stack().back() == "menushoppartslist" && parts->GetResultDialog()->IsShow(); }));
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kShipBuy}));
    EXPECT_EQ(Member(0, "pa"), plainId);
    EXPECT_TRUE(CGameTool::MenuData::IsBuildShipParts(plainId.c_str())) << "the order list marks it new once";
    EXPECT_EQ(Label(parts->GetResultDialog(), CAppModalUI2::kLabel1), plainName + "を\n購入しました。");
    EXPECT_FALSE(dialog->IsShow());
    // Read again after the purchase, because the list is rebuilt without the ordered part.
    const Names after = RowNames(parts->GetScrollList());
    EXPECT_EQ(std::find(after.begin(), after.end(), plainId), after.end()) << "on order now";
    // The badges were up on first opening; the rebuilt list finds its rows marked as looked at.
    for (const Shown& row : Rows(parts->GetScrollList())) EXPECT_FALSE(row.isNew) << row.name << " seen once";
    TapButton(parts->GetResultDialog(), CAppModalUI2::kButton1);
    EXPECT_FALSE(parts->GetResultDialog()->IsShow());
    // Confirming the result stays on the parts list, unlike the gem list, which closes.
    EXPECT_EQ(Stack().back(), "menushoppartslist");
}

TEST_F(ShopScreensTest, TheMapShopPricesItsMapsByItemsAndGoldAndSendsTheMapBought) {
    CMenuShopQuestMapList* maps = OpenList<CMenuShopQuestMapListScene>();
    ASSERT_NE(maps, nullptr);
    Shoot("shop_map_list.png");
    const Names offered = RowNames(maps->GetScrollList());
    ASSERT_NE(std::find(offered.begin(), offered.end(), "mp0032"), offered.end());
    // Items come first and gold last, joined by slashes. mp0031 below has no items, so its text is
    // the gold amount without a separator.
    EXPECT_EQ(CMenuShopQuestMapList::CreatePriceString(*tMapParam::Find("mp0032")),
              "銀貨3個 / 木材2個 / 鉄材1個 / 500ゴールド");
    EXPECT_EQ(CMenuShopQuestMapList::CreatePriceString(*tMapParam::Find("mp0031")), "2000ゴールド");
    TapRowNamed(maps->GetScrollList(), "mp0031");
    EXPECT_EQ(Label(maps->GetBuyDialog(), CAppModalUI2::kLabel1), "交易の島を\n2000ゴールド\nで購入します。");
    // Read before buying, so the check below tests the 2000 gold taken whatever the player started
    // with.
    const int money = User().mStatus.mMoney;
    TapButton(maps->GetBuyDialog(), CAppModalUI2::kButton1);
    ASSERT_TRUE(
        WaitFor([&] { return Stack().back() == "menushopmaplist" && maps->GetResultDialog()->IsShow(); }));
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kQuestBuyMap}));
    EXPECT_EQ(Member(0, "map"), "mp0031");
    EXPECT_EQ(User().mStatus.mMoney, money - 2000);
    EXPECT_EQ(Label(maps->GetResultDialog(), CAppModalUI2::kLabel1), "交易の島を\n購入しました。");
    const Names after = RowNames(maps->GetScrollList());
    EXPECT_EQ(std::find(after.begin(), after.end(), "mp0031"), after.end()) << "owned now";
}

TEST_F(ShopScreensTest, TheCardSlotShopHidesGoodsThatDoNotFitAndIsSoldOutAtTheLargestBox) {
    // 295 of 300: the 10-slot goods no longer fits.
    User().mStatus.mCardMax = 295;
    CMenuShopCardSlotList* slots = OpenList<CMenuShopCardSlotListScene>();
    ASSERT_NE(slots, nullptr);
    // gd0101 adds 5 slots and just fits, since 295 + 5 = 300.
    EXPECT_EQ(RowNames(slots->GetScrollList()), (Names{"gd0101"}));
    EXPECT_EQ(Rows(slots->GetScrollList())[0].texts[1], "秘宝石 10個");
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(1);

    User().mStatus.mCardMax = 300;
    slots = OpenList<CMenuShopCardSlotListScene>();
    // At 300 not even 5 more slots fit. The sold-out text stands in a row without a button, so it
    // appears among the headings while the item rows are empty.
    EXPECT_TRUE(RowNames(slots->GetScrollList()).empty());
    EXPECT_EQ(Headings(slots->GetScrollList()),
              (Names{"キャラ枠拡張ショップ", "購入できるアイテムはありません"}));
    Shoot("shop_cardslot_soldout.png");
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(1);

    // With room: all three; the bonus card is named; the buy grows the box.
    User().mStatus.mCardMax = 60;
    slots = OpenList<CMenuShopCardSlotListScene>();
    EXPECT_EQ(RowNames(slots->GetScrollList()), (Names{"gd0101", "gd0102", "gd0103"}));
    Shoot("shop_cardslot_list.png");
    TapRowNamed(slots->GetScrollList(), "gd0102");
    EXPECT_EQ(Label(slots->GetBuyDialog(), CAppModalUI2::kLabel1),
              "キャラ枠を秘宝石40個で25枠拡張します。\n※" + std::string(tCardParam::Find("cd0013")->Name()) +
                  "が\n1枚付いてきます。\n");
    // Closing the confirm sends nothing, so the purchase that follows is still request 0 in a log
    // last cleared by SetUp.
    TapButton(slots->GetBuyDialog(), CAppModalUI2::kButtonClose);
    TapRowNamed(slots->GetScrollList(), "gd0101");
    TapButton(slots->GetBuyDialog(), CAppModalUI2::kButton1);
    ASSERT_TRUE(WaitFor(
        [&] { return Stack().back() == "menushopcardslotlist" && slots->GetResultDialog()->IsShow(); }));
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{N::kUserShop}));
    EXPECT_EQ(Member(0, "gid"), "gd0101");
    // 60 plus the 5 slots of gd0101.
    EXPECT_EQ(User().mStatus.mCardMax, 65);
    EXPECT_EQ(Label(slots->GetResultDialog(), CAppModalUI2::kLabel1), "キャラ枠を\n拡張しました。");
}

}  // namespace
