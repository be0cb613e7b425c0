/*
 * Lets the player name the crew, driven by two polled states and the network callbacks. Initialize
 * fills in a random default name and pushes StateFirst, which opens the guide once the fade allows
 * it. OK hands the name to the base class; a failure shows the caution and changes no state, while
 * a success opens the guide again and pushes StateEnd. StateEnd waits for the guide to finish and
 * then fades to CallbackFadeOut, which picks the next scene. update has to stay scheduled between
 * the two states, since it runs both the states and the guide.
 */
#include "menu/first/CMenuFirstNameInput.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "bridge/TapJoyInterface.h"
#include "data/CResourceManager.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/common/CUINavigator.h"
#include "ui/first/CUIFirstCharaSelect.h"

namespace {

constexpr const char* kLogTag = "CMenuFirstNameInput";
constexpr const char* kStartTitle = "すばらしい戦いでした！";
constexpr const char* kStartMessage =
    "お宝ゲットおめでとうございます！\nそれではキャプテンどのっ！\nすばらしい海賊団の名前を\nきめましょう！";
constexpr const char* kFinishTitle = "グッドラック！";
constexpr const char* kFinishMessage =
    "またお会いできた日には\nぜひ、仲間にしてくださいね！\nそれでは！大冒険の幕開けです！！\n";
constexpr const char* kNaviButton = "OK";

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

// The starter's index held to 0..2, the same way the confirmation screen does it, so both agree on
// the character: 7 counts as 2, and no user data as 0.
unsigned Chara() {
    const CUserData* user = User();
    return static_cast<unsigned>(std::clamp(user ? user->mStatus.mFirstCharaNo : 0, 0, 2));
}

}  // namespace

// Flat table of three words per starter: starter s owns entries s * 3 to s * 3 + 2. kDefaultNameB
// is laid out the same way.
const char* const CMenuFirstNameInput::kDefaultNameA[9] = {"流水", "流槍", "怒涛", "灼熱", "流浪",
                                                           "双剣", "疾風", "清楚", "可憐"};
const char* const CMenuFirstNameInput::kDefaultNameB[9] = {"騎士", "戦士", "乙女", "騎士", "戦士",
                                                           "少年", "聖女", "乙女", "少女"};
const char* const CMenuFirstNameInput::kDefaultNameC[3] = {"シズク", "グレン", "コノハ"};
const char* const CMenuFirstNameInput::kDefaultNameD = "海賊団";

// A new object starts with one reference. On failure it is released at once, which destroys it; on
// success autorelease takes that reference over, so a caller who wants to keep the screen must
// retain it or add it to a parent.
CMenuFirstNameInput* CMenuFirstNameInput::create(nJsonType type) {
    auto* screen = new CMenuFirstNameInput();
    if (!screen->Initialize(type)) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// A virtual call in a destructor resolves to this class, so this class's Terminate runs, and that
// one calls the base version.
CMenuFirstNameInput::~CMenuFirstNameInput() {
    Terminate();
}

bool CMenuFirstNameInput::Initialize(nJsonType type) {
    // Has to come first: the dialog that GetDialog returns is used right after it.
    if (!InitializeName(type, kLogTag)) return false;
    mIconButton = eng::ui::WidgetAs<eng::ui::Button>(GetDialog()->GetWidgetByName(kIconButtonName));
    if (mIconButton) {
        // Hides the button's own look; CreateCharaImage still uses it as parent and as the measure
        // for the picture.
        mIconButton->setOpacity(0);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the name dialog has no %s", kIconButtonName);
    }
    const unsigned chara = Chara();
    SetDefaultName(chara);
    CreateCharaImage(chara);
    if (!mNavi) CreateNavi();
    scheduleUpdate();
    // Resetting the depth drops any states left from before, so StateFirst is the only entry.
    mDepth = 0;
    PushState(&CMenuFirstNameInput::StateFirst);
    return true;
}

// Joins one word each from A and B, the starter's C and the common D. For starter 1 with draws 2
// and 0 that is A[5], B[3], C[1] and D: 双剣騎士グレン海賊団.
void CMenuFirstNameInput::SetDefaultName(unsigned chara) {
    const int r1 = CAppTool::RandAreaI(0, 3);
    const int r2 = CAppTool::RandAreaI(0, 3);
    const unsigned s = std::min(chara, 2u);
    // The % 3 keeps the offset inside the starter's three words even if a draw came back as 3,
    // which would count as 0.
    const std::string name = std::string(kDefaultNameA[s * 3 + static_cast<unsigned>(r1 % 3)]) +
                             kDefaultNameB[s * 3 + static_cast<unsigned>(r2 % 3)] + kDefaultNameC[s] +
                             kDefaultNameD;
    SetUpNameBox(name);
    // The default goes into the user's status as well as the box, before the player has confirmed
    // anything.
    if (CUserData* user = User()) user->mStatus.mName = name;
}

void CMenuFirstNameInput::CreateCharaImage(unsigned chara) {
    if (!mIconButton) return;
    char path[64];
    std::snprintf(path, sizeof path, CUIFirstCharaSelect::kCharaPictureFormat,
                  CUIFirstCharaSelect::kFirstCharaId[std::min(chara, 2u)]);
    auto* image = eng::ui::ImageView::create();
    // Makes the image keep the size set next instead of taking the size of its texture.
    image->ignoreContentAdaptWithSize(false);
    image->setSize(mIconButton->getSize());
    if (!image->loadTexture(path)) eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s cannot be shown", path);
    // Relative to the button, not the screen: a 120 x 120 button places the picture at (60, 60).
    image->setPosition(eng::Point(mIconButton->getSize().width / 2.0f, mIconButton->getSize().height / 2.0f));
    // The button holds the image from here on; mCharaImage takes no reference of its own and is
    // good only as long as the button is.
    mIconButton->addChild(image);
    mCharaImage = image;
}

// The guide gets this screen as its delegate, which is how its button reaches callbackNavi. The
// reference retained here is given back in Terminate.
void CMenuFirstNameInput::CreateNavi() {
    mNavi = CUINavigatorDialog::create(this);
    if (mNavi) {
        mNavi->retain();
        mNavi->SetButtonText(kNaviButton);
    }
}

// On a full stack the new state is dropped silently and the current one goes on.
void CMenuFirstNameInput::PushState(State state) {
    if (mDepth >= kStateStackMax) return;
    mStates[mDepth++] = state;
    mCurrent = state;
}

// Returns to the state below, if there is one. From depth 1 the current state becomes null, and
// update then drives only the guide.
void CMenuFirstNameInput::PopState() {
    if (mDepth > 0) --mDepth;
    mCurrent = mDepth > 0 ? mStates[mDepth - 1] : nullptr;
}

void CMenuFirstNameInput::update(float dt) {
    if (mCurrent) (this->*mCurrent)();
    if (mNavi) mNavi->Update(dt);
}

// Retried on each update while the fade reports IsFadeOut. It then opens the guide and pops
// itself, so the greeting is shown once.
void CMenuFirstNameInput::StateFirst() {
    if (CFadeST* fade = CFadeST::mpInstance; fade && fade->IsFadeOut()) return;
    if (mNavi) {
        mNavi->SetTitle(kStartTitle);
        mNavi->SetMessage(kStartMessage, false);
        mNavi->In();
    }
    PopState();
}

void CMenuFirstNameInput::callbackNavi(const char* command) {
    // The null check has to come first, since building a std::string from null is undefined.
    // Commands other than the OK word are ignored.
    if (command && std::string(command) == CUINavigatorBase::kWordOK && mNavi) mNavi->Out();
}

// Only sends the request; which of the two callbacks comes back decides whether the screen ends or
// stays.
void CMenuFirstNameInput::CallbackReleaseButton_OK(eng::Ref* sender) {
    SendName(kBuildScene,
             eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuFirstNameInput::CallbackNetworkSuccess)),
             eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuFirstNameInput::CallbackNetworkFailed)),
             nullptr);
}

