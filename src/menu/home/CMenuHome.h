// The home screen's controller, hosted by "menuhome": plays the home music, makes the two UI layers with
// the panel CUIHome, reports the end of the tutorial once, starts the purchase kit once a run on its first
// re-initialisation (showing the loading dialog until the kit answers, then the restore request or a
// refresh), and changes scene for the banner the panel reports. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIHome;
namespace eng::ui {
class TouchGroup;
}

class CMenuHome : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr int kUpperLayerZOrder = 2;
    static constexpr int kLowerLayerZOrder = 1;
    // The request that reports a restored purchase, and the scene key that picks the event maps.
    static constexpr const char* kRestoreScene = "menushopgembuyupdate_t";
    static constexpr const char* kMapScene = "menumap";
    // The tutorial-finished events.
    static constexpr const char* kAnalyticsCategory = "登録系";
    static constexpr const char* kAnalyticsEvent = "当日登録";

    CMenuHome() = default;
    ~CMenuHome() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuHome"; }

    // Each time the home scene is shown again.
    void ReInitialize();
    // The banner view's jump: plays the confirm sound and replaces the home scene by `sceneKey`.
    void callbackMenu(const char* sceneKey) override;
    void update(float dt) override;
    // Takes the panel and the dialog down; safe to repeat.
    void Terminate();

    CUIHome* GetPanel() const { return mPanel; }
    eng::ui::TouchGroup* GetUpperLayer() const { return mUpperLayer; }
    eng::ui::TouchGroup* GetLowerLayer() const { return mLowerLayer; }
    // The loading dialog shown while the purchase kit starts; null otherwise.
    CAppModalUI2* GetLoadingDialog() const { return mLoading; }
    bool IsStartingPurchaseKit() const { return mPollingKit; }

private:
    void PollPurchaseKit();
    void CloseLoading();

    eng::ui::TouchGroup* mUpperLayer = nullptr;
    eng::ui::TouchGroup* mLowerLayer = nullptr;
    CUIHome* mPanel = nullptr;
    CAppModalUI2* mLoading = nullptr;
    bool mPollingKit = false;
};
