// The battle ship on the null renderer: what each kind is built with (tree, mask, animations, effects,
// gun, monsters, smoke), the factory, the states and their done actions, the animation machine, the
// monster-only sink, smoke draws, the hull rectangle, colouring switches, weak points, the forwards to the
// gun, targets and monsters, and the lifecycle handlers.
#include "battle/CBattleShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ShipFixtures.h"
#include "app/CAppTool.h"
#include "app/CCClipNode.h"
#include "battle/tShipCreate.h"
#include "effect/CCCustomSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "support/TestSupport.h"

namespace {

using eng::Point;
using ship_test::RecordingGun;
using ship_test::ShipTest;

// Every row makes its ship facing left, so the flip node's x scale and IsReverseLR are the same
// for all kinds, and only the table's columns vary.
TEST_F(ShipTest, EachKindIsBuiltWithItsTreeMaskAnimationsEffectsAndGun) {
    struct Case {
        int kind;
        // Bit a stands for animation a: 0x09 asks for animations 0 and 3, 0xFF for the first four
        // among others, and 0x00 for none.
        uint8_t mask;
        // Agrees with bit 0 of the mask in each row, as it is checked through AnimSet(0).
        bool animated;
        // Wave and sink: kinds with effects whose hull bottom stays below the smoke limit (60).
        bool effects;
        bool gun;
        // Read only where gun is true. It depends on the kind and not on the ship's own facing:
        // all ships here face left, yet kinds 0, 7 and 12 expect false.
        bool gunFacesLeft;
        bool monsters;
    };
    const Case cases[] = {
        {0, 0xFF, true, true, true, false, false},  {1, 0xFF, true, true, true, true, false},
        {2, 0x09, true, false, false, false, true}, {4, 0x00, false, false, false, false, false},
        {6, 0xFF, true, false, true, true, true},   {7, 0x00, false, true, true, false, false},
        {8, 0xFF, true, true, true, true, false},   {12, 0x00, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        // The assertions below do not print the kind, so the trace adds it to their failure
        // messages.
        SCOPED_TRACE(c.kind);
        // Both records live in the fixture and grow with each ship. Without the clearing, mGuns[0]
        // and mMonsterCalls.front() would still belong to an earlier row's ship.
        mGuns.clear();
        mMonsterCalls.clear();
        CBattleShip* ship = Make(c.kind, true);
        // A failed ASSERT leaves the whole test, so the kinds after a failing one are not tried.
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->getParent(), mParent);
        EXPECT_EQ(ship->getZOrder(), -1);
        EXPECT_EQ(ship->Kind(), c.kind);
        EXPECT_EQ(ship->AnimMask(), c.mask);
        EXPECT_EQ(ship->IsMonsterOnly(), c.kind == 2);

        // position (0) > scale (1, z 200) > flip (2, x -1 facing left) > clip (3, z 100) > body
        eng::Node* position = ship->getChildByTag(CBattleShip::kTagPosition);
        ASSERT_EQ(position, ship->pNode());
        EXPECT_EQ(position->getPosition(), Point(300, 200));
        eng::Node* scale = position->getChildByTag(CBattleShip::kTagScale);
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->getZOrder(), 200);
        eng::Node* flip = scale->getChildByTag(CBattleShip::kTagFlip);
        ASSERT_EQ(flip, ship->FlipNode());
        EXPECT_FLOAT_EQ(flip->getScaleX(), -1.0f);
        ASSERT_EQ(flip->getChildByTag(CBattleShip::kTagClip), ship->pNodeC());
        EXPECT_EQ(ship->pNodeC()->getZOrder(), 100);
        // In the clip node's own coordinates this window runs from -350 to 450 in x and from -50
        // to 750 in y.
        EXPECT_EQ(ship->pNodeC()->getViewSize(), eng::Rect(-350, -50, 800, 800));
        EXPECT_EQ(ship->BodyNode()->getParent(), ship->pNodeC());
        EXPECT_EQ(ship->LayoutRoot()->getParent(), ship->BodyNode());
        EXPECT_EQ(ship->pNodeT()->getParent(), ship->HullGroup());
        EXPECT_EQ(ship->pNodeT()->getTag(), CBattleShip::kTagUpperPart);

        // Compared both ways, so a kind that loads an animation it should not have fails as well.
        EXPECT_EQ(ship->AnimSet(0).mpData != nullptr, c.animated);
        if (c.kind != 4) {
            // Every kind but the island and the object shows a player, empty where nothing was loaded.
            ASSERT_NE(ship->pNodePlayer(), nullptr);
            EXPECT_EQ(ship->pNodePlayer()->getParent(), ship->BodyNode());
        } else {
            EXPECT_EQ(ship->pNodePlayer(), nullptr);
        }
        // Kinds 7 and 12 have a player with nothing loaded, so there is no running animation to
        // ask for.
        if (c.animated) {
            EXPECT_EQ(ship->CurrentAnime(), 0);
        }
        EXPECT_EQ(ship->WaveEffect().IsLoaded(), c.effects);
        EXPECT_EQ(ship->SinkEffect().IsLoaded(), c.effects);
        if (c.effects) {
            // The wave hangs under the flip node, so it is mirrored together with the hull, but
            // beside the clip node (z 100) and in front of it.
            EXPECT_EQ(ship->WaveEffect().Set().mpPlayer->getParent(), flip);
            EXPECT_EQ(ship->WaveEffect().Set().mpPlayer->getZOrder(), 200);
            // The sink effect is loaded at set-up but stays off until the sink state turns it on.
            EXPECT_FALSE(ship->SinkEffect().IsEnabled());
        }
        // The count must hold before mGuns[0] is read below; for kinds without a gun it also
        // proves that none was asked for.
        ASSERT_EQ(mGuns.size(), c.gun ? 1u : 0u);
        if (c.gun) {
            EXPECT_EQ(ship->Gun(), mGuns[0]);
            EXPECT_EQ(mGuns[0]->mRequest.mParent, ship->HullGroup());
            EXPECT_EQ(mGuns[0]->mRequest.mFacesLeft, c.gunFacesLeft);
            // STREQ compares the characters; EXPECT_EQ on two char pointers would compare
            // addresses.
            EXPECT_STREQ(mGuns[0]->mRequest.mName, "gun");
            EXPECT_EQ(mGuns[0]->mRequest.mZ, 500);
            // Hidden at the end of set-up.
            EXPECT_FALSE(ship->IsShowGun());
            EXPECT_EQ(ship->GunHeadW(), Point(-7, -7));
        }
        EXPECT_EQ(ship->Monsters() != nullptr, c.monsters);
        if (c.monsters) {
            EXPECT_EQ(mMonsterCalls.front(), "Initialize");
            // The monsters' height counts.
            EXPECT_FLOAT_EQ(ship->Height(), 5000.0f);
        }
        EXPECT_EQ(ship->IsReverseLR(), true);
        EXPECT_TRUE(ship->IsShow());
        // Zero stands for no registered handler, which is what Terminate leaves behind.
        EXPECT_NE(ship->ForegroundCallbackId(), 0u);
    }
}

