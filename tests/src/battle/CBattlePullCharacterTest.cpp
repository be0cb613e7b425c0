// The pull character (the sliding cut-in layout the battle uses): its widgets,
// picture, element icon and comments from the card, the match panels for every
// affinity, changing the card, and the slide-in.
#include <gtest/gtest.h>

#include "BattleSpriteFixture.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattlePullCharacter.h"
#include "battle/CBattleSetting.h"
#include "data/tCardParam.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"

namespace {

using eng::Point;

// Each test starts with the character built from card number 1 (cd0001) against an enemy of
// element 3. The second card is held ready for the test that changes cards.
class PullCharacterTest : public battle_test::BattleSpriteTest {
protected:
    void SetUp() override {
        BattleSpriteTest::SetUp();
        // The slide and its start position checked below belong to the cut-in style, so set-up
        // stops here if that setting is off.
        ASSERT_TRUE(CBattleSetting::gIsBattleUI_CutIn) << "the battle shows the sliding cut-in";
        // speech2 and speech3 hold "four" and "three" so that a mix-up in the order of the comment
        // kinds shows. The second row leaves out its further comments, and its element equals the
        // enemy's.
        Load(eMasterTable::kCard1, R"([
            {"id": "cd0001", "element": 1, "speech0": "a[BR]b[BR]", "speech1": "one", "speech2": "four",
             "speech3": "three", "offsetX": 12, "offsetY": -8},
            {"id": "cd0002", "element": 3, "speech0": "second card"}
        ])");
        // The lookup has to follow Load, which supplies the rows these pointers refer to.
        mCard.mParam = mMaster->pCard("cd0001");
        mOther.mParam = mMaster->pCard("cd0002");
        ASSERT_NE(mCard.mParam, nullptr);
        ASSERT_NE(mOther.mParam, nullptr);
        // The 1 is the card number that a later SetBulletChara is compared with, and the element
        // is the enemy's, kept for later card changes.
        mCharacter.Initialize(mScene, 1, mCard, nElement{3});
        ASSERT_NE(mCharacter.Root(), nullptr);
    }
    eng::ui::Widget* Widget(const char* name) const { return mCharacter.Layer()->getWidgetByName(name); }
    // Gives a marker text when the widget is no label, so the comparison fails with a readable
    // message instead of reading through a null pointer.
    std::string Text(const char* name) const {
        auto* label = eng::ui::WidgetAs<eng::ui::Label>(Widget(name));
        return label ? label->getStringValue() : "(no label)";
    }

    tCardParamEx mCard;
    tCardParamEx mOther;
    CBattlePullCharacter mCharacter;
};

TEST_F(PullCharacterTest, CardGivesPictureElementAndComments) {
    EXPECT_EQ(mCharacter.Layer()->getParent(), mScene);
    // Initialize builds the layout but leaves it hidden; Position shows it later.
    EXPECT_FALSE(mCharacter.Layer()->isVisible());
    EXPECT_FALSE(mCharacter.Root()->isVisible());
    auto* picture = eng::ui::WidgetAs<eng::ui::ImageView>(Widget("image_icon"));
    ASSERT_NE(picture, nullptr);
    // The path is made from the card id, the position from the row's offsetX and offsetY, and the
    // icon below from the element: 1 gives zk01.
    EXPECT_EQ(picture->getTextureSource().path, "Chara/cd0001_C.png");
    EXPECT_EQ(picture->getPosition(), Point(12, -8));
    auto* icon = eng::ui::WidgetAs<eng::ui::ImageView>(Widget("image_attribute"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureSource().path, "Card/zk01.png");

    // Comment kinds 0 to 3 from the card's comment fields 1, 2, 4 and 3, "[BR]"
    // as line ends.
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerifStay), "a\nb\n");
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerif1), "one");
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerif2), "four");
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerif3), "three");
    EXPECT_EQ(Text("text_1"), "a\nb\n");
    EXPECT_TRUE(Widget("image_balloon")->isVisible());

    // The pull hides the balloon and the comment; staying shows them again.
    mCharacter.SetPullComment(mCard.Element(), nElement{3});
    EXPECT_FALSE(Widget("image_balloon")->isVisible());
    EXPECT_FALSE(Widget("text_1")->isVisible());
    mCharacter.SetStayComment(mCard.Element(), nElement{3});
    EXPECT_TRUE(Widget("text_1")->isVisible());
}

