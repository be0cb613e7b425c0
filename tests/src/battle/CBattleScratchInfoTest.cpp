// The scratch targets over the built fixture layouts ship_large01 (two weak points, a star, two cells L
// and two cells N) and island01 (three treasure points, two cells N), with a fake ship whose coating
// opens where a test scratches, and the recording mediator: what a scratch finds, combos, the rare
// cut-in, collecting bombs and items, chain battles, empty island slots and the weak-point markers.
#include "battle/CBattleScratchInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../effect/EffectTestSupport.h"
#include "TargetFixtures.h"
#include "data/CUserData.h"
#include "data/tEnemyParam.h"
#include "effect/CCCustomSprite.h"
#include "engine/ui/GUIReader.h"
#include "support/TestSupport.h"

namespace {

using C = CBattleShipCtrl;
using S = CBattleScratchInfo;
using target_test::FakeTargetMediator;

// The ship's hull group sits at this world offset.
const eng::Point kShipOffset(1000, 50);

// Stands in for the ship behind the interface the targets use. Tests choose what is open, which
// point types count and whether the weak point was hit, then read back the SetWeak and ScratchIcon
// calls it recorded.
class FakeShip : public S::IShip {
public:
    // One recorded ScratchIcon call. Of the mediator only its presence is kept, which is enough to
    // tell whether an appear effect was asked for.
    struct tIcon {
        uint32_t mIndex;
        uint32_t mMode;
        bool mMediator;
    };
    // Returns the point unchanged, so a layout position can be put into mOpen as it is.
    eng::Point PointOpenPosL(const eng::Point& p) const override { return p; }
    // Compares for exact equality and ignores the size argument, so a point counts as open only if
    // its position was copied from the layout, as Open does.
    bool IsHitOpenedL(const eng::Point& p, uint8_t) const override {
        return std::find(mOpen.begin(), mOpen.end(), p) != mOpen.end();
    }
    eng::Point toShip2World(const eng::Point& p) const override { return p + kShipOffset; }
    // One bit per point type. The default of 31 sets bits 0 to 4, and a test clears a bit to make
    // that type not count.
    bool EffectivePoints(C::ePointType type) const override { return (mEffective & (1u << type)) != 0; }
    bool IsHitedWeak() const override { return mWeak; }
    void SetWeak() override {
        // The flag is what IsHitedWeak answers from now on, while the counter shows whether the
        // targets called this more than once.
        mWeak = true;
        ++mSetWeak;
    }
    void ScratchIcon(uint32_t index, uint32_t mode, IScratchIconAppear* mediator) override {
        mIcons.push_back({index, mode, mediator != nullptr});
    }
    eng::Sprite* ScratchIconSprite(uint32_t) const override { return nullptr; }

    std::vector<eng::Point> mOpen;
    uint32_t mEffective = 31;
    bool mWeak = false;
    int mSetWeak = 0;
    std::vector<tIcon> mIcons;
};

class CBattleScratchInfoTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        CCCustomSprite::createShaderCache();
        mUser = std::make_unique<CUserData>();
    }
    void TearDown() override {
        // The targets go first because they refer to the point lists of the layouts terminated
        // after them.
        mInfo.Terminate();
        mShipLayout.Terminate();
        mIsland.Terminate();
        mUser.reset();
        CCCustomSpriteCache::Destroy();
        eng::ui::GUIReader::purge();
        EffectTest::TearDown();
    }
    // ship_large01 with cell contents L then N.
    void Ship(std::vector<int> contents, bool chain = false, int box = 2) {
        // A failed ASSERT leaves only this helper, not the calling test. The layout must be loaded
        // before the contents are dealt, as the contents are laid over its cells.
        ASSERT_TRUE(mShipLayout.Initialize("parts/ship_large01.json"));
        mInfo.InitializeContents(&mShipLayout, std::move(contents), box, chain);
        mInfo.InitializeCachePosT(mShip);
    }
    // Takes the position from mInfo, so Ship must have run. It only marks the place as open in the
    // fake; the targets notice at the next Visit or ScratchCheck.
    void Open(C::ePointType type, unsigned i) { mShip.mOpen.push_back(mInfo.Points(type).At(i)->mPos); }
    void Visit(std::vector<int>* found = nullptr) {
        mInfo.VisitPoints(&mFake, mShip, S::kAllTypes, found, 0);
    }

    std::unique_ptr<CUserData> mUser;
    C mShipLayout;
    C mIsland;
    FakeShip mShip;
    FakeTargetMediator mFake;
    S mInfo;
};