TEST_F(ShipTest, FactoryKnowsNormalAndBossAndRefusesOtherKinds) {
    // The third argument is the name given to the factory; an unknown one gives null, and so does
    // a null name.
    EXPECT_EQ(Make(1, false, "none"), nullptr);
    EXPECT_EQ(CBattleShipFactoryMethod::Create(nullptr, nullptr), nullptr);
    // Without a creation record a ship is made and nothing built.
    IAppFactoryObject* bare = CBattleShipFactoryMethod::Create("normal", nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->GetFactoryName(), "normal");
    auto* ship = dynamic_cast<CBattleShip*>(bare);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->pNode(), nullptr);
    // This ship was never added to a parent, so no node tree will let it go and the test has to
    // release it.
    ship->release();
}

TEST_F(ShipTest, EffectivePointsByKind) {
    using T = CBattleShipCtrl::ePointType;
    // The order must match the letters of "wstLN", since the loop below uses one index for both.
    const T all[] = {T::ePointWeak, T::ePointStar, T::ePointTreasure, T::ePointScratchL, T::ePointScratchN};
    const struct {
        int kind;
        const char* counted;  // one letter per type: w s t L N
    } cases[] = {{0, "-----"}, {1, "ws-LN"}, {2, "ws-LN"}, {3, "-----"}, {4, "--t--"},
                 {5, "ws-LN"}, {6, "ws-LN"}, {7, "-----"}, {8, "ws-LN"}, {12, "-----"}};
    // The answers are gathered into one string, so a failure shows all five types of a kind at
    // once. Kind 4 accepts only treasures: w and s give '-', t gives its letter, L and N give '-',
    // hence "--t--".
    for (const auto& c : cases) {
        std::string counted;
        for (int i = 0; i < 5; ++i)
            counted += CBattleShip::EffectivePoints(c.kind, all[i]) ? "wstLN"[i] : '-';
        EXPECT_EQ(counted, c.counted) << c.kind;
    }
}

