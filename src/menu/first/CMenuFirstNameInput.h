// The first run's last step: the guide congratulates, a default crew name drawn from the starter's word
// tables waits in the name box, OK registers the player with the box's text ("startup/build"), and after
// the guide's farewell the wipe leads to the download or home. A refused name brings the caution back
// and the player may confirm again. Main thread only.
#pragma once

#include <array>
#include <string>

#include "menu/common/CMenuNameInputBase.h"
#include "ui/CUINavigatorDelegate.h"

class CUINavigatorDialog;
namespace eng::ui {
class Button;
}  // namespace eng::ui

class CMenuFirstNameInput : public CMenuNameInputBase, public CUINavigatorDelegate {
public:
    static constexpr int kStateStackMax = 4;
    static constexpr const char* kIconButtonName = "button_icon";
    static constexpr const char* kBuildScene = "menuuserbuild_t";
    // The version reported to the analytics kit with the new player.
    static constexpr int kDataVersion[3] = {1, 1, 2};

    // Default-name words by starter (three of A and B per starter, one of C, one D for all).
    static const char* const kDefaultNameA[9];
    static const char* const kDefaultNameB[9];
    static const char* const kDefaultNameC[3];
    static const char* const kDefaultNameD;

    using State = void (CMenuFirstNameInput::*)();

    // Autoreleased; null when the dialog cannot be made.
    static CMenuFirstNameInput* create(nJsonType type);
    ~CMenuFirstNameInput() override;
    bool Initialize(nJsonType type) override;
    void ReInitialize() override {}
    void update(float dt) override;
    void CallbackReleaseButton_OK(eng::Ref* sender) override;
    void SetDefaultName(unsigned chara);
    void CreateCharaImage(unsigned chara);
    void CreateNavi();
    void StateFirst();
    void StateEnd();
    void callbackNavi(const char* command) override;
    void CallbackNetworkSuccess();
    void CallbackNetworkFailed();
    void CallbackFadeOut();
    void Terminate() override;
    const char* GetClassName() const { return "CMenuFirstNameInput"; }

    CUINavigatorDialog* GetNavi() const { return mNavi; }
    State Current() const { return mCurrent; }

private:
    void PushState(State state);
    void PopState();

    std::array<State, kStateStackMax> mStates{};
    int mDepth = 0;
    State mCurrent = nullptr;
    eng::ui::Button* mIconButton = nullptr;
    eng::ui::Widget* mCharaImage = nullptr;
    CUINavigatorDialog* mNavi = nullptr;
};
