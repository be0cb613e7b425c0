// The account transfer by ID and code and the maintenance notice over the real boot against the
// in-process dev server, on gles2 (a picture of each state when BRIVEL_SCREENSHOT_DIR is set): the
// entry's two boxes, the pre-check and its failure with the caution, the confirmation naming the
// account, the transfer and the start-up as the moved account, and that the typed ID and code are
// wiped and never logged or printed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tUserStatus.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"
#include "title/CTitleDeviceCodeComplete.h"
#include "title/CTitleDeviceCodeConfirm.h"
#include "title/CTitleDeviceCodeInput.h"
#include "title/CTitleLogo.h"
#include "title/CTitleMaintenance.h"
#include "title/CTitleMenu.h"
#include "ui/title/CUITitleMenu.h"

namespace {

using testing_support::TestApp;
using Names = std::vector<std::string>;
using Input = CTitleDeviceCodeInput;

// A fresh install taking over the account of the seed's second device.
constexpr const char* kThisDevice = "u5-transfer-device";
// The account is looked up by this device in SetUp only. Once moved, it carries kThisDevice, so
// the end of the transfer test finds it by user id instead.
constexpr const char* kOwnerDevice = "devserver-device-0002";
// Searched for as a substring of log lines, so it must be long enough not to turn up there by
// chance. It must also differ from the wrong code "11112222" of the refused check.
constexpr const char* kCode = "48213077";
// Above 2147483647, the largest signed 32-bit value, and below the unsigned limit 4294967295, so
// it has to stay in an unsigned type.
constexpr uint32_t kCodeLimit = 4000000000u;
constexpr auto kReplyLimit = std::chrono::seconds(20);
constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

// Boots the app against the seed server and gives the owner's account a transfer code, so each
// test starts on the title with the terms agreed. googletest builds a new fixture object per test,
// so no stack, server state or request log carries over through its members.
class TitleTransferTest : public ::testing::Test {
protected:
    // The device id is answered before the boot, so whatever asks for it during the boot already
    // gets kThisDevice.
    void SetUp() override {
        mRecorder.setAnswer("getDeviceID", std::string(kThisDevice));
        TestApp::Options app;
        app.renderer = eng::RendererKind::Gles2;
        // An ASSERT inside a helper returns from that helper alone; the wrapper makes its failure
        // end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds, {}, app));
        ASSERT_TRUE(mApp->IsRendererReady()) << "the pictures of the states need gles2";
        // The owner's code and limit are written straight into the server's state, so no request
        // for issuing a code appears in the log. The ID and name are read from the same player,
        // which keeps the tests free of the seed's own values.
        mServer->WithState([&](devserver::GameState& state) {
            devserver::Player* owner = state.FindByDevice(kOwnerDevice);
            ASSERT_NE(owner, nullptr);
            owner->transferCode = kCode;
            owner->transferLimit = kCodeLimit;
            mOwnerId = owner->UserId();
            mOwnerName = owner->GetText("na");
        });
        // The ASSERT in the lambda above leaves only the lambda. This check stops SetUp when the
        // owner was not found, since mOwnerId is then still empty.
        ASSERT_FALSE(mOwnerId.empty());
        // Without this a tap on the title would open the terms instead of sending the start-up
        // request.
        tSaveData::Instance()->SetAgreeToPolicy();
        // The boot logo's test finds the title on top 372 frames after the boot scene's first
        // frame, so a limit of 400 leaves little to spare if the fades grow longer.
        ASSERT_TRUE(mApp->StepUntilScene("titlelogo", 400)) << mApp->CurrentScene();
    }
    // googletest runs this even after a fatal failure in SetUp, so either pointer may still be
    // empty here.
    void TearDown() override { testing_support::ShutDownSeedBoot(mApp, mServer.get()); }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CSceneBase* Top() { return Scenes()->GetStack().empty() ? nullptr : Scenes()->GetStack().back(); }
    static Names Stack() {
        Names names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    // Gives null unless the top scene has exactly one child and that child is a T. Asking for the
    // wrong screen therefore fails a null check instead of yielding a bad pointer.
    template <class T>
    static T* TopScreen() {
        CSceneBase* top = Top();
        return top && top->getChildrenCount() == 1 ? dynamic_cast<T*>(top->getChildren().at(0)) : nullptr;
    }
    // The condition is tried before any step, so a state already reached costs no frame; the 20
    // seconds are used up only when it stays unmet.
    bool WaitFor(const std::function<bool()>& done) {
        return done() || mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(1));
    }
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] { return mApp->CurrentScene() == key; });
    }
    // Both halves of the touch are sent with the same id and no frame between them. The tests rely
    // on this: they check the stack right after a tap, before a reply can change it.
    static void Tap(const eng::Point& at) {
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
    }
    // Aims at half the widget's size in its own space, so a 200 by 80 button is tapped at (100,
    // 40) whatever its anchor. A null widget fails here, but the caller carries on.
    static void TapWidget(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const eng::Size& size = widget->getSize();
        Tap(widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f)));
    }
    // The dialog's opening scale has ended, so its buttons take taps.
    void Settle() { mApp->StepFrames(30); }
    // A tap on the box opens its keyboard; the text is typed at its end.
    void Type(Input* entry, Input::eInput which, const std::string& text) {
        eng::ui::EditBox* box = entry->GetEditBox(which);
        ASSERT_NE(box, nullptr);
        TapWidget(box);
        // Text is inserted only into a box the tap has really opened; otherwise a covered or
        // misplaced box would go unnoticed.
        ASSERT_TRUE(box->isEditing()) << "the tap reached the box";
        box->insertText(text);
        box->pressReturn();
    }
    // The title menu's transfer button: the entry on top, opened.
    Input* OpenEntry() {
        auto* title = TopScreen<CTitleLogo>();
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer, hence an EXPECT followed by an explicit return. Callers must check the result
        // for null.
        EXPECT_NE(title, nullptr);
        if (!title) return nullptr;
        TapWidget(title->GetButton(0));
        auto* menu = TopScreen<CTitleMenu>();
        EXPECT_NE(menu, nullptr);
        if (!menu || !menu->GetPanel()) return nullptr;
        TapWidget(menu->GetPanel()->GetWidget()->getChildByName("button_change"));
        EXPECT_EQ(Stack(), (Names{"titlelogo", "titlemenu", "titledevicechangecodeinput"}));
        Settle();
        return TopScreen<Input>();
    }
    // The confirmation and the completion are tried in turn, each by its own type; an empty stack
    // or another screen gives null.
    static CAppModalUI2* DialogOf(CSceneBase* scene) {
        if (!scene || scene->getChildrenCount() != 1) return nullptr;
        eng::Node* screen = scene->getChildren().at(0);
        if (auto* confirm = dynamic_cast<CTitleDeviceCodeConfirm*>(screen)) return confirm->GetDialog();
        if (auto* complete = dynamic_cast<CTitleDeviceCodeComplete*>(screen)) return complete->GetDialog();
        return nullptr;
    }
    // A missing dialog or label becomes a text that matches no expected one, so the comparison
    // fails with a readable message instead of a null access.
    static std::string Label1(CAppModalUI2* dialog) {
        eng::ui::LabelBMFont* label = dialog ? dialog->GetLabelInstance(CAppModalUI2::kLabel1) : nullptr;
        return label ? label->getStringValue() : "<no label>";
    }
    // The members action `n` sent last, "(none)" when it was not sent.
    std::vector<std::pair<std::string, std::string>> Sent(int n) const {
        std::vector<std::pair<std::string, std::string>> members = {{"(none)", ""}};
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
            // No break here: a later record overwrites an earlier one. In the refused check the
            // second pass thus reads its own request, not that of the first.
            if (record.action == n) members = record.json;
        }
        return members;
    }
    static std::string Member(const std::vector<std::pair<std::string, std::string>>& members,
                              const std::string& name) {
        for (const auto& [key, value] : members) {
            if (key == name) return value;
        }
        // Distinct from an empty value, so the case with empty boxes can tell a member sent as ""
        // from one not sent at all.
        return "(no member)";
    }
    int Count(int n) const {
        int count = 0;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) count += record.action == n;
        return count;
    }
    // Searches the whole record since it was last cleared, so a test that expects a sound from one
    // particular tap must call clearRecord first.
    static bool Played(const char* file) {
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file) return true;
        }
        return false;
    }
    static const tUserStatus& Status() { return *tUserStatus::Instance(); }
    // Draws a frame and keeps its picture.
    void Shot(const std::string& name) {
        // The step draws whatever changed since the last frame; without it the picture could show
        // the state before the latest tap or typing.
        mApp->StepFrames(1);
        const std::string file = mApp->GetWritable().File(name);
        ASSERT_TRUE(eng::ScreenRenderHook::instance().saveScreenshot(file)) << name;
        testing_support::KeepScreenshot(file, name);
    }

    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mRecorder;
    std::unique_ptr<devserver::DevServer> mServer;
    // Declared after the server and so destroyed before it, as members go in reverse order of
    // declaration.
    std::unique_ptr<TestApp> mApp;
    std::string mOwnerId;
    std::string mOwnerName;
};