// A state that is already current must not restart its motion or take the place of the waiting
// done action; it only runs the action it was given.
TEST_F(ShipTest, RepeatedStateRunsOnlyItsDoneAction) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    int first = 0, second = 0;
    ship->State(CBattleShip::kStateMotion1, Counter(&first), false);
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimMotion1);
    Step();
    const int frame = ship->pNodePlayer()->getFrameNo();
    // The motion has to be past frame 0 here, or a restart by the second call could not be told
    // from a motion that simply went on.
    EXPECT_GT(frame, 0);
    ship->State(CBattleShip::kStateMotion1, Counter(&second), false);
    EXPECT_EQ(second, 1);
    // The first action still waits for the end of the motion, although the second has already run.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(ship->pNodePlayer()->getFrameNo(), frame);
    // The first one runs when its motion ends.
    Step(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ShipTest, MotionEndsBackInTheWaveLoopOnTheNextUpdate) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    int ended = 0;
    ship->PlayAnime(CBattleShip::kAnimMotion1, false, Counter(&ended));
    int frames = 0;
    // The limit of 20 frames turns an action that never runs into a failed check below instead of
    // an endless loop.
    while (ended == 0 && frames < 20) {
        Step();
        ++frames;
    }
    ASSERT_EQ(ended, 1);
    // Ended inside this frame's player update; the ship's update of the next frame returns to the wave.
    Step();
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimWave);
    EXPECT_EQ(ship->pNodePlayer()->getAnimation(), ship->AnimSet(0).mpData);
    // A loop count of 0 means endless play, as the twelve further steps show.
    EXPECT_EQ(ship->pNodePlayer()->getLoop(), 0);
    // The wave loops for ever.
    Step(12);
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimWave);
    // The action belongs to one play of the motion, so going back to the wave and looping must not
    // run it again.
    EXPECT_EQ(ended, 1);
}

