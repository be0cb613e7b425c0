// The animation player over files made by the animation writer: the fractional frame walk with its user
// data, loops, end action and callbacks; frame skipping and zero-speed play; flips and scales; what a
// record does to its sprite (hidden kinds, blend functions, blend sprites); missing images and exchanged
// textures; parent inheritance; and the shared sprite batch nodes of a standalone player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SSTestSupport.h"
#include "app/CAppDelegate.h"
#include "app/CAppSpeed.h"
#include "app/CStartup.h"
#include "engine/action/ActionInstant.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSSprite.h"
#include "support/TestSupport.h"

namespace {

using ss_test::AddPicture;
using ss_test::Build;

// Root and two children, colours on the right one, user data in frames 0, 1 and 3; 8 frames a second,
// so that each tick of 1/8 s moves exactly one frame.
constexpr const char* kTwoChildren = R"({
  "fps": 8, "direct": true, "images": ["ss/a.png", "ss/b.png"],
  "parts": [{"name": "root", "kind": 1, "image": 0},
            {"name": "left", "parent": "root", "image": 0},
            {"name": "right", "parent": "root", "image": 1}],
  "frames": [
    {"records": [{"part": "root", "rect": [0, 0, 4, 4]}, {"part": "left", "rect": [0, 0, 8, 8], "pos": [-10, 0]},
                 {"part": "right", "rect": [0, 0, 8, 8], "pos": [10, 0], "color": "#80FF0000"}],
     "userData": [{"part": "left", "number": 0}]},
    {"records": [{"part": "left", "rect": [0, 0, 8, 8], "pos": [-11, 2]},
                 {"part": "right", "rect": [0, 0, 8, 8], "pos": [11, 2], "colors": {"tl": "#FF00FF00"}}],
     "userData": [{"part": "left", "number": 1}, {"part": "right", "text": "hit"}]},
    {"records": [{"part": "left", "rect": [0, 0, 8, 8], "pos": [-12, 4]}]},
    {"records": [{"part": "left", "rect": [0, 0, 8, 8], "pos": [-13, 6]}],
     "userData": [{"part": "root", "number": 3, "point": [7, 8]}]}
  ]})";

// The defaulted comparison lets whole lists of reports be checked at once, order included.
struct Report {
    int frame;
    std::string part;
    int flags;
    int number;
    std::string text;
    bool operator==(const Report&) const = default;
};

class Recorder : public SSPlayerDelegate {
public:
    void onUserData(SSPlayer* player, const SSUserData* data, int frame, const char* partName) override {
        // A null text becomes an empty one, since a std::string can't be built from null; `flags`
        // still tells the two apart. Copying the values makes the report independent of the
        // player's data.
        mReports.push_back({frame, partName, data->flags, data->number, data->text ? data->text : ""});
    }
    std::vector<Report> mReports;
};

// Counts the play-end and after-update calls.
class Counter : public eng::Ref {
public:
    void OnEnd(SSPlayer* player) { ++mEnds; }
    void OnAfter(SSPlayer* player) { ++mAfters; }
    int mEnds = 0;
    int mAfters = 0;
};

// Both pictures are put in the texture cache before a test starts, so image lists find "ss/a.png"
// and "ss/b.png" there.
class SSPlayerTest : public ss_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        AddPicture("ss/a.png");
        AddPicture("ss/b.png");
    }
    // A player of `json` on the scene, its images from the cache, its delegate set before the animation.
    SSPlayer* Play(const char* json, int loop, bool blendSprites = false) {
        // The delegate is set before setAnimation, which already applies frame 0; a report made at
        // that moment would therefore be recorded. The player joins the scene last, and from then
        // on Frame() drives it.
        SSAnimationDataPtr data = Build(json);
        SSPlayer* player = SSPlayer::create();
        player->setDelegate(&mRecorder);
        player->setAnimation(data, SSImageList::create(data.get(), nullptr), loop, blendSprites);
        mScene->addChild(player);
        return player;
    }
    // Gives null for a part that is not drawn. Sprites go with the place of a record in the frame
    // rather than with a part, so ask again after a tick instead of keeping the pointer.
    static eng::Sprite* NodeOf(SSPlayer* player, const char* part) {
        SSPlayer::PartState state;
        EXPECT_TRUE(player->getPartState(state, part));
        return state.mNode;
    }

    Recorder mRecorder;
};

