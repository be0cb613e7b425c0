/*
 * Carries the player from a chosen starter to the next scene through a modal dialog and a chain of
 * callbacks. init builds the dialog, detaches the answer balloon and fills picture and texts from
 * mChara, which indexes the text tables here and the id table of CUIFirstCharaSelect. OK sets
 * mLocked, which shuts out Cancel and a second OK, then the balloon's action, the timed state run
 * by update and the fade each start the next step. Where the balloon or the fade is missing, that
 * next step is called directly, so the chain still reaches CallbackFadeOut. Terminate gives back
 * what was retained.
 */
#include "menu/first/CMenuFirstCharaSelectConfirm.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "data/CResourceManager.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "effect/CEffectParticlePlayer.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/first/CUIFirstCharaSelect.h"

namespace {

constexpr const char* kLogTag = "CMenuFirstCharaSelectConfirm";

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

}  // namespace

// Rows follow the order of CUIFirstCharaSelect::kFirstCharaId, since one index, mChara, picks from
// both.
const char* const CMenuFirstCharaSelectConfirm::kCharaTextTitle[3] = {
    "「姿が変えられる魔法の指輪」",
    "「どんな傷も治す伝説の薬草」",
    "「空を飛べる不思議な帆」",
};
// Each text continues the sentence begun by the same row of kCharaTextTitle ("...を探している"), so the
// two tables must be reordered together.
const char* const CMenuFirstCharaSelectConfirm::kCharaTextInfo[3] = {
    "を探している。\n年齢：１８才\n出身：北の港町\n好きなもの：海と歌\n得意なこと：弓矢\n性格：まっすぐ",
    "を探している。\n年齢：２０才\n出身：南の島\n好きなもの：肉料理\n得意なこと：剣術\n性格：熱血",
    "を探している。\n年齢：１６才\n出身：森の村\n好きなもの：花と風\n得意なこと：魔法\n性格：やさしい",
};
const char* const CMenuFirstCharaSelectConfirm::kCharaBalloon[3] = {
    "選んでくれてありがとう！\nいっしょに宝を探しましょう！",
    "選んでくれてサンキュー！\nこれから一緒に冒険していこうぜ！",
    "選んでくれてうれしいです！\nよろしくお願いします！",
};

// Terminate may already have run by then; it nulls each pointer it has given back, so nothing is
// released twice.
CMenuFirstCharaSelectConfirm::~CMenuFirstCharaSelectConfirm() {
    Terminate();
}

// Fails only without a base node or a dialog. A missing balloon, label, panel or card record is
// logged and the screen opens without it.
bool CMenuFirstCharaSelectConfirm::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the hero dialog could not be made");
        return false;
    }
    // dialogs needs no check here: mDialog could only be set through it, and the null case has
    // returned above.
    dialogs->show(mDialog, true, true);
    CAppSound::PlaySE(kSoundSelect, false);
    mButtonOK = mDialog->GetButtonInstance(CAppModalUI2::kButton1);
    mButtonCancel = mDialog->GetButtonInstance(CAppModalUI2::kButton2);
    for (eng::ui::Button* button : {mButtonOK, mButtonCancel}) {
        if (button) button->setTouchEnabled(true);
    }
    mDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuFirstCharaSelectConfirm::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(
        CAppModalUI2::kButton2, this,
        eng::CallFuncOSelector(&CMenuFirstCharaSelectConfirm::CallbackReleaseButton_Cancel));
    mBalloon = mDialog->GetWidgetByName(kBalloonName);
    if (mBalloon) {
        // Our own reference keeps the balloon, and with it the label found inside it, alive
        // between leaving the layout and being shown by OK. Terminate releases it.
        mBalloon->retain();
        mBalloonLabel = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mBalloon->getChildByName(kBalloonLabelName));
        // Out of the layout until OK, at the place it had there.
        const eng::Point world = mBalloon->getParent()->convertToWorldSpace(mBalloon->getPosition());
        // The world position has to be taken before this, because a removed widget has no parent
        // left to convert from.
        mBalloon->removeFromParent();
        mBalloon->setPosition(world);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the hero dialog has no %s", kBalloonName);
    }
    if (!mBalloonLabel)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no balloon label %s", kBalloonLabelName);
    const CUserData* user = User();
    // Keeps the index inside the three-row tables: a stored 5 becomes 2, -1 becomes 0, and no user
    // data gives 0. It must be set before CreateChara and SetMessage, which both index with it
    // unchecked.
    mChara = static_cast<unsigned>(std::clamp(user ? user->mStatus.mFirstCharaNo : 0, 0, 2));
    CreateChara();
    SetMessage();
    mDialog->Anime_In(nullptr);
    return true;
}

