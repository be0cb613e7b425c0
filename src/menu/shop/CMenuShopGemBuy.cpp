/*
 * Runs one gem purchase as a small stack of states, and also holds the purchase kit's shared
 * start-up. The statics restart the kit and answer polls until it is ready, settling unfinished
 * and restorable purchases on the way. A run pauses the game under an overlay, and update executes
 * the top state once per frame: waits, then the request, then polling for the outcome. Each
 * outcome goes through Leave, which undoes the pause before changing scene.
 */
#include "menu/shop/CMenuShopGemBuy.h"

#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/PalvexPurchase.h"
#include "data/CUserData.h"
#include "data/tShopParam.h"
#include "engine/base/Log.h"
#include "menu/shop/CMenuShopGemBuyError.h"
#include "network/CNetworkManager.h"

namespace {

constexpr const char* kLogTag = "CMenuShopGemBuy";
// Whether the kit was started since it was last finalised.
bool gPalvexStarted = false;

}  // namespace

// No start yet: a poll answers timed out.
CMenuShopGemBuy::ePalvexPurchaseInit CMenuShopGemBuy::mPalvexInit = CMenuShopGemBuy::kPalvexInitTimedOut;

// The kit is finalised first, then given its addresses, then its products, and only then started.
// Setting the state to busy at the end is what makes the poll begin asking the kit.
void CMenuShopGemBuy::InitializePalvexPurchase() {
    std::vector<const tGoodsParam*> goods;
    tGoodsParam::Find(tGoodsParam::kKindGem, goods);
    FinalizePalvexPurchase();
    const std::string payload = CNetworkManager::GetURL(CNetworkManager::kUrlDeveloperPayload);
    const std::string validate = CNetworkManager::GetURL(CNetworkManager::kUrlValidatePurchase);
    const std::string restore = CNetworkManager::GetURL(CNetworkManager::kUrlRestorePurchase);
    PalvexPurchase::Initialize(payload.c_str(), validate.c_str(), restore.c_str(), kPalvexSaveFile);
    for (const tGoodsParam* one : goods) {
        const char* product = one->pProductId();
        // A gem pack without a product id cannot be sold: the kit is not told of it.
        if (!product || !*product) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "goods %s has no product id, left out", one->Id());
            continue;
        }
        PalvexPurchase::AddProductID(product);
    }
    PalvexPurchase::InitializeLibrary();
    gPalvexStarted = true;
    mPalvexInit = kPalvexInitBusy;
}

// Asks the kit only while the stored state is busy; once settled, the stored answer is returned
// without touching the kit.
CMenuShopGemBuy::ePalvexPurchaseInit CMenuShopGemBuy::PollInitializePalvexPurchase() {
    if (!gPalvexStarted) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the purchase kit was polled before it was started");
        return kPalvexInitTimedOut;
    }
    if (mPalvexInit != kPalvexInitBusy) {
        const ePalvexPurchaseInit answer = mPalvexInit;
        // A restored purchase is reported by one poller only (home and a gem list may both be waiting).
        if (answer == kPalvexInitRestored) mPalvexInit = kPalvexInitNotRestored;
        return answer;
    }
    switch (PalvexPurchase::WaitInitializeLibrary()) {
        case PalvexPurchase::kInitBusy:
            return kPalvexInitBusy;
        case PalvexPurchase::kInitTimedOut:
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the purchase kit did not start: nothing restored");
            // Stored, so later polls repeat the time-out until the kit is initialised again.
            mPalvexInit = kPalvexInitTimedOut;
            return mPalvexInit;
        case PalvexPurchase::kInitReady:
            break;
    }
    // An unfinished transaction is completed before the kit is asked about a restore, and both
    // happen only in the poll that first finds the kit ready.
    if (PalvexPurchase::IsUntreatedTransaction()) {
        PalvexPurchase::ExecUnTreatedTramsaction();
        PalvexPurchase::GetProductId();
    }
    const bool restored = PalvexPurchase::IsRestorePurchase();
    if (restored) {
        PalvexPurchase::RestoreExec();
        PalvexPurchase::GetProductId();
    }
    // Stored as not restored even when this poll returns restored. With home and a gem list both
    // polling, the first gets kPalvexInitRestored and the second kPalvexInitNotRestored.
    mPalvexInit = kPalvexInitNotRestored;
    return restored ? kPalvexInitRestored : kPalvexInitNotRestored;
}

// Clearing the started flag makes later polls log and answer timed out until the next
// InitializePalvexPurchase.
void CMenuShopGemBuy::FinalizePalvexPurchase() {
    PalvexPurchase::Finalize();
    gPalvexStarted = false;
    mPalvexInit = kPalvexInitTimedOut;
}

// The parameter is ignored; StatePurchaseRequest reads the goods id from the player status.
CMenuShopGemBuy* CMenuShopGemBuy::create(CInitData*) {
    auto* run = new CMenuShopGemBuy();
    if (!run->Initialize()) {
        run->release();
        return nullptr;
    }
    run->autorelease();
    return run;
}

