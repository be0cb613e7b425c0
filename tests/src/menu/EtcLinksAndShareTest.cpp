// The notices dialog, the terms and official links pages, the browser confirm they lead to and the share
// menu, over the real scene stack against the dev server on the gles2 harness: the server's notice
// markup in lines with its web link handed to the browser, the legal pages in the web view, the maker's
// pages in the device browser, and the share text, its posts and their results. Screenshots go to
// BRIVEL_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EtcFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppNotice.h"
#include "app/CAppSettings.h"
#include "app/CAppSpeed.h"
#include "data/tMapListData.h"
#include "data/tUserStatus.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CMenuEtcBrowser.h"
#include "menu/etc/CMenuEtcNotice.h"
#include "menu/etc/CMenuEtcOfficial.h"
#include "menu/etc/CMenuEtcTerms.h"
#include "menu/etc/CMenuTweetsMenu.h"
#include "menu/etc/CMenuWebView.h"
#include "scene/CMenuEtcNoticeScene.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CMenuHomeScene.h"
#include "scene/CMenuSNSScene.h"
#include "support/TestSupport.h"
#include "ui/etc/CUIEtcBrowser.h"
#include "ui/etc/CUIEtcNotice.h"
#include "ui/etc/CUIEtcOfficial.h"
#include "ui/etc/CUIEtcTerms.h"

namespace {

using etc_testing::EtcFixture;
using home_testing::Names;

// Each test pushes a scene by its key through Open, presses widgets with simulated touches and
// judges the result from three records: the names on the scene stack, the sound effects played and
// the Java calls made. Those records grow until cleared, so a test clears one just before the
// press it measures. The stack seen at home is kept in mHome, and the tests compare against it to
// prove that a page has left nothing behind. Pages that lead to the browser confirm share Answer,
// which presses yes or no and counts frames until the confirm scene is gone.
constexpr const char* kSelect = "Sound/se/SE_SELECT.mp3";
constexpr const char* kOk = "Sound/se/SE_OK.mp3";
constexpr const char* kCancel = "Sound/se/SE_CANCEL.mp3";
// Must match the web link in the dev server's notice: it serves both as the label text to look for
// and as the address expected in the startBrowser call.
constexpr const char* kNewsAddress = "https://example.com/news";
constexpr const char* kOtherScheme = "ftp://example.com/files";

// Starts every test from a loaded player standing at home, and puts the game speed back
// afterwards.
class EtcLinksAndShareTest : public EtcFixture {
protected:
    void SetUp() override {
        EtcFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before going on without a working harness.
        if (HasFatalFailure()) return;
        // The wrapper turns a fatal failure inside LoadPlayer into a return from SetUp; otherwise
        // GoHome would run without a player.
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        ASSERT_NO_FATAL_FAILURE(GoHome());
        // Taken once home stands, so a later comparison with Stack() shows both a page that failed
        // to leave and one that took home with it.
        mHome = Stack();
    }
    void TearDown() override {
        // The speed is static and outlives a test. The notice link test leaves it at 1.5, which
        // would carry over into the next test.
        CAppSpeed::Speed(1.0f);
        EtcFixture::TearDown();
    }
    // The hosted node of the scene on top.
    template <class Controller>
    static Controller* Hosted() {
        // Reads the last scene of the stack, so the stack must not be empty.
        CSceneBase* top = Scenes()->GetStack().back();
        // Gives null when the scene hosts no child, several children or one of another type, so
        // the caller's ASSERT_NE covers all three cases.
        return top->getChildrenCount() == 1 ? dynamic_cast<Controller*>(top->getChildren().at(0)) : nullptr;
    }
    // Pushes the scene over what stands, gives it two frames to come up and returns the controller
    // it hosts, or null as Hosted describes. Callers check the result before using it.
    template <class Controller>
    Controller* Open(const char* key) {
        Scenes()->_State(key, nullptr, true);
        mHarness->StepFrames(2);
        return Hosted<Controller>();
    }
    // Looks the confirm up by its scene key. It is null when no confirm is open, which Answer
    // relies on to tell that there is nothing to press.
    static CMenuEtcBrowser* Browser() {
        auto* scene = Find<CEtcBrowserOfficialScene>(CMenuEtcBrowser::kSceneKey);
        return scene ? scene->GetController() : nullptr;
    }
    // Every text label of a notice line, in order.
    static Names LineTexts(eng::ui::Widget* line) {
        Names texts;
        for (eng::ui::Widget* child : line->getWidgetChildren()) {
            // Children of other types are passed over, so a line holding a picture beside its text
            // still yields just its texts.
            if (auto* label = dynamic_cast<CNoticeLabel*>(child)) texts.push_back(label->getStringValue());
        }
        return texts;
    }
    // Returns the first label whose whole text equals the given one, searching line by line, and
    // null when there is none. Part of a text does not match.
    static CNoticeLabel* LabelReading(const std::vector<eng::ui::Widget*>& lines, const std::string& text) {
        for (eng::ui::Widget* line : lines) {
            for (eng::ui::Widget* child : line->getWidgetChildren()) {
                auto* label = dynamic_cast<CNoticeLabel*>(child);
                if (label && label->getStringValue() == text) return label;
            }
        }
        return nullptr;
    }
    // Counts since the last clearCalls, so a test that expects an exact number clears the Java
    // record first.
    size_t BrowserOpens() { return mHarness->Java().countCalls("startBrowser"); }
    // Takes the last Java call whatever its name, so the record must hold at least one call. The
    // text has the form startBrowser("address"), with the quotes included.
    std::string LastOpened() { return mHarness->Java().getCallTexts().back(); }
    // Answers the browser confirm with button 1 ("はい") or 2 ("いいえ") and counts the frames until
    // the hand-off has gone; the browser opens counted at each frame.
    int Answer(CAppModalUI2::eButtonKind button, std::vector<size_t>* opensByFrame) {
        CMenuEtcBrowser* browser = Browser();
        // No frame count can be -1, so a missing confirm fails the caller's comparison instead of
        // crashing on a null panel.
        if (!browser) return -1;
        // The press lands between frames, as the harness's tap would step one after it.
        const eng::Point at = Centre(browser->GetPanel()->GetDialog()->GetButtonInstance(button));
        // Press and release go in without a frame between them or after them, so the first
        // StepFrame below is frame 1 after the press. Tap would use up a frame that the count then
        // missed.
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
        int frames = 0;
        // The loop ends when the confirm scene has left the stack. The limit of 20 frames keeps a
        // confirm that never leaves from hanging the test; it then returns 20, which matches
        // neither expected count.
        while (Scenes()->SearchScene(CMenuEtcBrowser::kSceneKey) != nullptr && frames < 20) {
            mHarness->StepFrame();
            ++frames;
            // Recorded after the frame has run, so the list has one entry for each frame counted
            // and its last entry belongs to the frame in which the scene left.
            opensByFrame->push_back(BrowserOpens());
        }
        return frames;
    }

