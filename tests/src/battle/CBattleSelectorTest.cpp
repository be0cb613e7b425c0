// The bullet selector: the raised selection, the usable mask, skill buttons by charge state, long taps
// and showing without the card buttons.
#include <gtest/gtest.h>

#include "BattleDisplayFixture.h"
#include "FakeUIDelegate.h"
#include "battle/CBattleCockpit0.h"
#include "effect/CCard.h"
#include "engine/ui/UIControls.h"

namespace {

using Selector = CBattleCockpit0::CBulletSelector;

// Six slots with the two cards taking turns: even slots hold the card with a skill bullet, odd
// slots the one without. The tests lean on this pattern, taking slot 0 as the skill slot and slot
// 1 as the plain one.
class BulletSelectorTest : public battle_testing::BattleDisplayTest {
protected:
    void SetUp() override {
        BattleDisplayTest::SetUp();
        battle_testing::LoadRows(mData, eMasterTable::kCard1, R"([
            {"id":"cd0001","picture":"cd0001","skillBulletId":"tm0001"},
            {"id":"cd0002","picture":"cd0002"}])");
        for (int i = 0; i < 6; ++i) {
            tCardParamEx card;
            card.mParam = tCardParam::Find(i % 2 ? "cd0002" : "cd0001");
            card.mLevel = 1;
            mCards.Add(card);
        }
        mCockpit = new CBattleCockpit0();
        mCockpit->init();
        scene()->addChild(mCockpit);
        // The scene's child list now holds the cockpit, so the creation reference is given back.
        // The raw pointer stays good until TearDown removes the node.
        mCockpit->release();
        mCockpit->_InitializeSelector(&mDelegate, mCards);
        mSelector = mCockpit->GetSelector();
        mSelector->Show(true, true);
    }
    void TearDown() override {
        // The cockpit leaves the scene before the base fixture takes its own things down, and
        // while the delegate it was given still exists.
        mCockpit->removeFromParentAndCleanup(true);
        BattleDisplayTest::TearDown();
    }
    // Height of a slot's button. Selection shows as a 25-unit rise of the button, so the tests
    // compare these values.
    float Y(unsigned slot) const { return mSelector->mSlots[slot].mButton->getPositionY(); }

    CResourceData mData;
    CBattleCockpit0::tCards mCards;
    battle_testing::FakeUIDelegate mDelegate;
    CBattleCockpit0* mCockpit = nullptr;
    Selector* mSelector = nullptr;
};

// A set bit blocks its slot. With count bullets to hand, the slots from count upward are blocked:
// count 2 leaves slots 0 and 1 free and gives 0x3C, count 0 blocks all six.
TEST_F(BulletSelectorTest, TheMaskTable) {
    const unsigned expected[] = {0x3F, 0x3E, 0x3C, 0x38, 0x30, 0x20, 0};
    for (unsigned count = 0; count <= 6; ++count)
        EXPECT_EQ(CBattleCockpit0::NumBulletMask(count), expected[count]);
    // A count above six blocks nothing. 40 is also wider than a 32-bit shift allows, so the count
    // can't be used as a shift unchecked.
    EXPECT_EQ(CBattleCockpit0::NumBulletMask(40), 0u);
}

// Each card sits on its button: the card picture's centre is the button's centre, not its corner.
TEST_F(BulletSelectorTest, EachCardIsCentredOnItsButton) {
    for (unsigned slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        const Selector::stBulletData& data = mSelector->mSlots[slot];
        ASSERT_NE(data.mCard, nullptr);
        ASSERT_NE(data.mCard->GetCardButton(), nullptr);
        const eng::Size size = data.mButton->getSize();
        // With a zero size the centre and the corner would be the same point, and the check below
        // would prove nothing.
        ASSERT_GT(size.width, 0.0f);
        const eng::Point button =
            data.mButton->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
        // The button and the card picture have different parents, so both centres are taken to
        // world space before they are compared.
        const eng::Point card = data.mCard->convertToWorldSpace(data.mCard->GetCardButton()->getPosition());
        EXPECT_NEAR(card.x, button.x, 0.5f);
        EXPECT_NEAR(card.y, button.y, 0.5f);
    }
}