void CMenuFirstNameInput::CallbackNetworkFailed() {
    ShowCaution(true);
}

// Clears an earlier caution, opens the farewell and reports the player. Without user data the
// report is left out, but the screen still moves on.
void CMenuFirstNameInput::CallbackNetworkSuccess() {
    ShowCaution(false);
    if (mNavi) {
        mNavi->SetTitle(kFinishTitle);
        mNavi->SetMessage(kFinishMessage, false);
        mNavi->In();
    }
    if (const CUserData* user = User()) {
        char version[32];
        // Joins the three parts with dots, here "1.1.2".
        std::snprintf(version, sizeof version, "%d.%d.%d", kDataVersion[0], kDataVersion[1], kDataVersion[2]);
        C5Rocks::setUserData(user->mStatus.mId.c_str(), user->mStatus.mLevel, user->mStatus.mFriendNum,
                             version);
    }
    // Replaces whatever is on the stack. The state runs from the next update, which is still
    // scheduled because StateFirst only pops itself.
    mDepth = 0;
    PushState(&CMenuFirstNameInput::StateEnd);
    nsTapJoyInterface::actionComplete();
}

void CMenuFirstNameInput::StateEnd() {
    if (mNavi && mNavi->IsBusy()) return;
    PopState();
    // With the state popped and updates stopped, the fade below is started once.
    unscheduleUpdate();
    if (CFadeST* fade = CFadeST::mpInstance) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime,
                   eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuFirstNameInput::CallbackFadeOut)));
    } else {
        CallbackFadeOut();
    }
}

void CMenuFirstNameInput::CallbackFadeOut() {
    // The scene changes below take this node down with its scene.
    retain();
    const CResourceManager* resources = CResourceManager::mpInstance;
    // Without a resource manager the player goes home, as if there were no new version. Only that
    // branch uncovers the screen here.
    if (resources && resources->IsNewVersion()) {
        CGameTool::Scene::SceneChangeToDownload();
    } else {
        CGameTool::Scene::SceneChangeToHome(true);
        if (CFadeST* fade = CFadeST::mpInstance)
            fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    }
    release();
}

// Gives the guide back before the base class tears down its part. mNavi is nulled, so the later
// call from the destructor skips it.
void CMenuFirstNameInput::Terminate() {
    if (mNavi) {
        mNavi->Terminate();
        mNavi->release();
        mNavi = nullptr;
    }
    CMenuInputBase::Terminate();
}