TEST_F(CBattleScratchInfoTest, TargetsInLayoutOrderAndTheirPictures) {
    // The contents fill the cells in order: records 0 and 1 are the L cells with 3 and 0, records
    // 2 and 3 the N cells with 2 and 4.
    Ship({3, 0, 2, 4});
    ASSERT_EQ(mInfo.Records().size(), 4u);
    const S::tData& box = mInfo.Records()[0];
    EXPECT_EQ(box.mScratch, 3);
    // Content 3 is the treasure box and takes the box kind given to Ship, here the default 2.
    // Record 2 holds something else, so its box kind stays 0.
    EXPECT_EQ(box.mTreasureBox, 2);
    EXPECT_EQ(box.mSlot, 0);
    EXPECT_EQ(box.mPos, mInfo.Points(C::ePointScratchL).At(0)->mPos);
    EXPECT_STREQ(box.pTexBG(), "scratch/sv_ic_04.png");
    EXPECT_STREQ(box.pTexIcon(), "scratch/sv_it_06.png");
    // The first cell N comes after the L cells, with its own slot 0.
    EXPECT_EQ(mInfo.Records()[2].mScratch, 2);
    EXPECT_EQ(mInfo.Records()[2].mSlot, 0);
    EXPECT_EQ(mInfo.Records()[2].mTreasureBox, 0);
    // Indices just outside the four records give null. ScratchPointW answers the plain origin for
    // such an index, without adding the ship offset.
    EXPECT_EQ(mInfo.ScratchData(-1), nullptr);
    EXPECT_EQ(mInfo.ScratchData(4), nullptr);
    EXPECT_EQ(mInfo.ScratchPointW(-1, mShip), eng::Point(0, 0));
    EXPECT_EQ(mInfo.ScratchPointW(3, mShip), mInfo.Records()[3].mPos + kShipOffset);
    EXPECT_TRUE(mInfo.IsExistScratch());
    EXPECT_TRUE(mInfo.IsExistStar());
}

