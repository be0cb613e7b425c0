// The battle's command actions (see the header): each command's start, step and done test, and the
// closing of what a command opened when it is released half-way.
#include "battle/CBattleCommand.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/CAppFontCode.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CTutorial.h"
#include "battle/CBattleCut.h"
#include "battle/CBattleDamage.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleMapScroll.h"
#include "battle/CBattleShip.h"
#include "battle/CSSFindAttach.h"
#include "data/CData.h"
#include "data/ResourceName.h"
#include "data/tCardParam.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "effect/CMouseTap.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"
#include "ui/common/CUITips.h"

namespace {

template <class T>
T* Autoreleased(T* object) {
    object->autorelease();
    return object;
}

void Retain(eng::Ref* object) {
    if (object != nullptr) object->retain();
}

template <class T>
void Release(T*& object) {
    if (object != nullptr) object->release();
    object = nullptr;
}

// Runs an action once with time 1, kept alive around the call.
void RunOnce(eng::FiniteTimeAction* action) {
    if (action == nullptr) return;
    action->retain();
    action->update(1.0f);
    action->release();
}

// A call of `method` on `object` that does nothing once the object has gone (`alive` cleared by its
// destructor): effects and ship states may end after their chain was stopped.
template <class T>
eng::CallFunc* GuardedCall(const std::shared_ptr<T*>& alive, void (T::*method)()) {
    std::weak_ptr<T*> weak = alive;
    return eng::CallFunc::create([weak, method] {
        if (std::shared_ptr<T*> held = weak.lock(); held && *held) ((*held)->*method)();
    });
}

eng::Size WindowSize() {
    return eng::Director::instance().getWinSize();
}

void SetLabel(eng::ui::TouchGroup* layer, const char* name, const std::string& text) {
    if (layer == nullptr) return;
    eng::ui::Widget* widget = layer->getWidgetByName(name);
    if (auto* label = dynamic_cast<eng::ui::LabelBMFont*>(widget)) {
        label->setText(text);
    } else if (auto* plain = dynamic_cast<eng::ui::Label*>(widget)) {
        plain->setText(text);
    } else {
        eng::LogError("battle command: no label %s in its layout", name);
    }
}

// A GUI layer of `file` on `parent` at `z`, hidden; null (logged) when the layout cannot be read.
eng::ui::TouchGroup* MakeLayer(eng::Node* parent, const char* file, int align, int z) {
    eng::ui::Widget* root = CAppTool::pWidget(file, align);
    if (root == nullptr) {
        eng::LogError("battle command: layout %s missing", file);
        return nullptr;
    }
    eng::ui::TouchGroup* layer = eng::ui::TouchGroup::create();
    layer->addWidget(root);
    layer->retain();
    if (parent != nullptr) parent->addChild(layer, z);
    layer->setVisible(false);
    return layer;
}

void RemoveLayer(eng::ui::TouchGroup*& layer) {
    if (layer == nullptr) return;
    layer->removeFromParentAndCleanup(true);
    Release(layer);
}

}  // namespace

// ---- wipes, sounds, music --------------------------------------------------------------------------

CBCFade* CBCFade::create(CFade::nFade mode, float seconds, eng::FiniteTimeAction* end) {
    auto* fade = new CBCFade();
    fade->mMode = mode;
    fade->mSeconds = seconds;
    fade->mEnd = end;
    Retain(end);
    return Autoreleased(fade);
}

CBCFade::~CBCFade() {
    Release(mEnd);
}

void CBCFade::Start() {
    if (CFadeST* fade = CFadeST::mpInstance) fade->Fade(CFade::kColorBlack, mMode, mSeconds, mEnd);
}

bool CBCFade::Update(float) {
    CFadeST* fade = CFadeST::mpInstance;
    return fade != nullptr && fade->IsBusy();
}

CBCSe* CBCSe::create(const char* file, bool loop) {
    auto* se = new CBCSe();
    se->mFile = file;
    se->mLoop = loop;
    return Autoreleased(se);
}

void CBCSe::Start() {
    CData::PlaySE(mFile, mLoop);
}

CBCBgm* CBCBgm::create(const char* file, bool loop) {
    auto* bgm = new CBCBgm();
    bgm->mFile = file;
    bgm->mLoop = loop;
    return Autoreleased(bgm);
}

void CBCBgm::Start() {
    CAppSound::PlayBgm(mFile, mLoop);
}