// Four ticks show frames 1, 2, 3 and 0. User data is reported on entering a frame, which is why
// frame 0 turns up at the end, after the wrap, and frame 2 leaves no trace.
TEST_F(SSPlayerTest, ALoopingPlayerReportsEveryPassedFrameAndCountsItsLoops) {
    SSPlayer* player = Play(kTwoChildren, 0);
    EXPECT_TRUE(mRecorder.mReports.empty());  // frame 0 is applied, not reported
    EXPECT_EQ(player->getFrameNo(), 0);
    for (int i = 0; i < 4; ++i) Frame();
    const std::vector<Report> expected = {
        {1, "left", SSFormat::kUserNumber, 1, ""},
        {1, "right", SSFormat::kUserText, 0, "hit"},
        {3, "root", SSFormat::kUserNumber | SSFormat::kUserPoint, 3, ""},
        {0, "left", SSFormat::kUserNumber, 0, ""},
    };
    EXPECT_EQ(mRecorder.mReports, expected);
    EXPECT_EQ(player->getFrameNo(), 0);
    // The loop is counted when the position wraps from frame 3 to 0.
    EXPECT_EQ(player->getLoopCount(), 1);

    // A tick of two and a half frames passes frames 1 and 2 (only 1 has user data) and keeps the fraction.
    mRecorder.mReports.clear();
    // From 0 the position moves to 2.5, and the frame number is its whole part, 2. A long tick
    // must not lose the user data of a frame it passes: both items of frame 1 are reported.
    Frame(2.5f * kTick);
    ASSERT_EQ(mRecorder.mReports.size(), 2u);
    EXPECT_EQ(mRecorder.mReports[0].frame, 1);
    EXPECT_EQ(mRecorder.mReports[1].frame, 1);
    EXPECT_FLOAT_EQ(player->getFramePosition(), 2.5f);
    EXPECT_EQ(player->getFrameNo(), 2);
}

// Reaching the last frame is not the end. Three ticks lead to frame 3 with no callback; the
// fourth, which would leave it, finishes the loop and holds the frame.
TEST_F(SSPlayerTest, APlayerOfOneLoopEndsOnItsLastFrameOnce) {
    SSPlayer* player = Play(kTwoChildren, 1);
    Counter* counter = eng::MakeAutoreleased<Counter>();
    int endActions = 0;
    player->setEndDelegate(eng::CallFunc::create([&endActions] { ++endActions; }));
    player->setPlayEndCallback(counter, SSPlayerSelector(&Counter::OnEnd));
    player->setAfterUpdateCallback(counter, SSPlayerSelector(&Counter::OnAfter));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(counter->mEnds, 0);
    EXPECT_EQ(player->getFrameNo(), 3);
    // Frame 3 has user data that was reported on arrival; with the list cleared, a second report
    // for the held frame would show.
    mRecorder.mReports.clear();
    // This tick would pass the last frame: the pass ends there.
    Frame();
    EXPECT_EQ(player->getFrameNo(), 3);
    EXPECT_EQ(player->getLoopCount(), 1);
    EXPECT_EQ(endActions, 1);
    EXPECT_EQ(counter->mEnds, 1);
    EXPECT_TRUE(mRecorder.mReports.empty());
    // Later ticks show the same frame and call nothing but the after-update callback.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(player->getFrameNo(), 3);
    EXPECT_EQ(endActions, 1);
    EXPECT_EQ(counter->mEnds, 1);
    // The after-update callback runs on ended ticks too: 3 before the end, 1 at it and 3 after it
    // make 7.
    EXPECT_EQ(counter->mAfters, 7);
    EXPECT_TRUE(mRecorder.mReports.empty());
    // The frame is re-applied every tick: a hidden sprite comes back.
    eng::Sprite* left = NodeOf(player, "left");
    // Changes made to a sprite from outside last until the next tick, even when the animation has
    // ended.
    left->setVisible(false);
    Frame();
    EXPECT_TRUE(left->isVisible());
}

// With step -1 the first tick goes from frame 0 to 3. That wrap counts as a loop just as a forward
// one does, and the frame entered is reported in the same way.
TEST_F(SSPlayerTest, PlayingBackwardsWrapsToTheLastFrameAndCountsALoop) {
    SSPlayer* player = Play(kTwoChildren, 0);
    player->setStep(-1.0f);
    Frame();
    EXPECT_EQ(player->getFrameNo(), 3);
    EXPECT_EQ(player->getLoopCount(), 1);
    ASSERT_EQ(mRecorder.mReports.size(), 1u);
    EXPECT_EQ(mRecorder.mReports[0].frame, 3);
    Frame();
    EXPECT_EQ(player->getFrameNo(), 2);
    // Step 0 holds the position.
    player->setStep(0.0f);
    Frame();
    EXPECT_EQ(player->getFrameNo(), 2);
}

