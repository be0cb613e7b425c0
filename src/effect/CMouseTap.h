// Tap markers: a touch layer that watches every touch begin, anywhere, without ever claiming it: it
// remembers where the last one landed, raises a flag screens poll, and shows one of ten marker sprites
// growing and fading there (none while the game speed is zero). The start-up makes one, CMouseTapST, on
// the stable node. Main thread only.
#pragma once

#include <array>

#include "app/TSingleton.h"
#include "engine/base/Ref.h"
#include "engine/input/GestureLayer.h"
#include "engine/render/Sprite.h"

class CMouseTap : public eng::GestureLayer {
public:
    static constexpr int kMarkerCount = 10;
    static constexpr const char* kMarkerFile = "UI/marker.png";
    // Above everything under the root node but what lies at this z or higher.
    static constexpr int kZOrder = 30000;
    // Sees every touch before any other handler.
    static constexpr int kTouchPriority = -10000;
    // A marker's motion: from scale 0 at opacity 192 to scale 2.0 and opacity 0 over 0.2 s, the scale
    // eased in and out with rate 2.
    static constexpr uint8_t kStartOpacity = 192;
    static constexpr float kEndScale = 2.0f;
    static constexpr float kSeconds = 0.2f;
    static constexpr float kEaseRate = 2.0f;

    // One marker of the pool.
    class COne : public eng::Ref {
    public:
        ~COne() override;
        // Makes the sprite and adds it, hidden at scale 0, to `node` at kZOrder; stamp 0.
        void Initialize(eng::Node* node);
        // Restarts the marker at `point` with `stamp`.
        void Action(const eng::Point& point, int stamp);
        // The motion's end: hidden and inactive.
        void Finished();

        eng::Sprite* GetSprite() const { return mSprite; }
        bool IsActive() const { return mActive; }
        int GetStamp() const { return mStamp; }

    private:
        // Retained besides its parent, so that either may go first.
        eng::Sprite* mSprite = nullptr;
        bool mActive = false;
        int mStamp = 0;
    };

    CMouseTap();
    // Stops the markers and takes them off their parent.
    ~CMouseTap() override;

    // Makes the ten markers on `node`, then the layer (touch priority kTouchPriority, one touch at a
    // time) at kZOrder; clears the last point and the flag. False without a node.
    bool Initialize(eng::Node* node);

    // Records the touch and starts a marker (not at game speed zero); never claims it.
    bool touchBegan(eng::Touch* touch) override;
    // Starts the marker with the smallest stamp (the lowest index on ties) at `point`.
    void Tap(const eng::Point& point);

    // Where the last touch began, in GL coordinates.
    const eng::Point& LastTapped() const { return mLastTapped; }
    bool Tapped() const { return mTapped; }
    void ResetTapped() { mTapped = false; }
    // Active markers visible (true) or every marker hidden (false), for the battle's pause menu.
    void OverShow(bool show);
    // Kept only.
    void SetLocalNode(eng::Node* node) { mLocalNode = node; }

    const COne* GetMarker(int index) const;
    int GetTapCounter() const { return mTapCounter; }

private:
    eng::Point mLastTapped;
    // Owned (one reference each).
    std::array<COne*, kMarkerCount> mMarkers{};
    int mTapCounter = 0;
    eng::Node* mLocalNode = nullptr;
    bool mTapped = false;
};

class CMouseTapST : public TSingleton<CMouseTapST>, public CMouseTap {
public:
    // Initialised as a layer and autoreleased, and the singleton; null when it cannot be built.
    static CMouseTapST* create();
    // Clears the singleton.
    ~CMouseTapST() override;
};
