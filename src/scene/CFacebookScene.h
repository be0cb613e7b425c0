// "facebook": the share flow that posts the share message to Facebook through the game server, signing
// the player in through the server's Facebook page first when the server asks for the account link.
// Its scene file registers this key alone. Main thread only.
#pragma once

#include "bridge/CFacebookAuth.h"
#include "scene/CSceneCatalogue.h"
#include "scene/TSNSFlowScene.h"

class CFacebookScene : public TSNSFlowScene<CFacebookAuth> {
public:
    static constexpr char kSceneKey[] = "facebook";
    static constexpr char kPostKey[] = "facebook_t";
    static constexpr char kPrepareKey[] = "facebookprepare_t";

    CFacebookScene();

    // The post request's success action.
    void callbackSuccessSend() { PostSucceeded(); }
};

CSceneCatalogue::Table FacebookSceneTable();
