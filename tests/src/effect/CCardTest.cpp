// Card and ship-part widgets: picture paths, corner icons and their sizes, levels read from the owned card,
// the bullet mode's line icon and cross, the detail view loaded once and dropped on return, asynchronous art,
// long taps that open the detail scenes; the part's fitting, large views awaiting only the pictures that
// exist, and late arrivals after a return to the list that only clean up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CResourceData.h"
#include "data/CTextureCacheManager.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "effect/CCardDelegate.h"
#include "effect/CPart.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"
#include "masterdata/MasterTableBuilder.h"
#include "menu/card/CMenuCharactorDetail.h"
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"
#include "scene/CMenuCharaScene.h"
#include "scene/CMenuShipScene.h"
#include "support/MainThreadPump.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;

// Key of the empty scene the widgets hang under. Finding it still current after a long tap shows
// that no detail scene was opened.
constexpr char kUnder[] = "s15_widget_under";

// The data the detail pop-up on top was made from; null when the top is no detail scene.
const eng::Ref* DetailData() {
    // Looks at the top of the stack only, so it has to be called while the pop-up is still open. A
    // scene without a controller gives null as well, and the callers' dynamic_cast passes null on
    // to their ASSERT_NE.
    CSceneBase* top = CSceneManager::mpInstance->GetStack().back();
    if (auto* card = dynamic_cast<CCharaCardDetailScene*>(top))
        return card->GetController() ? card->GetController()->GetInitData() : nullptr;
    if (auto* part = dynamic_cast<CMenuShipPartsReceiveConfirmScene*>(top))
        return part->GetController() ? part->GetController()->GetInitData() : nullptr;
    return nullptr;
}
class CPlain : public CSceneBase {};

// Counts the card's callbacks. The value of handles is the answer to a long tap: true means the
// delegate has dealt with it and the card opens nothing, false leaves the card to open its detail
// scene.
class CRecordingDelegate : public CCardDelegate {
public:
    void callbackReleaseCCard(CCard* card) override { ++releases; }
    bool callbackLongTapCCard(CCard* card) override {
        ++longTaps;
        return handles;
    }
    int releases = 0;
    int longTaps = 0;
    bool handles = false;
};

class WidgetTest : public ::testing::Test {
protected:
    // The scene keys are registered before Boot because booting has to arrive at the boot key. The
    // second scene is then put on top, and from there on the back of the stack is the scene that
    // Keep uses.
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        mApp = std::make_unique<TestApp>();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        CSceneManager::mpInstance->_State(kUnder, nullptr, false);
    }
    // The wait comes before the app is destroyed, and its result is not checked, so the app goes
    // even if a load never reports.
    void TearDown() override {
        // A picture still loading holds its card until it arrives (the card detail loads its art too).
        WaitForLoads();
        mApp.reset();
    }
    // Hangs the widget under the current scene so that it lives across frames.
    template <class T>
    T* Keep(T* widget) {
        // Null is passed through untouched, so that the test's own ASSERT_NE reports a failed
        // creation. The parent is whichever scene is on top at the moment of the call, which is a
        // detail pop-up if one is open.
        if (widget != nullptr) CSceneManager::mpInstance->GetStack().back()->addChild(widget);
        return widget;
    }
    // The loader thread reads in real time: frames pause a little while loads are out.
    bool WaitForLoads() {
        return WaitFor([] { return eng::TextureCache::instance().getPendingCount() == 0; });
    }
    bool WaitFor(const std::function<bool()>& done) {
        return mApp->StepUntil(
            [&] {
                // Asked before the pause, so a condition that already holds costs no sleep.
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return false;
            },
            2000);
    }
    static const std::string& Picture(eng::ui::Button* button) { return button->getNormalSource().path; }
    // Takes only the JSON array of rows and wraps it into the table's object. The result goes into
    // the kCard2 table of the shared CResourceData, so a card has to be created after this call to
    // find its row. A failed ASSERT leaves this helper only, not the test.
    static void LoadCards(const std::string& rows) {
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(
            GetMasterTableLayout(eMasterTable::kCard2), "{\"sorted\": true, \"rows\": " + rows + "}", &error);
        ASSERT_FALSE(image.empty()) << error;
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(
            CResourceData::Instance()->LoadTable(eMasterTable::kCard2, std::move(bytes), image.size()));
    }

    std::unique_ptr<TestApp> mApp;
};