// The whole road: the typed ID and code go to the pre-check, the confirmation names the account, its OK
// replaces it by the transfer (which sends this device's id), the completion's OK returns to the title,
// and the next tap starts play as the moved account. The texts are wiped after the transfer and never
// reach a log line or the server's printed lines.
TEST_F(TitleTransferTest, TheCheckedAccountIsMovedToThisDeviceAndPlayStartsAsIt) {
    // Starts before the entry opens, so lines written while typing, checking and transferring are
    // all captured.
    testing_support::LogCapture log;
    Input* entry = OpenEntry();
    ASSERT_NE(entry, nullptr);
    for (Input::eInput which : {Input::kInputId, Input::kInputCode}) {
        SCOPED_TRACE(which);
        eng::ui::TextField* field = entry->GetField(which);
        eng::ui::EditBox* box = entry->GetEditBox(which);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(field->isEnabled()) << "the box takes the field's place";
        EXPECT_EQ(box->getPlaceHolder(), field->getPlaceHolder());
        // Keeps the comparison above from passing with two empty texts.
        EXPECT_FALSE(box->getPlaceHolder().empty());
        EXPECT_EQ(box->getSize().width, field->getSize().width);
        EXPECT_EQ(box->getInputMode(), eng::ui::EditBoxInputMode::Decimal);
        EXPECT_EQ(box->getReturnType(), eng::ui::KeyboardReturnType::Done);
        // Compared in world space, because positions relative to different parents would say
        // nothing about where the two lie on the screen.
        EXPECT_EQ(box->getParent()->convertToWorldSpace(box->getPosition()),
                  field->getParent()->convertToWorldSpace(field->getPosition()));
    }
    ASSERT_NE(entry->GetCaution(), nullptr);
    EXPECT_FALSE(entry->GetCaution()->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Shot("u5-transfer-entry.png"));

    ASSERT_NO_FATAL_FAILURE(Type(entry, Input::kInputId, mOwnerId));
    ASSERT_NO_FATAL_FAILURE(Type(entry, Input::kInputCode, kCode));
    ASSERT_NO_FATAL_FAILURE(Shot("u5-transfer-typed.png"));
    TapWidget(entry->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_TRUE(Played(kSoundOK));
    // Checked before waiting, while the request scene still lies over the entry. After the reply
    // the stack shrinks from four scenes to two, the title menu and the entry having gone.
    EXPECT_EQ(Stack(),
              (Names{"titlelogo", "titlemenu", "titledevicechangecodeinput", "titledevicechangeconfirm_t"}));
    ASSERT_TRUE(WaitForScene("titledevicechangeconfirm"));
    EXPECT_EQ(Stack(), (Names{"titlelogo", "titledevicechangeconfirm"}));
    const auto check = Sent(CNetworkManager::kPreEntryCode);
    EXPECT_EQ(Member(check, "uid"), mOwnerId);
    EXPECT_EQ(Member(check, "cd"), kCode);
    CAppModalUI2* confirm = DialogOf(Top());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(Label1(confirm), "「" + mOwnerName + "」\nでゲームを開始します。");
    Settle();
    ASSERT_NO_FATAL_FAILURE(Shot("u5-transfer-confirm.png"));

    TapWidget(confirm->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Stack(), (Names{"titlelogo", "titledevicechangecodeinput_t"})) << "replaced, not pushed";
    ASSERT_TRUE(WaitForScene("titledevicechangecodeinputcomplete"));
    EXPECT_EQ(Stack(), (Names{"titlelogo", "titledevicechangecodeinputcomplete"}));
    const auto transfer = Sent(CNetworkManager::kEntryTransferCode);
    EXPECT_EQ(Member(transfer, "uuid"), kThisDevice);
    EXPECT_EQ(Member(transfer, "uid"), mOwnerId);
    EXPECT_EQ(Member(transfer, "cd"), kCode);
    // mTransferInputCode holds the typed ID, as the cancel test shows by comparing it with
    // mOwnerId; both texts must survive until the transfer has been sent.
    EXPECT_TRUE(Status().mTransferInputCode.empty());
    EXPECT_TRUE(Status().mTransferInputPass.empty());
    CAppModalUI2* done = DialogOf(Top());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(Label1(done), "機種変更を行いました");
    Settle();
    ASSERT_NO_FATAL_FAILURE(Shot("u5-transfer-complete.png"));

    TapWidget(done->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Stack(), (Names{"titlelogo"}));
    // Looked at after the completion is closed, so the lines of both the pre-check and the
    // transfer are included.
    for (const std::string& line : log.GetLines()) {
        EXPECT_EQ(line.find(kCode), std::string::npos) << line;
        EXPECT_EQ(line.find(mOwnerId), std::string::npos) << line;
    }
    // The records do keep the real values, which Member compared above; it is the line formatted
    // for printing that must leave them out.
    for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
        const std::string printed = devserver::FormatRequestLine(record);
        EXPECT_EQ(printed.find(kCode), std::string::npos) << printed;
        EXPECT_EQ(printed.find(mOwnerId), std::string::npos) << printed;
    }

    mApp->StepFrames(2);
    Tap(eng::Point(568.0f, 320.0f));
    // SetUp saves no current resource version, so the start-up leads to the download. A new player
    // would land on the starter choice instead.
    ASSERT_TRUE(WaitForScene("download"));
    EXPECT_EQ(Count(CNetworkManager::kStartUp), 1);
    EXPECT_EQ(Status().mId, mOwnerId) << "the start-up came back as the moved account";
    mServer->WithState([&](devserver::GameState& state) {
        const devserver::Player* owner = state.FindByUserId(mOwnerId);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->deviceId, kThisDevice);
    });
}

