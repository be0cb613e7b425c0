// The hand-off to the recording community.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuToLobi : public CStandInScreen {
public:
    // What to open (1 a video post, 2 the community) and the post's title and meta text.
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

    CMenuToLobi() : CStandInScreen("CMenuToLobi") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuToLobi* create(CInitData* data) { return CreateStandIn<CMenuToLobi>(data); }
    // The data it was made from; null when none.
    const CInitData* GetInitData() const { return static_cast<const CInitData*>(GetKeptData()); }
};
