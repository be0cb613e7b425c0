// A whole volley on gles2 against a real hull with its coating: three bullets of a fixture card fired at a
// pull of (45 degrees, 200) land, open exactly the coated cells their brush stamps cover (counted apart
// from the surface), lie as bombs and empty the shell on the same frame and trace on every run; a
// pass-through shot crosses a shield or a monster hidden, leaves it alone and still scratches; an immune
// defender takes nothing from a real explosion; the star search shows its icon while its skill runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "ShipFixtures.h"
#include "app/CAppSpeed.h"
#include "battle/CBattleBom.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBossCtrl.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShip.h"
#include "battle/CBattleSkills.h"
#include "battle/CBattleSpeed.h"
#include "battle/CBulletMath.h"
#include "data/CSaveData.h"
#include "effect/CEffect.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "ssplayer/SSImageList.h"
#include "support/battle/BattleHarness.h"

namespace {

using eng::Point;

class VolleyTest : public ship_test::ShipTest {
protected:
    VolleyTest() : ShipTest(eng::RendererKind::Gles2) {}

    struct Result {
        uint64_t hash = 0;
        int emptyFrame = -1;
        uint32_t scratched = 0;
        size_t lying = 0;
        size_t fired = 0;
        // Pass-through run: frames the bullet was hidden, and whether the shield was left alone.
        int hiddenFrames = 0;
        bool shieldUntouched = false;
        // On a hull with monsters: frames a bullet spent in its monster reaction, monsters struck.
        int monsterFrames = 0;
        unsigned struck = 0;
    };
    // The hull of ship row 1, or kMonsterHull: ship_middle01 with the program's own monsters.
    static constexpr int kPlainHull = 1;
    static constexpr int kMonsterHull = 6;

