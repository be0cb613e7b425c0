// The ship construction editor on the real scene stack against the in-process dev server (gles2): the
// deck pick, the palette's drag of a part onto the grid, picking, pinning and the edge scroll of the
// placement area, the zoom, the status display and its cautions, the finish dialog and the save request
// with the deck the server stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../menu/CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppUIUtil.h"
#include "constract/CConstractEdit.h"
#include "constract/CConstractLeftTab.h"
#include "constract/CConstractObjectCtrl3.h"
#include "constract/CConstractRoot.h"
#include "constract/CConstractSlideMenu.h"
#include "constract/tShipParts.h"
#include "data/tPartsParam.h"
#include "data/tUserShip.h"
#include "effect/CPart.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "scene/CConstractNeoScene.h"

namespace {

using card_screens::CardScreensTest;
using Object = CConstractObjectCtrl3::CConstractObject;

constexpr const char* kSetParts = "Sound/se/SE_SET_PARTS.mp3";

class ConstractEditorTest : public CardScreensTest {
protected:
    void SetUp() override {
        // Owned parts of every category and element beside those on the seed's decks.
        // Category 2 gets seven rows, more than its window fits.
        mChangePlayer = [this](devserver::Player& player) {
            for (const char* id : {"pt0004", "pt0005", "pt0006", "pt0008", "pt0010", "pt0011", "pt0013",
                                   "pt0031", "pt0067", "pt0075", "pt0081"})
                player.ownedParts.push_back(id);
            if (!mShipBase.empty()) player.SetText("bd", mShipBase);
        };
        CardScreensTest::SetUp();
        if (const char* dir = std::getenv("BRIVEL_U12_SHOTS")) {
            setenv("BRIVEL_SCREENSHOT_DIR", dir, 1);
            mShotsRedirected = true;
        }
    }
    void TearDown() override {
        // The other screens' tests in this program keep their own shot folder.
        if (mShotsRedirected) unsetenv("BRIVEL_SCREENSHOT_DIR");
        CardScreensTest::TearDown();
    }

    // Enters the editor as the ship menu does (the deck selection on top), then picks `deck`.
    CConstractRoot* Enter(int deck) {
        Scenes()->_State("constract", nullptr, true);
        Scenes()->_State(CConstractRoot::kDeckSelectScene, nullptr, true);
        if (!WaitFor([&] { return Root() && Root()->GetPhase() == CConstractRoot::kPhaseBuilt; }))
            return nullptr;
        User().mShip.mEditDeckNo = deck;
        Scenes()->_PopStable(nullptr);
        if (!WaitForScene("constract")) return nullptr;
        mHarness->StepFrames(40);
        return Root();
    }
    static CConstractRoot* Root() {
        for (CSceneBase* scene : Scenes()->GetStack()) {
            if (auto* host = dynamic_cast<CConstractNeoScene*>(scene)) return host->GetController();
        }
        return nullptr;
    }
    CConstractObjectCtrl3* Area() { return Root()->GetEdit()->GetObjectCtrl(); }
    CConstractSlideMenu* Palette() { return Root()->GetSlideMenu(); }
    eng::ui::Button* PaletteButton(const char* id) {
        for (int c = 0; c < CConstractSlideMenu::kCategoryNum; ++c) {
            for (eng::ui::Button* button : Palette()->GetCategoryParts(c).mButtons)
                if (button && button->getName() == id) return button;
        }
        return nullptr;
    }
    CPart* PalettePart(const char* id) {
        for (int c = 0; c < CConstractSlideMenu::kCategoryNum; ++c) {
            const auto& list = Palette()->GetCategoryParts(c);
            for (size_t i = 0; i < list.mButtons.size(); ++i)
                if (list.mButtons[i] && list.mButtons[i]->getName() == id) return list.mParts[i];
        }
        return nullptr;
    }
    void OpenPalette(int category) {
        ASSERT_TRUE(TapName("partsbutton"));
        mHarness->StepFrames(30);
        ASSERT_EQ(Palette()->GetState(), &CConstractSlideMenu::StateOpen);
        if (category != Palette()->GetCategory()) {
            Palette()->ChangeCategory(category);
            mHarness->StepFrame();
        }
    }
    // The grid's centre on screen, and a point of the grid rectangle in area coordinates on screen.
    eng::Point AreaToScreen(const eng::Point& p) { return Area()->convertToWorldSpace(p); }
    eng::Point GridCentre() { return AreaToScreen(Area()->GetGridRect().getCenter()); }
    // A finger held down: moves in `steps` frames and stays down until Lift.
    void Press(const eng::Point& p) {
        eng::TouchDispatcher::instance().touchBegan(0, p);
        mHarness->StepFrame();
        mFinger = p;
    }
    void MoveTo(const eng::Point& to, int steps) {
        const eng::Point from = mFinger;
        for (int i = 1; i <= steps; ++i) {
            mFinger = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            eng::TouchDispatcher::instance().touchMoved(0, mFinger);
            mHarness->StepFrame();
        }
    }
    void Lift() {
        eng::TouchDispatcher::instance().touchEnded(0, mFinger);
        mHarness->StepFrame();
    }
    std::string Shoot(const std::string& name) {
        const std::string file = Shot(name);
        EXPECT_FALSE(file.empty()) << name;
        return file;
    }
    static std::string LabelText(eng::ui::Widget* widget) {
        auto* label = dynamic_cast<eng::ui::LabelBMFont*>(widget);
        return label ? label->getStringValue() : "(no label)";
    }