CMenuShopGemBuy::~CMenuShopGemBuy() {
    Terminate();
}

bool CMenuShopGemBuy::Initialize() {
    if (!eng::Node::init()) return false;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        mOverlay = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
        if (mOverlay) dialogs->show(mOverlay, true, true);
    }
    // Pushed in reverse, as the last entry runs first: wait, wait, wait, request, then purchase
    // wait. That fills five of the seven places.
    PushState(&CMenuShopGemBuy::StatePurchaseWait);
    PushState(&CMenuShopGemBuy::StatePurchaseRequest);
    // Three frames for the overlay to show before the kit takes the screen.
    PushState(&CMenuShopGemBuy::StateWait);
    PushState(&CMenuShopGemBuy::StateWait);
    PushState(&CMenuShopGemBuy::StateWait);
    scheduleUpdate();
    // The speed has to be read before it is set to 0, or Terminate would restore 0 and leave the
    // game stopped.
    mSavedSpeed = CAppSpeed::Speed();
    CAppSpeed::Speed(0.0f);
    return true;
}

void CMenuShopGemBuy::Terminate() {
    // Runs from Leave and again from the destructor. Without the guard the second call would
    // overwrite a speed the next scene may have set since.
    if (mTerminated) return;
    mTerminated = true;
    CAppSpeed::Speed(mSavedSpeed);
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mOverlay);
    mOverlay = nullptr;
}

void CMenuShopGemBuy::update(float) {
    // No current state means the run has ended, and further frames do nothing.
    if (!mCurrent) return;
    // A state may replace this scene: the run lives to the end of the frame.
    retain();
    autorelease();
    (this->*mCurrent)();
}

// mCurrent is always the top of the stack. When the stack is full the new state is dropped and the
// current one stays.
void CMenuShopGemBuy::PushState(State state) {
    if (mCount >= kStateStackSize) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the state stack is full");
        return;
    }
    mStack[static_cast<size_t>(mCount++)] = state;
    mCurrent = state;
}

// Uncovers the state below, which first runs in the next update. Popping the last entry sets
// mCurrent to null and so stops the run.
void CMenuShopGemBuy::PopState() {
    if (mCount > 0) --mCount;
    mCurrent = mCount > 0 ? mStack[static_cast<size_t>(mCount - 1)] : nullptr;
}

void CMenuShopGemBuy::StateWait() {
    PopState();
}

// Runs for one frame: either the request goes out and the wait state takes over, or the run ends
// with an error.
void CMenuShopGemBuy::StatePurchaseRequest() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    const tGoodsParam* goods = user ? tGoodsParam::Find(user->mStatus.mPurchaseGoodsId.c_str()) : nullptr;
    const char* product = goods ? goods->pProductId() : nullptr;
    if (!product || !*product) {
        // Waiting here would leave the player under the overlay for good.
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "goods %s cannot be bought (no record or no product id)",
                       user ? user->mStatus.mPurchaseGoodsId.c_str() : "");
        // The whole stack is dropped, not just this state; otherwise the wait state below would
        // poll for a purchase that was never requested.
        mCount = 0;
        mCurrent = nullptr;
        LeaveWithError(CMenuShopGemBuyError::kKindFailed);
        return;
    }
    // A non-empty product implies that the user data was found, so user cannot be null here.
    PalvexPurchase::RequestPurchasing(product, user->mStatus.mId.c_str(), CGameTool::ResourceData::ApkName());
    PopState();
}

// While the kit is running, the early return keeps this state on the stack for the next frame.
// Every other answer leaves the scene once and then reaches the pop at the end.
void CMenuShopGemBuy::StatePurchaseWait() {
    const int32_t state = PalvexPurchase::GetPurchaseState();
    switch (state) {
        case PalvexPurchase::kStateRunning:
            return;
        case PalvexPurchase::kStateBought:
            Leave(kUpdateScene, nullptr);
            break;
        case PalvexPurchase::kStateError:
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the purchase failed: kit error %d",
                           PalvexPurchase::GetErrorCode());
            LeaveWithError(CMenuShopGemBuyError::kKindFailed);
            break;
        // The kit's failed state is reported to the player as a cancellation, whereas its error
        // state above counts as a failure.
        case PalvexPurchase::kStateFailed:
            LeaveWithError(CMenuShopGemBuyError::kKindCancelled);
            break;
        default:
            // No continuation exists for another state: the run ends as a failure rather than wait.
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the kit reported state %d during a purchase",
                           state);
            LeaveWithError(CMenuShopGemBuyError::kKindFailed);
            break;
    }
    // Empties the stack so a further update cannot leave a second time. Touching the object after
    // Leave depends on the retain in update.
    PopState();
}

void CMenuShopGemBuy::LeaveWithError(int32_t kind) {
    Leave(kErrorScene, CMenuShopGemBuyError::CInitData::create(kind));
}

// Calls Terminate itself rather than rely on the destructor, which may run only after the next
// scene has been created.
void CMenuShopGemBuy::Leave(const char* key, eng::Ref* param) {
    // Speed and overlay go back before the next scene starts.
    Terminate();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, param, false);
}