    // Scene names of the stack at home, bottom first, as recorded by SetUp.
    Names mHome;
};

TEST_F(EtcLinksAndShareTest, TheNoticesShowTheServersMarkupInLinesAndClearThePendingMark) {
    // Raised by hand before the page opens, so the check below shows that opening the page clears
    // it, with no need to press OK.
    User().mStatus.mIsNoticePending = true;
    // Compared again after closing, to show that the dialog has left the manager as well as the
    // screen.
    const unsigned dialogsBefore = CAppModalUIManager::mpInstance->Size();
    CMenuEtcNotice* page = Open<CMenuEtcNotice>(CMenuEtcNoticeScene::kSceneKey);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(User().mStatus.mIsNoticePending);
    CAppModalUI2* dialog = page->GetPanel()->GetDialog();
    EXPECT_EQ(dialog->GetLayoutType(), CUIEtcNotice::kDialogType);
    EXPECT_TRUE(dialog->IsShow());
    auto* ok = dynamic_cast<eng::ui::LabelBMFont*>(dialog->GetWidgetByName("text_button"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getStringValue(), "OK");

    // The dev server's notice: a centred line, a plain one, a coloured one, a web link and a link of
    // another scheme, split at each "[BR]".
    const std::vector<eng::ui::Widget*> lines = page->GetPanel()->GetScrollView()->getWidgetChildren();
    ASSERT_EQ(lines.size(), 6u);
    const Names texts[] = {{"開発用サーバーへようこそ"},
                           {"ローカルで動いています"},
                           {"イベント開催中！"},
                           {"くわしくはこちら"},
                           {kNewsAddress},
                           {kOtherScheme}};
    // Each expected entry is a list of one text, so this also fails when a line is broken into
    // several labels or has none.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(LineTexts(lines[i]), texts[i]) << i;
    EXPECT_TRUE(static_cast<CNoticePanel*>(lines[0])->mCenter);
    EXPECT_FALSE(static_cast<CNoticePanel*>(lines[1])->mCenter);
    EXPECT_EQ(LabelReading(lines, "イベント開催中！")->getColor(), eng::Color3B(255, 200, 40));
    // Lines run down the view from its top.
    EXPECT_GT(lines[0]->getPositionY(), lines[5]->getPositionY());
    // Both addresses appear as labels, but just the http one may take touches.
    EXPECT_TRUE(LabelReading(lines, kNewsAddress)->isTouchEnabled());
    EXPECT_FALSE(LabelReading(lines, kOtherScheme)->isTouchEnabled()) << "only web addresses are links";
    Shoot("notice-dialog.png");

    // The back key does nothing; OK closes, and home does not open the notices again.
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    // Back must be ignored: the dialog is left through its own button, tested next.
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcNoticeScene::kSceneKey);
    eng::AudioEngine::instance().clearRecord();
    // The dialog's single OK is kButton1, and it plays the cancel sound, since here it merely
    // closes.
    TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Stack(), mHome);
    EXPECT_EQ(Effects(), (Names{kCancel}));
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogsBefore);
    // Entering home afresh puts the cleared mark to the test. After two frames the scene on top
    // must still be home and not the notices.
    CGameTool::Scene::SceneChangeToHome(false);
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhome");
}

