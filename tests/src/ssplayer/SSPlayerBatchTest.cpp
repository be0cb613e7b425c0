// The player batch node: runs of batchable parts of one texture from several players share a sprite batch
// node, other runs a plain node; groups are reused and spare ones hidden; players are driven in child
// order, once per frame; a removed player plays on alone; a player outliving the batch is let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SSTestSupport.h"
#include "engine/render/SpriteBatchNode.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSPlayerBatch.h"

namespace {

using ss_test::AddPicture;
using ss_test::Build;

// Records (part, image) of one frame; every part has its own image number.
std::string Anime(const std::vector<std::string>& frames, const std::string& parts) {
    std::string json =
        R"({"fps": 8, "images": ["sb/a.png", "sb/b.png"], "parts": [)" + parts + R"(], "frames": [)";
    for (size_t i = 0; i < frames.size(); ++i)
        json += (i ? ", " : "") + std::string(R"({"records": [)") + frames[i] + "]}";
    return json + "]}";
}

constexpr const char* kParts =
    R"({"name": "a1", "image": 0}, {"name": "b", "image": 1}, {"name": "a2", "image": 0},
    {"name": "add", "image": 0, "blend": "additive"}, {"name": "addB", "image": 1, "blend": "additive"})";

class Order : public SSPlayerDelegate {
public:
    explicit Order(std::vector<std::string>* log) : mLog(log) {}
    void onUserData(SSPlayer* player, const SSUserData* data, int frame, const char* partName) override {
        mLog->push_back(data->text);
    }
    std::vector<std::string>* mLog;
};

class SSPlayerBatchTest : public ss_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        AddPicture("sb/a.png");
        AddPicture("sb/b.png");
        mBatch = SSPlayerBatch::create();
        mScene->addChild(mBatch);
    }
    SSPlayer* Add(const std::string& json, int z = 0) {
        SSAnimationDataPtr data = Build(json);
        SSPlayer* player = SSPlayer::create();
        mBatch->addChild(player, z, 0);
        player->setAnimation(data, SSImageList::create(data.get(), nullptr), 0, false);
        return player;
    }
    std::vector<eng::Node*> Groups() const { return mBatch->getGroupsHolder()->getChildren(); }
    static eng::Node* Plain(eng::Node* group) { return group->getChildByTag(SSPlayerBatch::kPlainNodeTag); }
    static eng::SpriteBatchNode* Batch(eng::Node* group) {
        return dynamic_cast<eng::SpriteBatchNode*>(group->getChildByTag(SSPlayerBatch::kBatchNodeTag));
    }
    // The node the part's proxy hangs in.
    static eng::Node* Target(SSPlayer* player, const char* part) {
        SSPlayer::PartState state;
        EXPECT_TRUE(player->getPartState(state, part));
        if (state.mNode == nullptr || state.mNode->getParent() == nullptr) return nullptr;
        return state.mNode->getParent()->getParent();
    }

    SSPlayerBatch* mBatch = nullptr;
};

TEST_F(SSPlayerBatchTest, TwoPlayersPartsOfOneTextureShareOneBatchNode) {
    const std::string one =
        Anime({R"({"part": "a1", "rect": [0, 0, 4, 4]})", R"({"part": "a1", "rect": [0, 0, 4, 4]})"}, kParts);
    SSPlayer* first = Add(one);
    SSPlayer* second = Add(one);
    // Registered players wait for the batch node: nothing is applied before its first update.
    EXPECT_EQ(Target(first, "a1"), nullptr);
    Frame();
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Target(first, "a1"), Batch(Groups()[0]));
    EXPECT_EQ(Target(second, "a1"), Batch(Groups()[0]));
    EXPECT_EQ(Batch(Groups()[0])->getTexture(), first->getImageList()->getTexture(0));
    EXPECT_EQ(Batch(Groups()[0])->getChildrenCount(), 2u);  // one proxy per player
    // The batch node drives its players once a tick; their own update is stopped, and the hidden
    // players holder keeps them from drawing.
    EXPECT_EQ(first->getFrameNo(), 1);
    EXPECT_EQ(second->getFrameNo(), 1);
    EXPECT_EQ(first->getBatch(), mBatch);
    EXPECT_FALSE(mBatch->getPlayersHolder()->isVisible());
}

TEST_F(SSPlayerBatchTest, RunsChangeGroupAtEveryTextureOrKindChange) {
    struct Case {
        const char* name;
        std::string records;
        size_t groups;
    };
    const Case cases[] = {
        {"A, B, A", R"({"part": "a1"}, {"part": "b"}, {"part": "a2"})", 3},
        {"two non-batchable parts", R"({"part": "add"}, {"part": "addB"})", 1},
        {"a vertex offset", R"({"part": "a1"}, {"part": "a2", "vertex": {"tl": [1, 1]}}, {"part": "b"})", 3},
    };
    for (const Case& c : cases) {
        SetUp();
        Add(Anime({c.records}, kParts));
        Frame();
        EXPECT_EQ(Groups().size(), c.groups) << c.name;
        TearDown();
    }

    SetUp();
    SSPlayer* player = Add(Anime({R"({"part": "add"}, {"part": "addB"}, {"part": "a1"})"}, kParts));
    Frame();
    ASSERT_EQ(Groups().size(), 2u);
    // Non-batchable parts share the plain node whatever their textures, under one proxy.
    EXPECT_EQ(Target(player, "add"), Plain(Groups()[0]));
    EXPECT_EQ(Target(player, "addB"), Plain(Groups()[0]));
    EXPECT_EQ(Plain(Groups()[0])->getChildrenCount(), 1u);
    EXPECT_EQ(Target(player, "a1"), Batch(Groups()[1]));
}

