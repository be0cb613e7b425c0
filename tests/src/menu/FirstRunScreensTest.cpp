// The first run on the real scene stack from a new device against the in-process dev server, on the gles2
// harness: the terms, the starter choice with its typing guide, the confirmation with its balloon, the
// tutorial gacha and the crew name entry, checked by stack, requests and player data, with a screenshot
// of each state (BRIVEL_SCREENSHOT_DIR keeps them). Also the text-entry base and its panel on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppFontChecker.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CResourceManager.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "data/tMenuTemp.h"
#include "devserver/DevServer.h"
#include "effect/CCard.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/common/CMenuInputBase.h"
#include "menu/etc/CMenuWebView.h"
#include "menu/first/CMenuFirstCharaSelect.h"
#include "menu/first/CMenuFirstCharaSelectConfirm.h"
#include "menu/first/CMenuFirstNameInput.h"
#include "menu/first/CMenuFirstPolicy.h"
#include "menu/gacha/CMenuGachaFirst.h"
#include "network/CNetworkManager.h"
#include "scene/THostScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "support/battle/BattleHarness.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUIDialogInput.h"
#include "ui/common/CUIGlobalMenu.h"
#include "ui/common/CUINavigator.h"
#include "ui/first/CUIFirstCharaSelect.h"
#include "ui/gacha/CUIGachaScratchBase.h"