CBCBgmStop* CBCBgmStop::create(float seconds) {
    auto* stop = new CBCBgmStop();
    stop->mSeconds = seconds;
    return Autoreleased(stop);
}

void CBCBgmStop::Start() {
    if (mSeconds <= kAtOnceSeconds) {
        CAppSound::StopBgm(false);
    } else {
        CAppSound::FadeOutBgm(mSeconds);
    }
}

CBCWaitBgmStop* CBCWaitBgmStop::create() {
    return Autoreleased(new CBCWaitBgmStop());
}

bool CBCWaitBgmStop::isDone() const {
    return !CAppSound::IsPlayBGM();
}

CBCBarrier* CBCBarrier::create() {
    return Autoreleased(new CBCBarrier());
}

CBCTutorialEnd* CBCTutorialEnd::create() {
    return Autoreleased(new CBCTutorialEnd());
}

bool CBCTutorialEnd::isDone() const {
    return !CTutorial::IsBusy();
}

CBCWaitTutorial* CBCWaitTutorial::create() {
    auto* wait = new CBCWaitTutorial();
    wait->Initialize();
    return wait;
}

void CBCWaitTutorial::Initialize() {
    autorelease();
}

bool CBCWaitTutorial::Update(float) {
    if (isDone()) Finished();
    return false;
}

bool CBCWaitTutorial::isDone() const {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    return dialogs == nullptr || dialogs->Size() == 0;
}

// ---- map and ships ---------------------------------------------------------------------------------

CBCBgShow* CBCBgShow::create(CBattleMap* map, bool show) {
    auto* command = new CBCBgShow();
    command->mMap = map;
    command->mShow = show;
    return Autoreleased(command);
}

void CBCBgShow::update(float) {
    if (mMap == nullptr) return;
    mMap->ShowBg(mShow);
    mMap = nullptr;
}

CBCShipShadow* CBCShipShadow::create(CBattleShip* ship, bool shadow) {
    auto* command = new CBCShipShadow();
    command->mShip = ship;
    command->mShadow = shadow;
    return Autoreleased(command);
}

void CBCShipShadow::update(float) {
    if (mShip == nullptr) return;
    mShip->Shadow(mShadow);
    mShip->State(CBattleShip::kStateGunHide, nullptr, true);
    mShip = nullptr;
}

CBCMoveShip* CBCMoveShip::create(CBattleShip* ship, const eng::Point& from, const eng::Point& to,
                                 float seconds) {
    auto* move = new CBCMoveShip();
    move->mShip = ship;
    move->mFrom = from;
    move->mTo = to;
    move->mDuration = seconds;
    return Autoreleased(move);
}

void CBCMoveShip::update(float) {
    mElapsed += CAppTool::dt();
    const float rate = mDuration > 0.0f ? std::min(mElapsed / mDuration, 1.0f) : 1.0f;
    if (mShip != nullptr) mShip->Position(mFrom + (mTo - mFrom) * rate);
}

CBCParticle* CBCParticle::create(eng::Node* holder, const char* name, const eng::Point& position, float scale,
                                 int z) {
    auto* command = new CBCParticle();
    command->mHolder = holder;
    command->mName = name != nullptr ? name : "";
    command->mPosition = position;
    command->mParticle.Initialize(holder, name, z, true);
    command->mParticle.Position(position);
    command->mParticle.Scale(scale);
    command->mParticle.Stop();
    return Autoreleased(command);
}

CBCParticle::~CBCParticle() {
    // Auto-release is on: a running system finishes and leaves by itself.
    mParticle.Terminate();
}

void CBCParticle::update(float) {
    if (mState != kNotStarted) return;
    mParticle.Reset();
    mState = kFinished;
}

// ---- effects ---------------------------------------------------------------------------------------

CBCEffect* CBCEffect::create(const tDesc& desc) {
    auto* effect = new CBCEffect();
    effect->Set(desc);
    return Autoreleased(effect);
}

void CBCEffect::Set(const tDesc& desc) {
    mDesc = desc;
    mName = desc.mName != nullptr ? desc.mName : "";
    mDesc.mName = nullptr;
    Retain(mDesc.mEnd);
}

CBCEffect::~CBCEffect() {
    if (mAlive) *mAlive = nullptr;
    Release(mDesc.mEnd);
}

