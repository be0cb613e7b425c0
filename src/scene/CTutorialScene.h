// The "Tutorial" scene: the tutorial picture pop-up over the screen that pushed it, made from the
// scene's tutorial parameter (any other object counts as none). The pop-up pops the scene when it is
// closed; a pop-up that could not be opened (no parameter, an unknown tutorial) would leave the scene
// with no way out, so the scene then pops itself on its next frame.
#pragma once

#include "app/CTutorial.h"
#include "scene/THostScene.h"

class CTutorialScene : public THostScene<CTutorial, tControllerWithData<CTutorial, CTutorial::CTutorialParam>,
                                         eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "Tutorial";

    bool Initialize(eng::Ref* param) override;
};
