// The gacha top through the real scene stack against the in-process dev server on the gles2 harness: its
// windows' prices, draw buttons and badges from what the player holds, the draw request it fills and
// sends, the gem gacha's confirm with its way to the gem shortage dialog, the card-box check, the ten-draw
// offer of a term and the weekday gacha's second price.
#include <string>
#include <vector>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "bridge/FiveRocksBridge.h"
#include "data/tItemParam.h"
#include "engine/base/Clock.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuWebView.h"
#include "menu/gacha/CMenuGacha.h"
#include "scene/CMenuGachaScene.h"
#include "ui/gacha/CUIGachaContentList.h"
#include "ui/gacha/CUIGachaTop.h"
#include "ui/gacha/CUIGachaUseGemConfirm.h"

namespace {

using card_screens::CardScreensTest;
using card_screens::kHome;
using Top = CUIGachaTop;
using Window = CUIGachaTop::CGachaWindowOne;

// A widget that is missing or no label gives a marker text, so a comparison fails with a readable
// message instead of a null access. The const_cast is there because the cast helper is used on a
// non-const widget; the label is just read.
std::string Text(const eng::ui::Widget* widget) {
    if (auto* label = eng::ui::WidgetAs<eng::ui::LabelBMFont>(const_cast<eng::ui::Widget*>(widget)))
        return label->getStringValue();
    return "(no label)";
}

// A draw button counts as usable when it both looks lit and takes touches, so a button that is dim
// but still reacts, or the reverse, fails the check. A null button is reported as not usable.
bool Usable(const eng::ui::Button* button) {
    return button && button->isBright() && button->isTouchEnabled();
}

class GachaTopTest : public CardScreensTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that it is in place while the base prepares the player. The
        // key is the one SetPoints writes, and 25 points pay for two draws at 10.
        mChangePlayer = [](devserver::Player& player) { player.SetInt("sc", 25); };
        CardScreensTest::SetUp();
    }
    // The same change on the server's player and on the client's copy of its holdings.
    void SetPoints(int points) {
        // Both sides have to agree before a draw is sent: the client's copy decides what is
        // offered, the server works from its own state. An open gacha top is not refreshed here.
        mServer->WithState([&](devserver::GameState& state) {
            state.FindByUserId(testing_support::kSeedUserId)->SetInt("sc", points);
        });
        User().mStatus.mFriendPoint = points;
    }
    void AddGems(int gems) {
        mServer->WithState([&](devserver::GameState& state) {
            state.FindByUserId(testing_support::kSeedUserId)->AddItem("it0002", gems);
        });
        // The client's side raises an entry that is already there and adds none, so this relies on
        // the seed holding it0002. Call it before Open(), since no shown window is refreshed.
        for (tUserItemOne& item : User().mItem.mItemList) {
            if (item.mItemId == "it0002") item.mNum += gems;
        }
    }
    // The gacha top pushed over home, as the gacha tab opens it.
    CMenuGacha* Open() {
        // Goes through the scene manager, waits for the scene to arrive, then takes the controller
        // from the host scene on top of the stack. A failure at any step ends in nullptr, which
        // the tests assert on before using the result.
        Scenes()->_State(CMenuGachaScene::kSceneKey, nullptr, true);
        if (!WaitForScene(CMenuGachaScene::kSceneKey)) return nullptr;
        auto* host = dynamic_cast<CHostSceneBase*>(Scenes()->GetStack().back());
        auto* gacha = host ? dynamic_cast<CMenuGacha*>(host->GetKeptController()) : nullptr;
        return gacha && gacha->GetTop() ? gacha : nullptr;
    }
    // The draw button of entry `n` of the shown window.
    static eng::ui::Button* DrawButton(CMenuGacha* gacha, int n) {
        // The active window is looked up at the time of the call, so switch the tab first. Entries
        // 0 and 1 are the single draw and the several-draw pair; entry 2 is the lone panel of a
        // once-only gacha. The index is not checked.
        Window* window = gacha->GetTop()->GetWindow(gacha->GetTop()->GetActiveWindow());
        return window ? window->mEntries[n].mButton : nullptr;
    }
    void ShowWindow(CMenuGacha* gacha, unsigned n) {
        Tap(gacha->GetTop()->GetTab(n));
        ASSERT_EQ(gacha->GetTop()->GetActiveWindow(), n);
    }
    // Tells three states apart in one string: no badge widget, a badge that is there but hidden,
    // and the text of a shown one.
    std::string Badge(CMenuGacha* gacha, unsigned n) {
        const eng::ui::Widget* badge = gacha->GetTop()->GetBadge(n);
        if (!badge) return "(no badge)";
        return badge->isVisible() ? Text(gacha->GetTop()->GetBadgeLabel(n)) : "(hidden)";
    }
    // Whether an analytics event holding every one of `parts` went to the kit.
    bool Tracked(const std::vector<std::string>& parts) {
        // The parts may stand in any order but must all be in the same trackEvent call; parts
        // spread over two events do not count.
        for (const std::string& call : fiverocks::FiveRocksBridge::GetCalls()) {
            if (call.find("trackEvent") == std::string::npos) continue;
            bool all = true;
            for (const std::string& part : parts) all = all && call.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::vector<std::string> DrawFields() const {
        std::vector<std::string> fields;
        // The order of this list is the order of the expected values in the tests, so the two must
        // change together.
        for (const char* name : {"ty", "gid", "ct", "ii", "in"}) fields.push_back(LastRequestMember(name));
        return fields;
    }
};

TEST_F(GachaTopTest, TheFriendPointWindowOffersWhatThePointsAffordAndItsBadgeCountsTheDraws) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(gacha->GetTop()->GetActiveWindow(), Top::kWindowGem) << "the gem window is shown first";
    EXPECT_FALSE(gacha->GetTop()->GetContentList()->IsEnabled());
    ShowWindow(gacha, Top::kWindowFree);
    // The pointer is taken once and read again after every ReInitialize below, so the test also
    // relies on the top refreshing its windows in place.
    Window* window = gacha->GetTop()->GetWindow(Top::kWindowFree);
    struct Case {
        int points;
        bool one;
        bool multi;
        const char* multiText;
        const char* multiCost;
        const char* badge;
    };
    // s0001: 10 friend points a draw.
    const Case cases[] = {
        {25, true, true, "2回削る", "20個必要", "2"},
        {5, false, false, "2回削る", "20個必要", "(hidden)"},
        {30, true, true, "3回削る", "30個必要", "3"},
        {19, true, false, "2回削る", "20個必要", "1"},
        {2000, true, true, "10回削る", "100個必要", "99"},
    };
    // With 10 points a draw, the several-draw entry offers points / 10 draws, held between 2 and
    // 10, and is usable from 20 points on. So 19 points still show "2 draws, 20 needed" but dim,
    // and 2000 points, enough for 200 draws, show 10 draws for 100. The badge is the uncapped
    // count held at 99, and is hidden at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Changing the client's copy is enough here, as no draw is sent; ReInitialize makes the
        // top read it again.
        User().mStatus.mFriendPoint = c.points;
        gacha->ReInitialize();
        EXPECT_EQ(Usable(window->mEntries[0].mButton), c.one);
        EXPECT_EQ(Usable(window->mEntries[1].mButton), c.multi);
        EXPECT_EQ(Text(window->mEntries[0].mTextCost), "10個必要");
        EXPECT_EQ(Text(window->mEntries[1].mTextButton), c.multiText);
        EXPECT_EQ(Text(window->mEntries[1].mTextCost), c.multiCost);
        EXPECT_EQ(Text(window->mTextHave), "※銀貨 " + std::to_string(c.points) + "個所持");
        EXPECT_EQ(Badge(gacha, Top::kWindowFree), c.badge);
        // This label shows the plain holdings, without the badge's cap: 2000 stays "2000".
        EXPECT_EQ(Text(gacha->GetTop()->GetLabel(1)), std::to_string(c.points));
        if (c.points == 25) {
            EXPECT_FALSE(Shot("gacha-top-friend.png").empty());
        }
    }
    // A dim button does not react.
    User().mStatus.mFriendPoint = 5;
    gacha->ReInitialize();
    // Emptied right before the tap, so that the check below speaks for the tap alone. The ten
    // frames give a wrongly started request or scene time to show up.
    mServer->ClearRequestLog();
    Tap(window->mEntries[0].mButton);
    mHarness->StepFrames(10);
    EXPECT_TRUE(mServer->GetRequestLog().empty());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha"}));
    // The gem window's badge says only that a draw is affordable (seed: 40 + 15 gems, 50 a draw).
    EXPECT_EQ(Badge(gacha, Top::kWindowGem), "!");
}