// Two modes ignore the time passed and move by the director's animation interval. It is set to one
// tick here, so each such update is exactly one frame.
TEST_F(SSPlayerTest, WithoutFrameSkippingOrAtSpeedZeroATickCountsOneAnimationInterval) {
    eng::Director::instance().setAnimationInterval(kTick);
    SSPlayer* player = Play(kTwoChildren, 0);
    player->setFrameSkipEnabled(false);
    // A tick three times as long and one of a hundredth of a second both move one frame: 1.0, then
    // 2.0.
    Frame(3.0f * kTick);
    EXPECT_FLOAT_EQ(player->getFramePosition(), 1.0f);
    Frame(0.01f);
    EXPECT_FLOAT_EQ(player->getFramePosition(), 2.0f);
    // Turning frame skipping back on drops the fraction.
    player->setFrameSkipEnabled(true);
    // With skipping on, real time counts again and half a tick gives 2.5. The next call drops the
    // .5 although skipping is already on.
    Frame(0.5f * kTick);
    EXPECT_FLOAT_EQ(player->getFramePosition(), 2.5f);
    player->setFrameSkipEnabled(true);
    EXPECT_FLOAT_EQ(player->getFramePosition(), 2.0f);

    struct Case {
        bool zeroSpeedPlay;
        bool pause;
        float advance;
    };
    // At speed 0 the player stands still unless zero-speed play is on, and pause mode stops even
    // that.
    const Case cases[] = {{false, false, 0.0f}, {true, false, 1.0f}, {true, true, 0.0f}};
    CAppSpeed::Speed(0.0f);
    for (const Case& c : cases) {
        player->setZeroSpeedPlay(c.zeroSpeedPlay);
        CAppSpeed::IsPauseMode(c.pause);
        // The position carries over from case to case (2, 2, then 3), so the distance moved is
        // compared, not the place.
        const float before = player->getFramePosition();
        Frame();
        EXPECT_FLOAT_EQ(player->getFramePosition() - before, c.advance)
            << "zero-speed play " << c.zeroSpeedPlay << ", pause " << c.pause;
    }
}