TEST_F(EtcLinksAndShareTest, ANoticeLinkOpensInTheBrowserOnYesAndNoLeavesWithoutOpeningBothKeepingTheSpeed) {
    struct Case {
        CAppModalUI2::eButtonKind button;
        std::vector<size_t> opensByFrame;  // browser opens after each frame, up to the one that leaves
        const char* sound;
    };
    // In the yes row the fourth frame makes the browser call and the fifth removes the scene, so
    // the counts read 0, 0, 0, 1, 1 and Answer returns 5. The no row never opens the browser and
    // is gone after 4 frames.
    const Case cases[] = {
        // Three frames of waiting, then the fourth leaves.
        {CAppModalUI2::kButton2, {0, 0, 0, 0}, kCancel},
        {CAppModalUI2::kButton1, {0, 0, 0, 1, 1}, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CMenuEtcNotice* page = Open<CMenuEtcNotice>(CMenuEtcNoticeScene::kSceneKey);
        ASSERT_NE(page, nullptr);
        CNoticeLabel* link =
            LabelReading(page->GetPanel()->GetScrollView()->getWidgetChildren(), kNewsAddress);
        ASSERT_NE(link, nullptr);
        // An unusual value, so that a confirm which reset the speed to 1 on its way would be
        // caught by the check after the answer.
        CAppSpeed::Speed(1.5f);
        eng::AudioEngine::instance().clearRecord();
        // One frame is enough for the confirm to stand, and the select sound belongs to this press
        // alone because the record was just cleared.
        TapWidget(link, 1);
        EXPECT_EQ(Effects(), (Names{kSelect}));
        ASSERT_EQ(mHarness->App().CurrentScene(), CMenuEtcBrowser::kSceneKey);
        ASSERT_NE(Browser(), nullptr);
        EXPECT_EQ(
            Browser()->GetPanel()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
            "ウェブブラウザを起動します。");
        if (c.button == CAppModalUI2::kButton1) Shoot("notice-browser-confirm.png");
        // Drops the select sound of the link press, so that the answer's own sound is the single
        // entry expected below.
        eng::AudioEngine::instance().clearRecord();
        // The counts in opensByFrame are totals, so the record has to start from zero for each
        // case.
        mHarness->Java().clearCalls();
        std::vector<size_t> opens;
        // The expected list doubles as the expected duration: its length is the number of frames
        // until the confirm leaves.
        EXPECT_EQ(Answer(c.button, &opens), static_cast<int>(c.opensByFrame.size()));
        EXPECT_EQ(opens, c.opensByFrame);
        EXPECT_EQ(Effects(), (Names{c.sound}));
        // After a no the cleared Java record need not hold any call, and LastOpened needs at least
        // one.
        if (c.button == CAppModalUI2::kButton1) {
            EXPECT_EQ(LastOpened(), std::string("startBrowser(\"") + kNewsAddress + "\")");
        }
        EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.5f);
        EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcNoticeScene::kSceneKey);
        // The answer returns to the notices, so they are taken off here to let the next case open
        // them again from home.
        Scenes()->_PopStable(nullptr);
        mHarness->StepFrames(2);
        ASSERT_EQ(Stack(), mHome);
    }
}

