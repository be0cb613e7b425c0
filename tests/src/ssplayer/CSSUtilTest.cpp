// The animation tools and the animation cache: loading by path (directories, refused names), the part
// queries by name, playback switches of load sets, background scroll controls, and cached buffers shared by
// players that may outlive the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SSTestSupport.h"
#include "data/CBGParamCtrl.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "ssplayer/CSSCache2.h"
#include "ssplayer/CSSUtil.h"
#include "support/TestSupport.h"

namespace {

using ss_test::AddPicture;
using ss_test::Build;

// Parts a, b, c, d and x in this order; frame 0 shows all, frame 1 gives a's place to b and drops a.
constexpr const char* kNamed = R"({"fps": 8, "direct": true, "images": ["sq/a.png"],
    "parts": [{"name": "a", "image": 0}, {"name": "b", "image": 0}, {"name": "c", "image": 0},
              {"name": "d", "image": 0}, {"name": "x", "image": 0}],
    "frames": [{"records": [{"part": "a", "pos": [1, 0]}, {"part": "b", "pos": [2, 0]}, {"part": "c"}, {"part": "d"},
                            {"part": "x"}]},
               {"records": [{"part": "b", "pos": [5, -6]}, {"part": "c"}, {"part": "d"}, {"part": "x"}]}]})";

// Fixture for the name queries, playback switches and scroll control: one player over the
// five-part animation above, resting on frame 0 in the scene. Each test gets its own player, so
// visibility, color or speed changed by one test doesn't reach the next.
class CSSUtilTest : public ss_test::SceneTest {
protected:
    // The base goes first because it provides mScene. The picture is registered before the image
    // list is made, so the list can find "sq/a.png" without a file on disk.
    void SetUp() override {
        SceneTest::SetUp();
        AddPicture("sq/a.png");
        SSAnimationDataPtr data = Build(kNamed);
        mPlayer = SSPlayer::create(data, SSImageList::create(data.get(), nullptr), 0, false);
        mScene->addChild(mPlayer);
    }
    // A part without a node counts as hidden, so false has two causes. The lookup is checked with
    // EXPECT, not ASSERT, because gtest's ASSERT macros return without a value and can't stand in
    // a function that returns bool.
    bool Visible(const char* part) const {
        SSPlayer::PartState state;
        EXPECT_TRUE(mPlayer->getPartState(state, part));
        return state.mNode != nullptr && state.mNode->isVisible();
    }
    // Writes one character per part in the animation's order, the part's letter when visible and
    // "-" when not. With only b hidden the result is "a-cdx", so one string comparison checks all
    // five parts at once.
    std::string Shown() const {
        std::string shown;
        for (const char* part : {"a", "b", "c", "d", "x"}) shown += Visible(part) ? part : "-";
        return shown;
    }

    // Not owned here: the scene holds the player as its child. A test that hands it to something
    // that releases it must retain it first.
    SSPlayer* mPlayer = nullptr;
};

