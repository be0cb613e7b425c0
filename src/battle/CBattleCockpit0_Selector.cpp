// The cockpit's bullet selector: card buttons with the raised selection, the usable mask, and each
// card's skill buttons that count the charge turns down or pulse when the skill is ready.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/CAppFontCode.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleUIDelegate.h"
#include "effect/CCard.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/ui/UIControls.h"

namespace {

constexpr const char* kSelectSound = "Sound/se/SE_SELECT.mp3";
constexpr const char* gBattleSkillText = "あと%d";
// The ready skill button waits this long between its pulses, seconds; the pulse (grow, shrink) and
// its picture's glow (fade out, back) follow the battle tuning.
constexpr float kPulseWait = 1.0f;
// The tuning is copied into these constants once, when this file's globals are initialised, so a
// later change to the tuning does not reach the pulse or the glow.
const CBattleSetting::tSkillExpressParam& gExpress = CBattleSetting::gSkillExpressParam;
const float kPulseUpTime = gExpress.mGrowTime;
const float kPulseUpScale = gExpress.mGrownScale;
const float kPulseDownTime = gExpress.mShrinkTime;
const float kPulseDownScale = gExpress.mRestScale;
const float kGlowOutTime = gExpress.mFadeDownTime;
// The cap comes before the narrowing to eight bits: 300 becomes 255 here, where a bare cast would
// wrap it to 44.
const uint8_t kGlowOutOpacity = static_cast<uint8_t>(std::min<uint32_t>(gExpress.mDimOpacity, 255));
const float kGlowInTime = gExpress.mFadeUpTime;
// This value is a float, so it is bounded on both sides. Converting a float outside the target's
// range to an integer is undefined, and a fraction is cut off.
const uint8_t kGlowInOpacity = static_cast<uint8_t>(std::clamp(gExpress.mFullOpacity, 0.0f, 255.0f));

// Visibility and touch change together, so a hidden button does not keep taking presses. A null
// widget is skipped, which lets callers pass buttons the layout does not have.
void ShowTouch(eng::ui::Widget* widget, bool on) {
    if (!widget) return;
    widget->setVisible(on);
    widget->setTouchEnabled(on);
}

// Keeps `action` in `slot` (retained) the first time; later calls reuse it.
eng::ActionInterval* Keep(eng::ActionInterval*& slot, eng::ActionInterval* (*make)()) {
    if (!slot) {
        slot = make();
        // This reference belongs to the slot and keeps the action alive after stopAllActions drops
        // it from the widget. The selector's destructor gives it back.
        slot->retain();
    }
    return slot;
}

eng::ActionInterval* MakePulse() {
    // The cycle ends at the rest scale, the same scale Turn sets when it stops the pulse, so each
    // round starts from where the last one ended.
    return eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(kPulseWait), eng::ScaleTo::create(kPulseUpTime, kPulseUpScale),
        eng::ScaleTo::create(kPulseDownTime, kPulseDownScale)));
}

eng::ActionInterval* MakeGlow() {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeTo::create(kGlowOutTime, kGlowOutOpacity),
                              eng::FadeTo::create(kGlowInTime, kGlowInOpacity)));
}

}  // namespace