TEST_F(EtcLinksAndShareTest, EachTermsButtonOpensItsLegalPageInTheWebViewAndBackLeaves) {
    CMenuEtcTerms* page = Open<CMenuEtcTerms>(CMenuEtcTermScene::kSceneKey);
    ASSERT_NE(page, nullptr);
    Shoot("terms-page.png");
    auto* list =
        dynamic_cast<eng::ui::ScrollView*>(page->GetPanel()->GetRoot()->getChildByName("scrollview"));
    ASSERT_NE(list, nullptr);
    std::vector<eng::ui::Button*> buttons;
    // Buttons are gathered in child order, which is taken as the page order: button i must lead to
    // page i.
    for (eng::ui::Widget* child : list->getWidgetChildren()) {
        if (auto* button = dynamic_cast<eng::ui::Button*>(child)) buttons.push_back(button);
    }
    // Fatal on a mismatch, because the loop below indexes buttons by page number.
    ASSERT_EQ(buttons.size(), static_cast<size_t>(CUIEtcTerms::kPageCount));
    const char* pages[] = {"information/service", "information/policy", "information/payment",
                           "information/trade", "information/license"};
    const Names terms = Stack();
    for (int i = 0; i < CUIEtcTerms::kPageCount; ++i) {
        SCOPED_TRACE(i);
        eng::AudioEngine::instance().clearRecord();
        TapWidget(buttons[i]);
        EXPECT_EQ(Effects(), (Names{kSelect}));
        auto* web = Find<CMenuWebViewScene>(CMenuWebViewScene::kSceneKey);
        ASSERT_TRUE(web && web->GetController() && web->GetController()->GetParam());
        EXPECT_EQ(web->GetController()->GetParam()->mUrl, CNetworkManager::GetURL(CUIEtcTerms::kPages[i]));
        // The check above follows the same kPages table as the page itself, so a wrong entry there
        // would pass it. The literal address part pins each place in the table to its document.
        EXPECT_NE(web->GetController()->GetParam()->mUrl.find(pages[i]), std::string::npos);
        // The legal pages are plain reading and must not be given the script callback.
        EXPECT_FALSE(web->GetController()->GetParam()->mJavaScriptCallback);
        // Pops until the terms page is on top again, leaving it ready for the next button.
        Scenes()->_PopRepeatStable(CMenuEtcTermScene::kSceneKey, nullptr);
        mHarness->StepFrames(2);
        ASSERT_EQ(Stack(), terms);
    }
    // A layout with a sixth button: it opens nothing.
    eng::ui::Button* extra = eng::ui::Button::create();
    // Valid tags run from 0 to 4, so kPageCount, which is 5, is the first one without a page.
    extra->setTag(CUIEtcTerms::kPageCount);
    testing_support::LogCapture log;
    // Called directly, because the layout has no such button to tap. The capture above must
    // already exist for the log line to be caught.
    page->GetPanel()->callbackToWeb(extra);
    EXPECT_EQ(Stack(), terms);
    EXPECT_TRUE(log.Contains("button 5 has no page"));
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), terms) << "the back key does nothing";
    eng::AudioEngine::instance().clearRecord();
    TapWidget(page->GetPanel()->GetRoot()->getChildByName("button_back"));
    EXPECT_EQ(Stack(), mHome);
    EXPECT_EQ(Effects(), (Names{kCancel}));
}

