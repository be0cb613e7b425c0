// The start-up: the stable node and the scene manager at launch (enough for a first picture), then on the
// second frame of the "startup" scene every long-lived service in its fixed order, after which the
// title flow's "boot" scene takes over. The services it makes live for the run; CStartup owns them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/CSceneBase.h"

class CSceneFactoryMethod;

namespace eng {
class Node;
}

class CStartup {
public:
    // Key of the first scene, and the key the start-up scene hands over to.
    static constexpr const char* kStartupSceneKey = "startup";
    static constexpr const char* kBootSceneKey = "boot";
    // Volume of the sound effects set at start-up.
    static constexpr float kStartupSEVolume = 0.5f;
    // Capacity of each lifecycle list.
    static constexpr unsigned kDelegateListCapacity = 16;

    // The step that installs the canned default player once the master data are loaded. The battle's
    // presets register it during static initialisation, so that the start-up includes no battle code;
    // without one the step is skipped.
    using DefaultPlayerHook = void (*)();

    CStartup() = delete;

    // The key table of the start-up scene ("startup"), first in the registration order.
    static std::span<const CSceneFactoryMethod> SceneTable();

    static void SetDefaultPlayerHook(DefaultPlayerHook hook);
    static DefaultPlayerHook GetDefaultPlayerHook();

    // Makes the stable node and the scene manager and enters "startup".
    static void create();
    // Makes the core services in their order; a second call is refused (logged).
    static void createCore();
    // Empty hooks the application delegate calls on background and foreground.
    static void applicationDidEnterBackground() {}
    static void applicationWillEnterForeground() {}

    // The services made so far, in the order they were made (the start-up's own record).
    static const std::vector<std::string>& CoreOrder();
    static bool IsCoreMade();
    // Destroys everything the start-up made, newest first, and stops the director's scene. For tests
    // and a restarted host only: the game never shuts its services down.
    static void Terminate();
};

// The first scene: shows the logo, makes the core on its second update, then changes to "boot".
class CStartupScene : public CSceneBase {
public:
    static constexpr const char* kLogoFile = "logo.png";
    static constexpr float kLogoRotation = 90.0f;

    CStartupScene() = default;
    ~CStartupScene() override;

    bool Initialize(eng::Ref* param) override;
    void Terminate() override;
    void update(float dt) override;

private:
    void RemoveLogo();

    eng::Node* mLogo = nullptr;
    int mFrame = 0;
};