namespace {

using Names = std::vector<std::string>;
using One = CUIGachaScratchBase::CScratchOne;
constexpr const char* kNewDevice = "u11-new-device";
constexpr auto kReplyLimit = std::chrono::seconds(20);
constexpr int kFinger = 7;

class FirstRunScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        tMenuTemp::Instance()->Clear();
        mServer = testing_support::StartSeedServer();
        ASSERT_TRUE(mServer) << "the dev server did not start";
        mHarness = std::make_unique<testing_support::battle::BattleHarness>();
        ASSERT_TRUE(mHarness->App().IsRendererReady()) << "the first-run screens' pictures need gles2";
        testing_support::WriteRequestSceneSounds(mSounds);
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mHarness->Java().setAnswer("getDeviceID", std::string(kNewDevice));
        ASSERT_TRUE(mHarness->Boot());
        ASSERT_TRUE(mHarness->App().StepUntilScene(CStartup::kBootSceneKey, 5));
        fiverocks::FiveRocksBridge::Reset();
    }
    void TearDown() override {
        mHarness.reset();
        tMenuTemp::Instance()->Clear();
        if (mServer) mServer->Stop();
        eng::TouchDispatcher::instance().reset();
    }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    static CAppModalUI2* TopDialog() {
        const auto& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    static Names Stack() {
        Names names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    template <class T>
    static T* Top() {
        if (Scenes()->GetStack().empty()) return nullptr;
        auto* host = dynamic_cast<CHostSceneBase*>(Scenes()->GetStack().back());
        if (host && host->GetKeptController()) return dynamic_cast<T*>(host->GetKeptController());
        CSceneBase* top = Scenes()->GetStack().back();
        return top->getChildrenCount() == 1 ? dynamic_cast<T*>(top->getChildren().at(0)) : nullptr;
    }
    bool WaitFor(const std::function<bool()>& done) {
        return done() || mHarness->App().StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(2));
    }
    // Frames until `key` is on top and no wipe moves.
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] {
            CFadeST* fade = CFadeST::mpInstance;
            return mHarness->App().CurrentScene() == key && (!fade || !fade->IsBusy()) &&
                   CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone;
        });
    }
    static eng::Point Centre(const eng::ui::Widget* widget) {
        const eng::Size& size = widget->getSize();
        return widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f));
    }
    void Tap(const eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        mHarness->Tap(Centre(widget));
    }
    void DragPath(const std::vector<eng::Point>& points) {
        eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
        touches.touchBegan(kFinger, points.front());
        mHarness->StepFrame();
        for (size_t i = 1; i < points.size(); ++i) {
            touches.touchMoved(kFinger, points[i]);
            mHarness->StepFrame();
        }
        touches.touchEnded(kFinger, points.back());
        mHarness->StepFrame();
    }
    // A zigzag over the card's seal: one break's worth.
    void Rub(const One* card) {
        const eng::Point c = card->GetWorldPos();
        DragPath(
            {c + eng::Point(-20, 0), c + eng::Point(20, 0), c + eng::Point(-20, 0), c + eng::Point(20, 0)});
    }
    int ActionsSent(int action) const {
        int n = 0;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) n += record.action == action;
        return n;
    }
    std::string LastMember(int action, const std::string& name) const {
        std::string value = "(no request)";
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
            if (record.action != action) continue;
            value = "(no member)";
            for (const auto& [key, member] : record.json) {
                if (key == name) value = member;
            }
        }
        return value;
    }
    static std::vector<std::string> Played() {
        std::vector<std::string> files;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect) files.push_back(event.file);
        }
        eng::AudioEngine::instance().clearRecord();
        return files;
    }
    // Draws a frame and writes it; the path, or empty when it could not be written.
    std::string Shot(const std::string& name) {
        mHarness->StepFrame();
        const std::string file = mHarness->App().GetWritable().File(name);
        if (!eng::ScreenRenderHook::instance().saveScreenshot(file)) return {};
        if (const char* dir = std::getenv("BRIVEL_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(file, std::filesystem::path(dir) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return file;
    }
    // Glyph sprites of the label shown now.
    static int ShownGlyphs(eng::ui::LabelBMFont* label) {
        int n = 0;
        if (!label || !label->getLabelRenderer()) return 0;
        for (eng::Node* glyph : label->getLabelRenderer()->getChildren()) n += glyph->isVisible();
        return n;
    }

    // The title of a new device, its tap, the terms shown.
    CMenuFirstPolicy* ReachTerms() {
        Scenes()->_State("titlelogo", nullptr, false);
        EXPECT_TRUE(WaitForScene("titlelogo"));
        mHarness->StepFrames(5);
        mHarness->Tap(eng::Point(568, 320));
        EXPECT_TRUE(WaitForScene("menufirstpolicy"));
        // Past the dialog's scale-in, which holds the touches.
        mHarness->StepFrames(15);
        return Top<CMenuFirstPolicy>();
    }
    // On through the terms' OK and the start-up to the starter choice, its guide started.
    CMenuFirstCharaSelect* ReachStarterChoice() {
        CMenuFirstPolicy* terms = ReachTerms();
        if (!terms) return nullptr;
        Tap(terms->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        if (!WaitForScene("menufirstcharaselect")) return nullptr;
        auto* choice = Top<CMenuFirstCharaSelect>();
        if (choice) WaitFor([&] { return choice->Current() == nullptr; });
        return choice;
    }
    // The confirmation of `chara`, confirmed, on to the first gacha with its guide shown.
    CMenuGachaFirst* ReachFirstGacha(unsigned chara) {
        CMenuFirstCharaSelect* choice = ReachStarterChoice();
        if (!choice) return nullptr;
        Tap(choice->GetPanel()->GetButton(chara));
        auto* confirm = Top<CMenuFirstCharaSelectConfirm>();
        if (!confirm) return nullptr;
        mHarness->StepFrames(10);
        Tap(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        if (!WaitForScene("menugachascratchfirst")) return nullptr;
        auto* gacha = Top<CMenuGachaFirst>();
        if (gacha) WaitFor([&] { return gacha->GetNavi() && gacha->GetNavi()->IsBusy(); });
        return gacha;
    }

    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<testing_support::battle::BattleHarness> mHarness;
    testing_support::TempDir mSounds;
};

// Every text these screens write is drawn by the game font (nothing would turn into "*").
TEST_F(FirstRunScreensTest, EveryFirstRunTextIsInTheGameFont) {
    std::vector<const char*> texts(std::begin(CUIFirstCharaSelect::kNaviMessages),
                                   std::end(CUIFirstCharaSelect::kNaviMessages));
    for (int i = 0; i < 3; ++i) {
        texts.push_back(CMenuFirstCharaSelectConfirm::kCharaTextTitle[i]);
        texts.push_back(CMenuFirstCharaSelectConfirm::kCharaTextInfo[i]);
        texts.push_back(CMenuFirstCharaSelectConfirm::kCharaBalloon[i]);
        texts.push_back(CMenuFirstNameInput::kDefaultNameC[i]);
    }
    for (int i = 0; i < 9; ++i) {
        texts.push_back(CMenuFirstNameInput::kDefaultNameA[i]);
        texts.push_back(CMenuFirstNameInput::kDefaultNameB[i]);
    }
    texts.push_back(CMenuFirstNameInput::kDefaultNameD);
    for (const char* text : texts) EXPECT_EQ(CAppFontChecker::Fix(text), text);
}

// The terms: the policy button opens web page 0, Cancel boots again, OK records the game start and the
// agreement and the start-up runs at once; a tutorial reply leads to the starter choice with the frame
// hidden, whose guide types one glyph a frame and cycles its messages 1, 2, 3, 0 on touches.
TEST_F(FirstRunScreensTest, TheTermsLeadToTheStarterChoiceWhoseGuideTypesAndCycles) {
    CMenuFirstPolicy* terms = ReachTerms();
    ASSERT_NE(terms, nullptr);
    EXPECT_FALSE(Shot("first-terms.png").empty());
    Tap(terms->GetDialog()->GetButtonInstance(CAppModalUI2::kButton3));
    ASSERT_EQ(mHarness->App().CurrentScene(), "menuwebview");
    Scenes()->_PopStable(nullptr);
    Tap(terms->GetDialog()->GetButtonInstance(CAppModalUI2::kButton2));
    EXPECT_EQ(Stack(), (Names{"boot"}));
    EXPECT_EQ(ActionsSent(CNetworkManager::kStartUp), 0);

    terms = ReachTerms();
    ASSERT_NE(terms, nullptr);
    mHarness->Java().clearCalls();
    Tap(terms->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_TRUE(tSaveData::Instance()->IsAgreeToPolicy());
    EXPECT_EQ(mHarness->Java().countCalls("callEvent"), 1u);
    EXPECT_EQ(mHarness->App().CurrentScene(), "startup_t") << "the start-up runs at once";
    ASSERT_TRUE(WaitForScene("menufirstcharaselect"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menufirstcharaselect"}));
    CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetGlobalMenu()->IsEnabled()) << "the frame stays hidden";

    auto* choice = Top<CMenuFirstCharaSelect>();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(WaitFor([&] { return choice->Current() == nullptr; }));
    CUINavigatorWindow* navi = choice->GetPanel()->GetNavi();
    ASSERT_NE(navi, nullptr);
    eng::ui::LabelBMFont* message = navi->GetLabel(CUINavigatorBase::kLabelMessage);
    EXPECT_EQ(message->getStringValue(), CUIFirstCharaSelect::kNaviMessages[0]);
    // One character a frame (each frame is longer than a character's 0.01 s): line breaks take a step.
    const int before = ShownGlyphs(message);
    mHarness->StepFrames(20);
    EXPECT_EQ(navi->GetNextIndex(), 21);
    EXPECT_EQ(ShownGlyphs(message) - before, 19) << "two line breaks among the first 21 characters";
    EXPECT_FALSE(Shot("first-starter-typing.png").empty());

    for (int expected : {1, 2, 3, 0}) {
        mHarness->Tap(Centre(navi->GetImage()));
        EXPECT_EQ(message->getStringValue(), CUIFirstCharaSelect::kNaviMessages[expected]);
        EXPECT_LT(navi->GetNextIndex(), 3) << "the new message types from its start";
    }
    // Typed to its end, every glyph of the text shows: the glyphs left over from the longer messages
    // before sit hidden at this one's line breaks, and passing one must not skip the glyph after it.
    const std::string text = CUIFirstCharaSelect::kNaviMessages[0];
    const int lineBreaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    mHarness->StepFrames(static_cast<int>(eng::ui::Utf8Length(text)) + 2);
    EXPECT_EQ(ShownGlyphs(message), static_cast<int>(eng::ui::Utf8Length(text)) - lineBreaks);
}

// A touch dragged off a starter chooses nothing and restarts its float; one ended on it opens the
// confirmation titled with the card's name; Cancel goes back; after OK Cancel and the back key are inert,
// and the balloon, 2 s and the wipe lead to the first gacha with the starter as card 0 and deck 0.
TEST_F(FirstRunScreensTest, AStarterIsChosenOnReleaseConfirmedAndLeadsToTheFirstGacha) {
    CMenuFirstCharaSelect* choice = ReachStarterChoice();
    ASSERT_NE(choice, nullptr);
    CUIFirstCharaSelect* panel = choice->GetPanel();
    eng::ui::Button* first = panel->GetButton(0);
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    Played();
    touches.touchBegan(kFinger, Centre(first));
    mHarness->StepFrame();
    touches.touchMoved(kFinger, eng::Point(568, 60));
    touches.touchEnded(kFinger, eng::Point(568, 60));
    mHarness->StepFrames(2);
    EXPECT_EQ(Played(), (std::vector<std::string>{CUIFirstCharaSelect::kSoundSelect}));
    EXPECT_EQ(mHarness->App().CurrentScene(), "menufirstcharaselect");
    EXPECT_EQ(panel->GetCharaImage(0)->getScaleX(), 1.0f) << "the squash gave way to the float";

    for (const char* answer : {"back", "cancel", "ok"}) {
        SCOPED_TRACE(answer);
        Tap(panel->GetButton(1));
        ASSERT_EQ(mHarness->App().CurrentScene(), "menufirstcharaselect_confirm");
        EXPECT_EQ(User().mStatus.mFirstCharaNo, 1);
        auto* confirm = Top<CMenuFirstCharaSelectConfirm>();
        ASSERT_NE(confirm, nullptr);
        CAppModalUI2* dialog = confirm->GetDialog();
        EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(),
                  tCardParam::Find("cd0087")->Name());
        EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
                  CMenuFirstCharaSelectConfirm::kCharaTextTitle[1]);
        ASSERT_NE(confirm->GetEffect(), nullptr);
        mHarness->StepFrames(10);
        if (std::string(answer) != "ok") {
            if (std::string(answer) == "back") {
                eng::KeypadDispatcher::instance().backClicked();
                mHarness->StepFrame();
            } else {
                Tap(dialog->GetButtonInstance(CAppModalUI2::kButton2));
            }
            EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menufirstcharaselect"}));
            // Back on the choice, the pictures float again.
            EXPECT_EQ(panel->GetCharaImage(1)->numberOfRunningActions(), 1u);
            continue;
        }
        Tap(dialog->GetButtonInstance(CAppModalUI2::kButton1));
        EXPECT_TRUE(confirm->IsLocked());
        ASSERT_NE(confirm->GetBalloonDialog(), nullptr);
        EXPECT_EQ(confirm->GetBalloon()->getParent()->getParent(), confirm->GetBalloonDialog()->GetUILayer());
        mHarness->StepFrames(30);
        EXPECT_NEAR(confirm->GetBalloon()->getScaleX(), 1.0f, 1e-3f);
        EXPECT_NEAR(confirm->GetBalloon()->getRotation(), 10.0f, 1e-3f);
        EXPECT_FALSE(Shot("first-confirm-balloon.png").empty());
        Tap(dialog->GetButtonInstance(CAppModalUI2::kButton2));
        eng::KeypadDispatcher::instance().backClicked();
        mHarness->StepFrame();
        EXPECT_EQ(mHarness->App().CurrentScene(), "menufirstcharaselect_confirm")
            << "Cancel is inert after OK";
        mHarness->StepFrames(60);
        EXPECT_EQ(mHarness->App().CurrentScene(), "menufirstcharaselect_confirm") << "the balloon stays 2 s";
    }
    ASSERT_TRUE(WaitForScene("menugachascratchfirst"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menugachascratchfirst"}));
    ASSERT_EQ(User().mCard.mCardList.size(), 1u);
    EXPECT_EQ(User().mCard.mCardList[0].mSerial, 0);
    EXPECT_EQ(User().mCard.mCardList[0].mCardId, "cd0087");
    EXPECT_EQ(User().mStatus.mCardDeckNo, 0);
}

// A starter number the status should never hold reads as the last starter.
TEST_F(FirstRunScreensTest, AStarterNumberOutOfRangeIsCappedAtTheLast) {
    ASSERT_NE(ReachStarterChoice(), nullptr);
    User().mStatus.mFirstCharaNo = 5;
    Scenes()->_State("menufirstcharaselect_confirm", nullptr, true);
    auto* confirm = Top<CMenuFirstCharaSelectConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetChara(), 2u);
    EXPECT_EQ(confirm->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(),
              tCardParam::Find("cd0091")->Name());
}

// The tutorial gacha: no scratching before the guide is closed; the four seals show the fixed cards in
// break order; continue does nothing; close brings the closing guide, whose button wipes into the
// battle with cards 1 to 4 added. No request is sent.
TEST_F(FirstRunScreensTest, TheFirstGachaWaitsForTheGuideGivesFourFixedCardsAndGoesToBattle) {
    CMenuGachaFirst* gacha = ReachFirstGacha(2);
    ASSERT_NE(gacha, nullptr);
    const size_t requests = mServer->GetRequestLog().size();
    CUIGachaScratchBase* panel = gacha->GetPanel();
    const auto& cards = panel->GetCards();
    // Past the guide's opening, which holds the touches.
    mHarness->StepFrames(15);
    EXPECT_FALSE(Shot("first-gacha-guide.png").empty());
    Rub(cards[7]);
    EXPECT_EQ(panel->GetBreakCount(), 0u) << "the guide takes the touches";

    CUINavigatorDialog* navi = gacha->GetNavi();
    Tap(navi->GetButton());
    ASSERT_TRUE(WaitFor([&] { return !navi->IsBusy() && gacha->Current() != nullptr; }));
    mHarness->StepFrames(5);
    EXPECT_FALSE(Shot("first-gacha-before.png").empty());
    const std::vector<std::string> expected = {"cd0005", "cd0012", "cd0005", "cd0003"};
    std::vector<std::string> shown;
    for (unsigned n : {7u, 2u, 9u, 0u}) {
        Rub(cards[n]);
        const CCard* card = cards[n]->GetCard();
        shown.push_back(card && card->GetParam() ? card->GetParam()->Id() : "(none)");
    }
    EXPECT_EQ(shown, expected);
    ASSERT_TRUE(WaitFor([&] {
        if (panel->Current() == &CUIGachaScratchBase::StateFinishWait) return true;
        mHarness->Tap(eng::Point(568, 600));
        return false;
    }));
    EXPECT_FALSE(Shot("first-gacha-after.png").empty());
    // The ten-card layout has no continue button; the panel's word for it is ignored here. Button 0
    // ("button_2") closes.
    EXPECT_EQ(panel->GetButton(1), nullptr);
    gacha->callbackMenu("push_continue");
    mHarness->StepFrames(3);
    EXPECT_FALSE(navi->IsBusy()) << "continue does nothing here";
    EXPECT_EQ(mHarness->App().CurrentScene(), "menugachascratchfirst");
    Tap(panel->GetButton(0));
    mHarness->StepFrames(10);
    ASSERT_TRUE(navi->IsBusy());
    EXPECT_EQ(navi->GetLabel(CUINavigatorBase::kLabelTitle)->getStringValue(), "出航しましょう！！");
    EXPECT_FALSE(Shot("first-gacha-finish-guide.png").empty());
    EXPECT_EQ(User().mCard.mCardList.size(), 1u);
    Tap(navi->GetButton());
    ASSERT_TRUE(WaitFor([&] { return mHarness->App().CurrentScene() == "battle"; }));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "battle"}));
    std::vector<std::string> ids;
    for (const auto& card : User().mCard.mCardList)
        ids.push_back(std::to_string(card.mSerial) + " " + card.mCardId);
    EXPECT_EQ(ids, (std::vector<std::string>{"0 cd0091", "1 cd0005", "2 cd0012", "3 cd0005", "4 cd0003"}));
    EXPECT_EQ(mServer->GetRequestLog().size(), requests) << "the tutorial gacha asks the server nothing";
}

// The crew name: for starter 2 the default name ends in "コノハ海賊団"; a cleared box and return show the
// caution and bring the default back; a character the font lacks becomes "*" on return; OK sends the
// box's text as it stands (escaped); after the server's refusal the caution shows and a second OK sends
// the current text; success reports the player and the pay-per-action event, and after the farewell the
// wipe leads on.
TEST_F(FirstRunScreensTest, TheCrewNameIsProposedCheckedOnReturnAndRegistered) {
    ASSERT_NE(ReachStarterChoice(), nullptr);
    User().mStatus.mFirstCharaNo = 2;
    srand48(11);
    // As after the tutorial battle: the frame and the name entry on it.
    Scenes()->_PopRepeatStable("menu", eng::Node::create());
    Scenes()->_State("menufirstnameinpput", nullptr, true);
    ASSERT_TRUE(WaitForScene("menufirstnameinpput"));
    auto* screen = Top<CMenuFirstNameInput>();
    ASSERT_NE(screen, nullptr);
    eng::ui::EditBox* box = screen->GetEditBox();
    ASSERT_NE(box, nullptr);
    const std::string proposed = box->getText();
    const std::string ending = "コノハ海賊団";
    ASSERT_GE(proposed.size(), ending.size());
    EXPECT_EQ(proposed.substr(proposed.size() - ending.size()), ending);
    EXPECT_EQ(User().mStatus.mName, proposed);
    EXPECT_EQ(box->getMaxLength(), 16);
    EXPECT_FALSE(screen->GetTextField()->isVisible()) << "the box takes the field's place";
    EXPECT_EQ(box->getPosition(), screen->GetTextField()->getPosition());
    ASSERT_TRUE(WaitFor([&] { return screen->GetNavi()->IsBusy(); }));
    mHarness->StepFrames(10);
    EXPECT_FALSE(Shot("first-name-guide.png").empty());
    Tap(screen->GetNavi()->GetButton());
    ASSERT_TRUE(WaitFor([&] { return !screen->GetNavi()->IsBusy(); }));
    EXPECT_FALSE(Shot("first-name-default.png").empty());

    // A tap on the field reaches the box over it, which opens for editing.
    Tap(box);
    EXPECT_TRUE(box->isEditing());
    box->pressReturn();
    std::string error;
    ASSERT_TRUE(mHarness->RunScript("type text_edit \n", &error)) << error;
    EXPECT_TRUE(screen->GetCaution()->isVisible());
    EXPECT_EQ(box->getText(), proposed);
    EXPECT_FALSE(Shot("first-name-caution.png").empty());
    ASSERT_TRUE(mHarness->RunScript("type text_edit 船長\xF0\x9F\x8C\x8A\n", &error)) << error;
    EXPECT_EQ(box->getText(), "船長*");
    EXPECT_FALSE(screen->GetCaution()->isVisible());

    // Too long for the server (over 30 bytes), and a quotation mark and a backslash for the escaping.
    box->setText("あいうえおかきくけこ\"\\");
    Tap(screen->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitFor([&] { return ActionsSent(CNetworkManager::kStartUpBuild) == 1; }));
    EXPECT_EQ(LastMember(CNetworkManager::kStartUpBuild, "na"), "あいうえおかきくけこ\"\\");
    EXPECT_EQ(LastMember(CNetworkManager::kStartUpBuild, "dt"), "2");
    // The request scene's error dialog; its OK returns here.
    ASSERT_TRUE(WaitFor([&] {
        CAppModalUI2* top = TopDialog();
        return top && top->GetLayoutType() != CAppModalUI2::kUINotify && top != screen->GetDialog() &&
               top->GetButtonInstance(CAppModalUI2::kButton1) && top->IsShow() &&
               mHarness->App().CurrentScene() == "menuuserbuild_t";
    }));
    mHarness->StepFrames(10);
    Tap(TopDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menufirstnameinpput"));
    EXPECT_TRUE(screen->GetCaution()->isVisible());

    box->setText("\"船長\\");
    Tap(screen->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitFor([&] { return screen->GetNavi()->IsBusy(); }));
    EXPECT_EQ(ActionsSent(CNetworkManager::kStartUpBuild), 2);
    EXPECT_EQ(LastMember(CNetworkManager::kStartUpBuild, "na"), "\"船長\\");
    EXPECT_EQ(User().mStatus.mName, "\"船長\\") << "the server's player data came back";
    const std::vector<std::string> reports = fiverocks::FiveRocksBridge::GetCalls();
    std::string all;
    for (const std::string& report : reports) all += report + "; ";
    EXPECT_NE(all.find("setAppDataVersion(\"1.1.2\")"), std::string::npos) << all;
    EXPECT_EQ(mHarness->Java().countCalls("TapJoyActionComplete"), 1u);
    EXPECT_FALSE(screen->GetCaution()->isVisible());
    mHarness->StepFrames(10);
    EXPECT_FALSE(Shot("first-name-finish.png").empty());
    // The new device's resources are older than the server's: the download comes next.
    ASSERT_TRUE(CResourceManager::mpInstance->IsNewVersion());
    Tap(screen->GetNavi()->GetButton());
    ASSERT_TRUE(WaitForScene("download"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "download"}));
}

// The text-entry base on its own: it lays the box over the field, and return sorts the cleaned text.
class CInputProbe : public CMenuInputBase {
public:
    static CInputProbe* create(nJsonType type) {
        auto* probe = new CInputProbe();
        if (!probe->Initialize(type)) {
            probe->release();
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }
    void InputTextIsSpaceOnly() override { outcomes.push_back("spaces"); }
    void InputTextIsEmpty() override { outcomes.push_back("empty"); }
    void InputTextIsSafe() override { outcomes.push_back("safe"); }
    std::vector<std::string> outcomes;
};

TEST_F(FirstRunScreensTest, TheInputBaseSortsTheCleanedTextOnReturn) {
    for (auto kind :
         {CMenuInputBase::kJsonUserName, CMenuInputBase::kJsonFirstName, CMenuInputBase::kJsonSearchId}) {
        SCOPED_TRACE(kind);
        CInputProbe* probe = CInputProbe::create(kind);
        ASSERT_NE(probe, nullptr);
        probe->retain();
        EXPECT_EQ(probe->GetDialog()->GetLayoutType(), CMenuInputBase::DialogType(kind));
        eng::ui::EditBox* box = probe->GetEditBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getName(), "text_edit");
        EXPECT_EQ(box->getDelegate(), probe);
        const struct {
            const char* typed;
            const char* outcome;
            const char* left;
        } cases[] = {
            {"\xE3\x80\x80\xE3\x80\x80", "spaces", "\xE3\x80\x80\xE3\x80\x80"},
            {" \xE3\x80\x80 ", "spaces", " \xE3\x80\x80 "},
            {"", "empty", ""},
            {"a b", "safe", "a b"},
            {"船\xF0\x9F\x8C\x8A", "safe", "船*"},
        };
        for (const auto& c : cases) {
            probe->outcomes.clear();
            box->setText(c.typed);
            box->beginEditing();
            box->pressReturn();
            EXPECT_EQ(probe->outcomes, (std::vector<std::string>{c.outcome})) << c.typed;
            EXPECT_EQ(box->getText(), c.left);
        }
        probe->release();
    }
}

// The input panel reports the field's text on its events and the two buttons by their tags.
class CWordsHeard : public CUIDelegate {
public:
    void callbackMenu(const char* command) override { words.push_back(command); }
    std::vector<std::string> words;
};

TEST_F(FirstRunScreensTest, TheInputPanelReportsTheFieldTextAndItsButtonsByTag) {
    CWordsHeard heard;
    auto* layer = eng::ui::TouchGroup::create();
    CSceneBase* top = Scenes()->GetStack().back();
    top->addChild(layer, 50);
    CUIDialogInput* panel = CUIDialogInput::create(layer, &heard);
    ASSERT_NE(panel, nullptr);
    // The owner keeps the panel (its widgets call it back).
    panel->retain();
    ASSERT_NE(panel->GetTextField(), nullptr);
    panel->GetTextField()->setText("abc");
    Tap(panel->GetTextField());
    ASSERT_FALSE(heard.words.empty());
    EXPECT_EQ(heard.words.back(), "abc");
    heard.words.clear();
    Tap(panel->GetWidget()->getChildByName("button_1"));
    Tap(panel->GetWidget()->getChildByName("button_close"));
    EXPECT_EQ(heard.words, (std::vector<std::string>{"OK", "CLOSE"}));
    layer->removeFromParent();
    panel->release();
}

}  // namespace
