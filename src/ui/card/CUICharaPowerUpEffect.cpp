/*
 * Shows the result of a power-up in a modal dialog that it creates, fills and destroys. Init opens
 * the dialog and finds its widgets; the setters then write into them. SetCard has to come first,
 * because the level, skill and passive texts are built from that card's parameters, and
 * SetSkillLevel and SetPassiveLevel have to come before SetLevel, which joins their lines into the
 * message. When the dialog has finished opening, the delegate is told and the success banner
 * starts. Effects are played on the dialog's own layer and are removed before the dialog goes.
 */
#include "ui/card/CUICharaPowerUpEffect.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "effect/CCard.h"
#include "effect/CEffectParticlePlayer.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaPowerUpEffect";
const eng::Point kScreenCentre(568.0f, 320.0f);

// A level at or above max reads "Lv.MAX": with a max of 10, level 9 gives "Lv.9" and level 10
// gives "Lv.MAX".
std::string LevelWord(unsigned level, unsigned max) {
    return level >= max ? std::string("Lv.MAX") : "Lv." + std::to_string(level);
}

// Going from 3 to 5 with a max of 5 gives the name and, on the next line, "Lv.3 → Lv.MAX". A null
// name becomes empty text, and snprintf cuts whatever exceeds the buffer.
std::string Line(const char* name, unsigned before, unsigned after, unsigned max) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, CUICharaPowerUpEffect::kSkillFormat, name ? name : "",
                  LevelWord(before, max).c_str(), LevelWord(after, max).c_str());
    return buffer;
}

}  // namespace

// Null when Init fails. Otherwise the panel is autoreleased, so a caller who wants to keep it must
// retain it.
CUICharaPowerUpEffect* CUICharaPowerUpEffect::create(CUIDelegate* delegate) {
    auto* panel = new CUICharaPowerUpEffect();
    if (!panel->Init(delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaPowerUpEffect::~CUICharaPowerUpEffect() {
    Terminate();
}

bool CUICharaPowerUpEffect::Init(CUIDelegate* delegate) {
    mDelegate = delegate;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // The action captures this, so the panel has to outlive the opening of its dialog.
    auto* openEnd = eng::CallFunc::create([this] { CallbaclkWindowOpenEnd(); });
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, true, openEnd)
                      : nullptr;
    // Also reached when there is no dialog manager, so past this point dialogs is known to be
    // non-null.
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mButton = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName(kButtonNames[0]));
    mCardButton = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName(kButtonNames[1]));
    for (int i = 0; i < kLabelNum; ++i) {
        mLabels[i] = mDialog->GetWidgetByName(kLabelNames[i]);
        // A missing label is logged and stays null in mLabels; it does not make Init fail.
        if (!mLabels[i]) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog lacks %s", kLabelNames[i]);
    }
    mBar = mDialog->GetWidgetByName("bar_exp");
    if (mButton) {
        mButton->setTouchEnabled(true);
        mButton->addReleaseEvent(this,
                                 eng::CallFuncOSelector(&CUICharaPowerUpEffect::CallbackReleaseButtonSkip));
    }
    CAppUIUtil::SetText(mLabels[kTextButton], kSkipText);
    return true;
}

void CUICharaPowerUpEffect::Terminate() {
    // Must come before DestroyModalUI, because the effects are children of the dialog's layer.
    // Each pointer is cleared once given back, so a second Terminate, such as the destructor's
    // after an explicit call, finds nothing to do.
    RemoveEffect();
    if (mCard) {
        mCard->release();
        mCard = nullptr;
    }
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
}

// The card is shown inside the dialog's card button, scaled to its size and centred, with touch
// off. It is retained as well, because the later setters read its parameters.
void CUICharaPowerUpEffect::SetCard(CCard* card) {
    if (!card) return;
    if (mCardButton) {
        mCardButton->addChild(card);
        const eng::Size size = mCardButton->getSize();
        card->SetReductionCardSize(size);
        card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
        mCardButton->setTouchEnabled(false);
    }
    card->setTouchEnables(false, false, false);
    const tCardParam* param = card->GetParam();
    CAppUIUtil::SetText(mLabels[kTextTitle], param && param->Name() ? param->Name() : "");
    if (mCard) mCard->release();
    mCard = card;
    mCard->retain();
}

void CUICharaPowerUpEffect::SetLevel(bool atMax, unsigned level) {
    mLevel = level;
    // The temporary string lives until the end of this statement, so its c_str() is valid during
    // the call but must not be kept in a variable.
    CAppUIUtil::SetText(mLabels[kTextLevel], atMax ? "MAX" : std::to_string(level).c_str());
    const tCardParam* param = mCard ? mCard->GetParam() : nullptr;
    if (!param) return;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, kMessageFormat, param->ShotName() ? param->ShotName() : "",
                  static_cast<int>(param->Attack(level)));
    std::string text = buffer;
    // The lines are read only now, so a passive or skill line set after this call appears only
    // when SetLevel is called again. The passive line goes above the skill line.
    if (mHasPassiveLine) text += mPassiveLine;
    if (mHasSkillLine) text += mSkillLine;
    CAppUIUtil::SetText(mLabels[kText1], text.c_str());
}