TEST_F(CBattleScratchInfoTest, ChainBattleTurnsTreasureAndMoneyIntoBombZero) {
    // Contents 3 and 4 both become 0, while 1 and 2 pass unchanged, so {3, 4, 1, 2} ends as {0, 0,
    // 1, 2}. The converted treasure loses its box kind too.
    Ship({3, 4, 1, 2}, true);
    std::vector<int> contents;
    for (const S::tData& d : mInfo.Records()) contents.push_back(d.mScratch);
    EXPECT_EQ(contents, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(mInfo.Records()[0].mTreasureBox, 0);
}

TEST_F(CBattleScratchInfoTest, ScratchFindsExactlyTheOpenedTargets) {
    Ship({0, 1, 4, 3});
    // Point numbers start again for each type, but record indices run on: L point 1 is record 1,
    // and N point 1 is record 2 + 1 = 3.
    Open(C::ePointScratchL, 1);
    Open(C::ePointScratchN, 1);
    std::vector<int> found;
    Visit(&found);
    EXPECT_EQ(found, (std::vector<int>{1, 3}));
    EXPECT_EQ(mInfo.FoundThisTurn(), (std::vector<int>{1, 3}));
    // Each icon appears with the mediator's effect; the combo shows 2 at the second, in map space.
    ASSERT_EQ(mShip.mIcons.size(), 2u);
    EXPECT_EQ(mShip.mIcons[0].mIndex, 1u);
    EXPECT_EQ(mShip.mIcons[0].mMode, CScratchBG::kModeAppear);
    EXPECT_TRUE(mShip.mIcons[0].mMediator);
    ASSERT_EQ(mFake.Count("SetCombo"), 1u);
    EXPECT_EQ(mFake.Calls("SetCombo")[0].mA, 2);
    mFake.mMapOrigin = eng::Point(0, 0);
    EXPECT_EQ(mFake.Calls("SetCombo")[0].mPoint, mInfo.ScratchPointW(3, mShip));
    // Nothing new on a second visit.
    found.clear();
    // The argument receives only what this visit found, while FoundThisTurn keeps the earlier
    // finds until they are collected or reset.
    Visit(&found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(mInfo.FoundThisTurn().size(), 2u);

    // A single find in the next turn: no combo.
    mInfo.ResetScratch(&mShip);
    EXPECT_TRUE(mInfo.FoundThisTurn().empty());
    mFake.mCalls.clear();
    Open(C::ePointScratchL, 0);
    Visit();
    EXPECT_EQ(mInfo.FoundThisTurn(), (std::vector<int>{0}));
    EXPECT_EQ(mFake.Count("SetCombo"), 0u);
}

TEST_F(CBattleScratchInfoTest, TypesThatDoNotCountForTheShipAreNotFound) {
    Ship({0, 1, 4, 3});
    // Clears the bit of the N cells and leaves the other four set.
    mShip.mEffective = 31u & ~(1u << C::ePointScratchN);
    Open(C::ePointScratchN, 0);
    Open(C::ePointScratchL, 0);
    Visit();
    EXPECT_EQ(mInfo.FoundThisTurn(), (std::vector<int>{0}));
    // The point is opened all the same.
    EXPECT_TRUE(mInfo.Points(C::ePointScratchN).IsOpened(0));
}

TEST_F(CBattleScratchInfoTest, RareBombWinsTheCheckInEitherOrder) {
    // The rare value is the record index of the bomb, not its content. L cells are records 0 and
    // 1, so the first N cell is record 2.
    const struct {
        std::vector<int> contents;
        int rare;
    } cases[] = {
        {{2, 0, 4, 0}, 0},  // rare bomb in L, money in N
        {{4, 0, 2, 0}, 2},  // money in L, rare bomb in N
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rare);
        // A fresh ship drops the open points and icons of the previous case, which would otherwise
        // be counted again.
        mShip = FakeShip();
        mFake.mCalls.clear();
        Ship(c.contents);
        Open(C::ePointScratchL, 0);
        Open(C::ePointScratchN, 0);
        int index = 99;
        // The return value is the content and the index says where it lies. In the second case the
        // money at record 0 is open as well, and the bomb at record 2 must still win.
        EXPECT_EQ(mInfo.ScratchCheck(&mFake, mShip, &index), 2);
        EXPECT_EQ(index, c.rare);
        ASSERT_EQ(mFake.Count("ScratchItemCut"), 1u);
        EXPECT_EQ(mFake.Calls("ScratchItemCut")[0].mA, c.rare);
        EXPECT_EQ(mFake.Calls("ScratchItemCut")[0].mPoint, mInfo.ScratchPointW(c.rare, mShip));
        // The rare bomb's icon shows at once.
        for (const FakeShip::tIcon& icon : mShip.mIcons) {
            EXPECT_EQ(icon.mMode, icon.mIndex == static_cast<uint32_t>(c.rare) ? CScratchBG::kModeShow
                                                                               : CScratchBG::kModeAppear);
        }
    }
}

TEST_F(CBattleScratchInfoTest, CheckWithoutCellsAndWithOnlyAStar) {
    Ship({0, 1, 4, 3});
    // Starts at a value that is no answer here, so the -1 below shows that the check writes the
    // index even when it finds nothing.
    int index = 7;
    EXPECT_EQ(mInfo.ScratchCheck(&mFake, mShip, &index), -1);
    EXPECT_EQ(index, -1);
    // A star is found but not listed: the check still answers none.
    Open(C::ePointStar, 0);
    EXPECT_EQ(mInfo.ScratchCheck(&mFake, mShip, &index), -1);
    EXPECT_EQ(mInfo.FoundThisTurn(), (std::vector<int>{S::kStarIndex}));
    // Money alone answers its content and index.
    Open(C::ePointScratchN, 0);
    EXPECT_EQ(mInfo.ScratchCheck(&mFake, mShip, &index), 4);
    EXPECT_EQ(index, 2);
}

TEST_F(CBattleScratchInfoTest, OnlyTheFirstWeakPointStartsTheWeakEffect) {
    // The effect file must exist, or no playing effect could be counted below.
    WriteAnime("Effect/ef824_anime.ssba", effect_test::Strip(4));
    Ship({0, 1, 4, 3});
    Open(C::ePointWeak, 0);
    Visit();
    EXPECT_EQ(mShip.mSetWeak, 1);
    EXPECT_EQ(mManager->NumPlay(), 1);
    // The ship now answers true to IsHitedWeak, so opening the second weak point must neither call
    // SetWeak nor start another effect.
    Open(C::ePointWeak, 1);
    Visit();
    EXPECT_EQ(mShip.mSetWeak, 1);
    EXPECT_EQ(mManager->NumPlay(), 1);
    // Weak points are not targets to collect.
    EXPECT_TRUE(mInfo.FoundThisTurn().empty());
}

TEST_F(CBattleScratchInfoTest, CollectingAStarAndABox) {
    mFake.mStar = reinterpret_cast<eng::Sprite*>(&mFake);  // only compared, never used
    Ship({3, 0, 1, 4}, false, 4);
    Open(C::ePointStar, 0);
    Open(C::ePointScratchL, 0);
    Visit();
    EXPECT_TRUE(mInfo.IsScratchItem());
    EXPECT_FALSE(mInfo.IsScratchBom());
    // Drops the icon recorded when the box appeared, so that only the one from collecting is
    // counted below.
    mShip.mIcons.clear();
    EXPECT_TRUE(mInfo.ScratchItem(&mFake, mShip));
    const auto items = mFake.Calls("ScratchItem");
    ASSERT_EQ(items.size(), 2u);
    // The star is handed over first, as kind 5 with the mediator's star sprite, and then the box
    // under its content 3.
    EXPECT_EQ(items[0].mA, 5);
    EXPECT_EQ(items[0].mObject, mFake.mStar);
    EXPECT_EQ(items[0].mPoint, mInfo.Points(C::ePointStar).At(0)->mPos + kShipOffset);
    EXPECT_EQ(items[1].mA, 3);
    EXPECT_EQ(items[1].mPoint, mInfo.ScratchPointW(0, mShip));
    const auto counted = mFake.Calls("AddScratchItem");
    ASSERT_EQ(counted.size(), 2u);
    // A star has no slot and is counted with -1, whereas the box gives slot 0.
    EXPECT_EQ(std::make_pair(counted[0].mA, counted[0].mB), std::make_pair(5, -1));
    EXPECT_EQ(std::make_pair(counted[1].mA, counted[1].mB), std::make_pair(3, 0));
    // The box's icon is dimmed; the list is empty.
    ASSERT_EQ(mShip.mIcons.size(), 1u);
    EXPECT_EQ(mShip.mIcons[0].mMode, CScratchBG::kModeDim);
    EXPECT_TRUE(mInfo.FoundThisTurn().empty());
    EXPECT_FALSE(mInfo.IsScratchItem());
    // With nothing left in the list, a second call answers false.
    EXPECT_FALSE(mInfo.ScratchItem(&mFake, mShip));
}

TEST_F(CBattleScratchInfoTest, BombsFireWithTheirPlaceAndCount) {
    // Bombs lie at records 0 and 3 and money at 1 and 2. Opening 0, 1 and 3 puts money between the
    // two bombs in the found list.
    Ship({0, 4, 4, 1});
    Open(C::ePointScratchL, 0);
    Open(C::ePointScratchL, 1);
    Open(C::ePointScratchN, 1);
    Visit();
    ASSERT_EQ(mInfo.FoundThisTurn(), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(mInfo.IsScratchBom());
    EXPECT_TRUE(mInfo.ScratchBom(&mFake, mShip));
    const auto bombs = mFake.Calls("ScratchBom");
    ASSERT_EQ(bombs.size(), 2u);
    // Place in the found list x 100 + bombs fired so far.
    EXPECT_EQ(bombs[0].mA, 0);
    EXPECT_EQ(bombs[0].mB, 101);
    EXPECT_EQ(bombs[1].mA, 1);
    EXPECT_EQ(bombs[1].mB, 302);
    EXPECT_EQ(bombs[1].mPoint, mInfo.ScratchPointW(3, mShip));
    EXPECT_FALSE(mInfo.IsScratchBom());
    // The money is left to collect; a second call fires nothing more.
    EXPECT_TRUE(mInfo.IsScratchItem());
    // The answer is still true while the money waits in the list, and turns false once the reset
    // has emptied it. The reset also accepts a null ship.
    EXPECT_TRUE(mInfo.ScratchBom(&mFake, mShip));
    EXPECT_EQ(mFake.Count("ScratchBom"), 2u);
    mInfo.ResetScratch(nullptr);
    EXPECT_FALSE(mInfo.ScratchBom(&mFake, mShip));
}

TEST_F(CBattleScratchInfoTest, AllOpenedAndPositionLists) {
    Ship({0, 1, 4, 3});
    // A mask that names no type tests nothing.
    EXPECT_FALSE(mInfo.IsAllOpened(0));
    const uint32_t cells = (1u << C::ePointScratchL) | (1u << C::ePointScratchN);
    EXPECT_FALSE(mInfo.IsAllOpened(cells));
    // Leaves record 2, the first N cell, as the only closed one.
    Open(C::ePointScratchL, 0);
    Open(C::ePointScratchL, 1);
    Open(C::ePointScratchN, 1);
    Visit();
    std::vector<eng::Point> closed, opened, all;
    mInfo.GetPosList(mShip, &closed, S::kPosListClosed, nullptr);
    mInfo.GetPosList(mShip, &opened, S::kPosListOpened, nullptr);
    mInfo.GetPosList(mShip, &all, S::kPosListAll, nullptr);
    EXPECT_EQ(closed, (std::vector<eng::Point>{mInfo.ScratchPointW(2, mShip)}));
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(all.size(), 4u);
    std::vector<S::tData> whole;
    mInfo.GetPosList2(mShip, &whole, S::kPosListClosed, nullptr);
    // GetPosList2 hands out copies of the records with the position moved to world space, whereas
    // Records keeps it in the layout's own space.
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].mScratch, 4);
    EXPECT_EQ(whole[0].mPos, mInfo.ScratchPointW(2, mShip));
    eng::Point star;
    // The star was never opened, so asking for an opened one fails and asking for a closed one
    // fills in its world position.
    EXPECT_FALSE(mInfo.GetPosStar(mShip, &star, S::kPosListOpened, nullptr));
    EXPECT_TRUE(mInfo.GetPosStar(mShip, &star, S::kPosListClosed, nullptr));
    EXPECT_EQ(star, mInfo.Points(C::ePointStar).At(0)->mPos + kShipOffset);

    Open(C::ePointScratchN, 0);
    Visit();
    EXPECT_TRUE(mInfo.IsAllOpened(cells));
    // The weak points and the star are still hidden, so the full mask fails although every cell is
    // open.
    EXPECT_FALSE(mInfo.IsAllOpened(S::kAllTypes));
    // Hides the points again, so the mask that passed a moment ago must fail.
    mInfo.ResetPoints();
    EXPECT_FALSE(mInfo.IsAllOpened(cells));
}