// Show touches just the listed parts, while ShowEqual also gives the unlisted parts the opposite
// state. Name lists end with nullptr. The steps build on each other, so each expected string
// depends on the visibility left by the calls before it.
TEST_F(CSSUtilTest, QueriesShowAndHidePartsByName) {
    const char* const onlyX[] = {"x", nullptr};
    const char* const ac[] = {"a", "c", nullptr};
    // x is listed and gets false, so a to d get true.
    CSSUtil::ShowEqual(mPlayer, false, onlyX);
    EXPECT_EQ(Shown(), "abcd-");
    // A null list names no part, so with false each part falls on the "unlisted" side and is
    // shown. For Show, below, a null list changes nothing.
    CSSUtil::ShowEqual(mPlayer, false, nullptr);
    EXPECT_EQ(Shown(), "abcdx");
    CSSUtil::Show(mPlayer, false, ac);
    EXPECT_EQ(Shown(), "-b-dx");
    CSSUtil::Show(mPlayer, true, nullptr);
    EXPECT_EQ(Shown(), "-b-dx");
    CSSUtil::Show(mPlayer, true, ac);
    // The end name is exclusive: a and b are hidden and c stays. The call before it brought a and
    // c back, so this starts from all five visible.
    CSSUtil::ShowRange(mPlayer, false, "a", "c");
    EXPECT_EQ(Shown(), "--cdx");
    // A null end runs through the last part, so c, d and x join the already hidden a and b.
    CSSUtil::ShowRange(mPlayer, false, "c", nullptr);
    EXPECT_EQ(Shown(), "-----");
    CSSUtil::ShowRange(mPlayer, true, "d", "b");  // "b" comes before "d": runs to the last part
    EXPECT_EQ(Shown(), "---dx");
    // An unknown start name selects no range at all, unlike an unmatched end, which runs to the
    // last part.
    CSSUtil::ShowRange(mPlayer, true, "none", nullptr);
    EXPECT_EQ(Shown(), "---dx");

    eng::Node* b = CSSUtil::Find(mPlayer, "b");
    ASSERT_NE(b, nullptr);
    // The sprite's tag is the index of the part it shows: a is 0, b is 1. The next test relies on
    // this to tell whose sprite a node currently is.
    EXPECT_EQ(b->getTag(), 1);
    EXPECT_EQ(CSSUtil::Find(mPlayer, "none"), nullptr);
    EXPECT_EQ(CSSUtil::Find(mPlayer, nullptr), nullptr);
    CSSUtil::SetAllColor(mPlayer, eng::Color3B(10, 20, 30), 40);
    EXPECT_EQ(b->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(b->getOpacity(), 40);
    // Null players are ignored everywhere.
    CSSUtil::Show(nullptr, true, ac);
    CSSUtil::ShowEqual(nullptr, true, ac);
    CSSUtil::ShowRange(nullptr, true, "a", nullptr);
    EXPECT_EQ(CSSUtil::Find(nullptr, "a"), nullptr);
    EXPECT_EQ(CSSUtil::SetSSScroll(nullptr, "bg00"), nullptr);
    CSSUtil::Start(nullptr, true);
    CSSUtil::Step(nullptr, true);
}

// Sprites are reused between frames, so a part's state can still point to a node that now shows
// another part. The name queries must notice this, or hiding a would make b vanish.
TEST_F(CSSUtilTest, APartWhoseSpriteWentToAnotherPartIsLeftAlone) {
    Frame();
    ASSERT_EQ(mPlayer->getFrameNo(), 1);
    // Part a has no record in frame 1; its old sprite now shows b.
    SSPlayer::PartState a;
    ASSERT_TRUE(mPlayer->getPartState(a, "a"));
    ASSERT_NE(a.mNode, nullptr);
    // Tag 1 is b's index, while a's own would be 0; this mismatch marks the node as no longer a's.
    EXPECT_EQ(a.mNode->getTag(), 1);
    const char* const onlyA[] = {"a", nullptr};
    CSSUtil::Show(mPlayer, false, onlyA);
    CSSUtil::ShowEqual(mPlayer, false, onlyA);
    // The range stops before b, so a is the only part it covers, and b's sprite has no reason to
    // change.
    CSSUtil::ShowRange(mPlayer, false, "a", "b");
    EXPECT_TRUE(a.mNode->isVisible());
    // Find gives null here although getPartState still returned a node for the same name.
    EXPECT_EQ(CSSUtil::Find(mPlayer, "a"), nullptr);
    CSSUtil::SetAllColor(mPlayer, eng::Color3B(1, 2, 3), 4);
    EXPECT_EQ(a.mNode->getColor(), eng::Color3B(1, 2, 3));  // as part b's sprite
}

TEST_F(CSSUtilTest, LoadSetsSwitchTheirPlayer) {
    CSSUtil::tLoadSet set;
    set.mpPlayer = mPlayer;
    // Release gives up the set's references, so the test takes one on the player and, below, one
    // on the image list. Without them the set would drop references that belong to the scene and
    // the player.
    mPlayer->retain();
    set.mpImageList = mPlayer->getImageList();
    set.mpImageList->retain();

    EXPECT_EQ(set.GetTexture("sq/a.png"), mPlayer->getImageList()->getTexture(0));
    EXPECT_EQ(set.PositionL("b"), eng::Point(2, 0));
    mPlayer->setPosition(eng::Point(100, 200));
    // PositionL is relative to the player, PositionW adds the player's own position: (2, 0) +
    // (100, 200) = (102, 200).
    EXPECT_EQ(set.PositionW("b"), eng::Point(102, 200));
    // An unknown part gives the zero point, which can't be told from a part that really sits at
    // the origin.
    EXPECT_EQ(set.PositionL("none"), eng::Point());
    // The comparison is strict: on frame 0, frame 0 isn't over yet. It is once the player stands
    // on frame 1.
    EXPECT_FALSE(set.IsFrameOver(0));
    // Jumps to the last frame, which is 1 in this two-frame animation.
    set.SetFinishFrame();
    EXPECT_EQ(mPlayer->getFrameNo(), 1);
    EXPECT_TRUE(set.IsFrameOver(0));
    // The frame data holds [5, -6] for b; y changes sign between the data and the scene's
    // coordinates.
    EXPECT_EQ(set.PositionL("b"), eng::Point(5, 6));

    // Start rewinds from frame 1 to 0, and false sets the loop count to 1.
    CSSUtil::Start(mPlayer, false);
    EXPECT_EQ(mPlayer->getFrameNo(), 0);
    EXPECT_EQ(mPlayer->getLoop(), 1);
    set.Speed(0.0f);
    Frame();
    EXPECT_EQ(mPlayer->getFrameNo(), 0);
    // Lifts the zero speed set above. Otherwise the frame would stand still for that reason alone,
    // and the checks on ShowAndUpdate below would prove nothing.
    CSSUtil::Step(mPlayer, true);
    set.ShowAndUpdate(false);
    EXPECT_FALSE(mPlayer->isVisible());
    Frame();
    EXPECT_EQ(mPlayer->getFrameNo(), 0);  // its update stopped with the visibility
    set.ShowAndUpdate(true);
    Frame();
    EXPECT_EQ(mPlayer->getFrameNo(), 1);
    set.UnionVisibleUpdate(true);
    EXPECT_TRUE(mPlayer->isUnionVisibleUpdate());

    set.Release();
    EXPECT_EQ(set.mpPlayer, nullptr);
    EXPECT_EQ(set.mpImageList, nullptr);
    // Release also took the player out of the scene, besides clearing the set's pointers. Those
    // null pointers are what makes the second Release below harmless.
    EXPECT_EQ(mScene->getChildrenCount(), 0u);
    // An empty set does nothing.
    set.Release();
    set.Show(true);
    EXPECT_EQ(set.Find("a"), nullptr);
    EXPECT_EQ(set.GetTexture("sq/a.png"), nullptr);
}

// The control is found through the background name together with the animation's part names, and
// is attached to the player only when there is one. For "bg99" the result is null and the player
// stays without a control.
TEST_F(CSSUtilTest, AScrollControlIsAttachedOnlyForABackgroundWithOne) {
    EXPECT_EQ(CSSUtil::SetSSScroll(mPlayer, "bg99"), nullptr);
    EXPECT_EQ(mPlayer->getScrollControl(), nullptr);
    SSAnimationDataPtr data =
        Build(R"({"fps": 8, "images": [], "parts": [{"name": "sky"}, {"name": "bg01_uv01"}],
        "frames": [{}]})");
    // Replaces the fixture's animation, so part indexes now mean "sky" = 0 and "bg01_uv01" = 1.
    // These are the indexes passed to Get below.
    mPlayer->setAnimation(data, nullptr, 0, false);
    CBGParamCtrl* control = CSSUtil::SetSSScroll(mPlayer, "bg01");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(mPlayer->getScrollControl(), control);
    // A marker value: Get must leave its output untouched for a part without a curve, so 123 has
    // to survive the first call and be overwritten by the second.
    float value = 123.0f;
    control->Get(value, 0);  // "sky" has no curve
    EXPECT_FLOAT_EQ(value, 123.0f);
    control->Get(value, 1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Advanced by fps x dt x step with the frames: one unit of a 2,000-unit period from 0 to -453.
    Frame();
    control->Get(value, 1);
    // -453 / 2000 = -0.2265 after one unit.
    EXPECT_NEAR(value, -453.0f / 2000.0f, 1e-4f);
}

// Fixture for loading real files. Tests write animations into a scratch directory and register
// pictures in the texture cache by path, so which texture a list holds tells which directory the
// loader used.
class AnimationFilesTest : public ss_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // FileUtils is shared by the whole process, so its search paths are kept here and put back
        // in TearDown for the tests that follow.
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        std::filesystem::create_directories(mDir.GetPath() / "fx" / "img");
        eng::FileUtils::instance()->setSearchPaths(
            {(testing_support::BuildDir() / "content").string(), mDir.GetPath().string()});
    }
    void TearDown() override {
        // The cache ends first, while the search paths and the scene that its contents were used
        // with are still in place; the base's teardown comes last, mirroring SetUp.
        mCache.reset();
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        SceneTest::TearDown();
    }
    // Writes the file built from `json` as `name` under the scratch directory.
    void WriteAnime(const std::string& name, const std::string& json) {
        const std::vector<uint8_t> bytes = ss_test::Bytes(json);
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on and will
        // then fail at its own load.
        ASSERT_TRUE(eng::FileUtils::writeFileData(mDir.File(name), bytes.data(), bytes.size()));
    }

    testing_support::TempDir mDir;
    std::vector<std::string> mSaved;
    std::unique_ptr<CSSCache2> mCache = std::make_unique<CSSCache2>();
};