TEST_F(WidgetTest, ACardShowsItsPicturesAtTheCornersInTheirSizes) {
    // After the id come the level, the new flag, bullet mode and asynchronous art. The other tests
    // switch on the last two one at a time.
    CCard* card = Keep(CCard::createFromCardId("cd0012", 5, true, false, false));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getName(), "CCardWidget");
    EXPECT_EQ(card->GetTexPath(), "Card/cd0012.png");
    EXPECT_EQ(card->GetLargeTexPath(), "Card/cd0012_L.png");
    EXPECT_EQ(Picture(card->GetCardButton()), "Card/cd0012.png");
    EXPECT_EQ(Picture(card->GetAttrButton()), "Card/zk04_L.png");
    EXPECT_EQ(Picture(card->GetRareButton()), "Card/ra02_L.png");
    EXPECT_EQ(card->GetCrossButton(), nullptr);
    // Icon pictures are 64 x 64 and 124 x 78: sized to 54 x 54 and 62 x 39.
    EXPECT_FLOAT_EQ(card->GetAttrButton()->getScaleX(), 54.0f / 64.0f);
    // 62 / 124 and 39 / 78 are both 0.5, so the rarity icon keeps its proportions; the element
    // icon's 54 / 64 is 0.84375.
    EXPECT_FLOAT_EQ(card->GetRareButton()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(card->GetRareButton()->getScaleY(), 0.5f);
    // The 128 x 160 art at (0, 0): corners at (-64, 80) and (64, -80).
    EXPECT_EQ(card->GetAttrButton()->getPosition(), eng::Point(-64, 80));
    // With this anchor a quarter of the icon hangs out to the left and a quarter above: 13.5 of
    // 54, so it spans -77.5 to -23.5 across and 39.5 to 93.5 upwards. The rarity icon's anchor (1,
    // 0) keeps it inside the art's corner instead.
    EXPECT_EQ(card->GetAttrButton()->getAnchorPoint(), eng::Point(0.25f, 0.75f));
    EXPECT_EQ(card->GetRareButton()->getPosition(), eng::Point(64, -80));
    EXPECT_EQ(card->GetRareButton()->getAnchorPoint(), eng::Point(1, 0));
    EXPECT_EQ(card->GetLevel(), 5u);
    EXPECT_TRUE(card->IsNew());

    // Half of 128 x 160, so the icons shrink by the same factor, 54 to 27, and the corners move in
    // to (-32, 40) and (32, -40).
    card->SetReductionCardSize(eng::Size(64, 80));
    EXPECT_FLOAT_EQ(card->GetIconScale(), 0.5f);
    EXPECT_FLOAT_EQ(card->GetAttrButton()->getScaleX(), 27.0f / 64.0f);
    EXPECT_EQ(card->GetAttrButton()->getPosition(), eng::Point(-32, 40));
    card->SetCardPosition(eng::Point(100, 100));
    // The icon positions are in the card's own coordinates, so moving the art has to place them
    // anew: 100 + 32 and 100 - 40.
    EXPECT_EQ(card->GetRareButton()->getPosition(), eng::Point(132, 60));
}

