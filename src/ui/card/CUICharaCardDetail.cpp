/*
 * Shows one card in a modal dialog, either a card the player owns or one described by its id and
 * levels. Both ways first open the dialog and look up its widgets, then make the card, hang it in
 * the dialog and fill in the level, experience, skill, passive and lock parts. Button releases go
 * to the delegate as command words; the panel does not close itself. The panel holds its own
 * reference to the card and destroys the dialog when it ends.
 */
#include "ui/card/CUICharaCardDetail.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

// The two halves of the passive line; SetPassiveParam puts the value between them.
const char* const gCharaMenu_Detail_Passive_Text1Of2 = "ＡＴＫ";
const char* const gCharaMenu_Detail_Passive_Text2Of2 = "アップ";

namespace {

constexpr const char* kLogTag = "CUICharaCardDetail";

// A widget that is not an ImageView is left alone.
void SetImage(eng::ui::Widget* widget, const std::string& path) {
    if (auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(widget))
        CAppUIUtil::SetTextureWithFile(image, path.c_str());
}

}  // namespace

CUICharaCardDetail* CUICharaCardDetail::create(CUIDelegate* delegate, const tUserCardOne* card,
                                               bool notSeen) {
    auto* panel = new CUICharaCardDetail();
    // On failure the release runs the destructor, whose Terminate also takes down a dialog that
    // was already opened.
    if (!panel->InitOwned(delegate, card, notSeen)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaCardDetail* CUICharaCardDetail::create(CUIDelegate* delegate, const char* cardId, unsigned level,
                                               bool isNew, unsigned skillLevel, unsigned passiveLevel) {
    auto* panel = new CUICharaCardDetail();
    if (!panel->InitById(delegate, cardId, level, isNew, skillLevel, passiveLevel)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaCardDetail::~CUICharaCardDetail() {
    Terminate();
}

// Experience needed for the next level: level 5 of 50 asks for NeedExp(6), level 49 for
// NeedExp(50). Returns 0 at the maximum or without a master record, which SetExp shows as a full
// bar.
unsigned CUICharaCardDetail::NeedFor(const CCard& card, unsigned level, unsigned max) {
    const tCardParam* master = card.GetParam();
    if (!master || max == 0 || level >= max) return 0;
    return master->NeedExp(std::min(level, max - 1) + 1);
}

// The card record is kept as a pointer, not copied, so it must stay valid while the panel uses it.
bool CUICharaCardDetail::InitOwned(CUIDelegate* delegate, const tUserCardOne* card, bool notSeen) {
    mDelegate = delegate;
    mUserCard = card;
    if (!card) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no card to show");
        return false;
    }
    // The dialog comes before the card because SetCard and the other setters write into widgets
    // found in it.
    if (!CreateModalDialog()) return false;
    mCardWidget = CCard::create(const_cast<tUserCardOne*>(card), false, false);
    if (!mCardWidget) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "card %s has no master record", card->mCardId.c_str());
        return false;
    }
    // The panel's own reference, given back in Terminate. It keeps the card valid for the setters,
    // which read its master record through mCardWidget.
    mCardWidget->retain();
    SetCard(mCardWidget);
    const tCardParam* master = mCardWidget->GetParam();
    // The maximum level follows from the card's rarity; without a master record it is 0, so the
    // card counts as fully levelled.
    const unsigned max = master ? tRareParam::MaxLevel(master->Rare()) : 0;
    const unsigned level = static_cast<unsigned>(card->mLevel);
    SetLevel(level, max);
    if (level < max) {
        SetExp(static_cast<unsigned>(card->mExp), NeedFor(*mCardWidget, level, max));
    } else {
        // A need of 0 tells SetExp that there is no next level.
        SetExp(0, 0);
    }
    SetSkillParam(static_cast<unsigned>(card->mSkillLevel));
    SetPassiveParam(static_cast<unsigned>(card->mPassiveLevel));
    // An owned card can be locked, so the star matching its current state is shown and can be
    // pressed.
    SetLockButton(true, card->mIsLock, true);
    SetNew(notSeen);
    return true;
}

// Makes the panel for a card given only by id, with no owned record behind it. The levels come
// from the caller, and a null or unknown id fails after the dialog has opened.
bool CUICharaCardDetail::InitById(CUIDelegate* delegate, const char* cardId, unsigned level, bool isNew,
                                  unsigned skillLevel, unsigned passiveLevel) {
    mDelegate = delegate;
    if (!CreateModalDialog()) return false;
    mCardWidget = cardId ? CCard::createFromCardId(cardId, 1, isNew, false, false) : nullptr;
    if (!mCardWidget) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "card %s has no master record",
                       cardId ? cardId : "(null)");
        return false;
    }
    mCardWidget->retain();
    SetCard(mCardWidget);
    const tCardParam* master = mCardWidget->GetParam();
    const unsigned max = master ? tRareParam::MaxLevel(master->Rare()) : 0;
    SetLevel(level, max);
    // There is no stored experience for such a card, so the bar starts at 0 unless the level is
    // already at the maximum.
    SetExp(0, NeedFor(*mCardWidget, level, max));
    SetSkillParam(skillLevel);
    SetPassiveParam(passiveLevel);
    SetNew(isNew);
    // With no owned record there is nothing to lock, so both stars are hidden.
    SetLockButton(false, false, false);
    return true;
}

