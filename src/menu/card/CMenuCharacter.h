// The character menu top "menuchara": its panel's four buttons lead, behind the black wipe, to deck
// editing, power-up, evolve and sale (each pushed over it); the first visit to power-up also shows
// tutorial 14 once. Lives inside its scene. Main thread only.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUICharacterTop;
namespace eng::ui {
class TouchGroup;
}

class CMenuCharacter : public eng::Node, public CUIDelegate {
public:
    static constexpr int kPowerUpTutorial = 14;
    static constexpr const char* kTutorialSceneKey = "Tutorial";

    CMenuCharacter() = default;
    ~CMenuCharacter() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuCharacter"; }

    // A button's name: chooses its scene and covers the screen; ignored while a wipe moves.
    void callbackMenu(const char* command) override;
    void callbackFinishFade();
    void Terminate();

    CUICharacterTop* GetTop() const { return mTop; }
    const std::string& GetChosenScene() const { return mChosenScene; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUICharacterTop* mTop = nullptr;
    std::string mChosenScene;
};