// The player stores the caller's scale and the flip separately and hands the engine their product.
// The calls qualified with eng::Node read what the engine has, and the plain ones what the caller
// set.
TEST_F(SSPlayerTest, FlipsKeepTheScaleTheCallerSet) {
    SSPlayer* player = Play(kTwoChildren, 0);
    player->setFlipX(true);
    player->setScaleX(2.0f);
    // The flip was set first and still applies to a scale set later: 2 becomes -2 for the engine.
    EXPECT_FLOAT_EQ(player->eng::Node::getScaleX(), -2.0f);
    EXPECT_FLOAT_EQ(player->getScaleX(), 2.0f);
    // The uniform getter answers from the stored value too, so it does not show the sign of the
    // flip.
    EXPECT_FLOAT_EQ(player->getScale(), 2.0f);
    EXPECT_TRUE(player->isFlipX());
    player->setScaleY(0.5f);
    player->setFlipY(true);
    EXPECT_FLOAT_EQ(player->eng::Node::getScaleY(), -0.5f);
    EXPECT_FLOAT_EQ(player->getScaleY(), 0.5f);
    player->setFlipX(false);
    EXPECT_FLOAT_EQ(player->eng::Node::getScaleX(), 2.0f);
    // The uniform scale goes to the engine directly and leaves the stored values.
    player->setScale(3.0f);
    EXPECT_FLOAT_EQ(player->eng::Node::getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(player->getScaleX(), 2.0f);
}

// Hiding affects drawing alone: the part keeps its sprite and its state, so code that follows a
// hidden part's position still gets current values.
TEST_F(SSPlayerTest, AHiddenKindOrFrameHidesTheSpriteButUpdatesThePartState) {
    SSPlayer* player = Play(R"({"fps": 8, "direct": true, "images": ["ss/a.png"],
        "parts": [{"name": "kind", "kind": 1, "image": 0}, {"name": "flag", "image": 0}, {"name": "shown", "image": 0}],
        "frames": [{"records": [
          {"part": "kind", "rect": [0, 0, 4, 4], "pos": [5, 6], "rotation": 30, "scaleX": 2},
          {"part": "flag", "rect": [0, 0, 4, 4], "pos": [7, 8], "hidden": true},
          {"part": "shown", "rect": [0, 0, 4, 4], "pos": [9, 10], "originX": 1, "originY": 3, "opacity": 511,
           "flipX": true}]}]})",
                            0);
    struct Case {
        const char* part;
        float x, y, rotation, scaleX;
        bool visible;
    };
    // The file counts y downwards, the scene upwards, so y 6 becomes -6; the 30 degrees of
    // rotation change sign as well. Part "kind" is hidden by its kind and "flag" by its record.
    const Case cases[] = {
        {"kind", 5, -6, -30, 2, false},
        {"flag", 7, -8, 0, 1, false},
        {"shown", 9, -10, 0, 1, true},
    };
    for (const Case& c : cases) {
        SSPlayer::PartState state;
        ASSERT_TRUE(player->getPartState(state, c.part));
        ASSERT_NE(state.mNode, nullptr) << c.part;
        EXPECT_FLOAT_EQ(state.mX, c.x) << c.part;
        EXPECT_FLOAT_EQ(state.mY, c.y) << c.part;
        EXPECT_FLOAT_EQ(state.mRotation, c.rotation) << c.part;
        EXPECT_FLOAT_EQ(state.mScaleX, c.scaleX) << c.part;
        EXPECT_EQ(state.mNode->isVisible(), c.visible) << c.part;
    }
    eng::Sprite* shown = NodeOf(player, "shown");
    // The anchor is the origin divided by the rectangle's size: 1 / 4 and 3 / 4.
    EXPECT_EQ(shown->getAnchorPoint(), eng::Point(0.25f, 0.75f));
    EXPECT_EQ(shown->getOpacity(), 255);  // only the low byte of 511
    EXPECT_TRUE(shown->isFlipX());
    EXPECT_EQ(shown->getTag(), 2);
    SSPlayer::PartState state;
    // An unknown name is reported by the return value.
    EXPECT_FALSE(player->getPartState(state, "nothing"));
}