// Switches the slot between two states: at 0 the "on" button shows and pulses, at any other count
// the "off" button shows with the turns left. Turn(3) writes 3 into the label; a following Turn(0)
// swaps the buttons and shows the ready mark. A slot without a skill hides both buttons and leaves
// mTurns as it was.
void CBattleCockpit0::CBulletSelector::stBulletData::Turn(int turns) {
    if (!mHasSkill) {
        ShowTouch(mSkillOn, false);
        ShowTouch(mSkillOff, false);
        return;
    }
    // Remembered so that Show can restore the same state after the buttons were hidden.
    mTurns = turns;
    if (turns == 0) {
        ShowTouch(mSkillOn, true);
        ShowTouch(mSkillOff, false);
        if (mReady) mReady->setVisible(true);
        if (mSkillOn) {
            // Turn(0) can come again while the pulse is running, for example through Show. The
            // slot keeps a single action object, so it has to be stopped before it is run again.
            mSkillOn->stopAllActions();
            mSkillOn->runAction(Keep(mPulse, MakePulse));
        }
        if (mSkillOnPicture) {
            mSkillOnPicture->stopAllActions();
            mSkillOnPicture->runAction(Keep(mGlow, MakeGlow));
        }
        return;
    }
    ShowTouch(mSkillOn, false);
    ShowTouch(mSkillOff, true);
    if (mReady) mReady->setVisible(false);
    if (mSkillOffLabel) {
        char text[32];
        snprintf(text, sizeof text, gBattleSkillText, turns);
        CAppUIUtil::SetText(mSkillOffLabel, CAppFontCode::SJis2Utf8(text));
    }
    if (mSkillOn) {
        // Stopping can catch the button in mid-pulse, so its scale is put back to rest by hand;
        // the picture's opacity below is restored for the same reason.
        mSkillOn->stopAllActions();
        mSkillOn->setScale(kPulseDownScale);
    }
    if (mSkillOnPicture) {
        mSkillOnPicture->stopAllActions();
        mSkillOnPicture->setOpacity(kGlowInOpacity);
    }
}

CBattleCockpit0::CBulletSelector::~CBulletSelector() {
    for (stBulletData& slot : mSlots) {
        if (slot.mPulse) slot.mPulse->release();
        if (slot.mGlow) slot.mGlow->release();
    }
}

