// The gem shortage notice of the battle's continue (scene "menubattlecontinue"): gems are short, with the
// count held, and a button into the gem shop; back from the shop the scene leaves whatever happened
// there, and the battle below decides again. Lives inside its scene; Terminate (also from the
// destructor) destroys the dialog.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuBattleContinue : public eng::Node {
public:
    static constexpr const char* kSceneKey = "menubattlecontinue";
    static constexpr const char* kShopScene = "menushopgemlistdialog";
    // "UI/dialog_iconbutton1.json".
    static constexpr int kDialogType = 6;
    static constexpr const char* kAtlasPlist = "UI/pack.plist";
    static constexpr const char* kGemFrame = "it002.png";

    ~CMenuBattleContinue() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuBattleContinue"; }
    // Without its dialog nothing could close the scene: it leaves once it is on top.
    void update(float dt) override;
    // Back from the shop: the scene leaves.
    void ReInitialize();
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    int32_t GetGemCount() const { return mGemCount; }

private:
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void CallbackReleaseButton_Buy(eng::Ref* sender);
    void Leave();

    CAppModalUI2* mDialog = nullptr;
    int32_t mGemCount = 0;
};