    void SetUp() override {
        ShipTest::SetUp();
        mSave = std::make_unique<CSaveData>();
        Load(eMasterTable::kBullet1,
             R"([{"id": "b_vol", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0,
            "gravity": -100.0, "timeScale": 1.0, "count": 3, "layoutKind": 6, "delayStep": 0.1,
            "powerStep": 4.0, "stick": 1, "mpRate": 1.0},
            {"id": "b_pass", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0, "gravity": -100.0,
            "timeScale": 1.0, "count": 1, "layoutKind": 6, "stick": 1, "mpRate": 1.0, "flags": 64},
            {"id": "b_one", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0, "gravity": -100.0,
            "timeScale": 1.0, "count": 1, "layoutKind": 6, "stick": 1, "mpRate": 1.0},
            {"id": "b_star", "type": 3, "subId": "search_star", "brushScale": 1.0, "picture": ["tm010"]},
            {"id": "b_mon", "brushScale": 1.0, "give": [1, 1, 1], "take": [1, 1, 1, 1]},
            {"id": "b_blast", "brushScale": 1.0, "picture": ["tm010"], "bomPicture": ["ef010"], "bomSize": 1.0,
            "bomScaleRate": 0.0}])");
        Load(eMasterTable::kBuff, R"([{"id": "bf10", "type": 10, "turn": 3}])");
        // Every monster kind's own card: its bullet sizes the monster and is struck (take 1) by a hit.
        std::string cards = R"([{"id": "c_vol", "bulletId": "b_vol", "attack": 40},
            {"id": "c_pass", "bulletId": "b_pass", "attack": 40}, {"id": "c_one", "bulletId": "b_one", "attack": 40},
            {"id": "c_blast", "bulletId": "b_blast", "attack": 40}, {"id": "c_star", "bulletId": "b_star"})";
        for (int a = 0; a < 10; ++a) {
            for (int b = 0; b < 10; ++b) {
                cards += R"(, {"id": "cd90)" + std::to_string(a) + std::to_string(b) +
                         R"(", "bulletId": "b_mon"})";
            }
        }
        Load(eMasterTable::kCard1, cards + "]");
    }
    void TearDown() override {
        mSave.reset();
        ShipTest::TearDown();
    }

    // One run from a fresh map, hull and mediator; the trace hashes every frame's bullets and hull.
    // With `shieldAt` > 0: a shield of the defender lies where the shot is after that many seconds.
    // `before` runs on the set-up battle before the card (none with a null id) fires; the run goes on until
    // the shell is empty and the attacker's explosions are over.
    using tBefore = std::function<void(CBattleDelegate&, CBattleShell&, CBattleShip&, const eng::Rect& hull)>;
    Result Run(const char* cardId = "c_vol", float shieldAt = 0.0f, int hull = kPlainHull,
               const Point& from = Point(-200.0f, 0.0f), const tBefore& before = nullptr) {
        srand48(1);
        Result result;
        CBattleMap* map = CBattleMap::create("bg00");
        EXPECT_NE(map, nullptr);
        if (!map) return result;
        mScene->addChild(map);
        // The hull stands in the map's space, its centre well above the sea lines.
        mParent->retain();
        mParent->removeFromParent();
        map->pNode()->addChild(mParent);
        mParent->release();
        mParent->setPosition(Point(552, 500));
        // The monsters size themselves from their cards through the battle's mediator when made.
        auto held = std::make_unique<CBattleDelegate>();
        if (hull == kMonsterHull) tBattleShipPartMakers::Get().mMonsters = mSavedMakers.mMonsters;
        if (mRealTargets) tBattleShipPartMakers::Get().mTargets = mSavedMakers.mTargets;
        CBattleShip* defender = Make(hull);
        EXPECT_NE(defender, nullptr);
        if (!defender) return result;
        defender->ReInitializeScratch(1.0f, false, nullptr);
        CBattleBossCtrl* monsters = defender->Monsters() ? defender->Monsters()->Boss() : nullptr;
        if (monsters) monsters->Start();
        uint32_t area = defender->Area();

        CBattleShell shell;
        CBattleSpeed speed;
        CBattleBomCtrl stay[2];
        CBattleBomCtrl shield[2];
        for (int i = 0; i < 2; ++i) {
            stay[i].Initialize(nullptr, std::make_unique<CBattleBomUtil>());
            shield[i].Initialize(nullptr, std::make_unique<CBattleBomUtil>());
        }
        {
            CBattleDelegate& mediator = *held;
            mediator.Initialize(map, nullptr, &shell, nullptr, &speed, mResource, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
            mediator.InitializeTurn(nullptr, &stay[0], &shield[0], defender, &stay[1], &shield[1], 0, 0);
            shell.Initialize(1.0f);
            tCardParamEx card;
            card.mParam = cardId ? tCardParam::Find(cardId) : nullptr;
            card.mLevel = 1;
            const eng::Rect hull = defender->CollRect(map->pNode());
            if (before) {
                before(mediator, shell, *defender, hull);
                area = defender->Area();
            }
            const Point base(hull.getMidX() + from.x, hull.getMidY() + from.y);
            CBattleBullet* wall = nullptr;
            if (shieldAt > 0.0f) {
                CBulletMath path(card.BulletEx(0));
                path.Init2(tBattleGunPower{45.0f, 200.0f, 1.0f}, base);
                tCardParamEx plain = card;
                plain.mParam = tCardParam::Find("c_vol");
                wall = CBattleBullet::create(&mediator, plain, plain.BulletEx(0), tBattleGunPower{0, 0, 1},
                                             path.Calc(shieldAt).mPos, 0.0f, 0.0f, nullptr, nullptr);
                shield[1].RegistBullet(wall);
                wall->State(CBattleBullet::kStateHeld, &mediator);
            }
            if (card.mParam) {
                result.fired = shell.Fire(&mediator, card, 0, tBattleGunPower{45.0f, 200.0f, 1.0f}, base,
                                          nullptr, nullptr, 0, 0, nullptr);
                if (mFired) mFired(shell);
            }
            uint64_t hash = testing_support::battle::BattleHarness::kFnvOffset;
            for (int frame = 0; frame < 600; ++frame) {
                Frame(1.0f / 60.0f);
                shell.Update(1.0f / 60.0f, &mediator);
                // The battle layer counts the hit stops down and steps the explosions once a frame.
                speed.Progress();
                for (int i = 0; i < 2; ++i) stay[i].Update();
                if (mEach) mEach(frame, *map);
                char line[128];
                std::string text = std::to_string(frame) + ":" + std::to_string(defender->Area());
                for (const CBattleBullet* bullet : shell.Bullets()) {
                    const Point p = bullet->HeadPosition(map->pNode());
                    std::snprintf(line, sizeof line, " %d(%.3f,%.3f)", bullet->GetState(), p.x, p.y);
                    text += line;
                }
                hash = testing_support::battle::BattleHarness::Fnv1a64(text, hash);
                for (const CBattleBullet* bullet : shell.Bullets()) {
                    if (bullet->IsFlag(CBattleBullet::kFlagHide)) ++result.hiddenFrames;
                    if (bullet->GetState() == CBattleBullet::kStateMonster) ++result.monsterFrames;
                }
                if (!shell.IsPlay() && !stay[0].IsBusy()) {
                    result.emptyFrame = frame;
                    break;
                }
            }
            result.hash = hash;
            result.scratched = area - defender->Area();
            result.lying = stay[0].SizeOfBullet();
            for (unsigned i = 0; monsters && i < monsters->NumMonsters(); ++i) {
                if (monsters->Zako(i).IsAttacked()) ++result.struck;
            }
            if (wall) {
                result.shieldUntouched =
                    shield[1].SizeOfBullet() == 1 && wall->GetState() == CBattleBullet::kStateHeld;
                wall->release();
            }
            shell.Terminate();
            for (int i = 0; i < 2; ++i) {
                stay[i].Terminate();
                shield[i].Terminate();
            }
        }
        defender->Terminate();
        held.reset();
        defender->removeFromParent();
        mParent->retain();
        mParent->removeFromParent();
        mStable->addChild(mParent);
        mParent->release();
        map->removeFromParent();
        eng::AutoreleasePool::current().drain();
        CAppSpeed::FixFps(false, CBattleBom::kFixFpsBom);
        return result;
    }

    std::unique_ptr<CSaveData> mSave;
    // The program's own scratch targets on the hull instead of the recording ones.
    bool mRealTargets = false;
    // The battle's resources handed to the mediator, and a look at every frame after its steps.
    CBattleResource* mResource = nullptr;
    std::function<void(int frame, CBattleMap& map)> mEach;
    // A look at the shell right after the volley was fired.
    std::function<void(CBattleShell& shell)> mFired;
};