TEST_F(SSPlayerBatchTest, GroupsAreReusedAndSpareOnesHiddenAndEmpty) {
    SSPlayer* player =
        Add(Anime({R"({"part": "a1"}, {"part": "b"}, {"part": "a2"})", R"({"part": "b"})"}, kParts));
    Frame(0.0f);
    const std::vector<eng::Node*> groups = Groups();
    ASSERT_EQ(groups.size(), 3u);
    Frame();
    ASSERT_EQ(player->getFrameNo(), 1);
    EXPECT_EQ(Groups(), groups);
    EXPECT_TRUE(groups[0]->isVisible());
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(groups[i]->isVisible()) << i;
        EXPECT_EQ(Plain(groups[i])->getChildrenCount(), 0u) << i;
        EXPECT_EQ(Batch(groups[i])->getChildrenCount(), 0u) << i;
    }
    // The reused first group took texture B for the run of frame 1.
    EXPECT_EQ(Target(player, "b"), Batch(groups[0]));
    EXPECT_EQ(Batch(groups[0])->getTexture(), player->getImageList()->getTexture(1));
    Frame();
    EXPECT_EQ(Groups(), groups);
    EXPECT_TRUE(groups[2]->isVisible());
}

TEST_F(SSPlayerBatchTest, ProxiesCarryThePlayersTransformAndDrawNothingThemselves) {
    SSPlayer* player = Add(Anime({R"({"part": "a1", "rect": [0, 0, 4, 4], "pos": [2, 3]})"}, kParts));
    player->setPosition(eng::Point(100, 50));
    player->setFlipX(true);
    player->setRotation(30);
    player->setOpacity(128);
    for (int frame = 0; frame < 3; ++frame) Frame();
    SSPlayer::PartState state;
    ASSERT_TRUE(player->getPartState(state, "a1"));
    auto* proxy = dynamic_cast<eng::Sprite*>(state.mNode->getParent());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->getPosition(), eng::Point(100, 50));
    EXPECT_FLOAT_EQ(proxy->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(proxy->getRotation(), 30.0f);
    EXPECT_EQ(proxy->getOpacity(), 128);
    // Given its texture again every frame, the proxy keeps its empty rectangle.
    EXPECT_EQ(proxy->getTextureRect().size, eng::Size(0, 0));
    EXPECT_EQ(state.mNode->getTextureRect().size, eng::Size(4, 4));
}

TEST_F(SSPlayerBatchTest, PlayersRunInChildOrderAndARemovedOnePlaysOnAlone) {
    std::vector<std::string> order;
    Order delegate(&order);
    auto withText = [](const char* text) {
        return std::string(R"({"fps": 8, "images": ["sb/a.png"], "parts": [{"name": "p", "image": 0}],
            "frames": [{"records": [{"part": "p"}]}, {"records": [{"part": "p"}], "userData": [{"part": "p", "text": ")") +
               text + R"("}]}]})";
    };
    SSPlayer* later = Add(withText("later"), 1);
    SSPlayer* first = Add(withText("first"), -1);
    later->setDelegate(&delegate);
    first->setDelegate(&delegate);
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "later"}));
    // Visible-only update is not consulted by the batch node.
    later->setUnionVisibleUpdate(true);
    later->setVisible(false);
    Frame();
    EXPECT_EQ(later->getFrameNo(), 0);

    later->retain();
    mBatch->removeChild(later);
    EXPECT_EQ(later->getBatch(), nullptr);
    later->setVisible(true);
    mScene->addChild(later);
    later->release();
    Frame();
    EXPECT_EQ(later->getFrameNo(), 1);
    // On its own it draws through its own children again.
    SSPlayer::PartState state;
    ASSERT_TRUE(later->getPartState(state, "p"));
    EXPECT_EQ(state.mNode->getParent()->getParent(), later);
}

TEST_F(SSPlayerBatchTest, APlayerOutlivingTheBatchNodeIsLetGo) {
    SSPlayer* player = Add(Anime({R"({"part": "a1"})", R"({"part": "a2"})"}, kParts));
    player->retain();
    Frame();
    mBatch->removeFromParentAndCleanup(true);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(player->getBatch(), nullptr);
    EXPECT_EQ(player->getParent(), nullptr);
    mScene->addChild(player);
    player->release();
    Frame();
    EXPECT_EQ(player->getFrameNo(), 0);  // moved on by itself from frame 1
    // Plain nodes added to the batch node itself are not registered.
    SSPlayerBatch* batch = SSPlayerBatch::create();
    eng::Node* plain = eng::Node::create();
    batch->addChild(plain);
    EXPECT_EQ(plain->getParent(), batch);
}

}  // namespace
