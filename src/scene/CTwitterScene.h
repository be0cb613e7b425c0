// "twitter": the share flow that posts the share message to Twitter through the game server, signing
// the player in through the server's Twitter page first when the server asks for the account link.
// Its scene file registers this key alone. Main thread only.
#pragma once

#include "bridge/CTwitter.h"
#include "scene/CSceneCatalogue.h"
#include "scene/TSNSFlowScene.h"

class CTwitterScene : public TSNSFlowScene<CTwitter> {
public:
    static constexpr char kSceneKey[] = "twitter";
    static constexpr char kPostKey[] = "twittertweet_t";
    static constexpr char kPrepareKey[] = "twitterprepare_t";

    CTwitterScene();

    // The post request's success action.
    void callbackSuccessTweet() { PostSucceeded(); }
};

CSceneCatalogue::Table TwitterSceneTable();