// Opens the dialog and caches its widgets. It fails only without a manager or dialog; a widget
// absent from the layout stays null, and the setters skip it.
bool CUICharaCardDetail::CreateModalDialog() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no dialog manager");
        return false;
    }
    // Runs on the dialog, which Terminate destroys before this panel goes.
    auto* opened = eng::CallFunc::create([this] { CallbackOpenEndWindow(); });
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, true, opened);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the detail dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    for (int i = 0; i < kButtonNum; ++i) {
        // The order of kButtonNames matters: index 0 is the close button, 1 the star shown for a
        // locked card and 2 the one for an unlocked card.
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName(kButtonNames[i]));
        if (mButtons[i])
            mDialog->SetReleaseDelegate(kButtonNames[i], this,
                                        eng::CallFuncOSelector(&CUICharaCardDetail::CallbackReleaseButton));
    }
    mCardImage = mDialog->GetWidgetByName("image_card");
    mBulletImage = mDialog->GetWidgetByName("image_bullet");
    mNewImage = mDialog->GetWidgetByName("image_new");
    mAttributeImage = mDialog->GetWidgetByName("image_attribute");
    for (int i = 0; i < kLabelNum; ++i) mLabels[i] = mDialog->GetWidgetByName(kLabelNames[i]);
    mExpBar = mDialog->GetWidgetByName("bar_exp");
    // Without the scale-in (game speed 0) the open action never runs: open at once.
    if (!mDialog->IsEmerge()) CallbackOpenEndWindow();
    return true;
}

// Hangs the card in the image holder and fills in the texts that depend only on the master record,
// not on a level. Without a master record the title is blanked and the other texts are left as
// they are.
void CUICharaCardDetail::SetCard(CCard* card) {
    if (!card) return;
    const tCardParam* master = card->GetParam();
    if (mDialog)
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, master && master->Name() ? master->Name() : "");
    if (mCardImage) {
        mCardImage->addChild(card);
        // The scale is the holder's width over the art's side, so a holder half as wide as
        // kDetailArtSide gives 0.5.
        card->SetDetailsScale(mCardImage->getSize().width / kDetailArtSide);
        card->ChangeToDetails();
        card->setVisibles(true, false, true);
        const eng::Size size = mCardImage->getSize();
        card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
    }
    if (!master) return;
    // A null name is written as an empty string, which clears whatever the label held before.
    if (mLabels[kBullet]) CAppUIUtil::SetText(mLabels[kBullet], master->ShotName() ? master->ShotName() : "");
    std::string caption;
    master->ConvCaption(&caption);
    if (mLabels[kBullet1]) CAppUIUtil::SetText(mLabels[kBullet1], caption.c_str());
    // Without a bullet picture the image keeps its present texture. A path longer than 63
    // characters would be cut off by the buffer.
    if (master->BulletPicture()) {
        char path[64];
        std::snprintf(path, sizeof(path), "Card/Bullet/%s.png", master->BulletPicture());
        SetImage(mBulletImage, path);
    }
    if (mLabels[kSkill]) CAppUIUtil::SetText(mLabels[kSkill], master->SkillName() ? master->SkillName() : "");
    std::string skill;
    master->ConvSkillCaption(&skill);
    if (mLabels[kSkill1]) CAppUIUtil::SetText(mLabels[kSkill1], skill.c_str());
    const tPassiveParam* passive = master->pPassive();
    if (mLabels[kPassive])
        CAppUIUtil::SetText(mLabels[kPassive], passive && passive->Name() ? passive->Name() : "");
    char attribute[32];
    // The element number is padded to two digits, so element 3 loads "Card/zk03_L.png".
    std::snprintf(attribute, sizeof(attribute), "Card/zk%02d_L.png", static_cast<int>(master->Element()));
    SetImage(mAttributeImage, attribute);
}

// Shows level and maximum, and the attack the card has at that level. The attack needs
// mCardWidget, so the card must be set first.
void CUICharaCardDetail::SetLevel(unsigned level, unsigned max) {
    if (mLabels[kLv0]) CAppUIUtil::SetText(mLabels[kLv0], "", level);
    if (mLabels[kLv1]) CAppUIUtil::SetText(mLabels[kLv1], "", max);
    const tCardParam* master = mCardWidget ? mCardWidget->GetParam() : nullptr;
    if (master && mLabels[kBulletAttack])
        CAppUIUtil::SetText(mLabels[kBulletAttack], "", master->Attack(level));
}