TEST_F(WidgetTest, LevelsComeFromTheOwnedCardEachTimeAndTheRarityGivesTheMaximum) {
    tUserCardOne owned;
    owned.mCardId = "cd0001";  // rarity N: maximum level 30
    owned.mLevel = 30;
    owned.mIsNew = false;
    // The card keeps reading through this pointer instead of copying the values, which is what the
    // changes to owned further down rely on. The struct has to stay alive for as long as the card
    // is asked for its level.
    CCard* card = Keep(CCard::create(&owned, false, false));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetMaxLevel(), 30u);
    EXPECT_TRUE(card->IsLevelMax());
    owned.mLevel = 29;
    owned.mIsNew = true;
    EXPECT_EQ(card->GetLevel(), 29u);
    EXPECT_FALSE(card->IsLevelMax());
    EXPECT_TRUE(card->IsNew());

    // The first row has a picture name without an extension and a rarity that no rarity row
    // describes. The second has names that climb out of their folder with "..", once for the art
    // and once for the bullet picture.
    LoadCards(R"([{"id":"cd0900","picture":"plain","rare":9,"element":1},
                  {"id":"cd0901","picture":"../sv.bin","rare":0,"element":1,"bulletPicture":"../../sv"}])");
    CCard* plain = Keep(CCard::createFromCardId("cd0900", 3, false, false, false));
    ASSERT_NE(plain, nullptr);
    // Where the name ends in .png the _L goes in front of the extension; here there is none, so
    // both are added.
    EXPECT_EQ(plain->GetLargeTexPath(), "Card/plain_L.png");
    EXPECT_EQ(plain->GetMaxLevel(), 0u);  // no rarity row
    // Level 3 is above the maximum of 0, yet a maximum of 0 must not count as reached.
    EXPECT_FALSE(plain->IsLevelMax());
    // Has to exist before the cards are made, as the refusals are logged during their creation.
    testing_support::LogCapture log;
    CCard* unsafe = Keep(CCard::createFromCardId("cd0901", 1, false, false, false));
    ASSERT_NE(unsafe, nullptr);
    // A refused name still gives a card, only with an empty path. Creation returns null just for
    // an id without a row or a null owned card, as the last two checks show.
    EXPECT_EQ(unsafe->GetTexPath(), "");
    EXPECT_TRUE(log.Contains("CCard: file name refused"));
    // Bullet mode is needed to reach the row's bulletPicture, which the card above did not use.
    CCard* unsafeBullet = Keep(CCard::createFromCardId("cd0901", 1, false, true, false));
    ASSERT_NE(unsafeBullet, nullptr);
    EXPECT_EQ(Picture(unsafeBullet->GetAttrButton()), "");
    EXPECT_TRUE(log.Contains("CCard bullet: file name refused"));
    EXPECT_EQ(CCard::createFromCardId("cd9999", 1, false, false, false), nullptr);
    EXPECT_EQ(CCard::create(nullptr, false, false), nullptr);
}

TEST_F(WidgetTest, BulletModeBlinksTheLineIconAndCrossesAnUnusableCard) {
    CCard* card = Keep(CCard::createFromCardId("cd0001", 1, false, true, false));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Picture(card->GetAttrButton()), "Card/Bullet/tm010.png");
    // In bullet mode the top-left place goes to the bullet picture and the element icon moves to
    // the bottom-right. It keeps its own 54 / 64 scale there, not the rarity icon's 0.5.
    EXPECT_EQ(Picture(card->GetRareButton()), "Card/zk01_L.png");
    EXPECT_FLOAT_EQ(card->GetRareButton()->getScaleY(), 54.0f / 64.0f);
    ASSERT_NE(card->GetPathButton(), nullptr);
    EXPECT_TRUE(card->GetPathButton()->isVisible());
    EXPECT_GT(card->GetPathButton()->numberOfRunningActions(), 0u);
    ASSERT_NE(card->GetCrossButton(), nullptr);
    // Bullet mode creates the cross up front and keeps it hidden, so SetUse only has to switch its
    // visibility and the tint.
    EXPECT_FALSE(card->GetCrossButton()->isVisible());
    card->SetUse(false);
    EXPECT_TRUE(card->GetCrossButton()->isVisible());
    EXPECT_EQ(card->GetAttrButton()->getColor(), eng::Color3B(0, 0, 0));
    card->SetUse(true);
    EXPECT_FALSE(card->GetCrossButton()->isVisible());
    EXPECT_EQ(card->GetAttrButton()->getColor(), eng::Color3B(255, 255, 255));
    card->setOpacity(100);
    EXPECT_EQ(card->GetPathButton()->getOpacity(), 100);
    // The card's opacity reaches the line icon but not the cross, which keeps its full 255.
    EXPECT_EQ(card->GetCrossButton()->getOpacity(), 255);

    CCard* plain = Keep(CCard::createFromCardId("cd0003", 1, false, false, false));
    plain->SetUse(false);  // no cross: only the tint
    EXPECT_EQ(plain->GetCrossButton(), nullptr);
    EXPECT_EQ(plain->GetAttrButton()->getColor(), eng::Color3B(0, 0, 0));
    // The bullet picture can also be chosen for a card that is not in bullet mode. It replaces the
    // picture in the same button, so the black tint has to be applied again after the change.
    plain->SetLeftTopIcon(CCard::kLeftTopBullet);
    EXPECT_EQ(Picture(plain->GetAttrButton()), "Card/Bullet/tm020.png");
    plain->setVisibles(true, false, true);  // mode 2 outside bullet mode leaves the top-left alone
    EXPECT_TRUE(plain->GetAttrButton()->isVisible());
    EXPECT_EQ(plain->GetAttrButton()->getColor(), eng::Color3B(0, 0, 0));  // the tint survived the reload
    plain->SetLeftTopIcon(CCard::kLeftTopElement);
    // The same call as before, but with the element icon in place the false flag now reaches the
    // top-left button and hides it.
    plain->setVisibles(true, false, true);
    EXPECT_FALSE(plain->GetAttrButton()->isVisible());
}