// The hull and the monsters hang in one layout, so to sink only the monsters the layout root is
// moved away while the hull's children are shifted back to where they stood.
TEST_F(ShipTest, MonsterOnlyShipIgnoresMotionsAndSinksLeavingItsHull) {
    CBattleShip* ship = Make(kMonstersOverHull);
    ASSERT_NE(ship, nullptr);
    int ended = 0;
    ship->PlayAnime(CBattleShip::kAnimMotion1, false, Counter(&ended));
    ship->PlayAnime(CBattleShip::kAnimMotion2, false, Counter(&ended));
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimWave);
    Step(10);
    // An ignored motion drops its action instead of running it, so a caller that waits for it here
    // would wait for ever.
    EXPECT_EQ(ended, 0);

    eng::Node* hull = ship->HullGroup();
    ASSERT_FALSE(hull->getChildren().empty());
    std::vector<Point> before;
    // World positions are needed, because the children's local positions change when the layout
    // root moves under them.
    for (eng::Node* child : hull->getChildren()) before.push_back(child->convertToWorldSpace(Point()));
    // Taken before the sink, because the shift is worked out from the rectangle as it stands at
    // that moment.
    const eng::Rect r = ship->CollRect(ship->pNodeC());
    // With an empty rectangle the expected shift could be nothing, and the checks below would pass
    // without any movement.
    ASSERT_GT(r.size.width, 0.0f);
    const Point monstersBefore = ship->MonsterLayer()->convertToWorldSpace(Point());
    ship->PlayAnime(CBattleShip::kAnimSink, false, nullptr);
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimSink);
    // The shift is the rectangle's origin plus twice its size. A rectangle at (10, 0) of 100 x 50
    // would move the root to (210, 100).
    EXPECT_EQ(ship->LayoutRoot()->getPosition(),
              Point(r.origin.x + 2 * r.size.width, r.origin.y + 2 * r.size.height));
    for (size_t i = 0; i < before.size(); ++i) {
        // Positions are compared by index, so the sink must also keep the order of the hull's
        // children.
        const Point now = hull->getChildren()[i]->convertToWorldSpace(Point());
        EXPECT_NEAR(now.x, before[i].x, 1e-3);
        EXPECT_NEAR(now.y, before[i].y, 1e-3);
    }
    // The monsters leave by twice the collision size (the ship's scale is 1).
    const Point monstersAfter = ship->MonsterLayer()->convertToWorldSpace(Point());
    EXPECT_NEAR(monstersAfter.x - monstersBefore.x, r.origin.x + 2 * r.size.width, 1e-3);
    EXPECT_NEAR(monstersAfter.y - monstersBefore.y, r.origin.y + 2 * r.size.height, 1e-3);
}

TEST_F(ShipTest, StatesDriveTheGunOrRunTheirDoneActionsWithoutOne) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    RecordingGun* gun = mGuns.at(0);
    // Set-up already hid the gun through its state, so the list is emptied to hold only what
    // follows.
    gun->mStates.clear();
    int done = 0;
    // The order of this list is the order expected in mStates: set-up 0, shot 1, hide -1, second
    // gun state 2, rest -2, second shot 3.
    for (int s : {CBattleShip::kStateGunSetup, CBattleShip::kStateGunShot, CBattleShip::kStateGunHide,
                  CBattleShip::kStateGun2, CBattleShip::kStateGunRest, CBattleShip::kStateGunShot2})
        ship->State(s, Counter(&done), true);
    EXPECT_EQ(gun->mStates, (std::vector<int>{0, 1, -1, 2, -2, 3}));
    EXPECT_EQ(done, 6);
    // All six states were sent with the flag set, yet the gun's effect ran once, so the flag
    // counts for only one of them.
    EXPECT_EQ(gun->mEffectDon, 1);

    // A monster group has no gun: every gun state runs its done action at once.
    CBattleShip* monsters = Make(2);
    done = 0;
    // Walking from the first to the last constant works only while the six gun states have
    // consecutive values; the count of 6 below would show a gap or an extra state.
    for (int s = CBattleShip::kStateGunSetup; s <= CBattleShip::kStateGunShot2; ++s)
        monsters->State(s, Counter(&done), false);
    EXPECT_EQ(done, 6);
    // Its shots leave from the fallback node under the flip node (the coating's nodes may follow it there).
    bool fromFallback = false;
    // The fallback node has no accessor, so each child of the flip node is tried and one whose
    // world position equals the gun head is enough.
    for (eng::Node* child : monsters->FlipNode()->getChildren())
        fromFallback |=
            monsters->GunHeadW() == monsters->FlipNode()->convertToWorldSpace(child->getPosition());
    EXPECT_TRUE(fromFallback);

    // 11: monsters start, the gun is hidden by force, the targets' turn list ends, one done action.
    mTargetCalls.clear();
    mMonsterCalls.clear();
    gun->mStates.clear();
    gun->mForced.clear();
    done = 0;
    ship->State(CBattleShip::kStateStart, Counter(&done), false);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(gun->mStates, std::vector<int>{-1});
    // Both lists hold exactly one entry, so the start state reaches the gun once, and with force.
    EXPECT_EQ(gun->mForced, std::vector<bool>{true});
    EXPECT_EQ(mTargetCalls, std::vector<std::string>{"ResetScratch(ship)"});
    // Blinks never leave a caller waiting.
    ship->State(CBattleShip::kStateDark, Counter(&done), false);
    EXPECT_TRUE(ship->IsDarkBlink());
    ship->State(CBattleShip::kStateLight, Counter(&done), false);
    EXPECT_FALSE(ship->IsDarkBlink());
    // The counter was not reset after the start state: one action from start, one from dark and
    // one from light.
    EXPECT_EQ(done, 3);
}

