// The notice list's key, "menuetcnoticescene", of the etc group of the menu scene file: the home
// screen, the title notices and many menus push it.
#pragma once

#include "menu/etc/CMenuEtcNotice.h"
#include "scene/CSceneCatalogue.h"
#include "scene/THostScene.h"

class CMenuEtcNoticeScene
    : public THostScene<CMenuEtcNotice, tPlainController<CMenuEtcNotice>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetcnoticescene";
};
