// The first-time explanation popup: one full picture on the close button of the tutorial dialog. The
// close button works once the popup has been open for a second and then pops the hosting scene. Made by
// the "Tutorial" scene; while one exists IsBusy() holds (the battle waits on it). Main thread only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

class CTutorial : public eng::Node {
public:
    // The tutorial numbers.
    static constexpr int kTutorialCount = 32;
    // The dialog layout kind of the popup.
    static constexpr int kDialogType = 25;
    // Seconds before the close button answers.
    static constexpr float kCloseDelay = 1.0f;
    // What a frame counts while the game speed is zero, so the popup still unlocks.
    static constexpr float kFrameAtSpeedZero = 0.016666668f;
    // How short of the delay still counts as reaching it, in seconds: half a frame, because sixty float
    // additions of a 1/60 s frame come to 0.9999997 and the sixtieth frame must unlock.
    static constexpr float kCloseDelayTolerance = kFrameAtSpeedZero / 2.0f;
    static constexpr const char* kCloseSound = "Sound/se/SE_OK.mp3";

    // What a screen hands to the "Tutorial" scene.
    class CTutorialParam : public eng::Ref {
    public:
        // Autoreleased.
        static CTutorialParam* create(int nTutorial, bool markSeen);
        int mTutorial = 0;
        bool mMarkSeen = false;
    };

    // Autoreleased and open; null when the param is unusable.
    static CTutorial* create(CTutorialParam* param);
    CTutorial();
    ~CTutorial() override;

    bool init(CTutorialParam* param);
    void update(float dt) override;
    // The close button's tap handler: pops the top scene once the delay has passed.
    void windowClose(eng::Ref* sender);
    // Destroys the dialog and drops the picture's texture.
    void terminate();

    static bool IsBusy();
    // The picture of a tutorial number; null outside 0 to 31.
    static const char* GetPicture(int nTutorial);

    CAppModalUI2* GetDialog() const { return mDialog; }
    float GetOpenTime() const { return mOpenTime; }

private:
    CAppModalUI2* mDialog = nullptr;
    float mOpenTime = 0.0f;
    int mTutorial = -1;
};
