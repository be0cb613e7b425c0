/*
 * Implements the scratch scenes' shared controller and the three scenes built on it. Each init
 * makes its panel with an allowance of scratches and then starts the state stack, which holds the
 * shine back until the wipe is over. Touches become strokes on the panel; the panel answers
 * through the delegate calls, asking for a card when a seal breaks and sending command words for
 * the rest. The player data's gacha record is the shared state: it supplies the count, the rate
 * kind and the drawn cards, and the gem scene writes its next request there.
 */
#include <algorithm>
#include <string>

#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tItemParam.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "menu/gacha/CMenuGachaBase.h"
#include "menu/gacha/CMenuGachaFree.h"
#include "menu/gacha/CMenuGachaGem.h"
#include "menu/gacha/CMenuGachaGem_Normal.h"
#include "ui/gacha/CUIGachaContinueConfirm.h"
#include "ui/gacha/CUIGachaScratchBase.h"

namespace {

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

// A zero or negative count becomes 0, since a straight cast to unsigned would turn -1 into a huge
// allowance.
unsigned RequestedCount() {
    const CUserData* user = User();
    return user && user->mGacha.mGachaCount > 0 ? static_cast<unsigned>(user->mGacha.mGachaCount) : 0;
}

unsigned RateKind() {
    const CUserData* user = User();
    return user && user->mGacha.mTicketNum > 0 ? static_cast<unsigned>(user->mGacha.mTicketNum) : 0;
}

template <class Panel>
CUIGachaScratchBase* MakePanel(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return Panel::create(layer, delegate);
}

}  // namespace

// ---- the base ----

CMenuGachaBase::~CMenuGachaBase() {
    // A virtual call in a destructor reaches only this class's version, so derived classes with
    // resources of their own call Terminate in their destructors too. The repeat finds mPanel null
    // and does nothing.
    Terminate();
}

bool CMenuGachaBase::InitBase(CUIGachaScratchBase* (*make)(eng::ui::TouchGroup*, CUIDelegate*),
                              unsigned allowance, unsigned rateKind) {
    // A derived init must stop when this returns false. The layer is owned through the child list,
    // while the panel has its own reference, given back in Terminate.
    if (!eng::GestureLayer::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    setTouchMode(TouchMode::OneByOne);
    mPanel = make(mLayer, this);
    if (!mPanel) {
        eng::LogError("%s: the scratch panel could not be made", "CMenuGachaBase");
        return false;
    }
    mPanel->retain();
    mPanel->AddScratchPossibleNum(allowance);
    mPanel->SetTicketText(rateKind);
    return true;
}

void CMenuGachaBase::StartScene() {
    // Starts from an empty stack, so states pushed before this call are lost; a scene with its own
    // opening pushes them afterwards.
    mDepth = 0;
    PushState(&CMenuGachaBase::StateFirst);
    scheduleUpdate();
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    setTouchMode(TouchMode::OneByOne);
}

void CMenuGachaBase::PushState(State state) {
    // A push onto a full stack is dropped silently and the current state stays.
    if (mDepth >= kStateStackMax) return;
    mStates[mDepth++] = state;
    mCurrent = state;
}

void CMenuGachaBase::PopState() {
    if (mDepth > 0) --mDepth;
    // mCurrent mirrors the top of the stack. With A, B pushed, a pop makes A current; another pop
    // leaves null, and update then runs no state.
    mCurrent = mDepth > 0 ? mStates[mDepth - 1] : nullptr;
}

void CMenuGachaBase::ClearStates() {
    mDepth = 0;
    mCurrent = nullptr;
}

void CMenuGachaBase::Terminate() {
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
}

void CMenuGachaBase::update(float dt) {
    if (mPanel) mPanel->Update(dt);
    // The state comes last because it may change the scene; the panel has had its frame by then.
    if (mCurrent) (this->*mCurrent)();
}

void CMenuGachaBase::StateFirst() {
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsBusy()) return;
    if (mPanel) mPanel->AllScratchShine();
    SetScratchWait();
}

void CMenuGachaBase::SetScratchWait() {
    // Replaces the whole stack, not just its top, with a state that does nothing; from here the
    // touches and the panel's calls drive the scene.
    mDepth = 0;
    PushState(&CMenuGachaBase::StateScratchWait);
}

bool CMenuGachaBase::xtTouchesBegan(const eng::Point& point) {
    // Returning false declines the touch, which leaves it to the button. Otherwise the start point
    // is stored so the first move draws from where the finger came down.
    if (mPanel && mPanel->IsHitButton(point)) return false;
    mLastPoint = point;
    return true;
}

void CMenuGachaBase::xtTouchesMoved(const eng::Point& point) {
    if (mPanel) mPanel->CalcScratch(mLastPoint, point);
    // The end of one segment is the start of the next, so fast moves leave no gaps in the stroke.
    mLastPoint = point;
}

void CMenuGachaBase::xtTouchesEnded(const eng::Point& point) {
    if (!mPanel) return;
    mPanel->Touch();
    // The skip precedes the finish check, so the check sees the panel after the fading seals have
    // been ended.
    mPanel->SkipScratching();
    if (mPanel->IsFinishScratch()) mPanel->StartCardOpen();
}