TEST_F(WidgetTest, TheDetailViewLoadsOnceAndTheReducedViewDropsItsTexture) {
    CCard* card = Keep(CCard::createFromCardId("cd0002", 1, false, false, false));
    ASSERT_NE(card, nullptr);
    card->SetDetailsScale(0.5f);
    eng::TextureCache& textures = eng::TextureCache::instance();
    // Precondition for the steps below: with the art already cached it would be shown at once and
    // there would be no loading state to look at.
    ASSERT_EQ(textures.textureForKey("Card/cd0002_L.png"), nullptr);
    card->ChangeToDetails();
    // While it loads: the reduced art stands in at 512 x 512 x 0.5.
    EXPECT_FALSE(card->IsDetailsShown());
    EXPECT_FLOAT_EQ(card->GetCardButton()->getScaleX(), 256.0f / 128.0f);
    EXPECT_FLOAT_EQ(card->GetCardButton()->getScaleY(), 256.0f / 160.0f);
    EXPECT_EQ(textures.getPendingCount(), 1u);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_TRUE(card->IsDetailsShown());
    EXPECT_EQ(Picture(card->GetCardButton()), "Card/cd0002_L.png");
    // Once the real art has arrived the scale is the plain details scale again, no longer a size
    // divided by the reduced picture's.
    EXPECT_FLOAT_EQ(card->GetCardButton()->getScaleX(), 0.5f);
    // The 400 x 500 art at scale 0.5: its top-left corner at (-100, 125).
    EXPECT_EQ(card->GetAttrButton()->getPosition(), eng::Point(-100, 125));

    card->ToReduction();
    EXPECT_EQ(Picture(card->GetCardButton()), "Card/cd0002.png");
    EXPECT_FLOAT_EQ(card->GetCardButton()->getScaleX(), 1.0f);
    // Going back also takes the large texture out of the cache, so its memory is not held by a
    // card that shows the reduced art.
    EXPECT_EQ(textures.textureForKey("Card/cd0002_L.png"), nullptr);
    card->ChangeToDetails();  // the second time does nothing
    // The card remembers that it has been to the detail view. Although the texture is gone by now,
    // no new load is started and the reduced art stays.
    EXPECT_EQ(textures.getPendingCount(), 0u);
    EXPECT_FALSE(card->IsDetailsShown());
}

TEST_F(WidgetTest, AsynchronousArtShowsTheLoadingPictureUntilAskedForTheArt) {
    CCard* card = Keep(CCard::createFromCardId("cd0004", 1, false, false, true));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Picture(card->GetCardButton()), "Card/cd0000.png");
    // Frames alone must not bring the art: the card stays on the loading picture until
    // setLoadingTex(false) requests it.
    mApp->StepFrames(3);
    EXPECT_EQ(Picture(card->GetCardButton()), "Card/cd0000.png");
    card->setLoadingTex(false);
    ASSERT_TRUE(WaitFor([&] { return Picture(card->GetCardButton()) == "Card/cd0004.png"; }));
}

