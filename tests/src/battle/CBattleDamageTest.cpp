// Damage and combo numbers and the scratch rewards in flight: texts, shakes, the ring, the batch stagger,
// the money pop and crediting.
#include "battle/CBattleDamage.h"

#include <gtest/gtest.h>

#include "BattleDisplayFixture.h"
#include "battle/CBattleScratchItem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TouchGroup.h"

namespace {

using battle_testing::TextOf;

class HitNumbersTest : public battle_testing::BattleDisplayTest {};

TEST_F(HitNumbersTest, DamageTextsFollowTheShareAndTheSign) {
    CBattleDamage damage;
    EXPECT_FALSE(damage.IsInitialized());
    damage.Initialize(scene(), 5);
    ASSERT_TRUE(damage.IsInitialized());
    struct Case {
        int value;
        float ratio;
        const char* number;
        const char* percent;
    };
    // Small shares get two decimals and a leading space, larger ones are whole: 0.004 gives "
    // 0.40%" and 0.12 gives "12%". Signs are dropped from both texts, so -45 at -0.5 reads "45"
    // and "50%". The share is passed in and not worked out from the value, as 7 with 0 shows.
    const Case cases[] = {{120, 0.004f, "120", " 0.40%"},
                          {300, 0.12f, "300", "12%"},
                          {-45, -0.5f, "45", "50%"},
                          {7, 0.0f, "7", " 0.00%"},
                          {9, 1.0f, "9", "100%"}};
    for (const Case& c : cases) {
        damage.Set(eng::Point(10, 20), c.value, c.ratio, false);
        EXPECT_EQ(TextOf(damage.Panel(0)->mNumber), c.number) << c.value;
        EXPECT_EQ(TextOf(damage.Panel(0)->mPercent), c.percent) << c.ratio;
    }
    EXPECT_EQ(damage.Panel(0)->getPosition(), eng::Point(10, 20));
}

TEST_F(HitNumbersTest, DamageShakesAndRestartsWhileAHealStaysStill) {
    CBattleDamage damage;
    damage.Initialize(scene(), 0);
    eng::ui::TouchGroup* layer = damage.Panel(0)->GetLayer();
    damage.Set(eng::Point(0, 0), 10, 0.1f, false);
    EXPECT_EQ(layer->numberOfRunningActions(), 1u);
    Run(0.5f);
    // The first shake would have ended 0.3 s into the next run. At 0.6 s one action is still
    // there, so the shake began anew, and a count of 1 shows the old one was replaced and not
    // joined. At 0.9 s it is over.
    damage.Set(eng::Point(0, 0), 10, 0.1f, false);  // restarts: a full 0.8 s from here
    Run(0.6f);
    EXPECT_EQ(layer->numberOfRunningActions(), 1u);
    Run(0.3f);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
    // The layer must end exactly where it began, or repeated hits would shift the number away from
    // its panel.
    EXPECT_EQ(layer->getPosition(), eng::Point(0, 0));

    damage.Set(eng::Point(0, 0), 10, 0.1f, true);
    EXPECT_EQ(damage.Panel(1)->GetLayer()->numberOfRunningActions(), 0u);
    EXPECT_TRUE(damage.Panel(1)->isVisible());
    EXPECT_TRUE(damage.Panel(1)->mShown);
    EXPECT_FALSE(damage.Panel(0)->mShown);
    // Show(true) brings back just the panel marked by the latest Set, here the heal, and leaves
    // the other one hidden.
    damage.Show(true);
    EXPECT_FALSE(damage.Panel(0)->isVisible());
    EXPECT_TRUE(damage.Panel(1)->isVisible());
    damage.Show(false);
    EXPECT_FALSE(damage.Panel(1)->isVisible());
    damage.Terminate();
    EXPECT_FALSE(damage.IsInitialized());
}

TEST_F(HitNumbersTest, TheSixthComboReusesTheFirstPanel) {
    CBattleCombo combo;
    combo.Initialize(scene(), 111, 5);
    // Five panels are used in a ring: combo n goes to panel (n - 1) % 5, so 1 to 5 fill panels 0
    // to 4 and 6 overwrites panel 0. A combo sits 16 above its point and starts at a quarter of
    // its size, growing once frames run.
    for (unsigned n = 1; n <= 6; ++n) combo.Set(eng::Point(float(n), 0), n);
    EXPECT_EQ(combo.at(0), combo.at(5));
    EXPECT_EQ(TextOf(combo.at(0)->mNumber), "6");
    EXPECT_EQ(combo.at(0)->getPosition(), eng::Point(6, 16));
    EXPECT_EQ(TextOf(combo.at(4)->mNumber), "5");
    EXPECT_FLOAT_EQ(combo.at(1)->getScale(), 0.25f);
    combo.Clear();
    for (unsigned i = 0; i < 5; ++i) EXPECT_FALSE(combo.at(i)->isVisible()) << i;
    // After the sixth combo panel 1 would be next in line. Once cleared, combo 1 is back on panel
    // 0.
    combo.Set(eng::Point(0, 0), 1);
    EXPECT_TRUE(combo.at(0)->isVisible());
    EXPECT_FALSE(combo.at(1)->isVisible());
}

// Counts the credits the items hand over.
struct Counter : CBattleScratchItem::ICounter {
    void AddTreasureBox() override { ++boxes; }
    void AddMoney() override { ++money; }
    void AddStar() override { ++stars; }
    int boxes = 0, money = 0, stars = 0;
};

class ScratchItemTest : public battle_testing::BattleDisplayTest {
protected:
    // Whether item i's picture has left its start point.
    bool Left(unsigned i) const {
        // The picture is null once an item has been credited, so it is tested before its position
        // is read.
        const auto* item = mItems.at(i);
        return item->mPicture && item->mPicture->getPosition() != item->mStart;
    }
    CBattleScratchItem mItems;
    Counter mCounter;
};

TEST_F(ScratchItemTest, ABatchLeavesOneStaggerApartOutsideTheScratchPhaseAndTogetherInsideIt) {
    mItems.Initialize(scene(), 0, 200);
    for (int i = 0; i < 3; ++i) mItems.Set(eng::Point(0, 0), eng::Point(300, 300), 5, nullptr, 0.2f);
    // The starts lie 0.3 s apart, and so do the three checks at 0.25, 0.55 and 0.85 s, so one more
    // item has left at each of them.
    Run(0.25f);
    EXPECT_TRUE(Left(0));
    EXPECT_FALSE(Left(1));
    Run(0.3f);
    EXPECT_TRUE(Left(1));
    EXPECT_FALSE(Left(2));
    Run(0.3f);
    EXPECT_TRUE(Left(2));

    mItems.Clear();
    // Must follow Clear, which puts the stagger back to 0.3 as the last check shows; set before
    // it, the 0 would be lost.
    mItems.SetStagger(0.0f);
    for (int i = 0; i < 3; ++i) mItems.Set(eng::Point(0, 0), eng::Point(300, 300), 5, nullptr, 0.2f);
    Run(0.25f);
    EXPECT_TRUE(Left(0) && Left(1) && Left(2));
    mItems.Clear();
    EXPECT_FLOAT_EQ(mItems.GetStagger(), 0.3f);
}

TEST_F(ScratchItemTest, LandedItemsAreCreditedByKindOnceAndIsPlayEndsBeforeTheCredit) {
    mItems.Initialize(scene(), 0, 10);
    mItems.SetStagger(0.0f);
    // Six items give four credits: two boxes, one money and one star. The two remaining kinds
    // count for nothing, yet their slots are freed like the others.
    const int kinds[] = {3, 4, 5, 6, 1, 0};
    for (int kind : kinds) mItems.Set(eng::Point(0, 0), eng::Point(100, 0), kind, nullptr, 0.0f);
    EXPECT_TRUE(mItems.IsPlay());
    Run(0.5f);
    mItems.Update(0.0f, &mCounter);
    EXPECT_EQ(mCounter.boxes + mCounter.money + mCounter.stars, 0);
    Run(0.4f);
    // Landing and crediting are separate steps, and the credit comes from Update. A caller that
    // stops updating as soon as IsPlay turns false loses the items that landed last.
    EXPECT_FALSE(mItems.IsPlay());  // all landed, not yet credited
    EXPECT_EQ(mItems.at(0)->mPicture->getPosition(), eng::Point(100, 0));
    mItems.Update(0.0f, &mCounter);
    EXPECT_EQ(mCounter.boxes, 2);
    EXPECT_EQ(mCounter.money, 1);
    EXPECT_EQ(mCounter.stars, 1);
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_EQ(mItems.at(i)->mPicture, nullptr) << i;
        EXPECT_EQ(mItems.at(i)->mKind, -1) << i;
    }
    // A credited slot has kind -1 and no picture, so a further Update cannot count it twice.
    mItems.Update(0.0f, &mCounter);
    EXPECT_EQ(mCounter.boxes, 2);
}

