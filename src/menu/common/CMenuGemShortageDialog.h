// The gem shortage notice of the scene "menugemshortagedialog": gems are short, with the count held, and
// a button into the gem shop. Coming back from the shop with another gem count (a purchase) leaves the
// scene; coming back unchanged shows the notice again. Lives inside its scene; Terminate (also from the
// destructor) destroys the dialog.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuGemShortageDialog : public eng::Node {
public:
    static constexpr const char* kSceneKey = "menugemshortagedialog";
    static constexpr const char* kShopScene = "menushopgemlistdialog";
    // "UI/dialog_iconbutton1.json".
    static constexpr int kDialogType = 6;
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    ~CMenuGemShortageDialog() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuGemShortageDialog"; }
    // Back from the shop: leaves when the gem count changed, else shows the notice again.
    void ReInitialize();
    // The cancel sound, then leaves.
    void KeyBackClicked();
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    int32_t GetGemCount() const { return mGemCount; }

private:
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void CallbackReleaseButton_Buy(eng::Ref* sender);
    // Visible and touchable again.
    void Show();
    void Leave();

    CAppModalUI2* mDialog = nullptr;
    int32_t mGemCount = 0;
};
