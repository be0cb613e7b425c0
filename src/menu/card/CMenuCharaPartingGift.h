// The parting-gift dialog of the scene "menucharacardpartinggift": the items that sold or combined cards
// left behind, one line per sale reward ("name × count"); its OK leaves with a placeholder parameter so
// that the screen below refreshes whole. Lives inside its scene; Terminate (also from the destructor)
// destroys the dialog.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

class CAppModalUI2;
struct tSellRewardOne;

class CMenuCharaPartingGift : public eng::Node {
public:
    // "UI/dialog_iconbutton1.json".
    static constexpr int kDialogType = 6;
    static constexpr const char* kLineFormat = "%s %s %d \n";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    ~CMenuCharaPartingGift() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuCharaPartingGift"; }
    // Without its dialog nothing could close the scene: it leaves once it is on top.
    void update(float dt) override;
    void Terminate();

    // The message for these rewards: one line each, in order; "" for none. An item without a master row is
    // named by its id.
    static std::string BuildMessage(const std::vector<tSellRewardOne>& rewards);

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void CallbackReleaseButton_Ok(eng::Ref* sender);

    CAppModalUI2* mDialog = nullptr;
};