TEST_F(ShipTest, SinkPlaysTheSinkEffectAndClipsOnlyWhenAsked) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    int done = 0;
    // The last argument asks for clipping; with false the clip node must stay open while the hull
    // goes down.
    ship->State(CBattleShip::kStateSink, Counter(&done), false);
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimSink);
    EXPECT_TRUE(ship->SinkEffect().IsEnabled());
    EXPECT_FALSE(ship->Smoke().IsEnable());
    EXPECT_FALSE(ship->pNodeC()->isClip());
    // Six steps outlast the sink animation of the fixture's ship, so its action has run by now.
    Step(6);
    EXPECT_EQ(done, 1);
    // The sink stays.
    EXPECT_EQ(ship->CurrentAnime(), CBattleShip::kAnimSink);
    // Going back to the wave undoes the sink's switches, with the sink effect off and the smoke
    // on, and a null action is accepted.
    ship->State(CBattleShip::kStateWave, nullptr, false);
    EXPECT_FALSE(ship->SinkEffect().IsEnabled());
    EXPECT_TRUE(ship->Smoke().IsEnable());
}

TEST_F(ShipTest, SmokeCycleAndPuffsDrawAsSpecified) {
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    // No surface: the hull stands whole and makes no smoke, without a draw.
    uint64_t draws = CAppTool::RandCount();
    EXPECT_FLOAT_EQ(ship->AreaRate(), 1.0f);
    // The huge cycle stands for no smoke; it is returned before a random number is taken, so the
    // sequence of later draws does not change.
    EXPECT_FLOAT_EQ(ship->CalcSmokeEffectCycyle(), 1000000.0f);
    EXPECT_EQ(CAppTool::RandCount(), draws);

    // A puff draws its place (one of five by truncate(u x 100) mod 5) and, at this rate, nothing more.
    srand48(20261228);
    // lrand48 gives 0 to 2^31 - 1, so dividing by 2^31 puts u between 0 and 1.
    const float u = static_cast<float>(lrand48()) / 2147483648.0f;
    srand48(20261228);
    // Read after the test's own draw, so that the difference below holds only what the callback
    // used.
    draws = CAppTool::RandCount();
    ship->callbackSmokeBefore();
    EXPECT_EQ(CAppTool::RandCount(), draws + 1);
    const Point offsets[] = {{100, 50}, {50, 50}, {0, 50}, {-50, 50}, {-100, 50}};
    // With u = 0.375, u x 100 is 37.5, cut to 37; 37 mod 5 is 2, which picks the middle place (0,
    // 50).
    const Point offset = offsets[static_cast<int>(u * 100) % 5];
    // The offset is meant in the space of the clip node's second child, while the smoke's position
    // is kept in the scale node's, so the point goes through world space.
    const Point expected =
        ship->pNode()
            ->getChildByTag(CBattleShip::kTagScale)
            ->convertToNodeSpace(ship->pNodeC()->getChildren()[1]->convertToWorldSpace(offset));
    EXPECT_NEAR(ship->Smoke().GetPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(ship->Smoke().GetPosition().y, expected.y, 1e-3);
}

TEST_F(ShipTest, HullRectangleSnapsToTheGridAndAnEmptyLayerHasMeanZero) {
    CBattleShip* ship = Make(0);
    ASSERT_NE(ship, nullptr);
    // No pictures: the mean of nothing is 0.
    EXPECT_EQ(ship->culcRect(true, 16), eng::Rect(0, 0, 0, 0));
    eng::Sprite* picture = eng::Sprite::create();
    picture->setContentSize(eng::Size(15, 10));
    // With the anchor in its lower left corner the picture covers x 5 to 20 and y 40 to 50.
    picture->setAnchorPoint(Point(0, 0));
    picture->setPosition(5, 40);
    ship->FrontLayer()->addChild(picture);
    // Without the mean the rectangle grows from (0, 0) to (20, 50), and the grid of 16 then pushes
    // the far edges out to 32 and 64.
    const eng::Rect r = ship->culcRect(false, 16);
    EXPECT_FLOAT_EQ(r.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(r.origin.x + r.size.width, 32.0f);
    EXPECT_FLOAT_EQ(r.origin.y, 0.0f);
    EXPECT_FLOAT_EQ(r.origin.y + r.size.height, 64.0f);
    // With the mean the rectangle starts at the pictures' middle height (45), and without a grid it is as
    // grown.
    EXPECT_EQ(ship->culcRect(true, 0), eng::Rect(0, 40, 20, 10));
}

// Two flags are at work: SetWeak raises a pending hit, and UpdateWeak reports it once, clears it
// and leaves the lasting mark that IsHitedWeak reads.
TEST_F(ShipTest, WeakPointAnswersOnceAfterItWasSet) {
    CBattleShip* ship = Make(1);
    EXPECT_FALSE(ship->IsHitedWeak());
    EXPECT_FALSE(ship->UpdateWeak());
    ship->SetWeak();
    EXPECT_TRUE(ship->IsHitWeak());
    EXPECT_TRUE(ship->UpdateWeak());
    EXPECT_FALSE(ship->UpdateWeak());
    EXPECT_FALSE(ship->IsHitWeak());
    EXPECT_TRUE(ship->IsHitedWeak());
}

TEST_F(ShipTest, ForwardsToGunTargetsAndMonsters) {
    // Kind 6 has both a gun and monsters, so one ship can show all the forwards.
    CBattleShip* ship = Make(6);
    ASSERT_NE(ship, nullptr);
    RecordingGun* gun = mGuns.at(0);
    ship->Pull(0.5f, 10.0f);
    ship->PullEnd();
    EXPECT_EQ(gun->mPulls, std::vector<float>{0.5f});
    EXPECT_EQ(gun->mPullEnds, std::vector<bool>{false});
    ship->ShowGun(true);
    EXPECT_TRUE(ship->IsShowGun());

    mTargetCalls.clear();
    ship->VisitPoints(nullptr, 3);
    ship->ResetScratchCombo();
    ship->ResetPoints();
    ship->ReInitializeDoubleScratch(2);
    // The whole list is compared, so an extra call or a changed order fails too.
    EXPECT_EQ(mTargetCalls, (std::vector<std::string>{"Visit31", "ResetScratch", "ResetPoints", "Island2"}));
    // Starts at a value other than the expected 4, so the check proves that the pointer was passed
    // on and written through.
    int index = 0;
    EXPECT_EQ(ship->ScratchCheck(nullptr, &index), 3);
    EXPECT_EQ(index, 4);
    // The answer carries the index in its x, which shows that the index arrives unchanged.
    EXPECT_EQ(ship->ScratchPointW(6), Point(6, 0));

    mMonsterCalls.clear();
    EXPECT_EQ(ship->HitMonster(eng::Rect(), tBulletParam::kMove0, kElementNone, nullptr, nullptr, nullptr,
                               nullptr, false),
              2);
    ship->ViewMonsterGauge(false);
    EXPECT_TRUE(ship->IsAttackMonster());
    EXPECT_EQ(mMonsterCalls, (std::vector<std::string>{"Hit", "Gauge01"}));
    // The ship's update steps the monsters.
    auto* monsters = static_cast<ship_test::RecordingMonsters*>(ship->Monsters());
    const int progress = monsters->mProgress;
    Step(2);
    // Measured as a difference, so earlier steps do not matter: one progress call for each frame.
    EXPECT_EQ(monsters->mProgress, progress + 2);
}

TEST_F(ShipTest, DefenceAppliesTheStoredRate) {
    CBattleShip* ship = Make(1);
    ship->Record().mDefence = 100;
    const float rate = 0.25f;
    // The rate is stored as the bytes of a float, so it is copied and not assigned. The defence is
    // then 100 x (1 + 0.25) = 125.
    std::memcpy(&ship->Record().mDefenceRate, &rate, sizeof rate);
    const tDefenceParam defence = ship->DefenceParam();
    EXPECT_EQ(defence.mValue, 125u);
    EXPECT_EQ(defence.mElement, static_cast<nElement>(2));
}

TEST_F(ShipTest, ShowHidesTreeAndWaveAndStopsTheUpdate) {
    CBattleShip* ship = Make(1);
    ship->Show(false);
    EXPECT_FALSE(ship->IsShow());
    // A hidden ship answers false here.
    EXPECT_FALSE(ship->DidEnterBackground());
    EXPECT_FALSE(ship->WaveEffect().IsEnabled());
    EXPECT_FALSE(ship->pNodePlayer()->isVisible());
    ship->Show(true);
    EXPECT_TRUE(ship->IsShow());
    EXPECT_TRUE(ship->WaveEffect().IsEnabled());
}

TEST_F(ShipTest, BuiltContentShipsFollowTheirAnchorPart) {
    // The player's set and the enemies' set of graphic 0.
    eng::FileUtils::instance()->setSearchPaths({(testing_support::BuildDir() / "content").string()});
    for (int kind : {0, 1}) {
        CBattleShip* ship = Make(kind);
        ASSERT_NE(ship, nullptr) << kind;
        for (int a = 0; a < 4; ++a) {
            // The mask is a promise: for each bit set among the first four, the animation data
            // must really have been found in the built content.
            if (ship->AnimMask() & (1 << a)) {
                EXPECT_NE(ship->AnimSet(a).mpData, nullptr) << kind << " " << a;
            }
        }
        // The hull group is moved to the anchor part during the update, so some frames have to run
        // before the two are compared.
        Step(3);
        // A ship without a player gives a null anchor, which the next line reports instead of a
        // crash.
        eng::Node* anchor = ship->pNodePlayer() ? CSSUtil::Find(ship->pNodePlayer(), "part_2") : nullptr;
        ASSERT_NE(anchor, nullptr) << kind;
        EXPECT_EQ(ship->HullGroup()->getPosition(), anchor->getPosition()) << kind;
    }
}

TEST_F(ShipTest, TerminateLeavesNoHandlerRegistered) {
    CBattleShip* ship = Make(1);
    // Kept aside because Terminate sets the ship's own id to 0, and the old id is needed to ask
    // the application about it.
    const unsigned id = ship->ForegroundCallbackId();
    ASSERT_NE(id, 0u);
    ship->Terminate();
    EXPECT_EQ(ship->ForegroundCallbackId(), 0u);
    // False means that the application no longer knows this id, so the ship has already given it
    // back.
    EXPECT_FALSE(mApp->ReleaseCallback(id));
    // The gun is read after the ship let go of it, so the fixture's list has to keep it alive.
    EXPECT_EQ(mGuns.at(0)->mTerminated, 1);
    EXPECT_EQ(mGuns.at(0)->getParent(), nullptr);
    EXPECT_EQ(mTargetCalls.back(), "Terminate");
    // A second Terminate (the destructor's) finds nothing left.
    ship->Terminate();
}

TEST_F(ShipTest, TargetsAskedAfterTerminateReadNoFreedLayout) {
    // The program's own targets over ship_small01's points.
    tBattleShipPartMakers::Get().mTargets = mSavedMakers.mTargets;
    CBattleShip* ship = Make(1);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->Layout(), nullptr);
    unsigned points = 0;
    for (int type = 0; type < CBattleShipCtrl::ePointTypeNum; ++type)
        points += static_cast<unsigned>(ship->Layout()->Point(CBattleShipCtrl::ePointType(type)).size());
    // The layout must hold points, or asking about them after Terminate would prove nothing.
    ASSERT_GT(points, 0u);
    EXPECT_FALSE(ship->IsAllPointOpened());
    ship->Terminate();
    EXPECT_EQ(ship->Layout(), nullptr);
    // Under the address sanitizer a read of the freed lists ends the program here.
    EXPECT_TRUE(ship->IsAllPointOpened());
}

}  // namespace
