/*
 * Runs keyed lists of actions around a trip to the background and back, and schedules the two
 * local notifications. Leaving pauses the speed, runs the background list and schedules the
 * stamina notice. Returning runs the foreground list and marks the rest as pending; the next
 * Update runs the third list, restores the speed and clears the mark. Callbacks may change the
 * lists meanwhile, because a run goes over a retained copy.
 */
#include "app/CAppDelegate.h"

#include <vector>

#include "app/CAppSpeed.h"
#include "bridge/LocalNotify.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "engine/action/Action.h"
#include "engine/base/Array.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

const char* const gNotificationAP = "スタミナが全回復しました！";
const char* const gNotificationParts = "船のパーツが完成しました！";

namespace {

constexpr float kStepToEnd = 1.0f;
// The master constant of seconds per recovered stamina point.
constexpr const char* kRecoverApConstant = "recoverAP";

bool NotificationsOff() {
    const tSaveData* save = tSaveData::Instance();
    // A set flag means notifications are off. Without save data they count as on.
    return save != nullptr && save->IsOptionFlag(tSaveData::kOptionNotification);
}

}  // namespace

CAppDelegate::CCallback::CCallback(unsigned id, eng::FiniteTimeAction* action) : mId(id), mAction(action) {
    if (mAction) mAction->retain();
}

CAppDelegate::CCallback::~CCallback() {
    Terminate();
}

void CAppDelegate::CCallback::Terminate() {
    if (mAction) mAction->release();
    // Cleared so that a second Terminate, such as the one from the destructor, does not release
    // the action again, and so that a running Callback can see it is gone.
    mAction = nullptr;
}

CAppDelegate::~CAppDelegate() {
    if (mList) mList->release();
}

bool CAppDelegate::Initialize(unsigned capacity) {
    if (mList == nullptr) mList = new eng::Array(capacity);
    return true;
}

void CAppDelegate::Regist(unsigned id, eng::FiniteTimeAction* action) {
    if (mList == nullptr) return;
    mList->addObject(eng::MakeAutoreleased<CCallback>(id, action));
}

bool CAppDelegate::Release(unsigned id) {
    if (id == 0 || mList == nullptr || mList->empty()) return false;
    for (size_t i = 0; i < mList->count(); ++i) {
        auto* callback = static_cast<CCallback*>(mList->objectAtIndex(i));
        if (callback->mId != id) continue;
        // A running Callback may still hold this object in its copy of the list. Dropping the
        // action first is what makes that run skip it; removal from the list alone would not.
        callback->Terminate();
        mList->removeObjectAtIndex(i);
        return true;
    }
    return false;
}

void CAppDelegate::Callback() {
    if (mList == nullptr) return;
    // A callback may register or release others while the list runs: run over a held copy.
    std::vector<CCallback*> pass;
    for (eng::Ref* object : *mList) {
        object->retain();
        pass.push_back(static_cast<CCallback*>(object));
    }
    for (CCallback* callback : pass) {
        eng::FiniteTimeAction* action = callback->mAction;
        if (action != nullptr) {
            // The action may release its own callback while it runs, which drops the callback's
            // hold on it, so it is held here until update returns.
            action->retain();
            action->update(kStepToEnd);
            action->release();
        }
        callback->release();
    }
}

unsigned CAppDelegate::Count() const {
    return mList ? static_cast<unsigned>(mList->count()) : 0;
}

CAppDelegateST::CAppDelegateST(unsigned capacity)
    : mIdCounter(0), mForegroundPending(false), mInBackground(false) {
    mBackground.Initialize(capacity);
    mForeground.Initialize(capacity);
    mForegroundUpdate.Initialize(capacity);
    // Set after the lists are ready, so whoever reaches the hub through the singleton can register
    // at once.
    mpInstance = this;
}

CAppDelegateST::~CAppDelegateST() {
    if (mpInstance == this) mpInstance = nullptr;
}

unsigned CAppDelegateST::RegistDidEnterBackground(eng::FiniteTimeAction* action) {
    unsigned id = NextId();
    mBackground.Regist(id, action);
    return id;
}

unsigned CAppDelegateST::RegistWillEnterForeground(eng::FiniteTimeAction* action) {
    unsigned id = NextId();
    mForeground.Regist(id, action);
    return id;
}

unsigned CAppDelegateST::RegistWillEnterForegroundUpdate(eng::FiniteTimeAction* action) {
    unsigned id = NextId();
    mForegroundUpdate.Regist(id, action);
    return id;
}