TEST_F(EtcLinksAndShareTest, EachOfficialLinkHandsItsSiteToTheBrowserAndTwitterOpensItsPageOnYes) {
    CMenuEtcOfficial* page = Open<CMenuEtcOfficial>(CMenuEtcOfficialScene::kSceneKey);
    ASSERT_NE(page, nullptr);
    Shoot("official-links.png");
    const Names links = Stack();
    // Pairs each button's layout name with the site number the confirm must have been given.
    const struct {
        const char* button;
        int site;
    } cases[] = {{"button_homepage", CUIEtcBrowser::kSiteOfficial},
                 {"button_twitter", CUIEtcBrowser::kSiteTwitter},
                 {"button_facebook", CUIEtcBrowser::kSiteFacebook},
                 {"button_movie", CUIEtcBrowser::kSiteYoutube}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        eng::AudioEngine::instance().clearRecord();
        // One frame brings the confirm up, as with the notice link, so Answer starts from the same
        // state in both tests.
        TapWidget(page->GetPanel()->GetRoot()->getChildByName(c.button), 1);
        EXPECT_TRUE(Effects().empty()) << "the links play no sound";
        ASSERT_NE(Browser(), nullptr);
        EXPECT_EQ(Browser()->GetPanel()->GetSite(), c.site);
        // For the other sites it is enough that the confirm holds the right number. They are
        // dismissed by popping, without any answer.
        if (c.site != CUIEtcBrowser::kSiteTwitter) {
            Scenes()->_PopStable(nullptr);
            mHarness->StepFrames(2);
            ASSERT_EQ(Stack(), links);
            continue;
        }
        Shoot("official-browser-confirm.png");
        mHarness->Java().clearCalls();
        std::vector<size_t> opens;
        // The same five frames as a yes from the notices: three of waiting, one for the call and
        // one to leave.
        EXPECT_EQ(Answer(CAppModalUI2::kButton1, &opens), 5);
        // Fatal on purpose: LastOpened reads the last Java call and needs one to be there.
        ASSERT_EQ(BrowserOpens(), 1u);
        // Web page 19, under the dev server unless the settings name it.
        EXPECT_EQ(LastOpened(),
                  "startBrowser(\"" + CNetworkManager::GetURL(CNetworkManager::kUrlTwitterAccount) + "\")");
        // The comparison above would hold for any address GetURL gives, so this one ties it to the
        // configured server and the path.
        EXPECT_EQ(CNetworkManager::GetURL(CNetworkManager::kUrlTwitterAccount),
                  CAppSettings::Instance().mWebServerUrl + "links/twitter");
        ASSERT_EQ(Stack(), links);
    }
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), links) << "the back key does nothing";
    eng::AudioEngine::instance().clearRecord();
    TapWidget(page->GetPanel()->GetRoot()->getChildByName("button_back"));
    EXPECT_EQ(Stack(), mHome);
    EXPECT_EQ(Effects(), (Names{kCancel}));
}

