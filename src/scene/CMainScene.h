// The empty scene "main": a plain scene with no screen and no operation of its own. No screen enters
// it; it is registered so that the key exists.
#pragma once

#include "app/CSceneBase.h"

class CMainScene : public CSceneBase {
public:
    static constexpr char kSceneKey[] = "main";
};