void CUICharaPowerUpEffect::SetExp(unsigned exp, unsigned need) {
    CAppUIUtil::SetText(mLabels[kTextExp], std::to_string(exp).c_str());
    CAppUIUtil::SetText(mLabels[kTextNeed], std::to_string(need).c_str());
    // Worked in 64 bits so that exp * 100 cannot overflow, and capped at 100. With 50 of 200 the
    // bar shows 25, with 300 of 200 it shows 100, and a need of 0 counts as full.
    const int percent =
        need == 0 ? 100 : static_cast<int>(std::min<uint64_t>(uint64_t{exp} * 100u / need, 100u));
    if (auto* bar = eng::ui::WidgetAs<eng::ui::LoadingBar>(mBar)) bar->setPercent(percent);
}

void CUICharaPowerUpEffect::SetSuccessType(unsigned type) {
    mSuccessType = std::min<unsigned>(type, kSuccessMax);
}

void CUICharaPowerUpEffect::SetSkillLevel(unsigned before, unsigned after, unsigned max) {
    const tCardParam* param = mCard ? mCard->GetParam() : nullptr;
    // An unchanged level adds no line, and without a card there is no name to show.
    if (!param || before == after) return;
    mSkillLine = Line(param->SkillName(), before, after, max);
    mHasSkillLine = true;
}

void CUICharaPowerUpEffect::SetPassiveLevel(unsigned before, unsigned after, unsigned max) {
    const tCardParam* param = mCard ? mCard->GetParam() : nullptr;
    const tPassiveParam* passive = param ? param->pPassive() : nullptr;
    if (!passive || before == after) return;
    mPassiveLine = Line(passive->Name(), before, after, max);
    mHasPassiveLine = true;
}

void CUICharaPowerUpEffect::SetButtonLabel(const char* text) {
    if (text) CAppUIUtil::SetText(mLabels[kTextButton], text);
}

// Returns the player with a reference of its own besides the layer's, so whoever drops it must
// both remove it from its parent and release it. Null when the dialog has no layer or the effect
// cannot be made.
CEffectParticlePlayer* CUICharaPowerUpEffect::Play(const char* name) {
    eng::ui::TouchGroup* layer = mDialog ? mDialog->GetUILayer() : nullptr;
    if (!layer) return nullptr;
    CEffectParticlePlayer::tEffectParam param;
    param.mName = name;
    param.mPosition = kScreenCentre;
    param.mScale = 1.0f;
    CEffectParticlePlayer* player = CEffectParticlePlayer::create(&param);
    if (!player) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the effect %s cannot be played", name);
        return nullptr;
    }
    layer->addChild(player);
    player->retain();
    return player;
}

void CUICharaPowerUpEffect::PlayLevelUpEffect() {
    // The earlier flash is taken down first, so repeated level-ups never stack effects on the
    // layer.
    if (mLevelUpEffect) {
        mLevelUpEffect->Terminate();
        mLevelUpEffect->removeFromParent();
        mLevelUpEffect->release();
        mLevelUpEffect = nullptr;
    }
    mLevelUpEffect = Play(kLevelUpEffect);
    ++mLevelUpCount;
}

void CUICharaPowerUpEffect::PlaySuccessTypeEffect() {
    if (mSuccessEffect) {
        mSuccessEffect->Terminate();
        mSuccessEffect->removeFromParent();
        mSuccessEffect->release();
        mSuccessEffect = nullptr;
    }
    char name[32];
    // The type counts from 0 and the effect names from 1: type 0 plays "ef972_01" and type 2 plays
    // "ef972_03". Number 00 is the level-up flash.
    std::snprintf(name, sizeof name, kSuccessEffectFormat, static_cast<int>(mSuccessType + 1));
    mSuccessEffect = Play(name);
    if (mSuccessEffect) mSuccessEffect->AddLoopPlayParam({-1, 20.0f, 21.0f});
}

void CUICharaPowerUpEffect::RemoveEffect() {
    // Walks over the addresses of the two members, so that clearing *effect resets the member
    // itself.
    for (CEffectParticlePlayer** effect : {&mLevelUpEffect, &mSuccessEffect}) {
        if (!*effect) continue;
        (*effect)->Terminate();
        (*effect)->removeFromParent();
        (*effect)->release();
        *effect = nullptr;
    }
}

void CUICharaPowerUpEffect::CallbaclkWindowOpenEnd() {
    if (mCardButton) CAppUIUtil::TouchEnableAllChildren(mCardButton, false);
    if (mDelegate) mDelegate->callbackMenu(kWordOpened);
    // Comes after the delegate's call, so a success type set in answer to kWordOpened still
    // decides which banner plays.
    PlaySuccessTypeEffect();
}

// The button sends the same word whether it is labelled skip or something else, so the delegate
// has to know which stage it is in.
void CUICharaPowerUpEffect::CallbackReleaseButtonSkip(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    if (mDelegate) mDelegate->callbackMenu(kWordOk);
}