    eng::Point mFinger;
    // Set before SetUp to give the player another ship base.
    std::string mShipBase;
    bool mShotsRedirected = false;
};

TEST_F(ConstractEditorTest,
       APaletteDragPlacesThePartUnderTheFingerItsReleaseInTheGridReopensThePaletteAndSavingSendsIt) {
    CConstractRoot* root = Enter(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetDeckNo(), 1);
    ASSERT_EQ(Area()->GetPartsNum(), 1u);  // deck 1: pt0002 at the base origin
    EXPECT_EQ(Area()->At(0)->mNode->getPosition(), root->GetEdit()->GetBaseOrigin());
    EXPECT_EQ(root->GetLoadedHp(), 200u);
    EXPECT_FALSE(root->IsChanged());
    Shoot("u12-zoom0.png");

    OpenPalette(0);
    EXPECT_EQ(PalettePart("pt0002")->getOpacity(), CConstractSlideMenu::kDimOpacity);
    EXPECT_EQ(PalettePart("pt0001")->getOpacity(), 255);
    Shoot("u12-palette-open.png");
    // A drag that stays right of the threshold adds nothing and leaves the palette open.
    eng::ui::Button* button = PaletteButton("pt0001");
    ASSERT_NE(button, nullptr);
    const eng::Point start = CardScreensTest::Centre(button);
    const float threshold = Palette()->GetAddThreshold().x;
    ASSERT_GT(start.x, threshold + 20.0f);
    mHarness->Drag(start, eng::Point(threshold + 10.0f, start.y), 6);
    EXPECT_EQ(Area()->GetPartsNum(), 1u);
    EXPECT_FALSE(root->IsPalletDrag());
    mHarness->StepFrames(30);

    // Across the threshold the part leaves the palette under the finger, on top and focused.
    Played();
    Press(start);
    MoveTo(eng::Point(threshold - 40.0f, start.y), 8);
    ASSERT_EQ(Area()->GetPartsNum(), 2u);
    Object* part = Area()->At(1);
    EXPECT_STREQ(part->mRecord->Id(), "pt0001");
    EXPECT_TRUE(root->IsPalletDrag());
    EXPECT_EQ(Area()->GetFocus(), part);
    EXPECT_GT(part->mPriority, Area()->At(0)->mPriority);
    EXPECT_EQ(Palette()->GetState(), &CConstractSlideMenu::StateCloseWait);
    const eng::Point target = GridCentre() + eng::Point(0.0f, -60.0f);
    MoveTo(target, 12);
    EXPECT_NEAR(AreaToScreen(part->mNode->getPosition()).x, target.x, 0.5f);
    EXPECT_NEAR(AreaToScreen(part->mNode->getPosition()).y, target.y, 0.5f);
    Shoot("u12-mid-drag.png");
    Lift();
    EXPECT_TRUE(part->mIsInGrid);
    EXPECT_FALSE(root->IsPalletDrag());
    const std::vector<std::string> sounds = Played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), kSetParts), sounds.end());
    mHarness->StepFrames(30);
    EXPECT_EQ(Palette()->GetState(), &CConstractSlideMenu::StateOpen);
    EXPECT_EQ(PalettePart("pt0001")->getOpacity(), CConstractSlideMenu::kDimOpacity);
    EXPECT_TRUE(root->IsChanged());
    Shoot("u12-palette-dimmed.png");
    // A finger that only scrolls the list ends off its button: the part dropped last (still the area's
    // dragged part) stays where it lies and nothing is added.
    const eng::Point dropped = part->mNode->getPosition();
    Palette()->ChangeCategory(1);
    mHarness->StepFrame();
    const eng::Point row = CardScreensTest::Centre(PaletteButton("pt0004"));
    mHarness->Drag(row, row + eng::Point(0.0f, -150.0f), 10);
    EXPECT_EQ(part->mNode->getPosition(), dropped);
    EXPECT_EQ(Area()->GetPartsNum(), 2u);

    // Saved through the finish dialog: deck 1 with both parts, bottom-most first, relative to the base.
    ASSERT_TRUE(TapName("partsbutton"));
    mHarness->StepFrames(30);
    ASSERT_TRUE(TapName("button_end"));
    mHarness->StepFrames(15);
    ASSERT_TRUE(TapName("button_1"));
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    ASSERT_EQ(SentActions(), std::vector<int>{3});
    const eng::Point at = part->mNode->getPosition() - root->GetEdit()->GetBaseOrigin();
    char x[32];
    char y[32];
    std::snprintf(x, sizeof(x), "%.1f", static_cast<double>(at.x));
    std::snprintf(y, sizeof(y), "%.1f", static_cast<double>(at.y));
    EXPECT_EQ(LastRequestMember("sl"), "1");
    EXPECT_EQ(LastRequestMember("p0"), "pt0002");
    EXPECT_EQ(LastRequestMember("x0"), "0.0");
    EXPECT_EQ(LastRequestMember("p1"), "pt0001");
    EXPECT_EQ(LastRequestMember("x1"), x);
    EXPECT_EQ(LastRequestMember("y1"), y);
    EXPECT_EQ(LastRequestMember("i1"), "0");
    const tUserShipOne* deck = User().mShip.Find(1);
    ASSERT_NE(deck, nullptr);
    ASSERT_EQ(deck->mPartsList.size(), 2u);
    EXPECT_EQ(deck->mPartsList[1].mPartsId, "pt0001");
}