void CMenuGachaBase::AssignResult(unsigned card, unsigned index) {
    const CUserData* user = User();
    // The empty test must come before the clamp below, where size() - 1 would wrap around. With
    // three results, index 5 gives the last one, index 2.
    if (!user || !mPanel || user->mGacha.mRewardList.empty()) return;
    const auto& results = user->mGacha.mRewardList;
    const tRewardData& result = results[std::min<size_t>(index, results.size() - 1)];
    CCard* drawn =
        CCard::createFromCardId(result.mRewardId.c_str(), static_cast<unsigned>(std::max(result.mNum, 1)),
                                result.mIsNew, false, false);
    if (!drawn)
        eng::LogError("CMenuGachaBase: the drawn card %s has no master record", result.mRewardId.c_str());
    mPanel->SetReworCardData(card, drawn);
}

// The return value tells whether the word was dealt with; a null command counts as handled.
bool CMenuGachaBase::HandleCommonCommand(const char* command) {
    if (!command) return true;
    const std::string word = command;
    if (word == "finish_opencard") {
        if (mPanel) mPanel->SetFinishWait();
        setTouchEnabled(false);
        return true;
    }
    if (word != "CLOSE") return false;
    const CUserData* user = User();
    // Read before the pop and kept in a local, as members are out of reach afterwards. A full box,
    // say 100 of 100, is not an excess; 101 is.
    const bool excess = user && user->mStatus.mCardNum > user->mStatus.mCardMax;
    // The pop destroys this controller: nothing of it is touched afterwards.
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return true;
    scenes->_PopStable(nullptr);
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
    if (excess) scenes->_State(kExcessScene, nullptr, true);
    return true;
}

// ---- the three scenes ----

bool CMenuGachaFree::init() {
    // The allowance is the count stored for the request, and the rate kind is fixed at 0.
    if (!InitBase(&MakePanel<CUIGachaScratchFree>, RequestedCount(), 0)) return false;
    StartScene();
    return true;
}

void CMenuGachaFree::callbackMenu(const char* command) {
    HandleCommonCommand(command);
}

void CMenuGachaFree::callbackGachaScratchStart(const char* command, unsigned card, unsigned order) {
    AssignResult(card, order);
}

bool CMenuGachaGem_Normal::init() {
    if (!InitBase(&MakePanel<CUIGachaScratchGem_Normal>, RequestedCount(), RateKind())) return false;
    StartScene();
    return true;
}

void CMenuGachaGem_Normal::callbackMenu(const char* command) {
    HandleCommonCommand(command);
}

void CMenuGachaGem_Normal::callbackGachaScratchStart(const char* command, unsigned card, unsigned order) {
    AssignResult(card, order);
}

bool CMenuGachaGem::init() {
    // One scratch to begin with, whatever the stored count says; further ones are added by
    // "continue_ok". A later failure in this method leaves the panel to the destructor.
    if (!InitBase(&MakePanel<CUIGachaScratchGem>, 1, RateKind())) return false;
    mItemUse = tItemUseParam::Find(kContinueItemUse);
    if (!mItemUse) {
        eng::LogError("CMenuGachaGem: the price list %s is missing", kContinueItemUse);
        return false;
    }
    mContinue = CUIGachaContinueConfirm::create(this, mItemUse->Count(0));
    if (!mContinue) return false;
    mContinue->retain();
    // The dialog is built up front but hidden until "push_continue".
    mContinue->SetEnabled(false);
    StartScene();
    return true;
}

void CMenuGachaGem::Terminate() {
    if (mContinue) {
        mContinue->Terminate();
        mContinue->release();
        mContinue = nullptr;
    }
    CMenuGachaBase::Terminate();
}

void CMenuGachaGem::callbackMenu(const char* command) {
    if (!command) return;
    const std::string word = command;
    if (word == "push_continue") {
        if (mContinue) mContinue->SetEnabled(true);
        return;
    }
    if (word == "continue_ok") {
        if (mContinue) mContinue->SetEnabled(false);
        // The request values are written before the request scene is started, which takes them
        // from the player data. A null item id is replaced by an empty text, because a string
        // cannot be assigned from null.
        if (CUserData* user = User(); user && mItemUse) {
            user->mGacha.mGachaKind = 1;
            user->mGacha.mPayItemId = mItemUse->ItemId(0) ? mItemUse->ItemId(0) : "";
            user->mGacha.mGachaCount = 1;
            user->mGacha.mPayItemNum = static_cast<int32_t>(mItemUse->Count(0));
        }
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kAddOneScene, nullptr, true);
        if (GetPanel()) GetPanel()->AddScratchPossibleNum(1);
        // "finish_opencard" switched touches off after the last reveal, so the bought scratch
        // needs them on again.
        setTouchEnabled(true);
        return;
    }
    HandleCommonCommand(command);
}

void CMenuGachaGem::callbackGachaScratchStart(const char* command, unsigned card, unsigned order) {
    // The order is ignored: the first result is used every time, which relies on each reply
    // putting its card at the front of the list.
    AssignResult(card, 0);
}

void CMenuGachaGem::KeyBackClicked() {
    // The back key does something only while the confirm dialog is open; it then cancels the
    // dialog and leaves the scene as it is.
    if (!mContinue || !mContinue->IsEnabled()) return;
    CAppSound::PlaySE(kSoundCancel, false);
    mContinue->SetEnabled(false);
}
