// The share keys of the menu scene file: the share menu, which hands the Twitter and Facebook posts to
// the "twitter" and "facebook" flows and reports their outcome when it is shown again, and the four
// requests those flows push (each post, each prepare-token fetch). Main thread only.
#pragma once

#include "menu/etc/CMenuTweetsMenu.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/CSceneCatalogue.h"
#include "scene/THostScene.h"

class CMenuSNSTweetsScene : public THostScene<CMenuTweetsMenu, tPlainController<CMenuTweetsMenu>,
                                              eKeep::kKept, &CMenuTweetsMenu::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menusnstweets";
};

class CTwitterPrepareNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "twitterprepare_t";
};

class CTwitterTweetNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "twittertweet_t";
};

class CFacebookPrepareNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "facebookprepare_t";
};

class CFacebookNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "facebook_t";
};

CSceneCatalogue::Table ShareSceneTable();