// The image name has no directory, so the same bytes can resolve to different pictures depending
// on where the file lies and which subdirectory is asked for.
constexpr const char* kEffect = R"({"fps": 8, "images": ["dot.png"], "parts": [{"name": "p", "image": 0}],
    "frames": [{"records": [{"part": "p", "rect": [0, 0, 2, 2]}]}, {"records": [{"part": "p"}]}]})";

TEST_F(AnimationFilesTest, LoadTakesTheImagesFromTheSubdirectoryBesideTheFile) {
    CSSUtil::tLoadSet set = CSSUtil::Load("motion/cn00_00_anime.ssba", "tex", true, false);
    ASSERT_NE(set.mpPlayer, nullptr);
    ASSERT_NE(set.mpData, nullptr);
    ASSERT_NE(set.mpImageList, nullptr);
    EXPECT_EQ(set.mpPlayer->getLoop(), 0);
    eng::Texture2D* texture = set.mpImageList->getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(eng::TextureCache::instance().keyForTexture(texture).find("motion/tex/cn00_00.png"),
              std::string::npos);
    EXPECT_EQ(set.mpPlayer->getAnimation(), set.mpData);
    set.Release();
    // Without a subdirectory the images sit beside the file; a path without a slash has no directory.
    WriteAnime("fx/beside.ssba", kEffect);
    WriteAnime("top.ssba", kEffect);
    AddPicture("fx/dot.png");
    AddPicture("fx/img/dot.png");
    AddPicture("dot.png");
    struct Case {
        const char* path;
        const char* subdirectory;
        const char* picture;
    };
    // Three pictures share the name dot.png, so only the right directory gives a match. An empty
    // subdirectory works like a null one: "top.ssba" finds plain "dot.png", without a leading
    // slash.
    for (const Case& c : {Case{"fx/beside.ssba", nullptr, "fx/dot.png"},
                          Case{"fx/beside.ssba", "img", "fx/img/dot.png"}, Case{"top.ssba", "", "dot.png"}}) {
        CSSUtil::tLoadSet loaded = CSSUtil::Load(c.path, c.subdirectory, true, false);
        ASSERT_NE(loaded.mpImageList, nullptr) << c.path;
        EXPECT_EQ(loaded.mpImageList->getTexture(0), eng::TextureCache::instance().textureForKey(c.picture))
            << c.path;
        loaded.Release();
        // Textures left the cache with their list.
        AddPicture(c.picture);
    }
    // Data only.
    CSSUtil::tLoadSet data = CSSUtil::Load("fx/beside.ssba", nullptr, false, false);
    EXPECT_NE(data.mpData, nullptr);
    EXPECT_EQ(data.mpPlayer, nullptr);
    EXPECT_EQ(data.mpImageList, nullptr);
    CSSUtil::tLoadSet listed = CSSUtil::LoadData("fx/beside.ssba", nullptr, true, false);
    EXPECT_NE(listed.mpImageList, nullptr);
    EXPECT_EQ(listed.mpPlayer, nullptr);
    // A second player over the same data and list.
    CSSUtil::tLoadSet second = CSSUtil::Load(listed, true);
    ASSERT_NE(second.mpPlayer, nullptr);
    EXPECT_EQ(second.mpPlayer->getAnimation(), listed.mpData);
    EXPECT_EQ(second.mpPlayer->getImageList(), listed.mpImageList);
    EXPECT_TRUE(second.mpPlayer->isCustomSprite());
    // The second set leaves mpData empty: the data is reached through its player, and the listed
    // set keeps its own hold on it.
    EXPECT_EQ(second.mpData, nullptr);
    second.Release();
    listed.Release();
}