void CBCEffect::Start() {
    beginEffect();
    CEffectManager* manager = CEffectManager::mpInstance;
    if (!mDesc.mLoop && !mDesc.mNoWait) {
        if (!mAlive) mAlive = std::make_shared<CBCEffect*>(this);
        eng::FiniteTimeAction* end = GuardedCall(mAlive, &CBCEffect::finishCallback);
        CEffect* effect = nullptr;
        if (manager != nullptr) {
            effect = manager->Create(mName.c_str(), mDesc.mParent, mDesc.mPosition, mDesc.mScale, mDesc.mZ,
                                     mDesc.mSe, end, false, mDesc.mCache);
        } else {
            eng::LogError("battle effect %s: no effect manager", mName.c_str());
            finishCallback();
        }
        // A refused effect has already ended (its end action ran inside Create).
        if (mState == kRunning) callEffect(effect);
        return;
    }
    CEffect* effect = manager != nullptr
                          ? manager->Create(mName.c_str(), mDesc.mParent, mDesc.mPosition, mDesc.mScale,
                                            mDesc.mZ, mDesc.mSe, nullptr, mDesc.mLoop, mDesc.mCache)
                          : nullptr;
    if (mDesc.mLoop && effect != nullptr && mDesc.mOwner != nullptr) mDesc.mOwner->RegistLoopEffect(effect);
    mState = kFinishedByCallback;
    callEffect(effect);
}

void CBCEffect::finishCallback() {
    retain();
    finishEffect();
    eng::FiniteTimeAction* end = mDesc.mEnd;
    mDesc.mEnd = nullptr;
    RunOnce(end);
    Release(end);
    mState = kFinishedByCallback;
    release();
}

CBCEffectBattleCnt* CBCEffectBattleCnt::create(const tDesc& desc, int number, int count) {
    auto* effect = new CBCEffectBattleCnt();
    effect->Set(desc);
    effect->mLayer = MakeLayer(desc.mParent, kLayout, 0, kLayerZ);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", number, count);
    SetLabel(effect->mLayer, kLabel, text);
    return Autoreleased(effect);
}

CBCEffectBattleCnt::~CBCEffectBattleCnt() {
    RemoveLayer();
}

void CBCEffectBattleCnt::callEffect(CEffect* effect) {
    if (effect == nullptr || mLayer == nullptr) return;
    CSSFindAttach attach;
    attach.Initialize(&effect->GetLoadSet(), kAttachPart, mLayer, false, false, true);
    mLayer->setPosition(mLayer->getPosition() + eng::Point(0.0f, -kDrop));
    mLayer->setVisible(true);
}

void CBCEffectBattleCnt::finishEffect() {
    RemoveLayer();
}

void CBCEffectBattleCnt::RemoveLayer() {
    ::RemoveLayer(mLayer);
}

CBCEffectSkill* CBCEffectSkill::create(const tDesc& desc) {
    auto* effect = new CBCEffectSkill();
    effect->Set(desc);
    return Autoreleased(effect);
}

CBCEffectSkill::~CBCEffectSkill() {
    Release();
}

const char* CBCEffectSkill::ParticleName(unsigned rarity, unsigned side, int i) {
    static const char* const kNames[3][2][kParticles] = {
        {{"pe91_00a", "pe91_00b", nullptr}, {"pe91_01a", "pe91_01b", nullptr}},
        {{"pe92_00a", "pe92_00b", "pe92_00c"}, {"pe92_01a", "pe92_01b", "pe92_01c"}},
        {{"pe93_00a", "pe93_00b", "pe93_00c"}, {"pe93_01a", "pe93_01b", "pe93_01c"}},
    };
    const int group = rarity <= 1 ? 0 : rarity <= 3 ? 1 : 2;
    if (i < 0 || i >= kParticles) return nullptr;
    return kNames[group][side != 0 ? 1 : 0][i];
}

