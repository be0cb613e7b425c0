// The refill screen flow shared by the stamina and the battle-point refills: with enough tickets of the
// item-use record held, the ticket dialog (the tickets pay, even when gems would do); otherwise the gem
// confirmation with the record's gem price. Either runs the item-use request and shows its result; a
// request error, the result's OK, a close and the back key leave the scene.
// Lives inside its scene; Terminate (also from the destructor) destroys its dialogs.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIUseGemConfirmDialog;
class tItemUseParam;

class CMenuItemRecovery : public eng::Node, public CUIDelegate {
public:
    // What tells one refill from another.
    struct tSetup {
        const char* mClassName;
        const char* mSceneKey;
        const char* mRequestScene;
        const char* mItemUseId;
        int32_t mGemKind;
        const char* mTicketTitle;
        const char* mTicketButton;
        // printf form taking the ticket count.
        const char* mTicketText;
        const char* mRecovered;
        bool mSoundOnFailure;
    };

    // The refill's item-use record: cost 0 the ticket, cost 1 the gems.
    static constexpr int kCostTicket = 0;
    static constexpr int kCostGem = 1;
    // "UI/dialog_noiconbutton1.json" for the ticket, "UI/dialog_notify.json" for the result.
    static constexpr int kTicketDialogType = 10;
    static constexpr int kResultDialogType = 14;
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuItemRecovery() override;
    bool init() override;
    // Runs a leave asked for while the request scene lay above.
    void update(float dt) override;

    // "command_use_gem_ok" sends the request; "CLOSE" leaves.
    void callbackMenu(const char* command) override;
    // Ignored while the result shows; otherwise the cancel sound and "CLOSE".
    void KeyBackClicked();
    void Terminate();

    bool IsPayWithTicket() const { return mPayWithTicket; }
    CUIUseGemConfirmDialog* GetGemConfirm() const { return mGemConfirm; }
    CAppModalUI2* GetTicketDialog() const { return mTicketDialog; }
    CAppModalUI2* GetResultDialog() const { return mResultDialog; }

protected:
    explicit CMenuItemRecovery(const tSetup& setup) : mSetup(setup) {}

private:
    void CreateTicketDialog();
    void CreateGemConfirm();
    void SendRequest();
    void OnRequestSuccess();
    void OnRequestFailure();
    // Pops the scene when it is the top one.
    void Leave();
    void CallbackReleaseButton_TicketClose(eng::Ref* sender);
    void CallbackReleaseButton_TicketUse(eng::Ref* sender);
    void CallbackReleaseButton_ResultOk(eng::Ref* sender);

    const tSetup mSetup;
    CUIUseGemConfirmDialog* mGemConfirm = nullptr;
    CAppModalUI2* mResultDialog = nullptr;
    CAppModalUI2* mTicketDialog = nullptr;
    const tItemUseParam* mItemUse = nullptr;
    bool mPayWithTicket = false;
    bool mLeaveRequested = false;
};