// Shows progress to the next level, or the finished state when need is 0.
void CUICharaCardDetail::SetExp(unsigned exp, unsigned need) {
    auto* bar = eng::ui::WidgetAs<eng::ui::LoadingBar>(mExpBar);
    if (need != 0) {
        if (mLabels[kExp0]) CAppUIUtil::SetText(mLabels[kExp0], "", exp);
        if (mLabels[kExp1]) CAppUIUtil::SetText(mLabels[kExp1], "", need);
        // Switched on again here because the finished state below hides it.
        if (mLabels[kExpSlash]) mLabels[kExpSlash]->setEnabled(true);
        // Computed in 64 bits, since 100 times 50,000,000 would overflow 32. The division rounds
        // down: 30 of 120 gives 25, and 199 of 200 gives 99, so the bar fills only when the need
        // is met. Experience beyond the need is capped at 100.
        const unsigned long long percent = 100ull * exp / need;
        if (bar) bar->setPercent(static_cast<int>(std::min<unsigned long long>(percent, 100)));
        return;
    }
    // No next level: the numbers and the slash disappear and the bar is full.
    if (mLabels[kExp0]) CAppUIUtil::SetText(mLabels[kExp0], "");
    if (mLabels[kExp1]) CAppUIUtil::SetText(mLabels[kExp1], "");
    if (mLabels[kExpSlash]) mLabels[kExpSlash]->setEnabled(false);
    if (bar) bar->setPercent(100);
}

void CUICharaCardDetail::SetSkillParam(unsigned level) {
    const tCardParam* master = mCardWidget ? mCardWidget->GetParam() : nullptr;
    if (!master) return;
    if (mLabels[kSkillLv]) {
        // SkillTurnCut serves as the highest skill level here; from it on the label reads "MAX"
        // instead of a number. The turn count below is still looked up with the level itself.
        if (level >= master->SkillTurnCut()) {
            CAppUIUtil::SetText(mLabels[kSkillLv], "MAX");
        } else {
            CAppUIUtil::SetText(mLabels[kSkillLv], "", level);
        }
    }
    if (mLabels[kSkillTurn]) CAppUIUtil::SetText(mLabels[kSkillTurn], "", master->SkillTurn(level));
}

// Shows the passive level, as "MAX" from kPassiveMax on, and the bonus text built from the
// master's value at that level.
void CUICharaCardDetail::SetPassiveParam(unsigned level) {
    const tCardParam* master = mCardWidget ? mCardWidget->GetParam() : nullptr;
    if (!master) return;
    if (mLabels[kPassiveLv]) {
        if (level >= kPassiveMax) {
            CAppUIUtil::SetText(mLabels[kPassiveLv], "MAX");
        } else {
            CAppUIUtil::SetText(mLabels[kPassiveLv], "", level);
        }
    }
    if (mLabels[kPassive1]) {
        const std::string text = std::string(gCharaMenu_Detail_Passive_Text1Of2) +
                                 std::to_string(master->Passive(level)) + gCharaMenu_Detail_Passive_Text2Of2;
        CAppUIUtil::SetText(mLabels[kPassive1], text.c_str());
    }
}

void CUICharaCardDetail::SetNew(bool) {
    if (mNewImage) mNewImage->setVisible(false);
}

// Shows one star at a time: a locked card enables button 1 and disables button 2, an unlocked one
// the reverse. If either button is absent from the layout, neither is touched.
void CUICharaCardDetail::SetLockButton(bool show, bool locked, bool bright) {
    eng::ui::Button* on = mButtons[1];
    eng::ui::Button* off = mButtons[2];
    if (!on || !off) return;
    if (!show) {
        on->setEnabled(false);
        off->setEnabled(false);
        return;
    }
    on->setEnabled(locked);
    off->setEnabled(!locked);
    CAppUIUtil::SetButtonBright(on, bright);
    CAppUIUtil::SetButtonBright(off, bright);
    // A dark star is inert.
    on->setTouchEnabled(bright);
    off->setTouchEnabled(bright);
}

// Turns a button release into a sound and a command word. A null sender or one that is not a
// button fails the cast and is ignored, as is a release without a delegate.
void CUICharaCardDetail::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!mDelegate || !button) return;
    if (button == mButtons[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        mDelegate->callbackMenu(kWordClose);
    } else if (button == mButtons[1] || button == mButtons[2]) {
        CAppSound::PlaySE(kSoundSelect, false);
        mDelegate->callbackMenu(kWordLock);
    }
}

// Reached when the open action ends, or directly from CreateModalDialog when there is no scale-in.
// It stops the widgets inside the card image from taking touches and ends the busy state.
void CUICharaCardDetail::CallbackOpenEndWindow() {
    if (mCardImage) CAppUIUtil::TouchEnableDescendants(mCardImage, false);
    mBusy = false;
}

// Can be called more than once: each pointer is cleared after its use, so the destructor's call
// finds nothing left to do after an earlier one.
void CUICharaCardDetail::Terminate() {
    if (mCardWidget) {
        mCardWidget->release();
        mCardWidget = nullptr;
    }
    if (mDialog) {
        // The manager is looked up again because it may already be gone; then the dialog is only
        // forgotten.
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
}
