// The second scratch chance against the dev server: below 100 gems the gem-shortage scene opens over
// the chance; with them the item use "iu0002" is sent, a paid reply goes on into the second scratch, a
// refused one leaves the chance open under an error dialog, and a reply after the cut scene was reset
// changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CutSceneFixture.h"
#include "app/CAppModalUIManager.h"
#include "data/tItemParam.h"
#include "data/tUserItem.h"
#include "devserver/GameState.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase2.h"
#include "network/CNetworkSceneFactory.h"

namespace {

class CPlainScene : public CSceneBase {};

constexpr auto kReplyLimit = std::chrono::seconds(15);
constexpr const char* kSeedUser = "10000001";

class ScratchChanceTest : public cut_test::CutSceneTest {
protected:
    bool WithServer() const override { return true; }
    void SetUp() override {
        testing_support::TestApp::EnsureScene(CBattleCut::kGemShortageKey, &CSceneFactory::Make<CPlainScene>);
        CutSceneTest::SetUp();
        cut_test::LoadRows(eMasterTable::kItemUse, R"([{"id":"iu0002","itemId":["it0002"],"count":[100]}])");
    }
    void SetGems(int32_t n) { tUserItem::Instance()->mItemList = {{tUserItem::kGemId, n}}; }
    // The seed player's gems on the server (free ones first, as the server spends them).
    int ServerGems() {
        int gems = 0;
        mServer->WithState([&](devserver::GameState& state) {
            if (devserver::Player* player = state.FindByUserId(kSeedUser)) {
                gems = player->ItemCount("it0002") + player->ItemCount("it0003");
            }
        });
        return gems;
    }
    void GiveServerGems(int n) {
        mServer->WithState([&](devserver::GameState& state) {
            if (devserver::Player* player = state.FindByUserId(kSeedUser)) player->AddItem("it0002", n);
        });
    }
    // Offers the chance and waits until its dialog is open.
    void Offer() {
        mCut->Initialize_StartScratchDouble(Counter(&mEnds), Counter(&mDeclines), false);
        ASSERT_TRUE(StepUntil([&] { return Chance() != nullptr; }, 300));
        Frames(20);  // past the scale-in
    }
    CAppModalUI2* Chance() const {
        CBCDialog* dialog = mCut->CurrentDialog();
        return dialog ? dialog->GetDialog() : nullptr;
    }
    static void Press(eng::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const eng::Point at = button->getParent()->convertToWorldSpace(button->getPosition());
        button->onTouchBegan(at);
        button->onTouchEnded(at);
    }
    // Frames until the request has been answered and its scene has gone.
    bool WaitForReply() {
        const auto end = std::chrono::steady_clock::now() + kReplyLimit;
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            CNetworkManager* client = CNetworkManager::mpInstance;
            if (client && client->GetAction() == CNetworkManager::kActionNone &&
                mApp->CurrentScene() != CBattleCut::kDoubleScratchKey) {
                Frames(5);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    size_t UseRequests() const {
        size_t n = 0;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
            if (record.action == CNetworkManager::kUseItem) ++n;
        }
        return n;
    }

    int mEnds = 0;
    int mDeclines = 0;
};

TEST_F(ScratchChanceTest, ChanceDialogTextsAndTheDeclineButton) {
    Offer();
    EXPECT_EQ(Chance()->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(),
              "スクラッチチャンス！");
    EXPECT_EQ(Chance()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "秘宝石100個で\nもう一度スクラッチチャンスに挑戦できるぞ！");
    Press(Chance()->GetButtonInstance(CAppModalUI2::kButton2));
    EXPECT_EQ(mDeclines, 1);
    EXPECT_EQ(mEnds, 0);
}

TEST_F(ScratchChanceTest, BelowAHundredGemsTheShortageSceneOpensAndTheChanceStays) {
    SetGems(99);
    Offer();
    mServer->ClearRequestLog();
    Press(Chance()->GetButtonInstance(CAppModalUI2::kButton1));
    Frames(5);
    EXPECT_EQ(mApp->CurrentScene(), CBattleCut::kGemShortageKey);
    ASSERT_NE(Chance(), nullptr);
    EXPECT_FALSE(mCut->CurrentDialog()->isDone());
    EXPECT_EQ(UseRequests(), 0u);
    EXPECT_EQ(mEnds, 0);
}

TEST_F(ScratchChanceTest, APaidReplyGoesOnIntoTheSecondScratch) {
    SetGems(100);
    GiveServerGems(100);
    const int before = ServerGems();
    Offer();
    mServer->ClearRequestLog();
    Press(Chance()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(UseRequests(), 1u);
    EXPECT_EQ(ServerGems(), before - 100);
    EXPECT_EQ(Chance(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return mEnds == 1; }, 600));
}

TEST_F(ScratchChanceTest, ARefusedPaymentLeavesTheChanceOpenUnderAnErrorDialog) {
    // The client believes it has the gems; the server holds 55.
    SetGems(100);
    const int before = ServerGems();
    ASSERT_LT(before, 100);
    Offer();
    const unsigned dialogs = CAppModalUIManager::mpInstance->Size();
    Press(Chance()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(ServerGems(), before);
    ASSERT_NE(Chance(), nullptr);
    EXPECT_FALSE(mCut->CurrentDialog()->isDone());
    ASSERT_EQ(CAppModalUIManager::mpInstance->Size(), dialogs + 1);
    CAppModalUI2* error = CAppModalUIManager::mpInstance->GetDialogs().back();
    EXPECT_NE(error, Chance());
    EXPECT_FALSE(error->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue().empty());
    Frames(60);
    EXPECT_EQ(mEnds, 0);
    // The error closes with its button; the chance is still there to take or decline.
    Press(error->GetButtonInstance(CAppModalUI2::kButton1));
    Frames(30);
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogs);
    ASSERT_NE(Chance(), nullptr);
}

TEST_F(ScratchChanceTest, AReplyAfterTheCutSceneWasResetChangesNothing) {
    SetGems(100);
    Offer();
    const unsigned dialogs = CAppModalUIManager::mpInstance->Size();
    Press(Chance()->GetButtonInstance(CAppModalUI2::kButton1));
    mCut->Reset();
    EXPECT_EQ(Chance(), nullptr);
    ASSERT_TRUE(WaitForReply());
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogs - 1);
    EXPECT_FALSE(mCut->IsBusyAction());
    EXPECT_EQ(mEnds, 0);
}

}  // namespace