// The source factor depends on the texture and the animation, the destination factor on the part.
// A premultiplied texture starts from GL_ONE, but the colour-blend flag makes it GL_SRC_ALPHA; an
// additive part has GL_ONE as destination in both.
TEST_F(SSPlayerTest, BlendFunctionsFollowTheTexturePartAndColourFlag) {
    const char* kPlain = R"({"direct": true, "images": ["ss/a.png"],
        "parts": [{"name": "n", "image": 0}, {"name": "add", "image": 0, "blend": "additive"}],
        "frames": [{"records": [{"part": "n"}, {"part": "add"}]}]})";
    // The number 2 stands for the same blend as "additive" above.
    const char* kColour = R"({"direct": true, "colorBlend": true, "images": ["ss/a.png"],
        "parts": [{"name": "n", "image": 0}, {"name": "add", "image": 0, "blend": 2}],
        "frames": [{"records": [{"part": "n"}, {"part": "add"}]}]})";
    struct Case {
        const char* json;
        const char* part;
        eng::BlendFunc blend;
    };
    const Case cases[] = {
        {kPlain, "n", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
        {kPlain, "add", {GL_ONE, GL_ONE}},
        {kColour, "n", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {kColour, "add", {GL_SRC_ALPHA, GL_ONE}},
    };
    for (const Case& c : cases) {
        SSPlayer* player = Play(c.json, 0);
        EXPECT_EQ(NodeOf(player, c.part)->getBlendFunc(), c.blend) << c.part;
    }
    // A texture without premultiplied alpha starts from the source alpha.
    auto* straight = eng::MakeAutoreleased<eng::Texture2D>();
    // The last argument says that the alpha is not premultiplied.
    const uint8_t pixel[4] = {255, 255, 255, 255};
    ASSERT_TRUE(straight->initWithData(pixel, 1, 1, false));
    // Takes the place of the picture under the same key. The next Play builds a new image list and
    // so picks up this texture.
    eng::TextureCache::instance().addTexture(straight, "ss/a.png");
    SSPlayer* player = Play(kPlain, 0);
    EXPECT_EQ(NodeOf(player, "n")->getBlendFunc(), (eng::BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(NodeOf(player, "add")->getBlendFunc(), (eng::BlendFunc{GL_SRC_ALPHA, GL_ONE}));
}

// The same animation is played with both sprite kinds, because the choice is made by
// setAnimation's last argument and not by the file.
TEST_F(SSPlayerTest, BlendSpritesTakeVertexOffsetsAndColoursThatEngineSpritesDrop) {
    // The hub has to exist before the shader cache is created.
    CAppDelegateST hub(CStartup::kDelegateListCapacity);
    SSPlayer::createShaderCache();
    const char* kColour = R"({"direct": true, "colorBlend": true, "images": ["ss/a.png"],
        "parts": [{"name": "p", "image": 0}],
        "frames": [{"records": [{"part": "p", "rect": [0, 0, 10, 20], "vertex": {"tl": [1, 2], "br": [-3, -4]},
                                 "color": "#40102030", "colors": {"tr": "#FF0000FF"}, "blendType": "add"}]},
                   {"records": [{"part": "p", "rect": [0, 0, 10, 20]}]}]})";
    SSPlayer* player = Play(kColour, 0, true);
    auto* sprite = dynamic_cast<SSSprite*>(NodeOf(player, "p"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isCustomShaderProgramEnabled());
    EXPECT_EQ(sprite->getColorBlendFunc(), SSSprite::kColorBlendAdd);
    // A reference, so the checks after the next tick read the sprite's new values and not a copy
    // of these.
    const eng::Quad& quad = sprite->getAttributeRef();
    // Offsets are added to the corners of the 10 x 20 quad, with y turned: the top left (0, 20)
    // moved by [1, 2] is (1, 18), and the bottom right (10, 0) moved by [-3, -4] is (7, 4).
    EXPECT_FLOAT_EQ(quad.tl.vertices.x, 1.0f);
    EXPECT_FLOAT_EQ(quad.tl.vertices.y, 20.0f - 2.0f);
    EXPECT_FLOAT_EQ(quad.br.vertices.x, 10.0f - 3.0f);
    EXPECT_FLOAT_EQ(quad.br.vertices.y, 4.0f);
    // The first byte of "#40102030" is the blend rate and lands in alpha. The top right corner has
    // its own colour, which replaces the common one.
    EXPECT_EQ(quad.tl.colors, eng::Color4B(0x10, 0x20, 0x30, 0x40));
    EXPECT_EQ(quad.tr.colors, eng::Color4B(0, 0, 0xFF, 0xFF));
    // The next frame starts from white with rate 0 and keeps the blend type.
    Frame();
    EXPECT_EQ(quad.tl.colors, eng::Color4B(255, 255, 255, 0));
    EXPECT_EQ(quad.tr.colors, eng::Color4B(255, 255, 255, 0));
    // A record without colours carries no blend type, so the sprite's last one stays; with rate 0
    // it has no visible effect.
    EXPECT_EQ(sprite->getColorBlendFunc(), SSSprite::kColorBlendAdd);
    // Corner offsets do not carry over: a record without them puts the corner back at 0.
    EXPECT_FLOAT_EQ(quad.tl.vertices.x, 0.0f);

    // Engine sprites read the same fields and drop them.
    SSPlayer* plain = Play(kColour, 0, false);
    eng::Sprite* engineSprite = NodeOf(plain, "p");
    EXPECT_EQ(dynamic_cast<SSSprite*>(engineSprite), nullptr);
    EXPECT_FLOAT_EQ(engineSprite->getQuad().tl.vertices.x, 0.0f);
    // The corners stay opaque white, so the tint has no effect on an engine sprite.
    EXPECT_EQ(engineSprite->getQuad().tl.colors, eng::Color4B(255, 255, 255, 255));
    CCCustomSSSpriteCache::Destroy();
}

// Parts refer to images by number, so a failed load must leave an empty slot; closing the gap
// would give later parts the wrong picture.
TEST_F(SSPlayerTest, AMissingImageKeepsItsPlaceAndItsPartsAreNotDrawn) {
    testing_support::LogCapture log;
    SSAnimationDataPtr data = Build(R"({"direct": true, "images": ["a.png", "missing.png"],
        "parts": [{"name": "shown", "image": 0}, {"name": "lost", "image": 1}, {"name": "beyond", "image": 5}],
        "frames": [{"records": [{"part": "lost"}, {"part": "beyond"}, {"part": "shown"}]}]})");
    // The directory is joined to each name, so "a.png" is found as "ss/a.png". The log capture
    // above must already exist, as loading happens here.
    SSImageList* list = SSImageList::create(data.get(), "ss");
    EXPECT_TRUE(log.Contains("addTexture"));
    EXPECT_TRUE(log.Contains("ss/missing.png"));
    ASSERT_EQ(list->count(), 2u);
    EXPECT_NE(list->getTexture(0), nullptr);
    EXPECT_EQ(list->getTexture(1), nullptr);
    EXPECT_EQ(list->getName(1), "missing.png");
    // A number past the end gives null like an empty slot, which is how a part with image 5 is
    // handled without a special case.
    EXPECT_EQ(list->getTexture(2), nullptr);
    SSPlayer* player = SSPlayer::create(data, list, 0, false);
    mScene->addChild(player);
    EXPECT_EQ(NodeOf(player, "lost"), nullptr);
    EXPECT_EQ(NodeOf(player, "beyond"), nullptr);
    ASSERT_NE(NodeOf(player, "shown"), nullptr);
    // No sprite is made for the two parts without a texture.
    EXPECT_EQ(player->getChildrenCount(), 1u);
}

// Both players hold the same list and look up textures when a frame is applied. One exchange
// therefore reaches both, but not before their next tick.
TEST_F(SSPlayerTest, ExchangedTexturesShowFromTheNextFrameOfEverySharingPlayer) {
    SSAnimationDataPtr data = Build(kTwoChildren);
    SSImageList* list = SSImageList::create(data.get(), nullptr);
    SSPlayer* first = SSPlayer::create(data, list, 0, false);
    SSPlayer* second = SSPlayer::create(data, list, 0, false);
    mScene->addChild(first);
    mScene->addChild(second);
    eng::Texture2D* fresh = AddPicture("ss/c.png");
    eng::Texture2D* old = list->getTexture(0);
    // A slot past the end, a null texture and an unknown name are refused and leave the list as it
    // was. The u suffix selects the overload by number; a plain 0 could also be taken for a null
    // name.
    EXPECT_FALSE(list->exchangeTexture(2u, fresh));
    EXPECT_FALSE(list->exchangeTexture(0u, nullptr));
    EXPECT_FALSE(list->exchangeTexture("ss/none.png", fresh));
    EXPECT_EQ(list->getTexture(0), old);
    // The name is the one stored in the animation, here with its "ss/" since no directory was
    // given.
    EXPECT_TRUE(list->exchangeTexture("ss/a.png", fresh));
    EXPECT_EQ(list->getTexture(0), fresh);
    // The old texture left the list, not the engine's cache.
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("ss/a.png"), old);
    Frame();
    EXPECT_EQ(NodeOf(first, "left")->getTexture(), fresh);
    EXPECT_EQ(NodeOf(second, "left")->getTexture(), fresh);
}

