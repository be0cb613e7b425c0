// The battle recording front: a node over the game (CRecST, on the stable node at z 99) that shows the
// recording icon in an overlay while a battle is recorded and drives the kit's recorder through
// LobiInterface. Idle means no overlay; recStop keeps the video for posting, recCancel discards it.
// Main thread only.
#pragma once

#include "app/TSingleton.h"
#include "engine/scene/Node.h"

namespace eng::ui {
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CAppModalWindow;

class CRec : public eng::Node {
public:
    enum eICONS : int { kIconBattle = 0, kIconReward = 1, kIconNum = 2 };

    // The icon widgets of the overlay's layout, by eICONS.
    static constexpr const char* kImageNames[kIconNum] = {"image_rec_battle", "image_rec_reward"};
    static constexpr const char* kLayoutFile = "UI/rec.json";
    // The layout sits at the right edge when the fixed-height fit changes the width.
    static constexpr int kLayoutResolution = 2;
    // The overlay's priority: the fade wipe's; its touch stays off, so the game below is played on.
    static constexpr int kTouchPriority = -8000;
    // On the stable node: above the dialogs (90), below the fade wipe (100).
    static constexpr int kZOrder = 99;

    CRec();
    ~CRec() override;

    // Shows the overlay with the battle icon and starts recording (a video kept from before is
    // discarded first). False, with no overlay left, on a device that cannot record.
    bool recBattle(bool microphoneOn);
    // With an overlay and a current icon: hides that icon and shows `icon`, which becomes current.
    void changeRecIcon(eICONS icon);
    // With an overlay: removes it, then stops a running recording; the video stays for posting.
    void recStop();
    // As recStop, and a recording that was running has its video discarded.
    void recCancel();
    bool isRec() const;
    bool isSupported() const;

    CAppModalWindow* GetOverlay() const { return mOverlay; }
    eng::ui::TouchGroup* GetOverlayLayer() const { return mLayer; }
    eng::ui::Widget* GetCurrentIcon() const { return mIcon; }

private:
    // False (logged) when the window cannot be made.
    bool BuildOverlay();
    void RemoveOverlay();

    CAppModalWindow* mOverlay = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mIcon = nullptr;
};

class CRecST : public CRec, public TSingleton<CRecST> {
public:
    // Initialised and autoreleased, and the singleton; null when it cannot be built.
    static CRecST* create();
    ~CRecST() override;
};