TEST_F(GachaTopTest, SeveralDrawsSendTheDrawRequestAndTheScratchSceneTakesItsPlace) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    // The top was opened with 25 points, worth two draws. The request must carry three, so the new
    // holdings have to be picked up after opening.
    SetPoints(30);
    ShowWindow(gacha, Top::kWindowFree);
    // Called for its side effect, the result is dropped: the sounds of opening and of the tab must
    // not stand in front of the draw button's sound checked below.
    Played();
    Tap(DrawButton(gacha, 1));
    ASSERT_TRUE(WaitForScene("menugachascratchfree"));
    EXPECT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kGachaLot}));
    // Three draws at 10 points: the amount sent is the total of 30, not the price of one draw.
    EXPECT_EQ(DrawFields(), (std::vector<std::string>{"0", "s0001", "3", "it0001", "30"}));
    // The scratch scene stands directly on the gacha top; no request scene is left between them.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha", "menugachascratchfree"}));
    EXPECT_EQ(User().mGacha.mRewardList.size(), 3u);
    EXPECT_EQ(Played().front(), Top::kSoundSelect);
    EXPECT_TRUE(Tracked({"消費詳細", "友情ガチャ", "3回削る"}));
}

TEST_F(GachaTopTest, OverTheCardLimitADrawPushesTheExcessScreenAndSendsNothing) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    ShowWindow(gacha, Top::kWindowFree);
    // One card over the limit. The 25 points still pay for the draw, so it is the card check that
    // stops it and not the price.
    User().mStatus.mCardMax = User().mStatus.mCardNum - 1;
    Tap(DrawButton(gacha, 0));
    mHarness->StepFrames(10);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha", "menuexcesscharacard"}));
    // The log is not cleared in this test, so this also shows that opening the top and switching
    // the tab send nothing.
    EXPECT_TRUE(mServer->GetRequestLog().empty());
}