// Emptying the list and destroying it both remove its textures from the engine's cache, so other
// users of the same key would have to load it again.
TEST_F(SSPlayerTest, TheImageListDropsItsTexturesFromTheEngineCache) {
    SSImageList* list = SSImageList::create();
    // create() returns an autoreleased object; the extra reference gives this test control over
    // when it goes.
    list->retain();
    // init reads names up to the null pointer, so the array must end with one.
    const char* const names[] = {"a.png", "b.png", nullptr};
    ASSERT_TRUE(list->init(names, "ss/"));
    ASSERT_NE(list->getTexture(1), nullptr);
    // Lookup uses the bare name, without the directory prefix.
    EXPECT_EQ(list->getTextureForName("b.png"), list->getTexture(1));
    list->init();
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("ss/a.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("ss/b.png"), nullptr);
    // Put back because init() has just removed it from the cache.
    AddPicture("ss/a.png");
    list->addTexture("a.png", "ss");
    list->release();
    // The reference from create() is still in the pool after release(), so the list is destroyed
    // here.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("ss/a.png"), nullptr);
}

TEST_F(SSPlayerTest, ImagePathsJoinDirectoryAndName) {
    struct Case {
        const char* directory;
        const char* path;
    };
    // A slash is added only where the directory does not already end in a separator, and a
    // backslash counts as one. Null and empty directories leave the name alone.
    const Case cases[] = {{nullptr, "x.png"},
                          {"", "x.png"},
                          {"dir", "dir/x.png"},
                          {"dir/", "dir/x.png"},
                          {"dir\\", "dir\\x.png"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SSImageList::defaultImagePathGenerator("x.png", c.directory), c.path);
    }
    // The replacement ignores the directory, so finding the texture in spite of "elsewhere" shows
    // that lists ask the generator for their paths.
    SSImageList::setImagePathGenerator(
        [](const char* name, const char* directory) { return std::string("ss/") + name; });
    SSImageList* list = SSImageList::create();
    list->addTexture("a.png", "elsewhere");
    EXPECT_NE(list->getTexture(0), nullptr);
}

// A sprite's additional transform is the accumulated transform of its part's parents, without the
// part's own. It must be worked out by part number: in frame 0 the records list "arm" and "hand"
// before the root they depend on.
TEST_F(SSPlayerTest, PartsInheritTheirParentsTransformsInPartNumberOrder) {
    // Frame 0 draws the children first, frame 1 the root first: the sprite that showed "arm" then shows
    // the root and must drop the arm's transform.
    SSPlayer* player = Play(R"({"fps": 8, "direct": true, "inherit": true, "images": ["ss/a.png"],
        "parts": [{"name": "root", "image": 0}, {"name": "arm", "parent": "root", "image": 0},
                  {"name": "hand", "parent": "arm", "image": 0}],
        "frames": [
          {"records": [{"part": "arm", "pos": [3, 0]}, {"part": "hand"},
                       {"part": "root", "pos": [10, -20], "rotation": 90, "scaleX": 2}]},
          {"records": [{"part": "root", "pos": [10, -20], "rotation": 90, "scaleX": 2}, {"part": "arm", "pos": [3, 0]},
                       {"part": "hand"}]}]})",
                            0);
    // The sine and cosine of 90 degrees are not exact in floating point, so points are compared
    // with a small tolerance.
    auto near = [](const eng::Point& actual, const eng::Point& expected) {
        return std::fabs(actual.x - expected.x) < 1e-4f && std::fabs(actual.y - expected.y) < 1e-4f;
    };
    for (int frame = 0; frame < 2; ++frame) {
        if (frame == 1) Frame();
        ASSERT_EQ(player->getFrameNo(), frame);
        // root: (x, y) = (10, 20), 90 degrees counter-clockwise, x scale 2.
        const eng::AffineTransform arm = NodeOf(player, "arm")->getAdditionalTransform();
        EXPECT_TRUE(near(arm.apply(eng::Point(1, 0)), eng::Point(10, 22))) << frame;
        EXPECT_TRUE(near(arm.apply(eng::Point(0, 1)), eng::Point(9, 20))) << frame;
        // hand: the arm's transform moved by the arm's position (3, 0).
        const eng::AffineTransform hand = NodeOf(player, "hand")->getAdditionalTransform();
        EXPECT_TRUE(near(hand.apply(eng::Point(0, 0)), eng::Point(10, 26))) << frame;
        // The root has no parent. In frame 1 it uses the first sprite, so an identity here means
        // the arm's old transform was cleared.
        EXPECT_TRUE(NodeOf(player, "root")->getAdditionalTransform().isIdentity()) << frame;
    }
}

