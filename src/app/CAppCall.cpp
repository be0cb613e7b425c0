/*
 * Drives registered actions by stepping them straight to their end, one-shot calls first.
 * Initialize has to come before any registration, because without the lists the register methods
 * ignore the call. Update raises a flag for the length of the pass; while it is up, UnRegistUpdate
 * only notes the id, and the noted ids are removed after the walk.
 */
#include "app/CAppCall.h"

#include "engine/action/Action.h"
#include "engine/base/Array.h"

namespace {

constexpr float kStepToEnd = 1.0f;

// Steps the action once to its end, holding it so that it may unregister itself meanwhile.
void Run(eng::Action* action) {
    action->retain();
    action->update(kStepToEnd);
    action->release();
}

}  // namespace

CAppCall::CAppCall() : mUpdateList(nullptr), mOnceList(nullptr), mNextId(1), mUpdating(false) {
    mpInstance = this;
}

CAppCall::~CAppCall() {
    if (mUpdateList) mUpdateList->release();
    if (mOnceList) mOnceList->release();
    if (mpInstance == this) mpInstance = nullptr;
}

void CAppCall::Initialize() {
    if (mUpdateList == nullptr) mUpdateList = new eng::Array();
    if (mOnceList == nullptr) mOnceList = new eng::Array();
}

void CAppCall::RegistOnce(eng::Action* call) {
    if (call == nullptr || mOnceList == nullptr) return;
    mOnceList->addObject(call);
}

unsigned CAppCall::RegistUpdate(eng::Action* call) {
    if (call == nullptr || mUpdateList == nullptr) return 0;
    unsigned id = mNextId++;
    // The tag is the only link from an id back to its action, so one action object can carry just
    // one id at a time.
    call->setTag(static_cast<int>(id));
    mUpdateList->addObject(call);
    return id;
}

bool CAppCall::UnRegistUpdate(unsigned id) {
    if (id == 0 || mUpdateList == nullptr || mUpdateList->empty()) return false;
    for (size_t i = mUpdateList->count(); i-- > 0;) {
        auto* action = static_cast<eng::Action*>(mUpdateList->objectAtIndex(i));
        if (static_cast<unsigned>(action->getTag()) != id) continue;
        if (mUpdating) {
            // Removing now would shift the entries under the loop in Update. An action not yet
            // reached therefore still runs in this pass.
            mDeferred.push_back(id);
        } else {
            mUpdateList->removeObjectAtIndex(i);
        }
        return true;
    }
    return false;
}

void CAppCall::Update() {
    if (mUpdateList == nullptr || mOnceList == nullptr) return;
    mUpdating = true;
    if (!mOnceList->empty()) {
        // Taken out before it runs: one-shot calls registered by these run on the next pass.
        eng::Array* pass = mOnceList;
        mOnceList = new eng::Array();
        for (size_t i = 0; i < pass->count(); ++i) Run(static_cast<eng::Action*>(pass->objectAtIndex(i)));
        pass->release();
    }
    // Read after the one-shot calls, so a per-frame call registered by one of them runs in this
    // pass, while one added by the loop below waits for the next.
    const size_t count = mUpdateList->count();
    for (size_t i = 0; i < count; ++i) Run(static_cast<eng::Action*>(mUpdateList->objectAtIndex(i)));
    // Must drop before the removals below, or UnRegistUpdate would only queue the ids again.
    mUpdating = false;
    std::vector<unsigned> deferred;
    deferred.swap(mDeferred);
    for (unsigned id : deferred) UnRegistUpdate(id);
}

unsigned CAppCall::CUpdateHandler::Initialize(eng::Action* call) {
    Terminate();
    if (mpInstance != nullptr) mId = mpInstance->RegistUpdate(call);
    return mId;
}

void CAppCall::CUpdateHandler::Terminate() {
    if (mId == 0) return;
    if (mpInstance != nullptr) mpInstance->UnRegistUpdate(mId);
    mId = 0;
}