TEST_F(BulletSelectorTest, SelectingRaisesTheCardAndMaskedTapsChangeNothing) {
    ASSERT_NE(mSelector->mSlots[0].mCard, nullptr);
    // Slot 0 is selected from the start, so the unselected slot 1 gives the resting height.
    const float low = Y(1);
    EXPECT_FLOAT_EQ(Y(0), low + 25.0f);
    mSelector->SelectCard(mSelector->mSlots[2].mButton);
    EXPECT_EQ(mCockpit->GetBullet(0), 2u);
    EXPECT_FLOAT_EQ(Y(2), low + 25.0f);
    EXPECT_FLOAT_EQ(Y(0), low);
    // Just one pull: the starting selection of slot 0 was not reported to the delegate.
    EXPECT_EQ(mDelegate.pulls, std::vector<unsigned>({2}));

    mCockpit->SetBullet(0, 3, 0x38, false);  // slot 3 is masked: the selection stays
    EXPECT_EQ(mCockpit->GetBullet(0), 2u);
    EXPECT_EQ(mDelegate.pulls.size(), 1u);
    // SetBullet kept its mask although it refused the slot: 0x38 has bits 3, 4 and 5 set, so a tap
    // on slot 4 is refused too.
    mSelector->SelectCard(mSelector->mSlots[4].mButton);
    EXPECT_EQ(mCockpit->GetBullet(0), 2u);
    EXPECT_FLOAT_EQ(Y(4), low);

    // Two bullets left give the mask 0x3C, which blocks the selected slot 2. The selection goes
    // back to slot 0, and this change is reported as a pull.
    mCockpit->ResetBullet(0, 2);
    EXPECT_EQ(mCockpit->GetBullet(0), 0u);
    EXPECT_EQ(mSelector->mMask, 0x3Cu);
    EXPECT_EQ(mDelegate.pulls.back(), 0u);
    EXPECT_FLOAT_EQ(Y(0), low + 25.0f);
    EXPECT_FLOAT_EQ(Y(2), low);
    // Slot 1 with an empty mask would be accepted on side 0, so an unchanged selection shows that
    // the side is what stops it.
    mCockpit->SetBullet(1, 1, 0, false);  // the enemy side: nothing
    EXPECT_EQ(mCockpit->GetBullet(0), 0u);
}

TEST_F(BulletSelectorTest, SkillButtonsFollowTheChargeAndReachTheBattle) {
    const Selector::stBulletData& skill = mSelector->mSlots[0];
    const Selector::stBulletData& plain = mSelector->mSlots[1];
    mCockpit->Skill(0, 3);
    // Zero means ready, yet slot 1 has no skill, so neither of its skill buttons may appear.
    mCockpit->Skill(1, 0);
    EXPECT_FALSE(skill.mSkillOn->isVisible());
    EXPECT_TRUE(skill.mSkillOff->isVisible());
    EXPECT_EQ(battle_testing::TextOf(skill.mSkillOffLabel), "あと3");
    EXPECT_FALSE(plain.mSkillOn->isVisible());
    EXPECT_FALSE(plain.mSkillOff->isVisible());

    // A charging slot's button and long tap still ask for the skill; a card without one does nothing.
    mSelector->callbackSelectSkill(skill.mSkillOff);
    mSelector->callbackSelectSkill(skill.mButton);
    mSelector->callbackSelectSkill(plain.mButton);
    // Two entries for three calls: both come from slot 0, and the plain card's tap adds none.
    EXPECT_EQ(mDelegate.skills, std::vector<unsigned>({0, 0}));
    EXPECT_TRUE(skill.mButton->isLongTapEnabled());
    EXPECT_FLOAT_EQ(skill.mButton->getLongTapThreshold(), 0.5f);

    mCockpit->Skill(0, 0);
    EXPECT_TRUE(skill.mSkillOn->isVisible());
    EXPECT_FALSE(skill.mSkillOff->isVisible());
    EXPECT_TRUE(skill.mReady->isVisible());
    eng::ActionInterval* pulse = skill.mPulse;
    ASSERT_NE(pulse, nullptr);
    // Repeating the ready state must keep the running pulse. A second action on the same button
    // would scale it twice over.
    mCockpit->Skill(0, 0);
    EXPECT_EQ(skill.mPulse, pulse);
    EXPECT_EQ(skill.mSkillOn->numberOfRunningActions(), 1u);
    Run(1.1f);
    EXPECT_GT(skill.mSkillOn->getScale(), 1.0f);
    // Back to charging in mid-pulse: scale and opacity must return to their full resting values,
    // or the next ready state would start from a half-played pulse.
    mCockpit->Skill(0, 2);
    EXPECT_FLOAT_EQ(skill.mSkillOn->getScale(), 1.0f);
    EXPECT_EQ(skill.mSkillOnPicture->getOpacity(), 255);
}

