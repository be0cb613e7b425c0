/*
 * Hosts the starter panel and runs a small state stack ahead of it in every update. init pushes
 * the one state used here, which waits for the fade, starts the guide and pops itself; from then
 * on only the panel is updated. Choices come back through callbackMenu, which opens the
 * confirmation scene.
 */
#include "menu/first/CMenuFirstCharaSelect.h"

#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/first/CUIFirstCharaSelect.h"

CMenuFirstCharaSelect::~CMenuFirstCharaSelect() {
    Terminate();
}

bool CMenuFirstCharaSelect::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer, kLayerZOrder);
    mPanel = CUIFirstCharaSelect::create(mLayer, this);
    if (!mPanel) {
        eng::LogError("CMenuFirstCharaSelect: the choice panel could not be made");
        return false;
    }
    mPanel->retain();
    PushState(&CMenuFirstCharaSelect::StateFadeWait);
    scheduleUpdate();
    return true;
}

void CMenuFirstCharaSelect::PushState(State state) {
    // Here the running state is itself the top entry, mStates[mDepth - 1]. A push onto a full
    // stack is dropped and the current state goes on.
    if (mDepth >= kStateStackMax) return;
    mStates[mDepth++] = state;
    mCurrent = state;
}

void CMenuFirstCharaSelect::PopState() {
    if (mDepth > 0) --mDepth;
    mCurrent = mDepth > 0 ? mStates[mDepth - 1] : nullptr;
}

void CMenuFirstCharaSelect::update(float dt) {
    if (mCurrent) (this->*mCurrent)();
    if (mPanel) mPanel->Update(dt);
}

void CMenuFirstCharaSelect::StateFadeWait() {
    // Returning without a pop tries again next frame; with no fade object the guide starts at
    // once.
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut()) return;
    if (mPanel) mPanel->StartNavi(CUIFirstCharaSelect::kNaviMessage01);
    PopState();
}

void CMenuFirstCharaSelect::callbackMenu(const char* command) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kConfirmScene, nullptr, true);
}

void CMenuFirstCharaSelect::ReInitialize() {
    if (mPanel) mPanel->ReInitialize();
}

void CMenuFirstCharaSelect::Terminate() {
    // Nulling the pointer lets the destructor repeat this call.
    if (mPanel) {
        mPanel->Terminate();
        mPanel->release();
        mPanel = nullptr;
    }
}