void CBattleCockpit0::CBulletSelector::InitializeEx(eng::Node* parent, const tCards& cards) {
    Initialize(parent, kLayout, CAppTool::kResolutionLeft, 0);
    mCaption = Find("text_1");
    SetTouchPriority(kTouchPriority);
    const auto selectCard = static_cast<eng::SEL_CallFuncO>(&CBulletSelector::SelectCard);
    const auto selectSkill = static_cast<eng::SEL_CallFuncO>(&CBulletSelector::callbackSelectSkill);
    for (int i = 0; i < kSlots; ++i) {
        stBulletData& slot = mSlots[i];
        char name[32];
        snprintf(name, sizeof name, "button_icon_%d", i);
        slot.mButton = FindAs<eng::ui::Button>(name);
        snprintf(name, sizeof name, "button_on_%d", i);
        slot.mSkillOn = FindAs<eng::ui::Button>(name);
        snprintf(name, sizeof name, "button_off_%d", i);
        slot.mSkillOff = FindAs<eng::ui::Button>(name);
        for (eng::ui::Widget* widget :
             {static_cast<eng::ui::Widget*>(slot.mButton), static_cast<eng::ui::Widget*>(slot.mSkillOn),
              static_cast<eng::ui::Widget*>(slot.mSkillOff)}) {
            // Everything starts hidden. A slot without a card stays so, because Show skips it; the
            // others appear with Show(true, true).
            if (widget) widget->setVisible(false);
        }
        // A deck shorter than six and an entry with a null mParam are treated alike, as an empty
        // slot.
        const tCardParamEx* card = size_t(i) < cards.Num() && cards[i].mParam ? &cards[i] : nullptr;
        if (!card || !slot.mButton) continue;
        slot.mButton->setTag(i);
        slot.mButton->setTouchEnabled(true);
        slot.mButton->addReleaseEvent(this, selectCard);
        slot.mButton->setLongTapEnabled(true);
        slot.mButton->setLongTapThreshold(kLongTapSeconds);
        // A long press on the card asks for the skill through the same callback as the two skill
        // buttons. All three carry the slot number as their tag, which is how the callback finds
        // the slot.
        slot.mButton->addLongTapEvent(this, selectSkill);
        slot.mHasSkill = card->mParam->IsSkill();
        // On a repeated call the old card leaves the button first, so two cards never lie on top
        // of each other.
        if (slot.mCard) slot.mCard->removeFromParentAndCleanup(true);
        slot.mCard = CCard::createFromCardId(card->mParam->Id(), card->mLevel, false, true, false);
        if (slot.mCard) {
            // At the button's anchor point: the engine places a widget's children from its bottom-left
            // corner, so (0, 0) would centre the card on that corner.
            const eng::Point anchor = slot.mButton->getAnchorPoint();
            const eng::Size size = slot.mButton->getSize();
            // With a 100 by 120 button anchored at (0.5, 0.5), the card goes to (50, 60).
            slot.mCard->setPosition(eng::Point(size.width * anchor.x, size.height * anchor.y));
            slot.mCard->setScale(kCardScale);
            slot.mCard->setAnchorPoint(anchor);
            slot.mButton->addChild(slot.mCard);
        }
        snprintf(name, sizeof name, "image_button_on_%d", i);
        slot.mSkillOnPicture = slot.mSkillOn ? slot.mSkillOn->getChildByName(name) : nullptr;
        snprintf(name, sizeof name, "text_button_off_%d", i);
        slot.mSkillOffLabel = slot.mSkillOff ? slot.mSkillOff->getChildByName(name) : nullptr;
        snprintf(name, sizeof name, "image_select_%d", i);
        slot.mReady = slot.mButton->getChildByName(name);
        if (slot.mReady) slot.mReady->setVisible(false);
        for (eng::ui::Button* button : {slot.mSkillOff, slot.mSkillOn}) {
            if (!button) continue;
            button->setTag(i);
            button->setTouchEnabled(true);
            button->addReleaseEvent(this, selectSkill);
            button->setLongTapEnabled(true);
            button->setLongTapThreshold(kLongTapSeconds);
            button->addLongTapEvent(this, selectSkill);
        }
        if (!slot.mHasSkill) {
            ShowTouch(slot.mSkillOn, false);
            if (slot.mSkillOff) slot.mSkillOff->setVisible(false);
        }
    }
    // A deck whose first card is unknown starts on its first card that is known.
    const int first = UsableSlotFrom(0, 0);
    // With no usable slot this falls back to button 0, which may be null or untagged; Selected
    // then answers 0.
    mSelected = mSlots[first < 0 ? 0 : first].mButton;
    // MoveSelection lowers the old button by the same kRaise, so the selected button must always
    // be raised exactly once. The delegate is not told of this first selection.
    if (mSelected) mSelected->setPositionY(mSelected->getPositionY() + kRaise);
}

// The search wraps round. From slot 4 with mask 0x30 and a full deck, slots 4 and 5 are masked and
// the result is 0.
int CBattleCockpit0::CBulletSelector::UsableSlotFrom(unsigned slot, unsigned mask) const {
    for (unsigned step = 0; step < unsigned(kSlots); ++step) {
        const unsigned i = (slot + step) % unsigned(kSlots);
        if (mSlots[i].mCard && mSlots[i].mButton && (mask & (1u << i)) == 0) return int(i);
    }
    return -1;
}

void CBattleCockpit0::CBulletSelector::Show(bool visible, bool withButtons) {
    setVisible(visible);
    for (stBulletData& slot : mSlots) {
        if (!slot.mCard) continue;
        if (withButtons) {
            ShowTouch(slot.mButton, true);
            // Replays the stored count to decide which skill button returns. Before the first call
            // of Skill the count is 0, so a card with a skill shows as ready.
            slot.Turn(slot.mTurns);
        } else {
            ShowTouch(slot.mButton, false);
            ShowTouch(slot.mSkillOn, false);
            ShowTouch(slot.mSkillOff, false);
        }
    }
}