TEST_F(ConstractEditorTest,
       PickingTakesThePartOnTopAPinnedPartRisesWithoutMovingAndAHeldDragScrollsToTheClamp) {
    CConstractRoot* root = Enter(0);  // pt0001 (0, 0), pt0003 (64, -12.5, pinned), pt0007 (-48, 20)
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Area()->GetPartsNum(), 3u);
    Object* first = Area()->At(0);
    Object* pinned = Area()->At(1);
    Object* last = Area()->At(2);
    EXPECT_TRUE(pinned->mIsFix);
    EXPECT_TRUE(pinned->mPin->isVisible());
    EXPECT_EQ(Area()->GetFocus(), nullptr);

    // The overlap of the first and the last: the last is drawn on top and is picked; picking the first
    // (where only it lies) raises it above the last.
    const eng::Point origin = root->GetEdit()->GetBaseOrigin();
    // Parts are 300 x 100: the first alone at (-120, -45); the first and the last alone at (-120, 10);
    // the pinned one alone at (180, -20); the last alone at (-175, 30).
    const eng::Point overlap = origin + eng::Point(-120.0f, 10.0f);
    ASSERT_TRUE(first->IsContactL(overlap) && last->IsContactL(overlap));
    EXPECT_EQ(Area()->ContactTarget(overlap), last);
    mHarness->Tap(AreaToScreen(origin + eng::Point(-120.0f, -45.0f)));
    EXPECT_EQ(Area()->GetFocus(), first);
    EXPECT_EQ(Area()->ContactTarget(overlap), first);

    // A pinned part rises but stays where it is.
    const eng::Point pinnedAt = pinned->mNode->getPosition();
    const eng::Point on = AreaToScreen(origin + eng::Point(180.0f, -20.0f));
    mHarness->Drag(on, on + eng::Point(-80.0f, 30.0f), 6);
    EXPECT_EQ(pinned->mNode->getPosition(), pinnedAt);
    EXPECT_GT(pinned->mPriority, first->mPriority);
    Shoot("u12-pinned-on-top.png");

    // Zoom to full size, then hold the last part 20 points from the view's left edge: the content moves
    // right 10 a frame until its left edge reaches the view's.
    root->AddZoomLevel();
    root->AddZoomLevel();
    ASSERT_EQ(root->GetEdit()->GetZoomLevel(), 2);
    eng::ui::ScrollView* view = root->GetEdit()->GetEditView();
    view->setInnerContainerPosition(eng::Point(-150.0f, view->getInnerContainerPosition().y));
    const float left = view->convertToWorldSpace(eng::Point()).x;
    const float midY = view->convertToWorldSpace(eng::Point(0.0f, view->getSize().height / 2.0f)).y;
    Press(AreaToScreen(origin + eng::Point(-175.0f, 30.0f)));
    ASSERT_EQ(Area()->GetDragged(), last);
    MoveTo(eng::Point(left + 20.0f, midY), 6);
    const float x0 = view->getInnerContainerPosition().x;
    const float held = AreaToScreen(last->mNode->getPosition()).x - mFinger.x;
    mHarness->StepFrame();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, std::min(0.0f, x0 + 10.0f));
    mHarness->StepFrames(30);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.0f);
    // The part stayed under the finger while the content moved, but for the push that keeps it inside the
    // area (its left edge came 3 points past the area's).
    EXPECT_FLOAT_EQ(last->RectL().getMinX(), 0.0f);
    EXPECT_NEAR(AreaToScreen(last->mNode->getPosition()).x - mFinger.x, held + 3.0f, 0.5f);
    Lift();
}

