/*
 * Runs the scripted first gacha as a chain of states on the base's state stack. The states are
 * stacked in reverse, so the wipe is awaited first, then the guide speaks, then the opening shine
 * plays and scratching takes over. Each broken seal asks callbackGachaScratchStart for its card,
 * which comes from a fixed table, and "CLOSE" leads to the farewell text instead of the base's
 * scene pop. The guide's button then starts a wipe, behind which the same table rows are written
 * to the player's cards and the battle scene is entered.
 */
#include "menu/gacha/CMenuGachaFirst.h"

#include <algorithm>
#include <string>

#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "ui/common/CUINavigator.h"
#include "ui/gacha/CUIGachaScratchBase.h"

namespace {

constexpr const char* kLogTag = "CMenuGachaFirst";
constexpr const char* kStartTitle = "スクラッチガチャ！";
constexpr const char* kStartMessage =
    "キャプテンを決めたあとは、\nスクラッチガチャで\n残りの乗組員を見つけましょう！\n";
constexpr const char* kFinishTitle = "出航しましょう！！";
constexpr const char* kFinishMessage =
    "よーし！仲間も集まってきたので\n準備もバッチリですね！\n今回は私もお供させていただきます！";
constexpr const char* kNaviButton = "OK";

CUIGachaScratchBase* MakeFreePanel(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return CUIGachaScratchFree::create(layer, delegate);
}

// The clamp keeps every table index in range: the highest is 2 * 4 + 3 = 11, the last of the
// twelve rows. Without player data starter 0 is used.
unsigned Chara() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    return static_cast<unsigned>(std::clamp(user ? user->mStatus.mFirstCharaNo : 0, 0, 2));
}

template <class F>
CMenuGachaBase::State AsState(void (F::*state)()) {
    // The cast is valid only because these states run on an object that really is an F; the base
    // calls them through its own member pointer type.
    return static_cast<CMenuGachaBase::State>(state);
}

}  // namespace

const CMenuGachaFirst::tReword CMenuGachaFirst::kReword[12] = {
    {"cd0005", 1, true}, {"cd0012", 1, true}, {"cd0005", 1, true}, {"cd0003", 1, true},
    {"cd0005", 1, true}, {"cd0012", 1, true}, {"cd0005", 1, true}, {"cd0003", 1, true},
    {"cd0005", 1, true}, {"cd0012", 1, true}, {"cd0005", 1, true}, {"cd0003", 1, true},
};

CMenuGachaFirst::~CMenuGachaFirst() {
    Terminate();
}

bool CMenuGachaFirst::init() {
    if (!InitBase(&MakeFreePanel, kScratchAllowance, kRateKind)) return false;
    StartScene();
    // StartScene has just pushed the base's StateFirst, which would shine without waiting for the
    // guide, so the stack is emptied and refilled. The last state pushed runs first.
    ClearStates();
    PushState(AsState(&CMenuGachaFirst::StateNavi_01_End));
    PushState(AsState(&CMenuGachaFirst::StateNavi_01_Begin));
    PushState(AsState(&CMenuGachaFirst::StateFirst));
    if (!mNavi) CreateNavi();
    return true;
}

void CMenuGachaFirst::CreateNavi() {
    mNavi = CUINavigatorDialog::create(this);
    if (!mNavi) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the guide could not be made");
        return;
    }
    mNavi->retain();
    mNavi->SetButtonText(kNaviButton);
}

void CMenuGachaFirst::update(float dt) {
    // The guide's typing first: the state (run last by the base) may replace this scene.
    if (mNavi) mNavi->Update(dt);
    CMenuGachaBase::update(dt);
}

// Hides the base's non-virtual StateFirst. The pop uncovers StateNavi_01_Begin, pushed just below
// it.
void CMenuGachaFirst::StateFirst() {
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsBusy()) return;
    PopState();
}

void CMenuGachaFirst::StateNavi_01_Begin() {
    if (mNavi) {
        mNavi->SetTitle(kStartTitle);
        mNavi->SetMessage(kStartMessage, false);
        mNavi->In();
    }
    PopState();
}

void CMenuGachaFirst::StateNavi_01_End() {
    // Tried again on each frame while the guide is busy, so the shine does not start under the
    // explanation.
    if (mNavi && mNavi->IsBusy()) return;
    if (GetPanel()) GetPanel()->AllScratchShine();
    SetScratchWait();
}

void CMenuGachaFirst::SetFinishNavi() {
    ClearStates();
    // This empty state only marks the phase: callbackNavi looks for it to tell the farewell's OK
    // from the one that closes the opening text.
    PushState(AsState(&CMenuGachaFirst::StateNavi_Finish));
    if (!mNavi) return;
    mNavi->SetTitle(kFinishTitle);
    mNavi->SetMessage(kFinishMessage, false);
    mNavi->In();
}

void CMenuGachaFirst::SetNextScene() {
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, nullptr);
    // With the finish state gone, a second OK during the wipe no longer reaches SetNextScene.
    ClearStates();
    PushState(AsState(&CMenuGachaFirst::StateNextScene));
}

void CMenuGachaFirst::StateNextScene() {
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsBusy()) return;
    PopState();
    InitializeFirstUserCard();
    // The change replaces this scene: nothing of this controller is touched after it.
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The extra reference keeps the controller alive through the scene change, until the release
    // that ends the method.
    retain();
    scenes->_State(kBattleScene, nullptr, false);
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    release();
}

void CMenuGachaFirst::InitializeFirstUserCard() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user) return;
    // Starter 1 begins at row 4 and takes rows 4 to 7; the cards are numbered from 1 to 4.
    const unsigned first = Chara() * kRewardPerChara;
    for (int k = 0; k < kRewardPerChara; ++k)
        user->mCard.AddDefaultCard(k + 1, kReword[first + static_cast<unsigned>(k)].mCardId);
}

void CMenuGachaFirst::callbackMenu(const char* command) {
    if (!command) return;
    const std::string word = command;
    if (word == "finish_opencard") {
        HandleCommonCommand(command);
    } else if (word == "CLOSE") {
        SetFinishNavi();
    }
}

void CMenuGachaFirst::callbackGachaScratchStart(const char* command, unsigned card, unsigned order) {
    // Starter 1 breaking the third seal has order 2 and gets row 1 * 4 + 2 = 6; an order above 3
    // repeats the fourth card.
    const tReword& row = kReword[Chara() * kRewardPerChara + std::min(order, 3u)];
    CCard* drawn = CCard::createFromCardId(row.mCardId, row.mLevel, row.mNew, false, false);
    if (!drawn)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the card %s has no master record", row.mCardId);
    if (GetPanel()) GetPanel()->SetReworCardData(card, drawn);
}

void CMenuGachaFirst::callbackNavi(const char* command) {
    if (!command || !mNavi || std::string(command) != CUINavigatorBase::kWordOK) return;
    if (Current() == AsState(&CMenuGachaFirst::StateNavi_Finish)) {
        SetNextScene();
    } else {
        mNavi->Out();
    }
}

void CMenuGachaFirst::Terminate() {
    if (mNavi) {
        mNavi->Terminate();
        mNavi->release();
        mNavi = nullptr;
    }
    CMenuGachaBase::Terminate();
}