TEST_F(GachaTopTest, TheGemGachaConfirmsFirstAndWithoutGemsLeadsToTheShortageDialog) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    Window* window = gacha->GetTop()->GetWindow(Top::kWindowGem);
    // s0002 is once-only: one panel with one draw.
    EXPECT_FALSE(window->mEntries[0].mPanel->isVisible());
    EXPECT_FALSE(window->mEntries[1].mPanel->isVisible());
    EXPECT_TRUE(window->mEntries[2].mPanel->isVisible());
    // Opening the top has already written the shown gacha's id into the user data, before any
    // draw.
    EXPECT_EQ(User().mGacha.mGachaId, "s0002");
    CUIGachaUseGemConfirm* confirm = gacha->GetConfirm();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->IsEnabled());

    // Short of gems (the seed's 55 less 50): the button still works, the confirm leads to the shop.
    CUserData& user = User();
    // Both gem items are cut, because the seed's 40 + 15 count together towards the price; 10 + 0
    // stays under 50 either way. The server's player keeps its gems, which does not matter as
    // nothing is sent.
    for (tUserItemOne& item : user.mItem.mItemList) {
        if (item.mItemId == "it0002") item.mNum = 10;
        if (item.mItemId == "it0003") item.mNum = 0;
    }
    gacha->ReInitialize();
    EXPECT_EQ(Badge(gacha, Top::kWindowGem), "(hidden)");
    EXPECT_TRUE(Usable(window->mEntries[2].mButton));
    EXPECT_EQ(Text(window->mEntries[2].mTextCost), "50個必要");
    Tap(window->mEntries[2].mButton);
    mHarness->StepFrames(5);
    ASSERT_TRUE(confirm->IsEnabled());
    EXPECT_EQ(Text(confirm->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)),
              "無償宝石 50個で\n1回スクラッチします。")
        << "the second price when the first is not affordable";
    EXPECT_FALSE(Shot("gacha-top-gem-confirm.png").empty());
    Tap(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    mHarness->StepFrames(10);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha", "menugemshortagedialog"}));
    EXPECT_TRUE(mServer->GetRequestLog().empty());
    // The controller remembers that it sent the player to the shop.
    EXPECT_TRUE(gacha->IsGemShop());
    // Back from the shop the confirm stays for the player to try again.
    Scenes()->_PopStable(nullptr);
    EXPECT_TRUE(confirm->IsEnabled());
    mHarness->App().PressBack();
    EXPECT_FALSE(confirm->IsEnabled()) << "the back key closes the confirm";
}