TEST_F(AnimationFilesTest, RefusedNamesAndMissingFilesGiveEmptySets) {
    WriteAnime("fx/beside.ssba", kEffect);
    // 3 + 252 + 5 = 260 bytes, over the 255 that the end of this test shows to be accepted.
    const std::string longName = "fx/" + std::string(252, 'n') + ".ssba";
    // "fx/" + 253 bytes + "/" makes an image directory of 257 bytes.
    const std::string longSub(253, 's');
    struct Case {
        std::string path;
        std::string subdirectory;
        const char* log;
    };
    const Case cases[] = {
        {"", "", "file name refused (empty)"},
        {"/abs/x.ssba", "", "file name refused (absolute)"},
        {"fx/../x.ssba", "", "file name refused (leaves its folder)"},
        {"fx\\x.ssba", "", "file name refused (holds a backslash)"},
        {longName, "", "file name refused (too long)"},
        {"fx/beside.ssba", "..", "file name refused (leaves its folder)"},
        {"fx/beside.ssba", longSub, "image directory"},
        {"fx/missing.ssba", "", "not read"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so a message logged by an earlier case can't satisfy this one.
        testing_support::LogCapture log;
        CSSUtil::tLoadSet set = CSSUtil::Load(c.path.c_str(), c.subdirectory.c_str(), true, false);
        EXPECT_EQ(set.mpPlayer, nullptr) << c.path;
        // This holds also for the cases where "fx/beside.ssba" itself is readable: a refused image
        // directory empties the whole set, not just its images.
        EXPECT_EQ(set.mpData, nullptr) << c.path;
        EXPECT_EQ(set.mpImageList, nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.log)) << c.path;
    }
    // A name of 255 bytes still loads (its image directory is shorter).
    const std::string folders = "fx/" + std::string(100, 'd') + "/" + std::string(100, 'e') + "/";
    const std::string longest = folders + std::string(45, 'f') + ".ssba";
    ASSERT_EQ(longest.size(), 255u);
    std::filesystem::create_directories(mDir.GetPath() / folders);
    WriteAnime(longest, kEffect);
    CSSUtil::tLoadSet set = CSSUtil::Load(longest.c_str(), nullptr, true, false);
    EXPECT_NE(set.mpPlayer, nullptr);
    set.Release();
    // The cache keeps nothing for a file it could not load, and tries again later.
    testing_support::LogCapture log;
    EXPECT_EQ(mCache->Regist("fx/late.ssba", nullptr).mpData, nullptr);
    EXPECT_FALSE(mCache->IsCached("fx/late.ssba"));
    EXPECT_EQ(mCache->Get("fx/late.ssba", nullptr, true, false).mpPlayer, nullptr);
    WriteAnime("fx/late.ssba", kEffect);
    // The earlier failures weren't remembered: once the file exists, the same name loads.
    EXPECT_NE(mCache->Regist("fx/late.ssba", nullptr).mpData, nullptr);
}

