/*
 * Adds one state to the inherited hand-off, which picks the community call by the kind in the
 * scene's data. Initialize stores a copy of the data before it calls Begin, because the state
 * reads it some frames later. Terminate releases that copy, then lets the base restore the speed
 * and close the overlay.
 */
#include "menu/etc/CMenuToLobi.h"

#include "bridge/LobiInterface.h"
#include "engine/base/Log.h"

CMenuToLobi* CMenuToLobi::create(CInitData* data) {
    return eng::MakeInitialized<CMenuToLobi>([data](CMenuToLobi* menu) { return menu->Initialize(data); });
}

CMenuToLobi::~CMenuToLobi() {
    // Terminate is not virtual, so the base destructor alone would leave mData unreleased.
    Terminate();
}

bool CMenuToLobi::Initialize(CInitData* data) {
    if (!eng::Node::init()) return false;
    if (data == nullptr) {
        eng::LogError("CMenuToLobi: entered without its parameter");
        return false;
    }
    mData = CInitData::create(data->mKind, data->mTitle, data->mMeta);
    mData->retain();
    Begin(static_cast<State>(&CMenuToLobi::ToLobiState));
    return true;
}

void CMenuToLobi::ToLobiState() {
    if (mData != nullptr) {
        switch (mData->mKind) {
            case kKindPlay:
                LobiInterface::presentLobiPlay();
                break;
            case kKindShare:
                LobiInterface::presentShare(mData->mTitle.c_str(), mData->mMeta.c_str());
                break;
            case kKindCommunity:
                LobiInterface::openOfficialCommunity();
                break;
            default:
                break;
        }
    }
    // Reached for an unknown kind too, so the end state still leaves the scene.
    PopState();
}

void CMenuToLobi::Terminate() {
    if (mData != nullptr) {
        mData->release();
        mData = nullptr;
    }
    CMenuHandOff::Terminate();
}