// A pre-check the server refuses (empty boxes still send empty texts; a wrong code) shows its error,
// then the entry again with its caution and the texts as typed; closing wipes them and returns to the
// title menu, and the entry opened again hides the caution.
TEST_F(TitleTransferTest, ARefusedCheckReturnsToTheEntryWithItsCaution) {
    struct Case {
        const char* name;
        bool typeId;
        const char* code;
    };
    // Each pass must end with the title alone on the stack, because OpenEntry starts from there.
    for (const Case& c : {Case{"empty", false, ""}, Case{"wrong code", true, "11112222"}}) {
        SCOPED_TRACE(c.name);
        Input* entry = OpenEntry();
        ASSERT_NE(entry, nullptr);
        const std::string id = c.typeId ? mOwnerId : "";
        if (c.typeId) {
            ASSERT_NO_FATAL_FAILURE(Type(entry, Input::kInputId, id));
        }
        // Tests the first character: "" begins with its terminator, so nothing is typed, while
        // "11112222" begins with '1'.
        if (*c.code) {
            ASSERT_NO_FATAL_FAILURE(Type(entry, Input::kInputCode, c.code));
        }
        TapWidget(entry->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        const auto* request = dynamic_cast<CNetworkSceneBase*>(Top());
        ASSERT_NE(request, nullptr);
        // The refusal appears as a dialog on the request scene itself, so there is no new scene
        // key to wait for.
        ASSERT_TRUE(WaitFor([&] { return request->GetMessageDialog() != nullptr; }));
        const auto check = Sent(CNetworkManager::kPreEntryCode);
        EXPECT_EQ(Member(check, "uid"), id);
        EXPECT_EQ(Member(check, "cd"), c.code);
        Settle();
        if (c.typeId) {
            ASSERT_NO_FATAL_FAILURE(Shot("u5-transfer-refused.png"));
        }
        TapWidget(request->GetMessageDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        ASSERT_TRUE(WaitForScene("titledevicechangecodeinput"));
        // The same object as before: the entry stayed on the stack beneath the request, which is
        // why its boxes still hold their texts.
        EXPECT_EQ(TopScreen<Input>(), entry);
        EXPECT_TRUE(entry->GetCaution()->isEnabled());
        EXPECT_EQ(entry->GetEditBox(Input::kInputId)->getText(), id);
        EXPECT_EQ(entry->GetEditBox(Input::kInputCode)->getText(), c.code);
        if (c.typeId) {
            ASSERT_NO_FATAL_FAILURE(Shot("u5-transfer-caution.png"));
        }

        // Drops the cancel sounds of earlier closings; in the second pass those of the first would
        // otherwise satisfy the check.
        eng::AudioEngine::instance().clearRecord();
        TapWidget(entry->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
        EXPECT_TRUE(Played(kSoundCancel));
        ASSERT_EQ(Stack(), (Names{"titlelogo", "titlemenu"}));
        EXPECT_TRUE(Status().mTransferInputCode.empty());
        EXPECT_TRUE(Status().mTransferInputPass.empty());
        // OpenEntry cannot be used here, as it expects the title on top and the title menu is
        // still open.
        TapWidget(TopScreen<CTitleMenu>()->GetPanel()->GetWidget()->getChildByName("button_change"));
        Settle();
        Input* again = TopScreen<Input>();
        ASSERT_NE(again, nullptr);
        EXPECT_FALSE(again->GetCaution()->isEnabled());
        EXPECT_TRUE(again->GetEditBox(Input::kInputId)->getText().empty());
        TapWidget(again->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
        ASSERT_NE(TopScreen<CTitleMenu>(), nullptr);
        TapWidget(TopScreen<CTitleMenu>()->GetPanel()->GetWidget()->getChildByName("button_close"));
        ASSERT_EQ(Stack(), (Names{"titlelogo"}));
    }
    // Counted over both passes: a refused check must not lead on to the transfer.
    EXPECT_EQ(Count(CNetworkManager::kEntryTransferCode), 0);
}

// Cancel on the confirmation goes back to the title (not the entry), wipes the texts and transfers
// nothing.
TEST_F(TitleTransferTest, CancelOnTheConfirmationReturnsToTheTitle) {
    Input* entry = OpenEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_NO_FATAL_FAILURE(Type(entry, Input::kInputId, mOwnerId));
    ASSERT_NO_FATAL_FAILURE(Type(entry, Input::kInputCode, kCode));
    TapWidget(entry->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("titledevicechangeconfirm"));
    EXPECT_EQ(Status().mTransferInputCode, mOwnerId) << "kept for the transfer";
    Settle();
    eng::AudioEngine::instance().clearRecord();
    TapWidget(DialogOf(Top())->GetButtonInstance(CAppModalUI2::kButton2));
    EXPECT_TRUE(Played(kSoundCancel));
    EXPECT_EQ(Stack(), (Names{"titlelogo"}));
    EXPECT_TRUE(Status().mTransferInputCode.empty());
    EXPECT_TRUE(Status().mTransferInputPass.empty());
    // Gives a transfer sent some frames after the tap the chance to show up before the count.
    mApp->StepFrames(30);
    EXPECT_EQ(Count(CNetworkManager::kEntryTransferCode), 0);
}

// The maintenance notice: its fixed title and text, a dimmed OK without a handler and no close button,
// so it stays whatever is tapped.
TEST_F(TitleTransferTest, TheMaintenanceNoticeOffersNoWayOut) {
    // Takes the title's place instead of lying over it, as the stack at the end holds the notice
    // alone.
    Scenes()->_State("maintenance", nullptr, false);
    auto* notice = TopScreen<CTitleMaintenance>();
    ASSERT_NE(notice, nullptr);
    CAppModalUI2* dialog = notice->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "メンテナンス");
    EXPECT_EQ(Label1(dialog), "現在メンテナンス中です。しばらくお待ちください。");
    EXPECT_FALSE(dialog->GetButtonInstance(CAppModalUI2::kButton1)->isBright());
    EXPECT_FALSE(dialog->GetButtonInstance(CAppModalUI2::kButtonClose)->isEnabled());
    Settle();
    ASSERT_NO_FATAL_FAILURE(Shot("u5-maintenance.png"));
    // Tries the OK button, a tap on the middle of the screen and the back key, then lets 30 frames
    // pass so that a delayed change would show too.
    TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    Tap(eng::Point(568.0f, 320.0f));
    mApp->PressBack();
    mApp->StepFrames(30);
    EXPECT_EQ(Stack(), (Names{"maintenance"}));
    // The same dialog as at the start, so it was not closed and opened anew in between.
    EXPECT_EQ(notice->GetDialog(), dialog);
    EXPECT_TRUE(dialog->IsShow());
}

}  // namespace