TEST_F(ConstractEditorTest, ZoomKeepsTheFocusedPartStillAndEveryLevelIsShown) {
    CConstractRoot* root = Enter(0);
    ASSERT_NE(root, nullptr);
    Object* part = Area()->At(0);
    mHarness->Tap(AreaToScreen(root->GetEdit()->GetBaseOrigin() + eng::Point(-120.0f, -45.0f)));
    ASSERT_EQ(Area()->GetFocus(), part);
    const eng::Point before = AreaToScreen(part->mNode->getPosition());
    for (int level : {1, 2, 0}) {
        ASSERT_TRUE(TapName("button_zoom"));
        EXPECT_EQ(root->GetEdit()->GetZoomLevel(), level);
        const eng::Point now = AreaToScreen(part->mNode->getPosition());
        // Still on screen, where it was unless the clamp stopped the content.
        EXPECT_TRUE(root->GetEdit()->GetEditView()->hitTest(now)) << level;
        if (level == 1) {
            EXPECT_NEAR(now.x, before.x, 1.0f);
        }
        Shoot("u12-zoom" + std::to_string(level == 0 ? 3 : level) + ".png");
    }
}

TEST_F(ConstractEditorTest, TheStatusShowsSlotsCautionsAndChangesAndTheFinishDialogDimsSave) {
    CConstractRoot* root = Enter(0);
    ASSERT_NE(root, nullptr);
    CConstractEdit::CStatusUI* status = root->GetEdit()->GetStatus();
    ASSERT_EQ(status->GetSlotNum(), 4u);  // bd0001 holds 4
    for (int i = 4; i < 10; ++i) EXPECT_FALSE(status->GetSlot(i)->isEnabled()) << i;
    EXPECT_EQ(root->GetLoadedHp(), 300u);  // 100 + 80 + 120
    EXPECT_EQ(LabelText(status->GetHpLabel()), "300");
    EXPECT_FALSE(status->GetHpArrow()->isVisible());
    EXPECT_EQ(status->GetHpLabel()->getColor(), CAppUIUtil::GetColor(CAppUIUtil::kColorWhite));

    // Two more parts inside the grid: five is one too many.
    const eng::Point origin = root->GetEdit()->GetBaseOrigin();
    root->GetEdit()->AddParts("pt0004", eng::Point(-200.0f, -120.0f), false);
    root->GetEdit()->AddParts("pt0006", eng::Point(200.0f, -120.0f), false);
    ASSERT_EQ(Area()->GetTemp().mParts.size(), 5u);
    EXPECT_TRUE(status->GetCaution(1)->isEnabled());
    EXPECT_TRUE(root->IsCaution());
    Shoot("u12-caution-too-many.png");
    ASSERT_TRUE(TapName("button_end"));
    mHarness->StepFrames(15);
    CAppModalUI2* finish = root->GetLeftTab()->GetFinishDialog();
    EXPECT_FALSE(finish->IsButtonTouchEnable(CAppModalUI2::kButton1));
    ASSERT_TRUE(TapName("button_close"));
    mHarness->StepFrames(15);

    // Remove the two added and the first (100): HP below the loaded value is red with the down arrow.
    for (int index : {4, 3, 0}) {
        Area()->SwitchA(Area()->At(index), CConstractObjectCtrl3::kSwitchFocus, true);
        Area()->FocusDelete();
    }
    ASSERT_EQ(Area()->GetPartsNum(), 2u);
    EXPECT_LT(root->GetCurrentHp(), root->GetLoadedHp());
    EXPECT_EQ(status->GetHpLabel()->getColor(), CAppUIUtil::GetColor(CAppUIUtil::kColorRed));
    EXPECT_TRUE(status->GetHpArrow()->isVisible());
    EXPECT_EQ(status->GetHpArrow()->getTextureSource().path, "parthp_down.png");
    EXPECT_FALSE(root->IsCaution());
    ASSERT_TRUE(TapName("button_end"));
    mHarness->StepFrames(15);
    EXPECT_TRUE(finish->IsButtonTouchEnable(CAppModalUI2::kButton1));
    EXPECT_EQ(finish->GetWidgetByName("text_hp_1")->getColor(), CAppUIUtil::GetColor(CAppUIUtil::kColorRed));
    EXPECT_EQ(LabelText(finish->GetWidgetByName("text_hp_0")), "300");
    Shoot("u12-finish-red-hp.png");
    ASSERT_TRUE(TapName("button_close"));
    mHarness->StepFrames(15);

    // Empty: the no-parts caution.
    root->PushReset();
    EXPECT_TRUE(status->GetCaution(0)->isEnabled());
    EXPECT_FALSE(status->GetCaution(1)->isEnabled());
    Shoot("u12-caution-no-parts.png");
    (void)origin;
}