TEST_F(VolleyTest, AVolleyLandsScratchesLiesAndEmptiesTheShellAlikeOnEveryRun) {
    const Result first = Run();
    EXPECT_EQ(first.fired, 3u);
    // Every bullet landed and now lies on the hull.
    EXPECT_EQ(first.lying, 3u);
    // Fixed by the fixture: the coating cells the three bullets' brush stamps took (worked out cell by cell
    // in TheVolleyOpensExactlyTheCoatedCellsUnderItsBrushStamps), and the frame the last bullet left the
    // shell (about 1.4 s of flight, the 0.2 s volley spread and the hit slow-downs).
    EXPECT_EQ(first.scratched, 229u);
    EXPECT_EQ(first.emptyFrame, 149);
    const Result second = Run();
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.emptyFrame, first.emptyFrame);
    EXPECT_EQ(second.scratched, first.scratched);
    EXPECT_EQ(second.lying, first.lying);
}

// The alpha of a brush cut, `side` x `side` brush points, row 0 at the top.
struct Brush {
    int side = 0;
    std::vector<uint8_t> alpha;
    uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * side + x]; }
};

// The cut `clip` of the built brush atlas, read from its file.
Brush LoadBrush(const eng::Rect& clip) {
    Brush brush;
    size_t size = 0;
    eng::FileBytes bytes =
        eng::FileUtils::instance()->getFileData(CBattleScratchSprite::kBrushFile, "rb", &size);
    eng::Image image;
    if (!bytes || !image.initWithPngData(bytes.get(), size, CBattleScratchSprite::kBrushFile)) return brush;
    brush.side = static_cast<int>(clip.size.width);
    for (int y = 0; y < brush.side; ++y) {
        for (int x = 0; x < brush.side; ++x) {
            brush.alpha.push_back(
                image.pixelAt(static_cast<int>(clip.origin.x) + x, static_cast<int>(clip.origin.y) + y)[3]);
        }
    }
    return brush;
}

// One brush stamp as the surface draws it: centre in mask cells, clockwise turn in degrees, cells per
// brush point.
struct Stamp {
    Point at;
    float turn = 0.0f;
    float scale = 0.0f;
};

