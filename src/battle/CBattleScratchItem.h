// The rewards a scratch reveals (treasure boxes, money, stars), flown from the scratched spot to their
// counters on the player's status panel and credited once they land. A ring of item nodes made once per
// battle; items of one batch leave one stagger apart.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

class CBattleScratchItem {
public:
    // Reward kinds that count (the enemy record's scratch kinds); any other kind flies uncredited.
    enum nKind { kNone = -1, kTreasureBox = 3, kMoney = 4, kStar = 5, kTreasureBoxRare = 6 };
    static constexpr const char* kTrailFile = "particl/pe00_11.plist";
    // Gap between the items of one batch outside the scratch phase, seconds.
    static constexpr float kStagger = 0.3f;
    // Flight time to the counter, seconds.
    static constexpr float kFlySeconds = 0.8f;
    // Pop before the flight: grow time and shrink time, seconds.
    static constexpr float kPopUp = 0.3f;
    static constexpr float kPopDown = 0.5f;

    // Who is told when a reward lands (the battle mediator).
    class ICounter {
    public:
        virtual ~ICounter() = default;
        virtual void AddTreasureBox() = 0;
        virtual void AddMoney() = 0;
        virtual void AddStar() = 0;
    };

    class COne : public eng::Node {
    public:
        // Ends the flight (or the pop): actions stopped, everything hidden.
        void Stop();
        void SetParticle();
        void RemovePictures();

        eng::Sprite* mPicture = nullptr;
        int mKind = kNone;
        eng::ParticleSystem* mTrail = nullptr;
        eng::Point mStart;
        eng::Point mEnd;
        bool mFlying = false;
        bool mCredited = false;
    };

    CBattleScratchItem() = default;
    ~CBattleScratchItem() { Terminate(); }
    CBattleScratchItem(const CBattleScratchItem&) = delete;
    CBattleScratchItem& operator=(const CBattleScratchItem&) = delete;

    void Initialize(eng::Node* parent, int z, unsigned count);
    // `sprite` (may be null) gives the picture's texture and scale; the item leaves after `delay` plus
    // its place in the batch times the stagger.
    void Set(const eng::Point& start, const eng::Point& end, int kind, const eng::Sprite* sprite,
             float delay);
    // Credits and clears every item that has landed.
    void Update(float dt, ICounter* counter);
    bool IsPlay() const;
    void Clear();
    COne* at(unsigned i) const { return mRing ? mItems[i % mRing] : nullptr; }
    void Terminate();
    // The scratch phase sets 0 so that the items of one scratch fly together; Clear restores kStagger.
    void SetStagger(float seconds) { mStagger = seconds; }
    float GetStagger() const { return mStagger; }

private:
    std::vector<COne*> mItems;
    unsigned mNext = 0;
    unsigned mRing = 0;
    float mStagger = kStagger;
};
