// The hand-off to the recording community (scene "menutolobiscene"): for five frames the game is paused
// under an empty dimming dialog that takes every touch; the fourth opens, by kind, the play-video page,
// the post of a recorded video or the official community, and the fifth leaves the scene. Also the
// scene's parameter object. The game speed comes back on Terminate (also from the destructor).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "menu/etc/CMenuHandOff.h"

class CMenuToLobi : public CMenuHandOff {
public:
    enum eKind : int32_t { kKindPlay = 0, kKindShare = 1, kKindCommunity = 2 };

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
    const char* GetClassName() const { return "CMenuToLobi"; }
    // Gives the saved game speed back, releases the data and destroys the overlay; a second call does
    // nothing.
    void Terminate();

    // Its own copy of the data it was made from.
    const CInitData* GetInitData() const { return mData; }

private:
    void ToLobiState();

    CInitData* mData = nullptr;
};