TEST_F(ConstractEditorTest, SavingSendsTheGridPartsBottomMostFirstAndAReturnWithTheSameDeckKeepsTheEdit) {
    CConstractRoot* root = Enter(0);
    ASSERT_NE(root, nullptr);
    // Raise the first part (it goes last), and put one part outside the grid (not stored).
    mHarness->Tap(AreaToScreen(root->GetEdit()->GetBaseOrigin() + eng::Point(-120.0f, -45.0f)));
    const eng::Rect grid = Area()->GetGridRect();
    root->GetEdit()->AddParts(
        "pt0005", eng::Point(grid.getMaxX() + 200.0f, 0.0f) - root->GetEdit()->GetBaseOrigin(), false);
    ASSERT_EQ(Area()->GetPartsNum(), 4u);
    EXPECT_FALSE(Area()->At(3)->mIsInGrid);

    // To the deck selection without saving and back with the same deck: the edit stays, and is saved.
    root->PushEnd(false);
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    EXPECT_EQ(SentActions(), std::vector<int>{});
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("constract"));
    EXPECT_EQ(Area()->GetPartsNum(), 4u);
    EXPECT_TRUE(root->IsChanged());
    root->PushEnd(true);
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    ASSERT_EQ(SentActions(), std::vector<int>{3});
    EXPECT_EQ(LastRequestMember("sl"), "0");
    EXPECT_EQ(LastRequestMember("p0"), "pt0003");
    EXPECT_EQ(LastRequestMember("x0"), "64.0");
    EXPECT_EQ(LastRequestMember("i0"), "1");
    EXPECT_EQ(LastRequestMember("p1"), "pt0007");
    EXPECT_EQ(LastRequestMember("p2"), "pt0001");
    EXPECT_EQ(LastRequestMember("p3"), "(no member)");
    mServer->WithState([](devserver::GameState& state) {
        devserver::Player* player = state.FindByUserId(testing_support::kSeedUserId);
        ASSERT_NE(player, nullptr);
        const auto deck = std::find_if(player->ships.begin(), player->ships.end(),
                                       [](const devserver::ShipDeck& d) { return d.deckNo == 0; });
        ASSERT_NE(deck, player->ships.end());
        ASSERT_EQ(deck->parts.size(), 3u);
        EXPECT_EQ(deck->parts[2].id, "pt0001");
        EXPECT_DOUBLE_EQ(deck->parts[2].x, 0.0);
    });
}