void CBCEffectSkill::Initialize2(unsigned side, const tCardParamEx& card) {
    Release();
    eng::Node* parent = mDesc.mParent;
    mLayer = MakeLayer(parent, side != 0 ? kLayoutEnemy : kLayoutPlayer, 1, kLayerZ);
    const tCardParam* record = card.mParam;
    if (record != nullptr) {
        SetLabel(mLayer, "text_1",
                 CAppFontCode::SJis2Utf8(std::string(record->SkillLabel() ? record->SkillLabel() : "")));
        SetLabel(mLayer, "text_2",
                 CAppFontCode::SJis2Utf8(std::string(record->SkillName() ? record->SkillName() : "")));
        std::string image = record->Picture() != nullptr ? record->Picture() : "";
        image = image.substr(0, image.find('.'));
        char path[256];
        std::snprintf(path, sizeof path, kCharaPath, image.c_str());
        if (!image.empty() && IsSafeResourceName(path, "skill cut-in")) {
            mTexture = eng::TextureCache::instance().addImage(path);
            Retain(mTexture);
        }
        if (mTexture == nullptr) eng::LogError("skill cut-in: no character picture for %s", record->Id());
    }
    const eng::Size win = WindowSize();
    mDesc.mPosition = side != 0 ? eng::Point(0.0f, win.height / 2) : eng::Point(win.width, win.height / 2);
    const unsigned rarity = record != nullptr ? static_cast<unsigned>(record->Rare()) : 0;
    for (int i = 0; i < kParticles; ++i) {
        const char* name = ParticleName(rarity, side, i);
        if (name == nullptr) continue;
        mParticles[i].Initialize(parent, name, mDesc.mZ - 1, false);
        mParticles[i].Position(mDesc.mPosition);
        mParticles[i].Stop();
    }
}

void CBCEffectSkill::beginEffect() {
    if (CEffectManager* manager = CEffectManager::mpInstance) {
        manager->Create(kBackEffect, mDesc.mParent, mDesc.mPosition, mDesc.mScale, mDesc.mZ - 2, nullptr,
                        nullptr, false, false);
    }
    for (CBattleParticle& particle : mParticles) particle.Reset();
}

void CBCEffectSkill::callEffect(CEffect* effect) {
    mEffect = effect;
    mEffectHandle = effect != nullptr ? effect->GetHandle() : 0;
    if (effect != nullptr && mTexture != nullptr) effect->exchangeTexture(kDummyTexture, mTexture);
}

bool CBCEffectSkill::Update(float) {
    CEffectManager* manager = CEffectManager::mpInstance;
    // The manager may have removed the effect meanwhile.
    if (mEffect == nullptr || manager == nullptr || manager->FindByHndl(mEffectHandle) != mEffect) {
        mEffect = nullptr;
        return false;
    }
    const float frame = mEffect->PlayingFrame();
    if (mLayer != nullptr) mLayer->setVisible(frame >= kFirstTextFrame && frame <= kLastTextFrame);
    if (frame <= kLastTextFrame) return true;
    mEffect = nullptr;
    return false;
}

void CBCEffectSkill::finishEffect() {
    Release();
}

void CBCEffectSkill::Release() {
    ::RemoveLayer(mLayer);
    ::Release(mTexture);
    for (CBattleParticle& particle : mParticles) particle.Terminate();
}

// ---- dialog ----------------------------------------------------------------------------------------

CBCDialog* CBCDialog::create(const tDesc& desc) {
    auto* dialog = new CBCDialog();
    dialog->mDesc = desc;
    for (eng::FiniteTimeAction* action : dialog->mDesc.mActions) Retain(action);
    return Autoreleased(dialog);
}

CBCDialog::~CBCDialog() {
    if (mState != kFinished) Finish();
}

void CBCDialog::Start() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs == nullptr) {
        eng::LogError("cut-scene dialog: no dialog manager");
        return;
    }
    mDialog = dialogs->CreateModalUI(mDesc.mType, CAppModalUI2::kZorderNormal, true, nullptr);
    if (mDialog == nullptr) return;
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, mDesc.mCloseButton);
    if (mDesc.mCloseButton) {
        mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                    static_cast<eng::SEL_CallFuncO>(&CBCDialog::finishCallback));
    }
    static const eng::SEL_CallFuncO kHandlers[kButtons] = {
        static_cast<eng::SEL_CallFuncO>(&CBCDialog::callbackBtn1),
        static_cast<eng::SEL_CallFuncO>(&CBCDialog::callbackBtn2),
        static_cast<eng::SEL_CallFuncO>(&CBCDialog::callbackBtn3)};
    for (int i = 0; i < kButtons; ++i) {
        const auto kind = static_cast<CAppModalUI2::eButtonKind>(CAppModalUI2::kButton1 + i);
        if (mDesc.mCaptions[i] == nullptr && mDesc.mActions[i] == nullptr) continue;
        mDialog->SetReleaseDelegate(kind, this, kHandlers[i]);
        if (mDesc.mCaptions[i] != nullptr) {
            mDialog->SetButtonText(kind, CAppFontCode::SJis2Utf8(mDesc.mCaptions[i]));
        }
    }
    if (mDesc.mTitle != nullptr) mDialog->SetLabelText(CAppModalUI2::kLabelTitle, mDesc.mTitle);
    if (mDesc.mInfo != nullptr) mDialog->SetLabelText(CAppModalUI2::kLabel1, mDesc.mInfo);
}