TEST_F(BulletSelectorTest, ShowingWithoutButtonsKeepsTheSelectorAndItsCaption) {
    // Slot 0 is made ready first, so that its skill button has something to hide.
    mCockpit->Skill(0, 0);
    mSelector->Show(true, false);
    EXPECT_TRUE(mSelector->isVisible());
    EXPECT_TRUE(mSelector->mCaption->isVisible());
    for (const Selector::stBulletData& slot : mSelector->mSlots) {
        EXPECT_FALSE(slot.mButton->isVisible());
        // Hiding is not enough here: the buttons must also stop taking touches.
        EXPECT_FALSE(slot.mButton->isTouchEnabled());
        EXPECT_FALSE(slot.mSkillOn->isVisible());
    }
    mSelector->Show(true, true);
    EXPECT_TRUE(mSelector->mSlots[3].mButton->isVisible());
    EXPECT_TRUE(mSelector->mSlots[0].mSkillOn->isVisible());  // the ready state re-applied
    mSelector->Show(false, false);
    EXPECT_FALSE(mSelector->isVisible());
}

TEST_F(BulletSelectorTest, EmptySlotsStayHidden) {
    CBattleCockpit0::tCards two;
    two.Add(mCards[0]);
    two.Add(mCards[1]);
    mCockpit->_InitializeSelector(&mDelegate, two);
    // The selector is fetched again after the second initialisation instead of relying on the
    // pointer from SetUp.
    Selector* selector = mCockpit->GetSelector();
    selector->Show(true, true);
    EXPECT_TRUE(selector->mSlots[1].mButton->isVisible());
    EXPECT_FALSE(selector->mSlots[2].mButton->isVisible());
    EXPECT_EQ(selector->mSlots[2].mCard, nullptr);
}

// A slot whose card has no master row has no button to select: the selection starts on the first slot
// with a card, SetBullet passes over slots without one, and with no card at all the selection reads 0,
// never a slot number from an untagged button.
TEST_F(BulletSelectorTest, ASlotWithoutACardIsSkipped) {
    // Slots 0 and 2 get no card, slot 1 the plain card and slot 3 the skill card.
    CBattleCockpit0::tCards cards;
    cards.Add(tCardParamEx{});
    cards.Add(mCards[1]);
    cards.Add(tCardParamEx{});
    cards.Add(mCards[0]);
    mCockpit->_InitializeSelector(&mDelegate, cards);
    mSelector = mCockpit->GetSelector();
    mSelector->Show(true, true);
    const float low = Y(0);
    EXPECT_EQ(mCockpit->GetBullet(0), 1u);
    EXPECT_FLOAT_EQ(Y(1), low + 25.0f);

    // Cleared so that the list checked below holds just the three changes that follow.
    mDelegate.pulls.clear();
    mSelector->SelectCard(mSelector->mSlots[3].mButton);
    mCockpit->ResetBullet(0, 4);  // slot 0 is usable but has no card: the next one with a card
    EXPECT_EQ(mCockpit->GetBullet(0), 1u);
    // 0x31 blocks slots 0, 4 and 5. Slot 2 is free but has no card, so the selection moves on to
    // slot 3.
    mCockpit->SetBullet(0, 2, 0x31, false);
    EXPECT_EQ(mCockpit->GetBullet(0), 3u);
    EXPECT_EQ(mDelegate.pulls, (std::vector<unsigned>{3, 1, 3}));
    EXPECT_FLOAT_EQ(Y(3), low + 25.0f);
    EXPECT_FLOAT_EQ(Y(1), low);
    EXPECT_FLOAT_EQ(Y(0), low);
    EXPECT_FLOAT_EQ(Y(2), low);

    mCockpit->_InitializeSelector(&mDelegate, CBattleCockpit0::tCards{});
    EXPECT_EQ(mCockpit->GetBullet(0), 0u);
    // A count of 0 blocks all slots as well, and the selection still reads 0.
    mCockpit->ResetBullet(0, 0);
    EXPECT_EQ(mCockpit->GetBullet(0), 0u);
}

}  // namespace
