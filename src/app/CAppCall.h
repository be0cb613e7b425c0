// The per-frame call list: call-function actions that run once per frame until unregistered, and
// one-shot calls that run on the next pass. Removals asked for during a pass take effect after it; calls
// added during a pass first run on the next one. Main thread only.
#pragma once

#include <vector>

#include "app/TSingleton.h"

namespace eng {
class Action;
class Array;
}  // namespace eng

class CAppCall : public TSingleton<CAppCall> {
public:
    // Holds the one per-frame call of an owner that has at most one (id 0 = none).
    class CUpdateHandler {
    public:
        // Replaces the held call with `call`; returns its id.
        unsigned Initialize(eng::Action* call);
        // Unregisters the held call, if any.
        void Terminate();
        unsigned GetId() const { return mId; }

    private:
        unsigned mId = 0;
    };

    // Becomes the singleton; the lists are made by Initialize.
    CAppCall();
    ~CAppCall();
    CAppCall(const CAppCall&) = delete;
    CAppCall& operator=(const CAppCall&) = delete;

    void Initialize();
    // Runs `call` once on the next pass (retained until then); null is ignored.
    void RegistOnce(eng::Action* call);
    // Runs `call` on every pass; the id (also written into the action's tag) or 0 for null.
    unsigned RegistUpdate(eng::Action* call);
    // False for 0, an unknown id or no list; during a pass the removal waits for the pass to end.
    bool UnRegistUpdate(unsigned id);
    // One pass: the one-shot calls, then the per-frame calls, then the waiting removals.
    void Update();

private:
    eng::Array* mUpdateList;
    eng::Array* mOnceList;
    std::vector<unsigned> mDeferred;
    unsigned mNextId;
    bool mUpdating;
};
