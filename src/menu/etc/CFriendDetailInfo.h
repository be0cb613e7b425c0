// The parameter object of the friend detail, delete and permission scenes: a copy of one friend record
// and the done flag that the delete flow sets when the server accepted the deletion.
#pragma once

#include "data/tFriendListData.h"
#include "engine/base/Ref.h"

class CFriendDetailInfo : public eng::Ref {
public:
    // Autoreleased; the done flag starts false.
    static CFriendDetailInfo* create(const tFriendListOne& info) {
        auto* data = eng::MakeAutoreleased<CFriendDetailInfo>();
        data->mInfo = info;
        return data;
    }

    tFriendListOne mInfo;
    bool mDone = false;
};