// The brush's alpha on the centre of cell (column, row) under `stamp`, as nearest sampling picks it;
// `edge` is set when the centre lies so near a texel side that a neighbour of another alpha could be
// picked instead.
uint8_t Under(const Stamp& stamp, const Brush& brush, uint32_t column, uint32_t row, bool* edge) {
    constexpr double kNearSide = 1e-3;
    const double dx = column + 0.5 - stamp.at.x;
    const double dy = row + 0.5 - stamp.at.y;
    // Nodes turn clockwise; undo the turn and the scale to reach brush points from the brush's corner.
    const double t = stamp.turn * M_PI / 180.0;
    const double half = brush.side / 2.0;
    const double qx = (std::cos(t) * dx - std::sin(t) * dy) / stamp.scale + half;
    const double qy = (std::sin(t) * dx + std::cos(t) * dy) / stamp.scale + half;
    auto alpha = [&](double x, double y) -> uint8_t {
        if (x < 0.0 || y < 0.0 || x >= brush.side || y >= brush.side) return 0;
        // The picture's top row is drawn at the node's top.
        return brush.At(static_cast<int>(x), brush.side - 1 - static_cast<int>(y));
    };
    const uint8_t a = alpha(qx, qy);
    for (const double d : {-kNearSide, kNearSide}) {
        if (alpha(qx + d, qy) != a || alpha(qx, qy + d) != a) *edge = true;
    }
    return a;
}

TEST_F(VolleyTest, TheVolleyOpensExactlyTheCoatedCellsUnderItsBrushStamps) {
    // The count worked out from where the bullets stood. Each step a flying bullet whose picture overlaps
    // the hull draws its brush into the coating: the brush cut of its picture, centred on the brush,
    // turned by 180 degrees less the shot's rotation, at surface scale x 4 x the shot's scale cells per
    // brush point, erasing by the brush's alpha under each cell centre. The built brush is crisp (alpha 0
    // or 255), so a cell ends open exactly when it was open or some stamp lays 255 on it.
    constexpr float kCellsPerBrushPoint = 4.0f;
    const Brush brush = LoadBrush(CBattleCalc::ClipTextureRect("tm010"));
    ASSERT_GT(brush.side, 0);
    for (const uint8_t a : brush.alpha) ASSERT_TRUE(a == 0 || a == 255) << int(a);
    CBattleDelegate* battle = nullptr;
    CBattleShip* hull = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> start;
    std::vector<uint8_t> end;
    std::vector<CBattleBullet*> volley;
    std::vector<bool> flying;
    std::vector<Stamp> stamps;
    mFired = [&](CBattleShell& shell) {
        for (CBattleBullet* bullet : shell.Bullets()) {
            bullet->retain();
            volley.push_back(bullet);
        }
        flying.assign(volley.size(), false);
    };
    mEach = [&](int, CBattleMap& map) {
        const CScratch3& surface = hull->Scratch();
        for (size_t i = 0; i < volley.size(); ++i) {
            if (!volley[i]) continue;
            const CBattleBulletSprite* sprite = volley[i]->Sprite();
            const int state = volley[i]->GetState();
            // Flew this step and flies on, or lies because its power ran out on this step's stamp.
            const bool flew =
                flying[i] && (state == CBattleBullet::kStateFly || state == CBattleBullet::kStateHeld);
            if (flew && sprite && sprite->CollRect(map.pNode()).intersectsRect(battle->ShipColRect(1))) {
                const eng::Sprite* cut = sprite->Sprite();
                Point at = surface.OpenPosL(cut->getParent()->convertToWorldSpace(cut->getPosition()));
                at.x += static_cast<float>(width) / 2.0f;
                stamps.push_back({at, 180.0f - sprite->Rotation(),
                                  surface.Scale() * kCellsPerBrushPoint * sprite->Scale()});
            }
            flying[i] = state == CBattleBullet::kStateFly;
            // Done with flying: let go while its holder, if any, still lives.
            if (!flying[i] && state != CBattleBullet::kStateWait && state != CBattleBullet::kStateFireWait) {
                volley[i]->release();
                volley[i] = nullptr;
            }
        }
        const uint8_t* cells = surface.HpMap().Mask();
        end.assign(cells, cells + start.size());
    };
    const Result run =
        Run("c_vol", 0.0f, kPlainHull, Point(-200.0f, 0.0f),
            [&](CBattleDelegate& mediator, CBattleShell&, CBattleShip& defender, const eng::Rect&) {
                battle = &mediator;
                hull = &defender;
                const CHpMap& mask = defender.Scratch().HpMap();
                width = mask.Width();
                height = mask.Height();
                start.assign(mask.Mask(), mask.Mask() + size_t{width} * height * CHpMap::kCellBytes);
            });
    mFired = nullptr;
    mEach = nullptr;
    for (CBattleBullet* bullet : volley) {
        if (bullet) bullet->release();
    }
    ASSERT_EQ(run.fired, 3u);
    ASSERT_FALSE(stamps.empty());
    ASSERT_EQ(end.size(), start.size());

    uint32_t expected = 0;
    uint32_t edges = 0;
    uint32_t wrong = 0;
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t column = 0; column < width; ++column) {
            const size_t alpha = (size_t{row} * width + column) * CHpMap::kCellBytes + CHpMap::kAlpha;
            bool under = false;
            bool edge = false;
            for (const Stamp& stamp : stamps) under = Under(stamp, brush, column, row, &edge) != 0 || under;
            if (edge) ++edges;
            const bool coated = start[alpha] != 0;
            if (coated && under) ++expected;
            if ((!coated || under) != (end[alpha] == 0)) {
                if (wrong++ < 10)
                    ADD_FAILURE() << "cell (" << column << ", " << row << ") ends " << int(end[alpha]);
            }
        }
    }
    EXPECT_EQ(edges, 0u) << "cell centres on a texel side";
    EXPECT_EQ(wrong, 0u);
    // The same figure the surface reports, and the one the first test pins.
    EXPECT_EQ(run.scratched, expected);
    EXPECT_EQ(expected, 229u);
    EXPECT_EQ(run.lying, 3u);
    EXPECT_EQ(run.emptyFrame, 149);
}