bool CAppDelegateST::ReleaseCallback(unsigned id) {
    if (id == 0) return false;
    // The three lists share one id counter, so an id is in at most one of them and the search can
    // stop at the first hit.
    return mBackground.Release(id) || mForeground.Release(id) || mForegroundUpdate.Release(id);
}

bool CAppDelegateST::IsBackFore() const {
    return mForegroundPending || mInBackground;
}

void CAppDelegateST::applicationDidEnterBackground() {
    // Leaving again before the first frame after a return must not store the held speed of 0.
    if (!IsBackFore()) CAppSpeed::SystemPause(true);
    mBackground.Callback();
    setNotificationAp();
    // Set last, so on a normal departure the background callbacks still see IsBackFore as false.
    mInBackground = true;
}

void CAppDelegateST::applicationWillEnterForeground() {
    mInBackground = false;
    mForeground.Callback();
    // The speed is not restored here: it stays held until Update has run the third list on the
    // next frame.
    mForegroundPending = true;
    LocalNotify::Clear();
    LocalNotify::Cancel(kNotificationAp);
}

void CAppDelegateST::Update() {
    if (!mForegroundPending) return;
    mForegroundUpdate.Callback();
    CAppSpeed::SystemPause(false);
    // Cleared last, so IsBackFore is still true for the callbacks of this list.
    mForegroundPending = false;
}

void CAppDelegateST::setNotificationAp() {
    // The player status is asked for only when the user data singleton exists.
    const tUserStatus* status = TSingleton<CUserData>::mpInstance ? tUserStatus::Instance() : nullptr;
    if (status == nullptr) return;
    setNotificationAp(static_cast<uint32_t>(status->mAp), static_cast<uint32_t>(status->mApMax),
                      status->mApTime);
}

void CAppDelegateST::setNotificationAp(uint32_t ap, uint32_t apMax, int64_t apTime) {
    if (NotificationsOff()) return;
    const tConstParam* recover = tConstParam::Find(kRecoverApConstant);
    // The recovery time is a divisor in ApFullWait, so a missing, zero or negative constant ends
    // here with a log entry.
    if (recover == nullptr || recover->Value() <= 0) {
        eng::LogError("master constant \"%s\" missing or not positive: no stamina notification",
                      kRecoverApConstant);
        return;
    }
    int64_t wait = ApFullWait(ap, apMax, apTime, eng::Clock::getTime(), recover->Value());
    // Shorter waits schedule nothing: 1799 seconds is dropped, 1800 is shown.
    if (wait >= kMinimumApWaitSeconds)
        LocalNotify::Show(gNotificationAP, static_cast<int32_t>(wait), kNotificationAp);
}

int64_t CAppDelegateST::ApFullWait(uint32_t ap, uint32_t apMax, int64_t apTime, int64_t now,
                                   int64_t recoverSeconds) {
    if (recoverSeconds <= 0) return 0;
    int64_t elapsed = now - apTime;
    int64_t gained = elapsed / recoverSeconds;
    // The stored game compares the recovered stamina as unsigned 32-bit numbers.
    if (static_cast<uint32_t>(ap + static_cast<uint32_t>(gained)) >= apMax) return 0;
    // Time for the missing points, less the part of the current point already waited. With 10 of
    // 20 points, 300 seconds a point and 700 seconds elapsed, 2 points are gained and 100 seconds
    // are left over: 300 * 8 - 100 = 2300.
    return recoverSeconds * (static_cast<int64_t>(apMax) - ap - gained) - elapsed % recoverSeconds;
}

// Unlike the stamina notice this has no shortest wait, and applicationDidEnterBackground does not
// call it itself.
void CAppDelegateST::setNotificationParts() {
    if (NotificationsOff() || TSingleton<CUserData>::mpInstance == nullptr) return;
    const tUserOrder* orders = tUserOrder::Instance();
    const int64_t now = eng::Clock::getTime();
    if (orders == nullptr || orders->GetBuildItemNum(now) <= 0) return;
    // Shown when the first part still being built is done.
    int64_t wait = -1;
    for (const tUserOrderOne& order : orders->mOrderList) {
        const int64_t left = static_cast<int64_t>(order.mFinishTime) - now;
        // Orders already finished have nothing left to wait for and are passed over. Finish times
        // 50, 20 and -5 seconds from now give a wait of 20.
        if (left > 0 && (wait < 0 || left < wait)) wait = left;
    }
    if (wait > 0) LocalNotify::Show(gNotificationParts, static_cast<int32_t>(wait), kNotificationParts);
}