TEST_F(GachaTopTest, WithGemsTheConfirmSendsTheDrawAndTheOnceOnlyGachaOpensTheFiveCardScene) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    // The seed's larger gem holding of 40 would not cover the 50 by itself; the draw goes through
    // because 40 + 15 = 55 does.
    Tap(DrawButton(gacha, 2));
    mHarness->StepFrames(5);
    CUIGachaUseGemConfirm* confirm = gacha->GetConfirm();
    ASSERT_TRUE(confirm->IsEnabled());
    EXPECT_EQ(Text(confirm->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)),
              "宝石 50個で\n1回スクラッチします。");
    EXPECT_TRUE(mServer->GetRequestLog().empty());
    Tap(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menugachascratchgem"));
    EXPECT_EQ(DrawFields(), (std::vector<std::string>{"1", "s0002", "1", "it0002", "50"}));
    // Once the draw is sent the confirm is closed, unlike on the way to the shortage dialog, where
    // it stays open.
    EXPECT_FALSE(confirm->IsEnabled());
    EXPECT_TRUE(Tracked({"消費詳細", "秘宝石ガチャ", "1回削る"}));
}

TEST_F(GachaTopTest, ATermsTenDrawOfferSendsTenScratchesAndOpensTheTenCardScene) {
    // Given before Open(), so the windows are built with enough gems for the 450 of ten draws.
    AddGems(1000);
    // 2014-08-15 10:00 in Tokyo: s0011's term, a Friday.
    eng::Clock::setTime(1408064400);
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    Window* window = gacha->GetTop()->GetWindow(Top::kWindowGem);
    EXPECT_EQ(User().mGacha.mGachaId, "s0011");
    // The reverse of the once-only gacha: the pair of panels is shown and the lone one hidden.
    EXPECT_TRUE(window->mEntries[0].mPanel->isVisible());
    EXPECT_TRUE(window->mEntries[1].mPanel->isVisible());
    EXPECT_FALSE(window->mEntries[2].mPanel->isVisible());
    EXPECT_EQ(Text(window->mEntries[1].mTextButton), "10回削る");
    EXPECT_EQ(Text(window->mEntries[1].mTextCost), "450個必要");
    EXPECT_TRUE(window->mTextTime->isVisible());
    EXPECT_EQ(Text(window->mTextTime), "あと 16日");
    EXPECT_FALSE(Shot("gacha-top-ten.png").empty());
    Tap(DrawButton(gacha, 1));
    mHarness->StepFrames(5);
    ASSERT_TRUE(gacha->GetConfirm()->IsEnabled());
    EXPECT_EQ(Text(gacha->GetConfirm()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)),
              "宝石 450個で\n10回スクラッチします。");
    Tap(gacha->GetConfirm()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    // A different scene from the once-only gacha's "menugachascratchgem", though both draws come
    // from the gem window.
    ASSERT_TRUE(WaitForScene("menugachascratchgem_normal"));
    EXPECT_EQ(DrawFields(), (std::vector<std::string>{"1", "s0011", "10", "it0002", "450"}));
    EXPECT_EQ(User().mGacha.mRewardList.size(), 10u);
}