TEST_F(EtcLinksAndShareTest, TheShareTextNamesTheLastStoryQuestAndAPostNamesItsServiceAndDimsItsButton) {
    tSNSData* sns = tSNSData::Instance();
    const time_t now = CGameTool::MenuData::GameTime();
    // Zero makes Twitter's reward due, while the current time makes Facebook's not due. The two
    // buttons therefore open in different states.
    sns->mTwitterTime = 0;
    sns->mFacebookTime = static_cast<uint32_t>(now);  // rewarded just now: not due
    const unsigned dialogsBefore = CAppModalUIManager::mpInstance->Size();
    CMenuTweetsMenu* menu = Open<CMenuTweetsMenu>(CMenuSNSTweetsScene::kSceneKey);
    ASSERT_NE(menu, nullptr);
    CAppModalUI2* share = menu->GetShareDialog();
    ASSERT_NE(share, nullptr);
    // The seed player's last story map is "mp0002", whose only open quest is "qu00003".
    const std::string text = "タルブミってアプリをプレイ中～\n[ 嵐の大船団・前半 ]\n " +
                             CAppSettings::Instance().mWebServerUrl + "links/game \n #タルブミ";
    EXPECT_EQ(share->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(), text);
    // The text is also stored in the shared SNS data, and must be the same as the label shows.
    EXPECT_EQ(sns->mMessage, text);
    // In this dialog kButton2 is Twitter and kButton1 is Facebook.
    EXPECT_TRUE(share->IsButtonTouchEnable(CAppModalUI2::kButton2));
    EXPECT_FALSE(share->IsButtonTouchEnable(CAppModalUI2::kButton1)) << "Facebook's reward is not due";
    Shoot("share-dialog.png");

    // A Twitter post that goes through: the result names the service; the reward is taken, so Twitter
    // comes back dimmed.
    mServer->WithState([](devserver::GameState& state) { state.QueueShareStatuses({0}); });
    eng::AudioEngine::instance().clearRecord();
    TapWidget(share->GetButtonInstance(CAppModalUI2::kButton2), 1);
    EXPECT_EQ(Effects(), (Names{kOk}));
    // The post goes through a request, so the test waits until the share menu is the scene in
    // front again before it looks for the result.
    ASSERT_TRUE(WaitForScene(CMenuSNSTweetsScene::kSceneKey));
    mHarness->StepFrames(30);  // the result's emerge
    CAppModalUI2* result = menu->GetResultDialog();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetLayoutType(), CMenuTweetsMenu::kResultDialogType);
    EXPECT_EQ(result->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "twitter への投稿しました。\n(スタミナが全回復しました)");
    EXPECT_FALSE(share->IsButtonTouchEnable(CAppModalUI2::kButton2));
    EXPECT_FALSE(share->IsButtonTouchEnable(CAppModalUI2::kButton1));
    // The reward refills stamina in the player data; the next check shows that the status bar has
    // followed it.
    EXPECT_EQ(User().mStatus.mAp, User().mStatus.mApMax);
    EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance->GetNowAp(), User().mStatus.mApMax)
        << "the status bar shows it";
    Shoot("share-result.png");

    // OK closes the result only; the close button leaves.
    eng::AudioEngine::instance().clearRecord();
    TapWidget(result->GetButtonInstance(CAppModalUI2::kButton1));
    // The menu must forget the result dialog once OK is pressed, while the share dialog beneath
    // stays usable.
    EXPECT_EQ(menu->GetResultDialog(), nullptr);
    EXPECT_TRUE(share->IsShow());
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuSNSTweetsScene::kSceneKey);
    TapWidget(share->GetButtonInstance(CAppModalUI2::kButtonClose));
    EXPECT_EQ(Stack(), mHome);
    // The record runs over both presses: OK on the result, then close on the share dialog, in that
    // order.
    EXPECT_EQ(Effects(), (Names{kOk, kCancel}));
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogsBefore) << "both dialogs go with the menu";
}

TEST_F(EtcLinksAndShareTest, WithoutALastStoryQuestToNameTheShareDialogKeepsItsOwnWordsAndTheShareText) {
    tMapListOne noQuests;
    noQuests.mMapId = "mp0002";
    // Starts as a copy of the map without quests and gains one quest, whose id is not in the
    // master data.
    tMapListOne unknownQuest = noQuests;
    unknownQuest.mQuestList.resize(1);
    unknownQuest.mQuestList[0].mQuestId = "qu99999";
    const struct {
        const char* name;
        std::vector<tMapListOne> maps;
        const char* logged;  // null: nothing to log
    } cases[] = {{"no story map", {}, nullptr},
                 {"a last map without quests", {noQuests}, "story map mp0002 lists no quest"},
                 {"a quest the master data lacks", {unknownQuest}, "quest qu99999 is missing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the loaded player data, since the menu reads its last story map
        // from there when it opens.
        User().mMapList.mStoryMapList = c.maps;
        // A marker value: if the menu wrote any text of its own, even an empty one, the check
        // below would notice.
        tSNSData::Instance()->mMessage = "kept";
        // Must be in place before the menu opens, because the log lines looked for are written
        // during the opening.
        testing_support::LogCapture log;
        CMenuTweetsMenu* menu = Open<CMenuTweetsMenu>(CMenuSNSTweetsScene::kSceneKey);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetShareDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
                  "プレイ中のゲームをシェアしよう");
        EXPECT_EQ(tSNSData::Instance()->mMessage, "kept");
        // The case without any story map has no expected log text, and the log is not looked at
        // for it.
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        Scenes()->_PopStable(nullptr);
        mHarness->StepFrames(2);
        ASSERT_EQ(Stack(), mHome);
    }
}

}  // namespace
