// The age question before a gem purchase: the player's bracket is sent with "menushopageverification_t"
// and the server's check decides between the purchase run and the monthly-limit notice. Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuShopAgeVerification : public eng::Node {
public:
    // The brackets: under 16, under 20, twenty and over.
    enum nBracket : int { kUnder16 = 0, kUnder20 = 1, kOver20 = 2 };
    static constexpr int kDialogLayout = 24;
    static constexpr const char* kRequestScene = "menushopageverification_t";
    static constexpr const char* kPurchaseScene = "menushopgembuypalvex";
    static constexpr const char* kErrorScene = "menushopgembuyerror";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuShopAgeVerification() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuShopAgeVerification"; }
    void CallbackReleaseButton_Under16(eng::Ref* sender);
    void CallbackReleaseButton_Under20(eng::Ref* sender);
    void CallbackReleaseButton_Over20(eng::Ref* sender);
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void KeyBackClicked() { CallbackReleaseButton_Close(nullptr); }
    // The age request's success: the purchase run when allowed, else the monthly-limit notice. Static:
    // the question is gone by then (the request replaced it).
    static void CallbackAgeNetworkSuccess();
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void CreateModal();
    void Choose(int bracket);
    // Replaces this scene by the age request; nothing of this question is touched afterwards.
    void ToBuyNetwork();

    CAppModalUI2* mDialog = nullptr;
};
