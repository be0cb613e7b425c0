// The dev server as the game's road tests meet it: on the seed content of the sources, started, with
// the app's settings pointed at it; the stand-in files of the request scenes' button sounds; and a test
// app booted against it and taken down again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "devserver/DevServer.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"

namespace devserver {
struct Player;
}

namespace testing_support {

// The seed player of the dev server's content: its device, user and network ids.
inline constexpr const char* kSeedDevice = "devserver-device-0001";
inline constexpr const char* kSeedUserId = "10000001";
inline constexpr const char* kSeedNetworkId = "3f9a6c0e5b7d2148";

// Starts a dev server on "content/server" of the sources (unless `options` names other content), resets
// the app settings and points the application and web addresses at it, and the resource address too when it
// serves resources. Null, with the server's logged error, when it cannot start.
std::unique_ptr<devserver::DevServer> StartSeedServer(devserver::DevServerOptions options = {});

// The actions `server` received, in the order they came.
std::vector<int> ReceivedActions(const devserver::DevServer& server);

// Changes the seed player as `server` holds it (the client sees it at its next start-up request). A
// failed test assertion when the server has no seed player.
void WithSeedPlayer(devserver::DevServer& server, const std::function<void(devserver::Player&)>& change);

// Writes a stand-in file for each of the request scenes' three button sounds under `folder`, so that
// playing them finds a file.
void WriteRequestSceneSounds(const TempDir& folder);

// Starts `server` (StartSeedServer with `options`), makes `app`, writes the request scenes' sounds to
// `sounds` and searches them after the content, boots and runs to the boot scene. The Java side's
// answers (the device id) are the caller's, set before. The app is made with `appOptions` (the null
// renderer at the design size by default). A fatal test failure when the server does not start or the
// boot scene does not come: call it inside ASSERT_NO_FATAL_FAILURE.
void BootAgainstSeedServer(std::unique_ptr<devserver::DevServer>& server, std::unique_ptr<TestApp>& app,
                           const TempDir& sounds, devserver::DevServerOptions options = {},
                           const TestApp::Options& appOptions = {});
// Undoes it: the app first (its server client may still be talking), then the server when there is one,
// the app settings and the touch dispatcher.
void ShutDownSeedBoot(std::unique_ptr<TestApp>& app, devserver::DevServer* server);

}  // namespace testing_support