TEST_F(WidgetTest, ALongTapOpensTheDetailSceneUnlessTheDelegateTakesIt) {
    CRecordingDelegate delegate;
    CCard* card = Keep(CCard::createFromCardId("cd0005", 7, true, false, false));
    ASSERT_NE(card, nullptr);
    card->SetDelegate(&delegate);
    // A plain touch is reported to the delegate as a release and opens no scene, whatever handles
    // says.
    card->touchEvent(card->GetCardButton());
    EXPECT_EQ(delegate.releases, 1);
    delegate.handles = true;
    card->longTapEvent(card->GetCardButton());
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    delegate.handles = false;
    card->longTapEvent(card->GetCardButton());
    EXPECT_EQ(delegate.longTaps, 2);
    EXPECT_EQ(mApp->CurrentScene(), CMenuCharactorDetail::kSceneKey);
    auto* data = dynamic_cast<const CMenuCharactorDetail::CDetailData*>(DetailData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mCardId, "cd0005");
    EXPECT_EQ(data->mLevel, 7u);
    // A card made from an id has no owned card behind it, so the level and the new flag come from
    // the creation arguments, and both skill levels are given as 1.
    EXPECT_EQ(data->mUserCard, nullptr);
    EXPECT_EQ(data->mLockButton, 1);
    EXPECT_EQ(data->mIsNew, 1);
    EXPECT_EQ(data->mSkillLevel, 1u);
    EXPECT_EQ(data->mPassiveLevel, 1u);

    tUserCardOne owned;
    owned.mCardId = "cd0006";
    owned.mLevel = 12;
    // The detail scene opened above is still on top, so this card hangs under that scene. Its long
    // tap opens a second one, and DetailData has to be asked again to see the new data.
    CCard* mine = Keep(CCard::create(&owned, false, false));
    mine->longTapEvent(nullptr);
    data = dynamic_cast<const CMenuCharactorDetail::CDetailData*>(DetailData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mUserCard, &owned);
    EXPECT_EQ(data->mLevel, 12u);
}

TEST_F(WidgetTest, PartsFitOnlyByShrinking) {
    struct Case {
        eng::Size picture;
        float scale;
    };
    // The scale is the smallest of 1, 150 / width and 150 / height. For 300 x 100 that is min(1,
    // 0.5, 1.5) = 0.5; for 100 x 100 both ratios are 1.5 and the cap of 1 applies.
    for (const Case& c :
         {Case{{300, 100}, 0.5f}, Case{{100, 300}, 0.5f}, Case{{100, 100}, 1.0f}, Case{{200, 200}, 0.75f}}) {
        CPart* part = Keep(CPart::create("pt0001"));
        eng::ui::ImageView* image = eng::ui::ImageView::create();
        // Lets setSize below decide the size; otherwise the view would take the size of its
        // texture, and it has none here.
        image->ignoreContentAdaptWithSize(false);
        image->setSize(c.picture);
        // FittingScale finds the view by this tag. The depth is the negated tag, as in the part's
        // own large views.
        part->addChild(image, -CPart::kTagShave, CPart::kTagShave);
        part->FittingScale(eng::Size(150, 150), CPart::kTagShave);
        EXPECT_FLOAT_EQ(image->getScaleX(), c.scale) << c.picture.width << "x" << c.picture.height;
        EXPECT_FLOAT_EQ(image->getScaleY(), c.scale);
    }
}

TEST_F(WidgetTest, TheLargeViewAwaitsOnlyThePicturesThePartHas) {
    CPart* part = Keep(CPart::create("pt0002"));  // no untrimmed picture
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getName(), "CPartWidget");
    EXPECT_EQ(part->GetListTexPath(), "parts/pt0002_list.png");
    EXPECT_EQ(part->GetNonShaveTexPath(), "parts/pt0002_r.png");
    part->ShowLarge(true);
    // Nothing has to be awaited for a picture the part does not have, so it counts as loaded from
    // the start. Otherwise the large view would wait for it for ever.
    EXPECT_TRUE(part->IsNonShaveLoaded());
    EXPECT_FALSE(part->IsShaveLoaded());
    EXPECT_TRUE(part->GetListImage()->isVisible());
    // Until the large picture is there, the list picture stands in, enlarged four times.
    EXPECT_FLOAT_EQ(part->GetListImage()->getScale(), 4.0f);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_TRUE(part->IsShaveLoaded());
    EXPECT_NE(part->getChildByTag(CPart::kTagShave), nullptr);
    EXPECT_EQ(part->getChildByTag(CPart::kTagNonShave), nullptr);
    EXPECT_FALSE(part->GetListImage()->isVisible());
    part->ShowSmall();  // both back
    EXPECT_EQ(part->getChildByTag(CPart::kTagShave), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("parts/pt0002.png"), nullptr);
    EXPECT_TRUE(part->GetListImage()->isVisible());
    EXPECT_FLOAT_EQ(part->GetListImage()->getScale(), 1.0f);

    // With the trimmed picture cached, ShowLarge finishes inside the call, so the checks below
    // need no frame in between.
    eng::TextureCache::instance().addImage("parts/pt0001.png");
    CPart* cached = Keep(CPart::create("pt0001"));
    cached->ShowLarge(false, eng::Size(150, 150));
    EXPECT_FALSE(cached->GetListImage()->isVisible());
    auto* shave = dynamic_cast<eng::ui::ImageView*>(cached->getChildByTag(CPart::kTagShave));
    ASSERT_NE(shave, nullptr);
    EXPECT_FLOAT_EQ(shave->getScale(), 0.5f);  // 300 x 100 into 150 x 150
    EXPECT_EQ(shave->getZOrder(), -CPart::kTagShave);
}