TEST_F(VolleyTest, APassThroughBulletCrossesAShieldHiddenAndStillScratches) {
    const Result run = Run("c_pass", 0.5f);
    EXPECT_EQ(run.fired, 1u);
    EXPECT_GT(run.hiddenFrames, 0);
    EXPECT_TRUE(run.shieldUntouched);
    EXPECT_GT(run.scratched, 0u);
    EXPECT_EQ(run.lying, 1u);
    // Without the shield nothing hides it: the hidden frames were the crossing.
    const Result open = Run("c_pass");
    EXPECT_EQ(open.hiddenFrames, 0);
}

TEST_F(VolleyTest, APassThroughBulletCrossesAMonsterHiddenLeavingItUnhurtAndStillScratches) {
    // A plain shot on the same path meets a monster: it reacts to it and strikes it.
    const Result plain = Run("c_one", 0.0f, kMonsterHull, Point(-492.0f, 123.0f));
    ASSERT_GT(plain.monsterFrames, 0);
    EXPECT_GT(plain.struck, 0u);
    const Result run = Run("c_pass", 0.0f, kMonsterHull, Point(-492.0f, 123.0f));
    EXPECT_GT(run.hiddenFrames, 0);
    EXPECT_EQ(run.monsterFrames, 0);
    EXPECT_EQ(run.struck, 0u);
    EXPECT_GT(run.scratched, 0u);
    EXPECT_EQ(run.lying, 1u);
}