TEST_F(ConstractEditorTest,
       TheRecordStoresOnlyGridPartsLowestPriorityFirstTiesLaterFirstRelativeToTheOrigin) {
    CUserData& user = User();
    user.mShip.mEditDeckNo = 2;
    auto part = [](const char* id, float x, uint32_t priority, bool inGrid) {
        tShipParts p;
        p.mPartsId = id;
        p.mPosition = eng::Point(x, 50.0f);
        p.mPriority = priority;
        p.mIsInGrid = inGrid ? 1 : 0;
        return p;
    };
    struct Case {
        std::vector<tShipParts> parts;
        std::vector<std::string> stored;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{part("pt0001", 0, 1, false), part("pt0002", 0, 2, false)}, {}},
        {{part("pt0001", 0, 5, true), part("pt0002", 0, 3, true), part("pt0003", 0, 3, true)},
         {"pt0003", "pt0002", "pt0001"}},
        // No master row: skipped with a warning.
        {{part("pt9999", 0, 1, true), part("pt0001", 0, 2, true)}, {"pt0001"}},
    };
    for (const Case& c : cases) {
        tShipPartsSet set;
        for (const tShipParts& p : c.parts) set.Add(p);
        set.toUserData(eng::Point(0.0f, 50.0f));
        const tUserShipOne* deck = user.mShip.Find(2);
        ASSERT_NE(deck, nullptr);
        std::vector<std::string> stored;
        for (const tUserShipParts& p : deck->mPartsList) {
            stored.push_back(p.mPartsId);
            EXPECT_EQ(p.mY, 0.0f);
        }
        EXPECT_EQ(stored, c.stored);
    }
}

}  // namespace

namespace {

TEST_F(ConstractEditorTest, ThePaletteShowsOnlyTheRowsThatFitAndItsTabReversesTheSlide) {
    ASSERT_NE(Enter(1), nullptr);
    OpenPalette(2);
    const auto& list = Palette()->GetCategoryParts(2);
    ASSERT_EQ(list.mButtons.size(), 7u);
    ASSERT_EQ(Palette()->GetFitRows(), 4u);
    auto shown = [&] {
        std::vector<bool> rows;
        for (eng::ui::Widget* row : list.mScrollView->getWidgetChildren()) rows.push_back(row->isVisible());
        return rows;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false, false, false}));
    ASSERT_TRUE(WaitFor([] { return eng::TextureCache::instance().getPendingCount() == 0; }));
    mHarness->StepFrames(2);
    EXPECT_EQ(list.mParts[5]->GetListImage()->getTextureSource().path, CPart::kLoadingPicture);
    EXPECT_NE(list.mParts[0]->GetListImage()->getTextureSource().path, CPart::kLoadingPicture);
    // Scrolled to the end, the last rows show and the first ones go back to the loading picture.
    list.mScrollView->jumpToBottom();
    Palette()->CallbackScrolling(list.mScrollView, eng::ui::ScrollViewEventType::Scrolling);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, true, true, true}));
    EXPECT_EQ(list.mParts[0]->GetListImage()->getTextureSource().path, CPart::kLoadingPicture);
    // The other categories' lists are out of the window.
    EXPECT_FALSE(Palette()->GetCategoryParts(0).mScrollView->isVisible());

    // The tab while the palette slides shut opens it again at once.
    ASSERT_TRUE(TapName("partsbutton"));
    EXPECT_EQ(Palette()->GetState(), &CConstractSlideMenu::StateCloseWait);
    mHarness->StepFrames(3);
    ASSERT_TRUE(TapName("partsbutton"));
    EXPECT_EQ(Palette()->GetState(), &CConstractSlideMenu::StateOpenWait);
    mHarness->StepFrames(30);
    EXPECT_EQ(Palette()->GetState(), &CConstractSlideMenu::StateOpen);
    EXPECT_EQ(Palette()->GetWidget()->getPosition(), Palette()->GetOpenPosition());
}