void CBattleCockpit0::CBulletSelector::MoveSelection(unsigned slot) {
    // Lowering comes before raising, so choosing the selected slot again leaves its height
    // unchanged; the delegate is still notified. The slot must be below kSlots, as it is not
    // checked here.
    if (mSelected) mSelected->setPositionY(mSelected->getPositionY() - kRaise);
    mSelected = mSlots[slot].mButton;
    if (mDelegate) mDelegate->setPullChara(slot);
    if (mSelected) mSelected->setPositionY(mSelected->getPositionY() + kRaise);
}

void CBattleCockpit0::CBulletSelector::SelectCard(eng::Ref* sender) {
    CAppSound::PlaySE(kSelectSound, false);
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button || button->getTag() < 0 || button->getTag() >= kSlots) return;
    const unsigned slot = unsigned(button->getTag());
    // A masked card cannot be selected, though the press has already played its sound.
    if (mMask & (1u << slot)) return;
    MoveSelection(slot);
}

void CBattleCockpit0::CBulletSelector::callbackSelectSkill(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button || button->getTag() < 0 || button->getTag() >= kSlots) return;
    const unsigned slot = unsigned(button->getTag());
    // A long press also arrives here from cards without a skill, and ends silently. Neither the
    // mask nor the remaining turns are checked, so the delegate receives requests for skills still
    // charging too.
    if (!mSlots[slot].mHasSkill) return;
    CAppSound::PlaySE(kSelectSound, false);
    if (mDelegate) mDelegate->CallbackSkill(slot);
}

void CBattleCockpit0::CBulletSelector::SetMask(unsigned slot, unsigned mask) {
    for (int i = 0; i < kSlots; ++i) {
        if (mSlots[i].mCard) mSlots[i].mCard->SetUse((mask & (1u << i)) == 0);
    }
    mMask = mask;
    // The selection stays where it is in these cases, even if the new mask covers the selected
    // slot. The range test has to come first, since shifting by 32 or more would be undefined.
    if (slot >= unsigned(kSlots) || (mask & (1u << slot)) != 0) return;
    const int usable = UsableSlotFrom(slot, mask);
    if (usable >= 0) MoveSelection(unsigned(usable));
}

unsigned CBattleCockpit0::CBulletSelector::Selected() const {
    // Only the buttons of slots with a card carry their slot number.
    const int tag = mSelected ? mSelected->getTag() : -1;
    return tag >= 0 && tag < kSlots ? unsigned(tag) : 0;
}

void CBattleCockpit0::_InitializeSelector(CBattleUIDelegate* delegate, const tCards& playerCards) {
    if (mSelector) mSelector->removeFromParentAndCleanup(true);
    mSelector = new CBulletSelector();
    mSelector->mDelegate = delegate;
    mSelector->InitializeEx(this, playerCards);
    // Gives up the reference from new, so mSelector is a plain pointer that does not keep the
    // selector alive.
    mSelector->autorelease();
}

void CBattleCockpit0::Skill(unsigned slot, int turns) {
    if (mSelector && slot < unsigned(CBulletSelector::kSlots)) mSelector->mSlots[slot].Turn(turns);
}

void CBattleCockpit0::SetBullet(int side, unsigned slot, unsigned mask, bool) {
    // Only the player's side, 0, has a selector; calls for the other side have no effect.
    if (side == 0 && mSelector) mSelector->SetMask(slot, mask);
}

void CBattleCockpit0::ResetBullet(int side, unsigned count) {
    // Asks for slot 0 with the first `count` slots usable. A count of 0 masks that slot as well,
    // so the selection does not move.
    SetBullet(side, 0, NumBulletMask(count), false);
}

unsigned CBattleCockpit0::GetBullet(unsigned) const {
    return mSelector ? mSelector->Selected() : 0;
}

unsigned CBattleCockpit0::NumBulletMask(unsigned count) {
    constexpr unsigned kAll = 0x3F;
    // For a count of 2, (1 << 2) - 1 is 3, and 0x3F without those bits is 0x3C: slots 2 to 5 are
    // masked. Answering 6 and more directly also keeps large counts out of the shift.
    return count >= 6 ? 0u : kAll & ~((1u << count) - 1u);
}
