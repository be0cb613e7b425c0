// The hand-off to the recording community (scene "menutolobiscene"): for five frames the game is paused
// under an empty dimming dialog that takes every touch; the fourth opens, by kind, the play-video page,
// the post of a recorded video or the official community, and the fifth leaves the scene. Also the
// scene's parameter object. The game speed comes back on Terminate (also from the destructor).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuToLobi : public eng::Node {
public:
    enum eKind : int32_t { kKindPlay = 0, kKindShare = 1, kKindCommunity = 2 };
    static constexpr int kStateStackSize = 7;
    static constexpr int kWaitFrames = 3;

    // What to open (0 the play videos, 1 a video post, 2 the community) and the post's title and text.
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create(int32_t kind, const std::string& title, const std::string& meta) {
            auto* data = eng::MakeAutoreleased<CInitData>();
            data->mKind = kind;
            data->mTitle = title;
            data->mMeta = meta;
            return data;
        }
        int32_t mKind = 0;
        std::string mTitle;
        std::string mMeta;
    };

    // Autoreleased; null (logged) without data.
    static CMenuToLobi* create(CInitData* data);
    ~CMenuToLobi() override;
    bool Initialize(CInitData* data);
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuToLobi"; }
    // Gives the saved game speed back, releases the data and destroys the overlay; a second call does
    // nothing.
    void Terminate();

    // Its own copy of the data it was made from.
    const CInitData* GetInitData() const { return mData; }
    CAppModalUI2* GetOverlay() const { return mOverlay; }

private:
    using State = void (CMenuToLobi::*)();

    void PushState(State state);
    void PopState();
    void WaitState();
    void ToLobiState();
    void EndState();

    State mStates[kStateStackSize] = {};
    int mStateCount = 0;
    State mState = nullptr;
    CAppModalUI2* mOverlay = nullptr;
    float mSavedSpeed = 1.0f;
    CInitData* mData = nullptr;
    bool mTerminated = false;
};
