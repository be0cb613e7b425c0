/*
 * Builds the small world a battle ship needs and replaces its gun, targets and monsters with fakes
 * that write into the running test's vectors. SetUp writes animations and pictures to the test
 * folder, loads the enemy table, then points the static pointers at the fixture and swaps the part
 * makers. Make looks up an enemy row and passes it to the ship factory, which is when the fakes
 * come into play. TearDown ends the ships first and only then puts the makers back and frees the
 * app and master data.
 */
#include "ShipFixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "battle/tShipCreate.h"
#include "data/tEnemyParam.h"
#include "engine/action/ActionInstant.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/scene/Director.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestSupport.h"

namespace ship_test {

// Each fake binds its call list to the vector behind this pointer as it is constructed, so the
// pointer must be set before a ship is made.
std::vector<std::string>* RecordingTargets::sCalls = nullptr;
std::vector<std::string>* RecordingMonsters::sCalls = nullptr;

namespace {

// Null outside a running test; Make then leaves the gun unrecorded.
std::vector<RecordingGun*>* gGuns = nullptr;

// The ship tests' coatings were worked out on whole rectangles, while the built content draws its hulls,
// parts and monsters with shaped outlines (the coating follows a picture's alpha). A folder, made once a
// process, of the built ship layouts and fully opaque pictures of their pictures' sizes keeps the tests on
// rectangles.
const std::filesystem::path& OpaqueShipPictures() {
    static testing_support::TempDir dir;
    // A static initialised by the lambda, so the folder is filled on the first call only and later
    // calls just return its path.
    static const bool made = [] {
        const std::filesystem::path built = testing_support::BuildDir() / "content" / "parts";
        std::error_code error;
        std::filesystem::create_directories(dir.GetPath() / "parts", error);
        // With the error code, a missing build folder gives an empty loop instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(built, error)) {
            // The ship layouts name their pictures beside themselves: they come along.
            if (entry.path().extension() == ".json") {
                std::filesystem::copy_file(entry.path(), dir.GetPath() / "parts" / entry.path().filename(),
                                           error);
                continue;
            }
            if (entry.path().extension() != ".png") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            eng::Image image;
            if (!image.initWithPngData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       entry.path().string()))
                continue;
            const int w = image.getWidth(), h = image.getHeight();
            eng::Image opaque;
            // Four bytes a pixel, all 255, make an opaque white picture of the same size: 64 x 32
            // takes 8192 bytes. The cast comes first so that the whole product is computed as
            // size_t.
            if (opaque.initWithRgba(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255), false))
                opaque.saveToPng((dir.GetPath() / "parts" / entry.path().filename()).string());
        }
        return true;
    }();
    (void)made;
    return dir.GetPath();
}

}  // namespace