// Puts a looping effect at the centre of the icon panel and swaps its texture 0 for the starter's
// picture. A failure at any step is logged and leaves the rest of the dialog usable.
void CMenuFirstCharaSelectConfirm::CreateChara() {
    eng::ui::Widget* panel = mDialog ? mDialog->GetWidgetByName(kPanelIconName) : nullptr;
    if (!panel) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the hero dialog has no %s", kPanelIconName);
        return;
    }
    const eng::Size& size = panel->getSize();
    CEffectParticlePlayer::tEffectParam param;
    param.mName = kEffectName;
    // The panel's centre in its own coordinates, turned into world coordinates: a 200 x 100 panel
    // gives the local point (100, 50).
    param.mPosition = panel->convertToWorldSpace(eng::Point(size.width / 2.0f, size.height / 2.0f));
    param.mScale = kEffectScale;
    param.mLoop = true;
    mEffect = CEffectParticlePlayer::create(&param);
    if (!mEffect) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the effect %s could not be made", kEffectName);
        return;
    }
    // The reference held here lets Terminate stop and detach the effect whatever its parent has
    // done with it.
    mEffect->retain();
    mEffect->setScale(kEffectScale);
    if (eng::ui::TouchGroup* layer = mDialog->GetUILayer()) layer->addChild(mEffect, 0);
    char path[64];
    // snprintf cuts a longer path at 63 characters plus the terminator, so the buffer cannot
    // overrun.
    std::snprintf(path, sizeof path, CUIFirstCharaSelect::kCharaPictureFormat,
                  CUIFirstCharaSelect::kFirstCharaId[mChara]);
    mCharaTexture = eng::TextureCache::instance().addImage(path);
    // Holds the picture for as long as this node shows it, independent of the cache's own
    // reference.
    if (mCharaTexture) mCharaTexture->retain();
    // The exchange is tried only when the texture has loaded; one message covers both failures.
    if (!mCharaTexture || !mEffect->ExchangeTexture(0u, path))
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s cannot be shown", path);
}

// Fills the dialog for mChara. Each text stands alone: a starter without a card record leaves the
// title label untouched while the others are still set.
void CMenuFirstCharaSelectConfirm::SetMessage() {
    if (!mDialog) return;
    const char* id = CUIFirstCharaSelect::kFirstCharaId[mChara];
    if (const tCardParam* card = tCardParam::Find(id)) {
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, card->Name());
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the starter %s has no card record", id);
    }
    mDialog->SetLabelText(CAppModalUI2::kLabel1, kCharaTextTitle[mChara]);
    if (auto* info = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mDialog->GetWidgetByName(kInfoLabelName))) {
        info->setText(kCharaTextInfo[mChara]);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the hero dialog has no %s", kInfoLabelName);
    }
    // The balloon is out of the layout by now, but the label remains valid as its child, so the
    // answer is ready before OK shows it.
    if (mBalloonLabel) mBalloonLabel->setText(kCharaBalloon[mChara]);
}

void CMenuFirstCharaSelectConfirm::CallbackReleaseButton_Cancel(eng::Ref* sender) {
    // After OK the chain to the next scene is already running, and a pop now would take the node
    // away in the middle of it.
    if (mLocked) return;
    CAppSound::PlaySE(kSoundCancel, false);
    // The pop takes this node down with its scene.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    // This may be the last reference, so no statement that uses the node may follow.
    release();
}

// The back key shares Cancel's path and its lock; null is fine as sender because Cancel does not
// read it.
void CMenuFirstCharaSelectConfirm::KeyBackClicked() {
    CallbackReleaseButton_Cancel(nullptr);
}