// Follows one cached file through two players, the release of one, and the end of the cache while
// the other still plays.
TEST_F(AnimationFilesTest, CachedPlayersShareOneBufferAndReleaseOnlyThemselves) {
    WriteAnime("fx/beside.ssba", kEffect);
    AddPicture("fx/dot.png");
    // Constructing the cache in the fixture is enough to make it the current instance.
    ASSERT_EQ(CSSCache2::mpInstance, mCache.get());
    CSSUtil::tLoadSet first = mCache->Get("fx/beside.ssba", nullptr, true, false);
    // Passing false for regist still uses the cache here, because the first call has already
    // stored this name.
    CSSUtil::tLoadSet second = mCache->Get("fx/beside.ssba", nullptr, false, false);
    ASSERT_NE(first.mpPlayer, nullptr);
    ASSERT_NE(second.mpPlayer, nullptr);
    EXPECT_TRUE(mCache->IsCached("fx/beside.ssba"));
    EXPECT_EQ(first.mpPlayer->getAnimation(), second.mpPlayer->getAnimation());
    EXPECT_EQ(first.mpPlayer->getImageList(), second.mpPlayer->getImageList());
    // Sets from the cache carry only the player. Their data and image list stay empty, so
    // releasing such a set can't take the shared buffer from the others.
    EXPECT_EQ(first.mpData, nullptr);
    EXPECT_EQ(first.mpImageList, nullptr);
    const CSSUtil::tLoadSet cached = mCache->Regist("fx/beside.ssba", nullptr);
    EXPECT_EQ(cached.mpData, first.mpPlayer->getAnimation());
    EXPECT_EQ(cached.mpPlayer, nullptr);

    second.Release();
    // Releasing one player leaves the entry in place, and the checks below find the same data and
    // a texture that is still loaded.
    EXPECT_EQ(mCache->GetCount(), 1u);
    EXPECT_EQ(mCache->Regist("fx/beside.ssba", nullptr).mpData, cached.mpData);
    ASSERT_NE(cached.mpImageList->getTexture(0), nullptr);

    // A name not cached, without regist, gives a private full set.
    WriteAnime("fx/private.ssba", kEffect);
    CSSUtil::tLoadSet own = mCache->Get("fx/private.ssba", nullptr, false, false);
    ASSERT_NE(own.mpData, nullptr);
    EXPECT_NE(own.mpImageList, nullptr);
    EXPECT_FALSE(mCache->IsCached("fx/private.ssba"));
    own.Release();

    // A player that outlives the cache's end still plays its file.
    mScene->addChild(first.mpPlayer);
    const SSAnimationData* buffer = first.mpPlayer->getAnimation().get();
    mCache->Terminate();
    EXPECT_EQ(mCache->GetCount(), 0u);
    // Lets releases deferred to the pool take effect before the player advances, so the frame
    // below runs without anything the pool was still keeping alive.
    eng::AutoreleasePool::current().drain();
    Frame();
    // The same buffer by address, not a reloaded copy: the player goes on with what it had before
    // the cache was emptied, and reaches frame 1 with its texture.
    EXPECT_EQ(first.mpPlayer->getAnimation().get(), buffer);
    EXPECT_EQ(first.mpPlayer->getFrameNo(), 1);
    EXPECT_NE(first.mpPlayer->getImageList()->getTexture(0), nullptr);
    first.Release();
}

}  // namespace