TEST_F(PullCharacterTest, MatchPanelsForEveryAffinity) {
    struct Case {
        int affinity;
        // The expected text of each panel; null means that panel must be hidden.
        const char* up;
        const char* down;
    };
    const nElement card = mCard.Element();
    for (const Case& c :
         {Case{2, gBattleAtkSpecialUp, nullptr}, Case{1, gBattleAtkUp, nullptr}, Case{0, nullptr, nullptr},
          Case{-1, nullptr, gBattleAtkDown}, Case{-2, nullptr, gBattleAtkSpecialDown}}) {
        // Works back from the wanted affinity to an enemy element. The check after it confirms the
        // round trip, so a case without a fitting element stops here and not at a puzzling panel
        // result.
        const nElement enemy = CBattleCalc::ElementForAffinity(card, c.affinity);
        ASSERT_EQ(CBattleCalc::ElementAffinity(card, enemy), c.affinity) << "no element for the case";
        mCharacter.ShowElementMatch(card, enemy);
        // Both panels are checked in every round on the same character, so one left open by the
        // previous case is caught: going from affinity 1 to 0 must close the upper panel.
        EXPECT_EQ(Widget("panel_match_up")->isVisible(), c.up != nullptr) << c.affinity;
        EXPECT_EQ(Widget("panel_match_down")->isVisible(), c.down != nullptr) << c.affinity;
        if (c.up) {
            EXPECT_EQ(Text("text_match_up"), c.up);
        }
        if (c.down) {
            EXPECT_EQ(Text("text_match_down"), c.down);
        }
    }
    // The loop compares the labels with these same constants, so it would pass with any wording;
    // the literals here pin the text itself.
    EXPECT_STREQ(gBattleAtkSpecialUp, "ＡＴＫ超アップ");
    EXPECT_STREQ(gBattleAtkUp, "ＡＴＫアップ");
    EXPECT_STREQ(gBattleAtkDown, "ＡＴＫダウン");
    EXPECT_STREQ(gBattleAtkSpecialDown, "ＡＴＫ超ダウン");
}

TEST_F(PullCharacterTest, AnotherCardOnlyForAnotherNumber) {
    // The number decides, not the card data: a different card under the current number 1 changes
    // nothing.
    mCharacter.SetBulletChara(1, mOther);
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerifStay), "a\nb\n");
    EXPECT_EQ(Text("text_1"), "a\nb\n");
    mCharacter.SetBulletChara(2, mOther);
    EXPECT_EQ(mCharacter.CardNumber(), 2u);
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerifStay), "second card");
    // The second card has no speech1, so the result must be empty and not the "one" of the card
    // before.
    EXPECT_EQ(mCharacter.Serif(CBattlePullCharacter::kSerif1), "");
    EXPECT_EQ(Text("text_1"), "second card");
    EXPECT_EQ(eng::ui::WidgetAs<eng::ui::ImageView>(Widget("image_attribute"))->getTextureSource().path,
              "Card/zk03.png");
    // Against the enemy element kept from before: equal elements, no panel.
    EXPECT_FALSE(Widget("panel_match_up")->isVisible());
    EXPECT_FALSE(Widget("panel_match_down")->isVisible());
}

TEST_F(PullCharacterTest, CutInSlidesInFromTheLeftOnce) {
    const Point finger(500, 300);
    mCharacter.Position(&finger, 0.5f);
    EXPECT_TRUE(mCharacter.Root()->isVisible());
    EXPECT_TRUE(mCharacter.Layer()->isVisible());
    // The slide starts with the root moved left by its own full width, so its right edge lies at x
    // = 0, whatever the finger position.
    EXPECT_EQ(mCharacter.Root()->getPosition(), Point(-mCharacter.Root()->getSize().width, 0));
    // Three frames are enough for the slide to end exactly at the origin.
    Frames(3);
    EXPECT_EQ(mCharacter.Root()->getPosition(), Point());
    // Shown already: it stays put, and the finger does not move it.
    mCharacter.Position(&finger, 1.0f);
    mCharacter.Update(&finger);
    EXPECT_EQ(mCharacter.Root()->getPosition(), Point());

    mCharacter.Hide();
    EXPECT_FALSE(mCharacter.Layer()->isVisible());
    mCharacter.Terminate();
    EXPECT_EQ(mCharacter.Layer(), nullptr);
    // Terminate has dropped the layer, so Show has nothing to act on; the test passes if the call
    // simply returns.
    mCharacter.Show(true);
}

}  // namespace
