// The notice shown instead of the duel top while the duel menu is locked: it names the story quest that
// opens it, and its OK replaces the scene with the duel tutorial picture. Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuDuelCondition : public eng::Node {
public:
    static constexpr int kDialogType = 28;
    static constexpr const char* kOpeningQuest = "qu00012";
    static constexpr int kTutorial = 30;
    static constexpr const char* kTutorialScene = "Tutorial";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kTitle = "バトル";
    static constexpr const char* kHeading = "[使用可能になる条件]";
    static constexpr const char* kConditionFormat = "ストーリークエスト\n%s クリア";

    CMenuDuelCondition() = default;
    ~CMenuDuelCondition() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelCondition"; }
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