TEST_F(CBattleScratchInfoTest, TerminateLetsGoOfTheLayoutsPointLists) {
    // The ship frees its layout right after terminating the targets; nothing may read the lists then.
    auto layout = std::make_unique<C>();
    ASSERT_TRUE(layout->Initialize("parts/ship_large01.json"));
    mInfo.InitializeContents(layout.get(), {0, 1, 4, 3}, 2, false);
    mInfo.InitializeCachePosT(mShip);
    // Shows that the same question is answered false while points are hidden, so the true at the
    // end comes from Terminate.
    ASSERT_FALSE(mInfo.IsAllOpened(S::kAllTypes));
    // This must come before the layout is freed. In the other order the targets would be left
    // referring to destroyed lists.
    mInfo.Terminate();
    layout.reset();
    // Asks for the list of each type after the layout is gone. Points must still return a valid,
    // empty list, since it answers by reference.
    for (int type = 0; type < C::ePointTypeNum; ++type) {
        const CBattleShipPoint& points = mInfo.Points(C::ePointType(type));
        EXPECT_EQ(points.NumPoints(), 0u) << type;
        EXPECT_EQ(points.At(0), nullptr) << type;
        EXPECT_TRUE(points.CachedPositions().empty()) << type;
    }
    EXPECT_TRUE(mInfo.Records().empty());
    EXPECT_FALSE(mInfo.IsExistScratch());
    EXPECT_FALSE(mInfo.IsExistStar());
    // A visit with no lists must do nothing rather than fail.
    Visit();
    // No points are left hidden.
    EXPECT_TRUE(mInfo.IsAllOpened(S::kAllTypes));
}

