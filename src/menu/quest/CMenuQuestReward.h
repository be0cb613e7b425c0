// The quest and duel result screen: the result panel over its own UI layer, the victory tune for three
// seconds and then the menu tune. Re-entry (a detail page closed) moves the panel's sequence on. Main
// thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIQuestReward;
namespace eng::ui {
class TouchGroup;
}

class CMenuQuestReward : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kVictoryMusic = "Sound/bgm/BGM09.mp3";
    static constexpr const char* kMenuMusic = "Sound/bgm/BGM01.mp3";
    static constexpr float kVictorySeconds = 3.0f;

    CMenuQuestReward() = default;
    ~CMenuQuestReward() override;
    // True also when the panel cannot be made: the layer and the music stay.
    bool init() override;
    void update(float dt) override;
    void callbackMenu(const char*) override {}
    void ReInitialize();
    const char* GetClassName() const { return "CMenuQuestReward"; }

    CUIQuestReward* GetPanel() const { return mPanel; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    float GetMusicTimer() const { return mMusicTimer; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIQuestReward* mPanel = nullptr;
    float mMusicTimer = 0.0f;
};