TEST_F(WidgetTest, ALateArrivalAfterTheReturnToTheListOnlyCleansUp) {
    CPart* part = Keep(CPart::create("pt0003"));
    part->ShowLarge(true);
    // One load for the trimmed picture and one for the untrimmed one; neither has arrived when
    // ShowSmall is called.
    EXPECT_EQ(eng::TextureCache::instance().getPendingCount(), 2u);
    part->ShowSmall();
    EXPECT_EQ(part->GetShowState(), CPart::kShowList);
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(part->getChildByTag(CPart::kTagShave), nullptr);
    EXPECT_EQ(part->getChildByTag(CPart::kTagNonShave), nullptr);
    // The textures reach the cache after ShowSmall has already run, so the arrival itself has to
    // drop them. Otherwise they would stay there with no view using them.
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("parts/pt0003.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("parts/pt0003_r.png"), nullptr);

    // Taken out of its list with loads pending: kept alive by the loads, which then only clean up.
    CPart* removed = Keep(CPart::create("pt0004"));
    removed->ShowLarge(true);
    // From here on only the pending loads hold the part, so the pointer must not be used once they
    // have reported.
    removed->removeFromParent();
    ASSERT_TRUE(WaitForLoads());
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("parts/pt0004.png"), nullptr);
}

TEST_F(WidgetTest, AListPictureArrivingAfterTheLoadingPictureWasAskedForAgainIsDropped) {
    CPart::tInitData init;
    init.mPartsId = "pt0003";
    init.mIsAsync = true;
    CPart* part = Keep(CPart::create(init));
    EXPECT_EQ(part->GetListImage()->getTextureSource().path, CPart::kLoadingPicture);
    part->SetLoadingTex(false);  // waits for the list picture
    part->SetLoadingTex(true);   // the row went out of view meanwhile
    // Loading the same path synchronously makes the arrival fall exactly between the two requests,
    // instead of whenever the loader thread gets there.
    ASSERT_NE(CTextureCacheManager::mpInstance->LoadTex(part->GetListTexPath()), nullptr);  // arrives now
    EXPECT_EQ(part->GetListImage()->getTextureSource().path, CPart::kLoadingPicture);
    part->SetLoadingTex(false);
    // The dropped arrival still left the texture cached, so this request is met at once, without a
    // frame.
    EXPECT_EQ(part->GetListImage()->getTextureSource().path, part->GetListTexPath());
    // The engine's own load, finished synchronously above, still reports before the app goes.
    EXPECT_TRUE(testing_support::PumpMainThreadUntil(
        [] { return eng::TextureCache::instance().getPendingCount() == 0; }));
}

TEST_F(WidgetTest, APartsLongTapOpensItsDetailAndAnUnknownPartHasNone) {
    CPart* part = Keep(CPart::create("pt0001"));
    part->longTapEvent(part);
    auto* data = dynamic_cast<const CMenuShipPartsReceiveConfirm::CInitData*>(DetailData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mPartsId, "pt0001");
    EXPECT_EQ(data->mOrder, 0);
    // Brings the empty scene back on top. Without it the last check could not tell that the
    // unknown part opened nothing.
    CSceneManager::mpInstance->_PopStable(nullptr);

    CPart* unknown = Keep(CPart::create("pt9999"));
    // Unlike a card, a part with an unknown id is still created; it has empty paths and its long
    // tap does nothing.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetListTexPath(), "");
    EXPECT_EQ(unknown->GetShaveTexPath(), "");
    unknown->longTapEvent(unknown);
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
}

}  // namespace