TEST_F(CBattleScratchInfoTest, EmptyIslandSlotIsOpenedButNeverFound) {
    // The boxes have to be in the user data before the contents are initialized, as they are dealt
    // from there. The 0 in the middle makes slot 1 of the first island empty; the second island
    // has no empty slot.
    mUser->mQuestGame.mIslandBox[0] = {3, 0, 2};
    mUser->mQuestGame.mIslandBox[1] = {5, 5, 5};
    ASSERT_TRUE(mIsland.Initialize("parts/island01.json"));
    mInfo.InitializeContents(&mIsland, {4, 4}, 2, false);
    // Two N cells come first and then the three treasure points, so the empty slot 1 is record 2 +
    // 1 = 3.
    ASSERT_EQ(mInfo.Records().size(), 5u);
    const S::tData& empty = mInfo.Records()[3];
    EXPECT_EQ(empty.mScratch, 6);
    EXPECT_EQ(empty.mTreasureBox, 0);
    EXPECT_EQ(empty.pTexBG(), nullptr);
    EXPECT_EQ(empty.pTexIcon(), nullptr);
    EXPECT_EQ(mInfo.EmptySlots(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(mInfo.ExcludedTypes(), 0u);

    const uint32_t treasure = 1u << C::ePointTreasure;
    auto open = [&](unsigned i) { mShip.mOpen.push_back(mInfo.Points(C::ePointTreasure).At(i)->mPos); };
    // Opens the empty slot alone: no find, no icon and no combo. The treasure type is not complete
    // yet, because points 0 and 2 are still hidden.
    open(1);
    Visit();
    EXPECT_TRUE(mInfo.FoundThisTurn().empty());
    EXPECT_TRUE(mShip.mIcons.empty());
    EXPECT_EQ(mFake.Count("SetCombo"), 0u);
    EXPECT_FALSE(mInfo.IsAllOpened(treasure));
    open(0);
    open(2);
    std::vector<int> found;
    Visit(&found);
    // Island targets come after the two cells N; treasure shows no combo.
    EXPECT_EQ(found, (std::vector<int>{2, 4}));
    EXPECT_EQ(mFake.Count("SetCombo"), 0u);
    // Needs all three points, so the empty slot does count as opened here although it was never
    // found.
    EXPECT_TRUE(mInfo.IsAllOpened(treasure));
    EXPECT_TRUE(mInfo.ScratchItem(&mFake, mShip));
    const auto counted = mFake.Calls("AddScratchItem");
    ASSERT_EQ(counted.size(), 2u);
    // The second number is the slot on the island, not the record index: records 2 and 4 are
    // counted as slots 0 and 2.
    EXPECT_EQ(std::make_pair(counted[0].mA, counted[0].mB), std::make_pair(6, 0));
    EXPECT_EQ(std::make_pair(counted[1].mA, counted[1].mB), std::make_pair(6, 2));

    // The second island deals its boxes again; the cells stay.
    mInfo.ReInitializeIsland(1);
    ASSERT_EQ(mInfo.Records().size(), 5u);
    EXPECT_EQ(mInfo.Records()[0].mScratch, 4);
    EXPECT_EQ(mInfo.Records()[3].mTreasureBox, 5);
    EXPECT_EQ(mInfo.EmptySlots(), (std::vector<bool>(3, false)));
}

TEST_F(CBattleScratchInfoTest, WeakMarkersFollowTheHiddenWeakPoints) {
    WriteAnime("Effect/ef740_anime.ssba", effect_test::Strip(4));
    Ship({0, 1, 4, 3});
    CBattleWeakEffect markers;
    markers.Start(mInfo, mShip);
    // One marker for each weak point still hidden, two on this ship.
    ASSERT_EQ(markers.Effects().Size(), 2u);
    const eng::Point weak0 = mInfo.Points(C::ePointWeak).At(0)->mPos + kShipOffset;
    const eng::Point weak1 = mInfo.Points(C::ePointWeak).At(1)->mPos + kShipOffset;
    EXPECT_EQ(markers.Effects().At(0)->getPosition(), weak0);
    EXPECT_FLOAT_EQ(markers.Effects().At(0)->getScale(), 0.9f);
    EXPECT_EQ(markers.Effects().At(1)->getPosition(), weak1);
    // The first weak point opens: the first marker moves to the second, still hidden one.
    Open(C::ePointWeak, 0);
    // The visit must come before Update, since the markers follow what the targets hold as opened,
    // and Open alone changes only the fake.
    Visit();
    markers.Update(mInfo, mShip);
    EXPECT_EQ(markers.Effects().At(0)->getPosition(), weak1);
    markers.Terminate();
    EXPECT_EQ(markers.Effects().Size(), 0u);
}

}  // namespace