// Without the "direct" flag sprites hang in batch nodes of one texture each. Part "a3" can't join
// the first node although the texture fits: it would then be drawn below "b", which precedes it.
// So the search goes forward only, and A, B, A needs three nodes.
TEST_F(SSPlayerTest, AStandalonePlayerSharesBatchNodesWhoseCursorNeverMovesBack) {
    SSPlayer* player = Play(R"({"fps": 8, "images": ["ss/a.png", "ss/b.png"],
        "parts": [{"name": "a1", "image": 0}, {"name": "a2", "image": 0}, {"name": "b", "image": 1},
                  {"name": "a3", "image": 0}],
        "frames": [{"records": [{"part": "a1"}, {"part": "a2"}, {"part": "b"}, {"part": "a3"}]},
                   {"records": [{"part": "b"}, {"part": "a3"}]}]})",
                            0);
    // A child that is not a batch node appears as null in the list, which would make the
    // comparisons fail.
    auto batches = [player] {
        std::vector<eng::SpriteBatchNode*> nodes;
        for (eng::Node* child : player->getChildren())
            nodes.push_back(dynamic_cast<eng::SpriteBatchNode*>(child));
        return nodes;
    };
    std::vector<eng::SpriteBatchNode*> nodes = batches();
    ASSERT_EQ(nodes.size(), 3u);
    const eng::Texture2D* textureA = player->getImageList()->getTexture(0);
    const eng::Texture2D* textureB = player->getImageList()->getTexture(1);
    EXPECT_EQ(nodes[0]->getTexture(), textureA);
    EXPECT_EQ(nodes[1]->getTexture(), textureB);
    EXPECT_EQ(nodes[2]->getTexture(), textureA);
    EXPECT_EQ(nodes[0]->getChildrenCount(), 2u);
    EXPECT_EQ(nodes[2]->getChildrenCount(), 1u);
    EXPECT_EQ(NodeOf(player, "a2")->getParent(), nodes[0]);
    EXPECT_EQ(NodeOf(player, "a3")->getParent(), nodes[2]);
    EXPECT_EQ(nodes[0]->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());

    // Frame 1 skips the first node and reuses the others; nothing new is made.
    Frame();
    // The first run has texture B, so the search passes node 0 and takes node 1, and "a3" follows
    // in node 2. The skipped node is hidden but stays a child.
    EXPECT_EQ(batches(), nodes);
    EXPECT_FALSE(nodes[0]->isVisible());
    EXPECT_TRUE(nodes[1]->isVisible());
    EXPECT_EQ(NodeOf(player, "a3")->getParent(), nodes[2]);
    EXPECT_EQ(nodes[2]->getChildrenCount(), 1u);
    Frame();
    // Back at frame 0, the hidden node is taken up again without adding another.
    EXPECT_EQ(batches(), nodes);
}