TEST_F(VolleyTest, AnImmuneDefenderTakesNoHitScratchOrChainFromARealExplosion) {
    // One explosion over the first monster, with one of the attacker's bombs lying under it.
    auto blast = [this](bool immune) {
        return Run(
            nullptr, 0.0f, kMonsterHull, Point(),
            [&](CBattleDelegate& mediator, CBattleShell& shell, CBattleShip& defender, const eng::Rect&) {
                CBattleBossCtrl* monsters = defender.Monsters()->Boss();
                const eng::Rect r = monsters->Zako(0).CollRect(mediator.Map()->pNode(), defender.Scale());
                const Point at(r.getMidX(), r.getMidY());
                tCardParamEx card;
                card.mParam = tCardParam::Find("c_blast");
                card.mLevel = 1;
                CBattleBullet* lying =
                    CBattleBullet::create(&mediator, card, card.BulletEx(0), tBattleGunPower{0, 0, 1}, at,
                                          0.0f, 0.0f, nullptr, nullptr);
                ASSERT_NE(lying, nullptr);
                shell._PushBack(lying);
                lying->State(CBattleBullet::kStateStay, &mediator);
                shell.Update(1.0f / 60.0f, &mediator);
                lying->release();
                if (immune) defender.Buff().Push("bf10");
                mediator.Bom(at, 0.0f, 1.0f, card.BulletEx(0), tDefenceParam(), false, 0);
            });
    };
    const Result open = blast(false);
    ASSERT_GE(open.emptyFrame, 0);
    EXPECT_GT(open.scratched, 0u);
    EXPECT_GT(open.struck, 0u);
    EXPECT_EQ(open.lying, 0u);
    const Result immune = blast(true);
    ASSERT_GE(immune.emptyFrame, 0);
    EXPECT_EQ(immune.scratched, 0u);
    EXPECT_EQ(immune.struck, 0u);
    EXPECT_EQ(immune.lying, 1u);
}

TEST_F(VolleyTest, SearchStarShowsTheStarIconAtTheStarWhileTheSkillRuns) {
    mRealTargets = true;
    CBattleResource resource;
    resource.Initialize(mStable);
    eng::Texture2D* icon = resource.pScratchSearchIcon(5);
    ASSERT_NE(icon, nullptr);
    mResource = &resource;
    Point star;
    CBattleBullet* skill = nullptr;
    // Per frame: whether the search effect stood at the star showing the icon, and the skill's state.
    std::vector<std::pair<bool, int>> frames;
    mEach = [&](int, CBattleMap& map) {
        bool shown = false;
        for (eng::Node* child : map.pNode()->getChildren()) {
            auto* effect = dynamic_cast<CEffect*>(child);
            const SSImageList* images = effect ? effect->GetLoadSet().mpImageList : nullptr;
            if (images && effect->getPosition() == star) {
                for (unsigned i = 0; i < images->count(); ++i) {
                    if (images->getName(i) == CBattleSpecialSkill::kSearchTexture) {
                        shown = images->getTexture(i) == icon &&
                                effect->getZOrder() == CBattleSpecialSkill::kSearchEffectZ;
                    }
                }
            }
        }
        frames.emplace_back(shown, skill->GetState());
    };
    const Result run =
        Run(nullptr, 0.0f, kMonsterHull, Point(),
            [&](CBattleDelegate& mediator, CBattleShell& shell, CBattleShip& defender, const eng::Rect&) {
                ASSERT_TRUE(defender.Targets()->GetPosStar(defender, &star, 0, mediator.Map()->pNode()));
                tCardParamEx card;
                card.mParam = tCardParam::Find("c_star");
                card.mLevel = 1;
                skill = CBattleBullet::create(&mediator, card, card.BulletEx(0), tBattleGunPower{0, 0, 1},
                                              star, 0.0f, 0.0f, nullptr, nullptr);
                ASSERT_NE(skill, nullptr);
                ASSERT_NE(skill->Skill(), nullptr);
                EXPECT_EQ(skill->Skill()->Count(), 1);
                // The test keeps the reference create gave.
                shell._PushBack(skill);
            });
    mEach = nullptr;
    ASSERT_NE(skill, nullptr);
    ASSERT_GE(run.emptyFrame, 0);
    // The effect (3 pictures at 8 a second: 0.375 s) shows the icon at the star through every step with
    // the skill running; the skill ends on the step its effect ends, 22 or 23 steps of 1/60 s.
    ASSERT_FALSE(frames.empty());
    const size_t running = frames.size() - 1;
    for (size_t i = 0; i < running; ++i) {
        EXPECT_TRUE(frames[i].first) << i;
        EXPECT_EQ(frames[i].second, CBattleBullet::kStateSkill) << i;
    }
    EXPECT_GE(running, 22u);
    EXPECT_LE(running, 23u);
    EXPECT_EQ(frames.back().second, CBattleBullet::kStateEnd);
    skill->release();
    resource.Terminate();
}

}  // namespace