// Writes the JSON by hand, each separator placed before an element unless it is the first. Every
// part draws from image 0, the only one listed. With parts "hull" and "part_2", frame 1 puts
// "hull" at (10, 0) and "part_2" at (110, 5), so a test can tell frame and part from a position
// alone.
std::string Anime(int frames, const std::vector<std::string>& parts, const std::string& image) {
    std::string json = R"({"fps": 8, "images": [")" + image + R"("], "parts": [)";
    for (size_t i = 0; i < parts.size(); ++i)
        json += (i ? "," : "") + std::string(R"({"name": ")") + parts[i] + R"(", "image": 0})";
    json += R"(], "frames": [)";
    for (int f = 0; f < frames; ++f) {
        json += f ? ",{\"records\": [" : "{\"records\": [";
        for (size_t i = 0; i < parts.size(); ++i) {
            json += (i ? "," : "") + std::string(R"({"part": ")") + parts[i] +
                    R"(", "rect": [0, 0, 8, 8], "pos": [)" +
                    std::to_string(10 * f + 100 * static_cast<int>(i)) + ", " + std::to_string(5 * i) + "]}";
        }
        json += "]}";
    }
    return json + "]}";
}

// Guns are recorded in the order they are made, by plain pointers that do not own them. The
// request is kept whole for tests to inspect.
RecordingGun* RecordingGun::Make(const tRequest& request) {
    auto* gun = eng::CreateInitialized<RecordingGun>();
    gun->mRequest = request;
    if (request.mParent) request.mParent->addChild(gun, request.mZ);
    if (gGuns) gGuns->push_back(gun);
    return gun;
}

void RecordingGun::State(int state, eng::FiniteTimeAction* done, bool force) {
    mStates.push_back(state);
    mForced.push_back(force);
    // Updating to 1.0 takes the action straight to its end, so its callback runs inside this call,
    // after the state is recorded and without any frame passing.
    if (done) done->update(1.0f);
}

void ShipTest::SetUp() {
    EffectTest::SetUp();
    // A drawing renderer needs a screen. Frame and design resolution are both 64 x 64, so one
    // scene unit is one pixel.
    if (mRenderer != eng::RendererKind::Null) {
        constexpr int kFrameSide = 64;
        eng::Director& director = eng::Director::instance();
        director.setFrameSize(eng::Size(kFrameSide, kFrameSide));
        director.setDesignResolutionSize(kFrameSide, kFrameSide, eng::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(eng::ScreenRenderHook::install(mRenderer, kFrameSide, kFrameSide));
    }
    // The fixtures written here come before the built content.
    eng::FileUtils::instance()->setSearchPaths({mDir.GetPath().string(), OpaqueShipPictures().string(),
                                                (testing_support::BuildDir() / "content").string()});
    mApp = std::make_unique<CAppDelegateST>(16u);
    // Must exist before Load, which writes into it.
    mMaster = std::make_unique<CResourceData>();
    std::string rows = "[";
    // Indexed by kind, so it needs nine entries for kinds 0 to 8; kind 6, for example, gets
    // "ship_middle01".
    const char* const layouts[] = {"", "ship_small01",  "monster01",    "island01", "island01",
                                   "", "ship_middle01", "ship_small01", ""};
    for (int kind = 0; kind <= 8; ++kind) {
        rows += (kind ? "," : "") + std::string(R"({"id": ")") + EnemyId(kind) + R"(", "type": )" +
                std::to_string(kind) + R"(, "element": 2, "layout": ")" + layouts[kind] +
                R"(", "graphic": 0})";
    }
    // Load declares the table sorted and the ids so far ascend from "en9000" to "en9008", so these
    // two follow in order. A new row belongs at its place by id.
    rows += R"(, {"id": "en9020", "type": 2, "layout": "ship_middle01"})";
    rows += R"(, {"id": "en9099", "type": 12, "layout": "ship_small01"}])";
    Load(eMasterTable::kEnemy1, rows);

    // Ship sets 0 and 1 (the wave loop of 4 frames, two motions of 3, the sink of 3), the monster sets,
    // and the default map resource set's wave and sink.
    for (int s = 0; s <= 1; ++s) {
        for (int a = 0; a < 4; ++a) {
            // Set 1 with motion 2 gives "motion/sh01_02_anime.ssba"; motion 0 is the one with 4
            // frames.
            const std::string path =
                "motion/sh0" + std::to_string(s) + "_0" + std::to_string(a) + "_anime.ssba";
            WriteAnime(path, Anime(a == 0 ? 4 : 3, {"hull", "part_2"}, "sh.png"));
        }
    }
    WriteAnime("motion/mn00_00_anime.ssba", Anime(4, {"body"}, "sh.png"));
    WriteAnime("motion/mn00_40_anime.ssba", Anime(3, {"body"}, "sh.png"));
    // One picture serves both the ship and the monster animations, which all name "sh.png".
    WritePicture("motion/tex/sh.png");
    WriteAnime("Effect/ef710_anime.ssba", effect_test::Strip(4));
    WriteAnime("Effect/ef720_anime.ssba", effect_test::Strip(4));
    WritePicture("Effect/tex/dot.png");

    // A copy, taken before the makers are replaced, so TearDown can restore them for later tests
    // in the process.
    mSavedMakers = tBattleShipPartMakers::Get();
    gGuns = &mGuns;
    RecordingTargets::sCalls = &mTargetCalls;
    RecordingMonsters::sCalls = &mMonsterCalls;
    tBattleShipPartMakers& makers = tBattleShipPartMakers::Get();
    makers.mGun = [](const IBattleShipGun::tRequest& request) -> IBattleShipGun* {
        return RecordingGun::Make(request);
    };
    // Each call makes a new fake, but they all append to the same list, so calls of several ships
    // appear there in the order they happened.
    makers.mTargets = []() -> std::unique_ptr<IBattleShipTargets> {
        return std::make_unique<RecordingTargets>();
    };
    makers.mMonsters = []() -> std::unique_ptr<IBattleShipMonsters> {
        return std::make_unique<RecordingMonsters>();
    };

    mParent = eng::Node::create();
    mStable->addChild(mParent);
}

void ShipTest::TearDown() {
    // Ships end before the fakes' records do.
    if (mParent) {
        // Loops over a copy of the children, since a ship that leaves its parent while terminating
        // would change the list being walked.
        for (eng::Node* child : std::vector<eng::Node*>(mParent->getChildren())) {
            if (auto* ship = dynamic_cast<CBattleShip*>(child)) ship->Terminate();
        }
        mParent->removeFromParent();
        mParent = nullptr;
    }
    // Released objects are freed here, while the app, the master data and the recording vectors
    // are still in place.
    eng::AutoreleasePool::current().drain();
    tBattleShipPartMakers::Get() = mSavedMakers;
    gGuns = nullptr;
    mApp.reset();
    mMaster.reset();
    EffectTest::TearDown();
    // Comes after the base teardown, so the hook is still installed while the scene is taken down.
    if (mRenderer != eng::RendererKind::Null) eng::ScreenRenderHook::uninstall();
}

// Builds the binary table from JSON and gives LoadTable its own copy of the bytes. The rows must
// be a complete JSON array, brackets included.
void ShipTest::Load(eMasterTable table, const std::string& rows) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(GetMasterTableLayout(table),
                                                        "{\"sorted\": true, \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(mMaster->LoadTable(table, std::move(bytes), image.size()));
}

// The kind picks the enemy row and kindName the factory entry, independently of each other. The
// result is null if the factory's object is not a CBattleShip.
CBattleShip* ShipTest::Make(int kind, bool facingLeft, const char* kindName) {
    tShipCreate create;
    create.mEnemy.Initialize(tEnemyParam::Find(EnemyId(kind).c_str()), 1, 0);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_NE(create.mEnemy.mParam, nullptr) << kind;
    create.mMapNode = mParent;
    create.mPosition = eng::Point(300, 200);
    create.mScale = 1.0f;
    create.mFacingLeft = facingLeft;
    create.mMapId = "mp9999";
    IAppFactoryObject* made = CBattleShipFactoryMethod::Create(kindName, &create);
    return dynamic_cast<CBattleShip*>(made);
}

}  // namespace ship_test