TEST_F(GachaTopTest, TheWeekdayWindowTakesItsSecondPriceWithoutMapSheetsAndTheSheetFormsWithThem) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    ShowWindow(gacha, Top::kWindowJewel);
    Window* window = gacha->GetTop()->GetWindow(Top::kWindowJewel);
    // Friday: s0012, one map sheet a draw, else 30 gems; the seed holds 40 gems and no sheet.
    EXPECT_EQ(Text(window->mTextHave), "※宝石 40個所持");
    EXPECT_EQ(Text(window->mEntries[0].mTextCost), "30個必要");
    EXPECT_TRUE(Usable(window->mEntries[0].mButton));
    // Two draws would take 60 gems and 40 are held, so the several-draw entry is dim and the badge
    // counts one.
    EXPECT_FALSE(Usable(window->mEntries[1].mButton));
    EXPECT_EQ(Badge(gacha, Top::kWindowJewel), "1");
    // Less than a day is told in hours, where the term above was told in days. Fourteen hours
    // before midnight means the test's clock stands at about ten in the morning.
    EXPECT_EQ(Text(window->mTextTime), "あと 14時間") << "to the end of Friday";

    // The seed has no entry for the sheets, so a new one is added instead of raising a count. With
    // three sheets the first price applies again: holdings, cost and badge switch from gems to
    // sheets, and three draws are offered.
    User().mItem.mItemList.push_back({"it0010", 3});
    gacha->ReInitialize();
    EXPECT_EQ(Text(window->mTextHave), "※宝の地図 3枚所持");
    EXPECT_EQ(Text(window->mEntries[0].mTextCost), "1枚必要");
    EXPECT_EQ(Text(window->mEntries[1].mTextButton), "3回削る");
    EXPECT_EQ(Badge(gacha, Top::kWindowJewel), "3");
    EXPECT_FALSE(Shot("gacha-top-weekday.png").empty());
}

TEST_F(GachaTopTest, TheListButtonOpensTheGachaPageAndDrawsThatCannotStartStartNothing) {
    CMenuGacha* gacha = Open();
    ASSERT_NE(gacha, nullptr);
    Tap(gacha->GetTop()->GetWindow(Top::kWindowGem)->mListButton);
    ASSERT_TRUE(WaitForScene("menuwebview"));
    auto* host = dynamic_cast<CHostSceneBase*>(Scenes()->GetStack().back());
    auto* view = host ? dynamic_cast<CMenuWebView*>(host->GetKeptController()) : nullptr;
    // Both are asserted together because the checks below read through the parameter.
    ASSERT_TRUE(view && view->GetParam());
    EXPECT_EQ(view->GetParam()->mUrl, CNetworkManager::GetURL(CNetworkManager::kUrlGacha));
    EXPECT_FALSE(view->GetParam()->mJavaScriptCallback);
    // Back to the gacha top, so that the stack check at the end is not disturbed by the web view.
    Scenes()->_PopStable(nullptr);

    // A gacha without a record and a kind above the weekday's start nothing.
    const tItemParam* points = tItemParam::Find("it0001");
    // A known id is put in as a marker: a callback that wrote the id before checking its arguments
    // would change it.
    User().mGacha.mGachaId = "s0002";
    // Called directly, past the buttons, with one draw at 10 points, which the 25 held can pay. An
    // unknown id, a null id and then a real gacha with kind 3 each have to be turned away for
    // their own reason.
    gacha->callbackGachaStart("s9999", 0, 1, points, 10);
    gacha->callbackGachaStart(nullptr, 0, 1, points, 10);
    gacha->callbackGachaStart("s0001", 3, 1, points, 10);
    mHarness->StepFrames(10);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha"}));
    EXPECT_TRUE(mServer->GetRequestLog().empty());
    EXPECT_EQ(User().mGacha.mGachaId, "s0002") << "nothing written";
}

}  // namespace
