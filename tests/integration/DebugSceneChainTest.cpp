// The development request keys against the in-process dev server: with the settings' development
// actions on, resetting or deleting the user acts on the server and restarts the boot sequence; with
// them off, every development action fails as a missing server does (the HTTP-failure dialog) and
// nothing reaches the server.
#include <cstdio>

#include "MenuChainFixture.h"
#include "app/CAppModalUI2.h"
#include "engine/ui/UIText.h"
#include "scene/CDebugScene.h"
#include "support/DeveloperActionsOn.h"

namespace {

using menu_chain::kSeedUserId;

// Adds two reads to the menu chain fixture: the text a dialog label shows, and the seed player as
// the server holds it, so a test can compare both sides of a request.
class DebugSceneChainTest : public menu_chain::MenuChainTest {
protected:
    static std::string Label(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
        eng::ui::LabelBMFont* label = dialog ? dialog->GetLabelInstance(kind) : nullptr;
        return label ? label->getStringValue() : "<none>";
    }
    // The pointer leads into the server's own state, so fetch it again after a request or a
    // reload. Null means that the user is no longer there.
    devserver::Player* ServerPlayer() {
        devserver::Player* found = nullptr;
        mServer->WithState([&](devserver::GameState& state) { found = state.FindByUserId(kSeedUserId); });
        return found;
    }
};

TEST_F(DebugSceneChainTest, ResettingOrDeletingTheUserActsOnTheServerAndRestartsTheBoot) {
    // Held for the whole test, so the setting stays on through both cases.
    testing_support::DeveloperActionsOn developerActions;
    struct Case {
        const char* key;
        CNetworkManager::nAction action;
        bool playerStays;
    };
    // A reset keeps the player's record and a deletion removes it; playerStays picks which of the
    // two outcomes is checked below.
    for (Case c : {Case{CDebugResetUserNetworkScene::kSceneKey, CNetworkManager::kDebugResetUser, true},
                   Case{CDebugDestroyUserNetworkScene::kSceneKey, CNetworkManager::kDebugDelUser, false}}) {
        SCOPED_TRACE(c.key);
        LoadPlayer();
        ASSERT_TRUE(CAppSettings::Instance().mDeveloperActions) << "the boot keeps the setting";
        ASSERT_NE(Scenes()->_State(c.key, nullptr, true), nullptr);
        ASSERT_TRUE(WaitForScene(CStartup::kBootSceneKey));
        EXPECT_EQ(Stack(), (std::vector<std::string>{menu_chain::kHome, CStartup::kBootSceneKey}));
        EXPECT_EQ(SentActions(), (std::vector<int>{c.action}));
        devserver::Player* player = ServerPlayer();
        if (c.playerStays) {
            // The record is still found under its old network id, but it is back in the tutorial
            // with no cards and the name text "no entry".
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(player->tutorial);
            EXPECT_TRUE(player->cards.empty());
            EXPECT_EQ(player->GetText("na"), "no entry");
            EXPECT_EQ(player->networkId, menu_chain::kSeedNetworkId);
        } else {
            EXPECT_EQ(player, nullptr);
        }
        // Back to the seed player for the next case.
        mServer->WithState([](devserver::GameState& state) {
            // Reloading the content brings back the emptied or deleted player; without it the
            // second case would start from the first one's leftovers.
            ASSERT_TRUE(state.Load(testing_support::SourceDir() / "content" / "server"));
        });
        Scenes()->_PopRepeatStable(menu_chain::kHome, nullptr);
    }
}

TEST_F(DebugSceneChainTest, WithTheSettingOffEveryDevelopmentActionFailsAsAMissingServerDoes) {
    LoadPlayer();
    // Turned off only after LoadPlayer, so nothing done during the load can change it before the
    // loop.
    CAppSettings::Instance().mDeveloperActions = false;
    char http[512];
    // The expected text is built from the game's own format with status 0, the same value
    // GetLastHttpStatus must give below.
    std::snprintf(http, sizeof http, gNetworkText_Error_Http_Text, 0);
    for (const char* key :
         {"menushopgembuy_prototype_t", CDebugResetUserNetworkScene::kSceneKey,
          CDebugDestroyUserNetworkScene::kSceneKey, CDebugUserCustomNetworkScene::kSceneKey}) {
        SCOPED_TRACE(key);
        auto* request = dynamic_cast<CNetworkSceneBase*>(Scenes()->_State(key, nullptr, true));
        ASSERT_NE(request, nullptr);
        // The failure arrives some frames after the entry, so the dialog is waited for before
        // anything of it is read.
        ASSERT_TRUE(WaitFor([&] { return request->GetMessageDialog() != nullptr; }));
        CAppModalUI2* dialog = request->GetMessageDialog();
        EXPECT_EQ(dialog->GetLayoutType(), 11);
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1), http);
        EXPECT_EQ(CNetworkManager::mpInstance->GetLastHttpStatus(), 0);
        EXPECT_EQ(User().mResponse.mErrorCode, -1);
        // A few more frames give a wrongly taken success path the time to change the scene.
        mApp->StepFrames(3);
        EXPECT_EQ(mApp->CurrentScene(), key) << "no success, no scene change";
        Scenes()->_PopRepeatStable(menu_chain::kHome, nullptr);
    }
    // The logs are not cleared inside the loop, so this one check covers all four keys.
    EXPECT_TRUE(SentActions().empty()) << "nothing reached the server";
    EXPECT_TRUE(Sent().empty()) << "nothing reported";
    devserver::Player* player = ServerPlayer();
    ASSERT_NE(player, nullptr);
    // A reset would have emptied the cards and a deletion would have made the player null, so this
    // rules out both on the server side.
    EXPECT_FALSE(player->cards.empty());
}

}  // namespace
