// The dev server as the game's road tests meet it: on the seed content of the sources, started, with
// the app's settings pointed at it; and the stand-in files of the request scenes' button sounds.
#pragma once

#include <memory>
#include <vector>

#include "devserver/DevServer.h"
#include "support/TestSupport.h"

namespace testing_support {

// The seed player of the dev server's content: its device, user and network ids.
inline constexpr const char* kSeedDevice = "devserver-device-0001";
inline constexpr const char* kSeedUserId = "10000001";
inline constexpr const char* kSeedNetworkId = "3f9a6c0e5b7d2148";

// Starts a dev server on "content/server" of the sources (unless `options` names other content), resets
// the app settings and points the application address at it, and the resource address too when it
// serves resources. Null, with the server's logged error, when it cannot start.
std::unique_ptr<devserver::DevServer> StartSeedServer(devserver::DevServerOptions options = {});

// The actions `server` received, in the order they came.
std::vector<int> ReceivedActions(const devserver::DevServer& server);

// Writes a stand-in file for each of the request scenes' three button sounds under `folder`, so that
// playing them finds a file.
void WriteRequestSceneSounds(const TempDir& folder);

}  // namespace testing_support