TEST_F(ScratchItemTest, AMoneyItemWithASpritePopsInPlace) {
    mItems.Initialize(scene(), 0, 4);
    eng::Sprite* coin = eng::Sprite::create();
    coin->setScale(2.0f);
    scene()->addChild(coin);  // kept past the frame
    // With a sprite the money ignores its target: it grows from the sprite's own scale of 2 and is
    // still at (40, 50) when done.
    mItems.Set(eng::Point(40, 50), eng::Point(300, 300), 4, coin, 0.0f);
    Run(0.15f);
    EXPECT_GT(mItems.at(0)->mPicture->getScale(), 2.0f);
    EXPECT_EQ(mItems.at(0)->mTrail, nullptr);
    Run(0.7f);
    EXPECT_FALSE(mItems.IsPlay());
    EXPECT_EQ(mItems.at(0)->mPicture->getPosition(), eng::Point(40, 50));
    mItems.Update(0.0f, &mCounter);
    EXPECT_EQ(mCounter.money, 1);

    // With a sprite a star pops first, then flies with its trail.
    mItems.Set(eng::Point(40, 50), eng::Point(300, 300), 5, coin, 0.0f);
    // Update credited the coin without ending the batch, so the star takes slot 1 and waits its
    // stagger. It flies from 1.1 s on, and at 1.2 s its trail is there.
    Run(1.2f);  // second of its batch: 0.3 s wait, 0.8 s pop
    EXPECT_NE(mItems.at(1)->mTrail, nullptr);
    EXPECT_TRUE(mItems.IsPlay());
    Run(0.8f);
    EXPECT_FALSE(mItems.IsPlay());
    mItems.Update(0.0f, &mCounter);
    EXPECT_EQ(mCounter.stars, 1);
}

}  // namespace