TEST_F(ConstractEditorTest, GridAndAreaRulesPinsAndResetsOfThePlacementArea) {
    CConstractRoot* root = Enter(1);
    ASSERT_NE(root, nullptr);
    // Rectangle fits: touching edges count as inside; the high-edge shift wins.
    struct Fit {
        eng::Rect inner;
        bool inside;
        eng::Point shift;
    };
    const eng::Rect outer(0, 0, 100, 100);
    for (const Fit& c : std::vector<Fit>{{{0, 0, 100, 100}, true, {}},
                                         {{-10, 20, 30, 30}, false, {10, 0}},
                                         {{90, 95, 30, 30}, false, {-20, -25}},
                                         {{-10, -10, 130, 20}, false, {-20, 10}}}) {
        eng::Point shift;
        EXPECT_EQ(CConstractObjectCtrl3::IsRect(c.inner, outer), c.inside);
        EXPECT_EQ(CConstractObjectCtrl3::FixRect(c.inner, outer, &shift), !c.inside);
        EXPECT_EQ(shift, c.shift);
    }

    // A part whose rectangle touches the grid's corner from inside counts; one dropped half outside the
    // area is pushed back inside it, judged outside the grid before the push.
    const eng::Rect grid = Area()->GetGridRect();
    const eng::Point origin = root->GetEdit()->GetBaseOrigin();
    const int corner =
        root->GetEdit()->AddParts("pt0001", grid.origin + eng::Point(150.0f, 50.0f) - origin, false);
    EXPECT_TRUE(Area()->At(corner)->mIsInGrid);
    const int outside = root->GetEdit()->AddParts("pt0004", eng::Point(-origin.x, 0.0f), false);
    EXPECT_FALSE(Area()->At(outside)->mIsInGrid);
    EXPECT_FLOAT_EQ(Area()->At(outside)->RectL().getMinX(), 0.0f);
    EXPECT_EQ(Area()->GetTemp().mParts.size(), 2u);
    EXPECT_EQ(Area()->GetWork().mParts.size(), 3u);

    // Nothing focused: delete does nothing; pinning twice leaves the pin as it was.
    Area()->FocusDelete();
    EXPECT_EQ(Area()->GetPartsNum(), 3u);
    Area()->SwitchA(Area()->At(corner), CConstractObjectCtrl3::kSwitchFocus, true);
    root->PushFix();
    EXPECT_TRUE(Area()->At(corner)->mIsFix);
    root->PushFix();
    EXPECT_FALSE(Area()->At(corner)->mIsFix);

    // A saved deck may hold one id twice: removing the focused twin keeps the other.
    const int twin = root->GetEdit()->AddParts("pt0001", eng::Point(), false);
    Object* kept = Area()->At(corner);
    Area()->SwitchA(Area()->At(twin), CConstractObjectCtrl3::kSwitchFocus, true);
    root->PushErase();
    ASSERT_EQ(Area()->GetPartsNum(), 3u);
    EXPECT_EQ(Area()->Find("pt0001"), kept);

    // Reset: both sets empty and the status shows zeros.
    root->PushReset();
    EXPECT_EQ(Area()->GetPartsNum(), 0u);
    EXPECT_TRUE(Area()->GetWork().mParts.empty());
    EXPECT_EQ(Area()->GetTemp().mHp, 0);
    EXPECT_EQ(LabelText(root->GetEdit()->GetStatus()->GetHpLabel()), "0");
    EXPECT_EQ(root->GetEdit()->GetElement(), 0);
}

class ConstractUnknownBaseTest : public ConstractEditorTest {
protected:
    void SetUp() override {
        mShipBase = "bd0000";
        ConstractEditorTest::SetUp();
    }
};

TEST_F(ConstractUnknownBaseTest, AShipBaseWithoutAMasterRowBuildsNoEditPanelAndTheFinishStillLeadsOn) {
    CConstractRoot* root = Enter(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetEdit()->GetEditPanel(), nullptr);
    EXPECT_EQ(root->GetEdit()->GetObjectCtrl(), nullptr);
    ASSERT_TRUE(TapName("button_end"));
    mHarness->StepFrames(15);
    ASSERT_TRUE(TapName("button_2"));
    EXPECT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    EXPECT_EQ(SentActions(), std::vector<int>{});
}

}  // namespace