bool CBCDialog::Update(float) {
    return mClosed != 1;
}

void CBCDialog::Button(int n) {
    if (mDesc.mCloseOn[n]) mClosed = 1;
    RunOnce(mDesc.mActions[n]);
}

void CBCDialog::callbackBtn1(eng::Ref*) {
    Button(0);
}
void CBCDialog::callbackBtn2(eng::Ref*) {
    Button(1);
}
void CBCDialog::callbackBtn3(eng::Ref*) {
    Button(2);
}

void CBCDialog::finishCallback(eng::Ref*) {
    mClosed = 1;
}

void CBCDialog::Finish() {
    if (mDialog != nullptr) {
        CAppModalUI2* dialog = mDialog;
        mDialog = nullptr;
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(dialog);
    }
    for (eng::FiniteTimeAction*& action : mDesc.mActions) Release(action);
    Release(mExtra);
    if (mDesc.mOwner != nullptr) mDesc.mOwner->ForgetDialog(this);
    mDesc.mOwner = nullptr;
    mState = kFinished;
}

// ---- camera, cockpit, numbers ----------------------------------------------------------------------

CBCCamera* CBCCamera::create(const tDesc& desc) {
    auto* camera = new CBCCamera();
    camera->mDesc = desc;
    return Autoreleased(camera);
}

void CBCCamera::update(float) {
    const float dt = CAppTool::dt();
    CBattleMapScroll* scroll = mDesc.mScroll;
    if (scroll == nullptr) {
        mState = 2;
        return;
    }
    if (mState == 0 && mDesc.mSeconds < kJumpSeconds) {
        if (mDesc.mXOnly) {
            scroll->SetPosScaleX(mDesc.mScreen.x, mDesc.mMap.x, mDesc.mZoom);
        } else {
            scroll->SetPosScale(mDesc.mScreen, mDesc.mMap, mDesc.mZoom);
        }
        mState = 2;
        return;
    }
    if (mState == 0) {
        if (mDesc.mDirect) {
            scroll->SetScrollSetDirect(mDesc.mMode, mDesc.mMap, mDesc.mZoom, mDesc.mSeconds, mDesc.mMoveEase,
                                       mDesc.mZoomEase, mDesc.mCap);
        } else if (mDesc.mXOnly) {
            scroll->SetScrollSetX(mDesc.mMode, mDesc.mScreen.x, mDesc.mMap.x, mDesc.mZoom, mDesc.mSeconds,
                                  mDesc.mMoveEase, mDesc.mZoomEase, mDesc.mCap);
        } else {
            scroll->SetScrollSet(mDesc.mMode, mDesc.mScreen, mDesc.mMap, mDesc.mZoom, mDesc.mSeconds,
                                 mDesc.mMoveEase, mDesc.mZoomEase, mDesc.mCap, mDesc.mLimit);
        }
        mState = 1;
    }
    if (mState == 1 && !scroll->UpdateScrollSet(dt)) mState = 2;
}

CBCBattleUI* CBCBattleUI::create(CBattleCockpit0* cockpit, CBattleCockpit0::nKind kind,
                                 CBattleCockpit0::nCommand command, float seconds) {
    auto* ui = new CBCBattleUI();
    ui->mCockpit = cockpit;
    ui->mKind = kind;
    ui->mCommand = command;
    ui->mSeconds = seconds;
    return Autoreleased(ui);
}

void CBCBattleUI::update(float) {
    if (mCockpit == nullptr) {
        mState = 2;
        return;
    }
    if (mState == 0) {
        mCockpit->Command(mKind, mCommand, mSeconds, mInts, nullptr);
        mState = 1;
    }
    if (mState == 1 && !mCockpit->IsBusy()) mState = 2;
}

CBCBattleDamage2* CBCBattleDamage2::create(CBattleDamage* display, float seconds) {
    auto* number = new CBCBattleDamage2();
    number->mDisplay = display;
    number->mTimer.Initialize(seconds);
    return Autoreleased(number);
}