// Locks the screen, then plays the balloon's entry in a second, empty dialog shown after the
// first. The wait begins when the entry ends, or at once if there is no balloon to play.
void CMenuFirstCharaSelectConfirm::CallbackReleaseButton_OK(eng::Ref* sender) {
    if (mLocked) return;
    mLocked = true;
    CAppSound::PlaySE(kSoundOK, false);
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) mBalloonDialog = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
    // Dialog, balloon and layer are all needed. dialogs is non-null inside the branch, since
    // mBalloonDialog can only come from it.
    if (mBalloonDialog && mBalloon && mBalloonDialog->GetUILayer()) {
        dialogs->show(mBalloonDialog, true, true);
        mBalloonDialog->GetUILayer()->addWidget(mBalloon);
        mBalloon->setVisible(true);
        mBalloon->setEnabled(true);
        mBalloon->setScale(0.0f);
        mBalloon->setRotation(kBalloonStartRotation);
        // Scale and rotation run together for the same 0.4 s; the back-out ease carries them a
        // little past their targets (scale 1, 10 degrees) before they settle.
        auto* entry = eng::EaseBackOut::create(
            eng::Spawn::create({eng::ScaleTo::create(kBalloonSeconds, 1.0f),
                                eng::RotateTo::create(kBalloonSeconds, kBalloonEndRotation)}));
        // The lambda holds a bare this. That holds up because Terminate stops the balloon's
        // actions before the node is gone.
        mBalloon->runAction(
            eng::Sequence::create({entry, eng::CallFunc::create([this] { CallbackFinishBalloonIn(); })}));
    } else {
        // Without the balloon the wait still leads on.
        CallbackFinishBalloonIn();
    }
    // Runs for both branches above, so the buttons shrink away in 0.2 s whether or not a balloon
    // appears.
    for (eng::ui::Button* button : {mButtonOK, mButtonCancel}) {
        if (!button) continue;
        button->setTouchEnabled(false);
        button->runAction(eng::ScaleTo::create(kButtonShrinkSeconds, 0.0f));
    }
}

// Starts the wait. The timer is zeroed here and not at OK, so the full wait counts from the end of
// the balloon's entry.
void CMenuFirstCharaSelectConfirm::CallbackFinishBalloonIn() {
    mState = &CMenuFirstCharaSelectConfirm::StateBalloonWait;
    mTimer = 0.0f;
    scheduleUpdate();
}

// Adds the frame's time before running the state, so the state sees a timer that includes the
// current frame.
void CMenuFirstCharaSelectConfirm::update(float dt) {
    mTimer += dt;
    if (mState) (this->*mState)();
}

void CMenuFirstCharaSelectConfirm::StateBalloonWait() {
    // Strictly longer than the wait: with frames of 0.5 s the fourth update reaches 2.0 and still
    // returns, and the fifth, at 2.5, goes on.
    if (mTimer <= kBalloonWait) return;
    // Unscheduling and clearing the state make this a one-time step; otherwise each further frame
    // would start another fade.
    unscheduleUpdate();
    mState = nullptr;
    if (CFadeST* fade = CFadeST::mpInstance) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime,
                   eng::CallFunc::create(
                       this, eng::CallFuncSelector(&CMenuFirstCharaSelectConfirm::CallbackFadeOut)));
    } else {
        CallbackFadeOut();
    }
}

void CMenuFirstCharaSelectConfirm::CallbackFadeOut() {
    // Copied up front because the card is added after the pops, when members are no longer to be
    // read.
    const unsigned chara = mChara;
    CUserData* user = User();
    if (user) user->mStatus.mCardDeckNo = 0;
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The pops below take this node down with its scene: nothing of it is touched after them.
    retain();
    if (scenes) scenes->_PopRepeatStable(kMenuScene, eng::Node::create());
    // Runs between the pops and the next scene, so textures that only the departed scenes used can
    // go before new ones are wanted.
    CResourceManager::CleanupUnUsedTextureResource();
    if (scenes) scenes->_State(kNextScene, nullptr, true);
    if (user) {
        // Emptied first, so the starter is added to a list that holds no earlier cards; chara 1,
        // for example, adds kFirstCharaId[1].
        user->mCard.mCardList.clear();
        user->mCard.AddDefaultCard(0, CUIFirstCharaSelect::kFirstCharaId[chara]);
    }
    // Counterpart of the cover fade begun in StateBalloonWait; without it the screen would stay
    // black.
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    release();
}

void CMenuFirstCharaSelectConfirm::Terminate() {
    unscheduleUpdate();
    if (mBalloon) {
        // Stopping the actions comes first: a pending entry would otherwise still call back into
        // this node. The balloon also leaves its layer before the dialog that owns the layer is
        // destroyed below.
        mBalloon->stopAllActions();
        mBalloon->removeFromParent();
        mBalloon->release();
        mBalloon = nullptr;
    }
    if (mEffect) {
        mEffect->Terminate();
        mEffect->removeFromParent();
        mEffect->release();
        mEffect = nullptr;
    }
    if (mCharaTexture) {
        mCharaTexture->release();
        mCharaTexture = nullptr;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // Looping over the members' addresses lets the loop null the members themselves. The balloon
    // dialog goes before the hero dialog; if the manager is already gone, the pointers are just
    // dropped.
    for (CAppModalUI2** dialog : {&mBalloonDialog, &mDialog}) {
        if (!*dialog) continue;
        if (dialogs) dialogs->DestroyModalUI(*dialog);
        *dialog = nullptr;
    }
}