// Valid numbers run from 0 to 3. A refused call leaves the position where it was and logs a line,
// so four bad calls give four lines.
TEST_F(SSPlayerTest, FramesOutsideTheAnimationAreRefused) {
    SSPlayer* player = Play(kTwoChildren, 0);
    Frame();
    testing_support::LogCapture log;
    player->setFrameNo(4);
    player->setFrameNo(-1);
    player->setFrameDirect(9);
    player->setFrame(-1);
    EXPECT_EQ(player->getFrameNo(), 1);
    EXPECT_EQ(log.GetLines().size(), 4u);
    EXPECT_TRUE(log.Contains("setFrameNo: frame 4 refused"));
    player->setFrameNo(3);
    EXPECT_EQ(player->getFrameNo(), 3);
    // setFrameDirect shows a frame without moving the position.
    player->setFrameDirect(1);
    EXPECT_EQ(player->getFrameNo(), 3);
    // The sprite stands where frame 1 puts it, at -11, while the position still says frame 3,
    // where it would be at -13.
    EXPECT_FLOAT_EQ(NodeOf(player, "left")->getPositionX(), -11.0f);
    // Negative loops are ignored.
    player->setLoop(-2);
    EXPECT_EQ(player->getLoop(), 0);
}

// Covers the states with nothing to play: before setAnimation, with an animation that draws
// nothing, and after terminate.
TEST_F(SSPlayerTest, APlayerWithoutAnimationDoesNothing) {
    SSPlayer* player = SSPlayer::create();
    mScene->addChild(player);
    // Called directly as well as through the scene, since both ways must cope with missing data.
    player->updateFrame(1.0f);
    Frame();
    SSPlayer::PartState state;
    EXPECT_FALSE(player->hasAnimation());
    EXPECT_FALSE(player->getPartState(state, "root"));
    EXPECT_EQ(player->getNumFrames(), 0);
    // A new animation replaces the old one's parts; terminate drops everything.
    SSPlayer* other = Play(kTwoChildren, 0);
    EXPECT_EQ(other->getNumPartStates(), 3);
    // A null image list is accepted. The three part states and the sprites of the old animation
    // must go, or parts could be found that the new one lacks.
    other->setAnimation(Build(R"({"images": [], "parts": [{"name": "only"}], "frames": [{}]})"), nullptr, 0,
                        false);
    EXPECT_EQ(other->getNumPartStates(), 1);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    other->terminate();
    EXPECT_FALSE(other->hasAnimation());
    EXPECT_EQ(other->getNumPartStates(), 0);
}

// Time spent hidden is not made up: after one hidden and one visible tick the player is on frame
// 1, not 2.
TEST_F(SSPlayerTest, AVisibleOnlyPlayerWaitsWhileHidden) {
    SSPlayer* player = Play(kTwoChildren, 0);
    player->setUnionVisibleUpdate(true);
    player->setVisible(false);
    Frame();
    EXPECT_EQ(player->getFrameNo(), 0);
    player->setVisible(true);
    Frame();
    EXPECT_EQ(player->getFrameNo(), 1);
}

}  // namespace