void CBCBattleDamage2::update(float) {
    if (mState == 2) return;
    if (mState == 0) {
        if (mDisplay != nullptr) mDisplay->Show(true);
        mState = 1;
    }
    if (!mTimer.Update(CAppTool::dt())) {
        if (mDisplay != nullptr) mDisplay->Show(false);
        mDisplay = nullptr;
        mState = 2;
    }
}

// ---- ship state, tips, taps ------------------------------------------------------------------------

CBCBattleShipState* CBCBattleShipState::create(CBattleShip* ship, int state, bool wait,
                                               eng::FiniteTimeAction* end) {
    auto* command = new CBCBattleShipState();
    command->mShip = ship;
    command->mShipState = state;
    command->mWait = wait;
    command->mEnd = end;
    Retain(end);
    return Autoreleased(command);
}

CBCBattleShipState::~CBCBattleShipState() {
    if (mAlive) *mAlive = nullptr;
    Release(mEnd);
}

void CBCBattleShipState::Start() {
    if (!mAlive) mAlive = std::make_shared<CBCBattleShipState*>(this);
    if (mShip != nullptr) {
        mShip->State(mShipState, GuardedCall(mAlive, &CBCBattleShipState::finishCallback), true);
    }
    if (!mWait || mShip == nullptr) mState = kFinishedByCallback;
}

void CBCBattleShipState::finishCallback() {
    retain();
    eng::FiniteTimeAction* end = mEnd;
    mEnd = nullptr;
    RunOnce(end);
    Release(end);
    mState = kFinishedByCallback;
    release();
}

CBCWaitTips* CBCWaitTips::create() {
    return Autoreleased(new CBCWaitTips());
}

CBCWaitTips::~CBCWaitTips() {
    if (mTips != nullptr) {
        mTips->SetTapCallback(nullptr, nullptr);
        mTips->Terminate();
        mTips->removeFromParentAndCleanup(true);
    }
    Release(mTips);
}

void CBCWaitTips::update(float) {
    if (mState != 0) return;
    mState = 1;
    mTips = CUITips::create(CUITips::kOptionTap | CUITips::kOptionPopIn);
    if (mTips == nullptr) {
        // No window to wait on: go on rather than stall the battle's end.
        mState = 2;
        return;
    }
    mTips->retain();
    // The pop-in's end runs on the tips node: out of the running tree it would never come, and the
    // window would never take its tap.
    if (eng::Node* owner = getTarget()) owner->addChild(mTips);
    mTips->SetTapCallback(this, static_cast<eng::SEL_CallFuncO>(&CBCWaitTips::endCallback));
}

void CBCWaitTips::endCallback(eng::Ref*) {
    mState = 2;
}

void CBCTouchFunc::Initialize(eng::FiniteTimeAction* action) {
    Terminate();
    mAction = action;
    Retain(action);
    mEnable = true;
}

void CBCTouchFunc::Terminate() {
    Release(mAction);
}

void CBCTouchFunc::TouchStart() {
    if (CMouseTapST* taps = CMouseTapST::mpInstance) taps->ResetTapped();
}

void CBCTouchFunc::Update() {
    if (mAction == nullptr) return;
    CMouseTapST* taps = CMouseTapST::mpInstance;
    if (taps == nullptr || !taps->Tapped()) return;
    eng::FiniteTimeAction* action = mAction;
    mAction = nullptr;
    RunOnce(action);
    Release(action);
}

CBCWaitInput* CBCWaitInput::create(float limit, float inputAfter) {
    auto* wait = new CBCWaitInput();
    wait->Initialize(limit, inputAfter);
    return wait;
}

void CBCWaitInput::Initialize(float limit, float inputAfter) {
    CBCWait::Initialize(limit);
    mInputAfter = inputAfter;
    mArmed = false;
    // The watcher belongs to this wait, so the call cannot outlive it.
    mTouch.Initialize(eng::CallFunc::create([this] { touchCallback(); }));
}

CBCWaitInput::~CBCWaitInput() {
    Terminate();
}

void CBCWaitInput::Terminate() {
    mTouch.Terminate();
}

void CBCWaitInput::update(float t) {
    CBCWait::update(t);
    if (mElapsed <= mInputAfter || !mTouch.IsEnable()) return;
    if (!mArmed) {
        mTouch.TouchStart();
        mArmed = true;
    }
    mTouch.Update();
}

void CBCWaitInput::Finished() {
    mArmed = true;
    Terminate();
}

void CBCWaitInput::touchCallback() {
    mElapsed = mWaitTime + 1.0f;
}
