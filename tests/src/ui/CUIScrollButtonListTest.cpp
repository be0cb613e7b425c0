// The shared scroll list on a test scene of the real scene stack, over the built list layouts: culling
// after a drag, scrolling to a named row, what presses report and play, the row records written into the
// cloned rows, the part variant's pictures, the layouts' names and tags, and bad layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "ScrollListFixture.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppTool.h"
#include "data/CTextureCacheManager.h"
#include "effect/CCard.h"
#include "effect/CPart.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "support/MainThreadPump.h"
#include "support/TestSupport.h"

namespace {

using list_testing::CRecordingDelegate;
using list_testing::ScrollListTest;
using List = CUIScrollButtonList;

// Fill puts a title and two categories around these, so item i is row i + 2 in the first half and
// i + 3 in the second: qu00000 is row 2, qu00030 is row 33, and 63 rows stand in all.
constexpr int kItems = 60;
constexpr float kEps = 0.01f;

std::string QuestName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "qu%05d", i);
    return name;
}

// Makes a record whose texts, picture and badges follow from i, so a test can predict them. Item
// 21 is both new and clear, item 7 only new, item 3 only clear, and item 0 is both, as 0 divides
// evenly by either number.
tUIScrollButtonItemData Item(int i) {
    tUIScrollButtonItemData item;
    item.mName = QuestName(i);
    item.mTag = i;
    item.mIsIconAtlas = true;
    item.mIconPicture = i % 2 ? "que01.png" : "que00.png";
    item.mText[0] = "クエスト " + std::to_string(i);
    item.mText[1] = "スタミナ 5";
    item.mIsNew = i % 7 == 0;
    item.mIsClear = i % 3 == 0;
    return item;
}

// A title, a category, half the items, a second category and the other half.
void Fill(List* list, int items = kItems) {
    // A failed ASSERT leaves only Fill: the calling test runs on with a partly filled list, which
    // is why the culling test checks the row count again.
    tUIScrollTitleItemData title;
    title.mName = "title";
    title.mTitle = "クエスト一覧";
    ASSERT_TRUE(list->AddTitleItem(title));
    for (int i = 0; i < items; ++i) {
        // Opens a category before the first item and before the middle one: with 60 items at 0 and
        // 30, with 4 at 0 and 2. With a single item both conditions name index 0, and only "story"
        // is added.
        if (i == 0 || i == items / 2) {
            tUIScrollCategoryItemData category;
            category.mName = i == 0 ? "story" : "event";
            category.mCategory = i == 0 ? "ストーリー" : "イベント";
            category.mSubText = "あと 3日";
            ASSERT_TRUE(list->AddCategoryItem(category));
        }
        ASSERT_TRUE(list->AddButtonItem(Item(i)));
    }
    list->Adjustment();
    list->ResetScrollPos();
}

// The pair the rule gives for the rows' places now, scanning for the last from row 0.
std::pair<int, int> WindowPair(const List& list) {
    const eng::ui::ScrollView* view = list.GetScrollView();
    const std::vector<eng::ui::Panel*> rows = list.GetRows();
    const float height = view->getSize().height;
    const float content = view->getInnerContainerSize().height;
    // The container's y is the view height minus the content height at the start and 0 at the end,
    // so height minus y is the window's upper edge in content coordinates. With a 600-point view
    // over 6,000 points of content, y starts at -5400: top is 6000 and bottom 5400. The clamps
    // keep both edges bounded if the container is dragged past either end.
    const float top = std::clamp(height - view->getInnerContainerPosition().y, height, content + height);
    const float bottom = std::clamp(top - height, 0.0f, content);
    // Rows run downwards, so their y falls as the index rises. A row's y is its lower edge; the
    // scan passes the rows that lie wholly above the window and keeps one that only touches the
    // edge.
    int first = 0;
    while (first < int(rows.size()) && rows[first]->getPositionY() > top) ++first;
    if (first == int(rows.size())) first = 0;
    int last = 0;
    // Stops at the first row whose upper edge is at or below the window's bottom, so the pair can
    // take in one row beyond the visible ones. With 100-point rows in the example above, rows 0 to
    // 5 have tops from 6000 to 5500 and are passed; row 6 has its top at 5400 and becomes the
    // last.
    while (last < int(rows.size()) && rows[last]->getPositionY() + rows[last]->getSize().height > bottom)
        ++last;
    // With no rows this gives 0 - 1 = -1, and the pair is {0, -1}, the one an emptied list is
    // expected to report.
    if (last == int(rows.size())) last = int(rows.size()) - 1;
    return {first, last};
}

// The record's name sits on the button, which lies inside the row's panel; a test that needs the
// row itself takes the button's getParent().
eng::ui::Button* RowButton(const List& list, const std::string& name) {
    return eng::ui::WidgetAs<eng::ui::Button>(list.GetScrollView()->getChildByName(name));
}

// When no label comes back, a marker text takes its place, so the comparison fails readably and
// the test runs on. The parent itself must not be null.
std::string LabelText(eng::ui::Widget* parent, const char* name) {
    auto* label = eng::ui::WidgetAs<eng::ui::LabelBMFont>(parent->getChildByName(name));
    return label ? label->getStringValue() : "(no label)";
}

TEST_F(ScrollListTest, ADraggedListShowsOnlyTheRowsOfTheCulledPair) {
    CRecordingDelegate delegate;
    List* list = Make(List::kListIconText4, &delegate);
    ASSERT_NE(list, nullptr);
    Fill(list);
    eng::ui::ScrollView* view = list->GetScrollView();
    const std::vector<eng::ui::Panel*> rows = list->GetRows();
    ASSERT_EQ(rows.size(), size_t(kItems + 3));
    EXPECT_EQ(std::make_pair(list->GetCullingFirst(), list->GetCullingLast()), WindowPair(*list));
    EXPECT_EQ(list->GetCullingFirst(), 0);

    // Upwards, slower than a glide: the content follows the finger by 1,200 points.
    const eng::Point start = Centre(view) - eng::Point(0, 200);
    for (int i = 0; i < 3; ++i) Drag(start, start + eng::Point(0, 400), 40, view);
    EXPECT_GT(view->getInnerContainerPosition().y,
              view->getSize().height - view->getInnerContainerSize().height);
    const std::pair<int, int> pair{list->GetCullingFirst(), list->GetCullingLast()};
    EXPECT_EQ(pair, WindowPair(*list));
    // Both ends must be well inside the list: near the start or the end the clamps and fallbacks
    // could give a matching pair by accident, and one side would have no culled rows to check.
    EXPECT_GT(pair.first, 5) << "mid-scroll";
    EXPECT_LT(pair.second, int(rows.size()) - 5);
    // A second check that does not rest on WindowPair: the rows' own world positions are held
    // against the view's rectangle, so a mistake shared by both pair calculations would still
    // show.
    const eng::Rect window(view->convertToWorldSpace(eng::Point()), view->getSize());
    for (int i = 0; i < int(rows.size()); ++i) {
        EXPECT_EQ(rows[i]->isVisible(), pair.first <= i && i <= pair.second) << "row " << i;
        // Every row in the window shows.
        const float bottom = rows[i]->convertToWorldSpace(eng::Point()).y;
        const float top = bottom + rows[i]->getSize().height;
        if (top > window.getMinY() && bottom < window.getMaxY()) {
            EXPECT_TRUE(rows[i]->isVisible()) << i;
        }
    }
    // A pass with the same pair touches no row; a forced one lays every row out again.
    rows[pair.first]->setVisible(false);
    // The row hidden by hand is the probe: if an unforced pass rewrote visibility for an unchanged
    // pair, the row would be visible again.
    list->CullingCardPanel(false);
    EXPECT_FALSE(rows[pair.first]->isVisible());
    list->CullingCardPanel(true);
    EXPECT_TRUE(rows[pair.first]->isVisible());
}

TEST_F(ScrollListTest, WithoutAScrollBarNothingIsCulledAndAnEmptyListCullsToNothing) {
    OverrideLayout(List::kListIconText4, {{"scrollbar", "no_scrollbar"}});
    List* bare = Make(List::kListIconText4, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetScrollBarLink(), nullptr);
    Fill(bare);
    Drag(Centre(bare->GetScrollView()), Centre(bare->GetScrollView()) + eng::Point(0, 300), 40,
         bare->GetScrollView());
    // Here -1 means that no pass has stored a pair, even after the drag; an emptied list that does
    // cull gives first 0 and last -1 instead.
    EXPECT_EQ(bare->GetCullingFirst(), -1);
    for (eng::ui::Panel* row : bare->GetRows()) EXPECT_TRUE(row->isVisible());
    bare->SetScrollPosByItemName("qu00030");
    EXPECT_NEAR(
        RowButton(*bare, "qu00030")->getParent()->convertToWorldSpace(eng::Point()).y +
            RowButton(*bare, "qu00030")->getParent()->getContentSize().height,
        bare->GetScrollView()->convertToWorldSpace(eng::Point()).y + bare->GetScrollView()->getSize().height,
        kEps)
        << "scrolling to a row still moves the content";

    List* empty = Make(List::kListIconText3, nullptr);
    Fill(empty, 10);
    empty->CheckScrollEnable();
    EXPECT_TRUE(empty->GetScrollView()->isTouchEnabled());
    empty->AllReleaseItem();
    EXPECT_TRUE(empty->GetRows().empty());
    // Culls a list without rows: in the pair 0 and -1 the first is above the last, so no index
    // satisfies first <= i <= last. CheckScrollEnable is then called again to judge the empty
    // content.
    empty->Adjustment();
    EXPECT_EQ(std::make_pair(empty->GetCullingFirst(), empty->GetCullingLast()), std::make_pair(0, -1));
    empty->CheckScrollEnable();
    EXPECT_FALSE(empty->GetScrollView()->isTouchEnabled()) << "nothing to scroll";
}

TEST_F(ScrollListTest, ScrollingToANamedRowPutsItsTopAtTheViewsTopOrTheContentAtItsEnd) {
    List* list = Make(List::kListIconText4, nullptr);
    Fill(list);
    eng::ui::ScrollView* view = list->GetScrollView();
    const float viewTop = view->convertToWorldSpace(eng::Point()).y + view->getSize().height;
    list->SetScrollPosByItemName("qu00030");
    eng::ui::Widget* row = dynamic_cast<eng::ui::Widget*>(RowButton(*list, "qu00030")->getParent());
    EXPECT_NEAR(row->convertToWorldSpace(eng::Point()).y + row->getSize().height, viewTop, kEps);
    EXPECT_TRUE(row->isVisible()) << "a forced culling pass followed";
    EXPECT_EQ(std::make_pair(list->GetCullingFirst(), list->GetCullingLast()), WindowPair(*list));

    // Only qu00059 follows this row, too little to fill the view below it, so the content stops at
    // y 0 and the row's top stays below the view's top.
    list->SetScrollPosByItemName("qu00058");
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.0f) << "the content's end";
    list->SetScrollPosByItemName("nobody");
    list->SetScrollPosByItemName(nullptr);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.0f);
    list->SetScrollPosByItemName("title");  // the title row's picture: its row is the title row
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y,
                    view->getSize().height - view->getInnerContainerSize().height);
}

TEST_F(ScrollListTest, PressesReportTheirWordAndTagBeforeTheirSound) {
    CRecordingDelegate delegate;
    List* list = Make(List::kListIconText1, &delegate);
    Fill(list);
    list->SetScrollPosByItemName("qu00003");
    TakeSounds();
    Tap(Centre(RowButton(*list, "qu00003")));
    ASSERT_EQ(delegate.reports, (std::vector<std::pair<std::string, int>>{{"qu00003", 3}}));
    EXPECT_EQ(delegate.soundsBefore[0], 0u) << "the word goes out first";
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{List::kSoundSelect});

    delegate.reports.clear();
    // The fixed buttons share one pattern: the cancel sound and a report with tag 0. The back
    // button's word is "backbutton", although its widget is named button_back in the layout.
    for (eng::ui::Button* button : {list->GetBackButton(), list->GetCloseButton(), list->GetSortButton()}) {
        ASSERT_NE(button, nullptr);
        Tap(Centre(button));
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{List::kSoundCancel}) << button->getName();
    }
    EXPECT_EQ(delegate.reports, (std::vector<std::pair<std::string, int>>{
                                    {"backbutton", 0}, {"button_close", 0}, {"button_sort", 0}}));

    // A long tap on the row only plays the select sound.
    delegate.reports.clear();
    LongTap(Centre(RowButton(*list, "qu00004")) + eng::Point(200, 0), 45);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{List::kSoundSelect});

    // Once terminated, the rows left in the layer report nothing.
    const eng::Point row = Centre(RowButton(*list, "qu00004"));
    const eng::Point back = Centre(list->GetBackButton());
    // The two points were read while the list still stood, so the taps hit the same places without
    // asking the terminated list for its buttons.
    list->Terminate();
    Tap(row);
    Tap(back);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ScrollListTest, WithoutADelegateAnItemPlaysItsSoundAndTheFixedButtonsDoNothing) {
    List* list = Make(List::kListIconText1, nullptr);
    Fill(list, 4);
    TakeSounds();
    Tap(Centre(RowButton(*list, "qu00001")));
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{List::kSoundSelect});
    // An item plays its sound with or without a delegate, whereas these buttons tie theirs to
    // having one: in the test above each of the same three taps gave the cancel sound.
    for (eng::ui::Button* button : {list->GetBackButton(), list->GetCloseButton(), list->GetSortButton()}) {
        Tap(Centre(button));
    }
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ScrollListTest, TouchOffSendsNothingDimmedStillReportsAndSurplusSubItemsAreSkipped) {
    CRecordingDelegate delegate;
    List* list = Make(List::kListBattleLog, &delegate);  // two sub-buttons a row
    // The two flags work apart: with mIsTouchEnable off the tap brings no report, while a row with
    // mIsBright off is dimmed and still reports its name and tag 2.
    tUIScrollButtonItemData off = Item(1);
    off.mIsTouchEnable = false;
    tUIScrollButtonItemData dim = Item(2);
    dim.mIsBright = false;
    // Three sub-items meet two sub-button places, filled in order; the third is dropped without
    // failing AddButtonItem. Tags are 100 + i, so sub2, the second, reports 101.
    for (int i = 0; i < 3; ++i) {
        tUIScrollButtonItemData sub;
        sub.mName = "sub" + std::to_string(i + 1);
        sub.mTag = 100 + i;
        sub.mText[0] = "偵察";
        dim.mSubItems.push_back(sub);
    }
    ASSERT_TRUE(list->AddButtonItem(off));
    ASSERT_TRUE(list->AddButtonItem(dim));
    list->Adjustment();
    Tap(Centre(RowButton(*list, "qu00001")));
    EXPECT_TRUE(delegate.reports.empty());
    eng::ui::Button* dimmed = RowButton(*list, "qu00002");
    EXPECT_FALSE(dimmed->isBright());
    Tap(Centre(dimmed) + eng::Point(-120, 0));
    ASSERT_EQ(delegate.reports.size(), 1u);
    EXPECT_EQ(delegate.reports[0], std::make_pair(std::string("qu00002"), 2));

    EXPECT_NE(dimmed->getChildByName("sub1"), nullptr);
    eng::ui::Widget* second = dimmed->getChildByName("sub2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dimmed->getChildByName("sub3"), nullptr) << "no third sub-button";
    EXPECT_EQ(LabelText(second, "text_1"), "偵察");
    Tap(Centre(second));
    ASSERT_EQ(delegate.reports.size(), 2u);
    EXPECT_EQ(delegate.reports[1], std::make_pair(std::string("sub2"), 101));
    // A sub-button's long tap only plays the select sound too.
    TakeSounds();
    LongTap(Centre(second), 45);
    EXPECT_EQ(delegate.reports.size(), 2u);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{List::kSoundSelect});
}

// Counts the long taps of icons.
class CIconReceiver : public eng::Ref {
public:
    void OnLongTap(eng::Ref* sender) { senders.push_back(sender); }
    std::vector<eng::Ref*> senders;
};

TEST_F(ScrollListTest, ARecordIsWrittenIntoItsRow) {
    List* list = Make(List::kListIconText2, nullptr);
    CIconReceiver receiver;
    tUIScrollButtonItemData card = Item(0);
    card.mIsNew = true;
    card.mIsClear = false;
    card.mParamText = "Lv.5";
    card.mAttributePicture = "smenu00.png";
    // Text indices start at 0 and label names at 1, so mText[4] lands in text_5.
    card.mText[4] = "five";
    card.mAttentionText = "注意";
    card.mpIconWidget = CCard::createFromCardId("cd0001", 1, false, false, false);
    card.mIconWidgetKind = tUIScrollButtonItemData::kIconCard;
    card.mIsIconLongTap = true;
    card.mpLongTapTarget = &receiver;
    card.mLongTapHandler = eng::CallFuncOSelector(&CIconReceiver::OnLongTap);
    tUIScrollButtonItemData part = Item(1);
    part.mpIconWidget = CPart::create("pt0001");
    part.mIconWidgetKind = tUIScrollButtonItemData::kIconPart;
    tUIScrollButtonItemData other = Item(2);
    other.mpIconWidget = eng::ui::Widget::create();
    other.mpIconWidget->setSize(eng::Size(7, 9));
    other.mIconWidgetKind = 5;
    other.mIsIconVisible = false;
    other.mIsVisible = false;
    const tUIScrollButtonItemData copy = card;  // copies keep the widget as a reference
    EXPECT_EQ(copy.mpIconWidget, card.mpIconWidget);
    for (const tUIScrollButtonItemData* item :
         std::initializer_list<const tUIScrollButtonItemData*>{&copy, &part, &other})
        ASSERT_TRUE(list->AddButtonItem(*item));
    list->Adjustment();

    eng::ui::Button* row = RowButton(*list, "qu00000");
    EXPECT_EQ(row->getTag(), 0);
    EXPECT_TRUE(row->getChildByName("image_new")->isVisible());
    EXPECT_GT(row->getChildByName("image_new")->numberOfRunningActions(), 0u) << "the badge blinks";
    EXPECT_FALSE(row->getChildByName("image_clear")->isVisible());
    EXPECT_EQ(LabelText(row, "text_param"), "Lv.5");
    EXPECT_EQ(LabelText(row, "text_1"), "クエスト 0");
    EXPECT_EQ(LabelText(row, "text_5"), "five");
    EXPECT_EQ(LabelText(row, "text_attention"), "注意");
    auto* attribute = eng::ui::WidgetAs<eng::ui::ImageView>(row->getChildByName("image_attribute"));
    EXPECT_TRUE(attribute->isEnabled());
    EXPECT_EQ(attribute->getTextureSource().path, "smenu00.png");
    EXPECT_FALSE(RowButton(*list, "qu00001")->getChildByName("image_attribute")->isEnabled());

    auto* icon = eng::ui::WidgetAs<eng::ui::Button>(row->getChildByName(List::kIconButtonName));
    EXPECT_EQ(icon->getNormalSource().path, "que00.png");
    // The icon button is made transparent rather than hidden: hiding it would also hide the card,
    // which is its child, and it still has to take the long tap checked below.
    EXPECT_EQ(icon->getOpacity(), 0) << "under a widget";
    EXPECT_EQ(card.mpIconWidget->getParent(), icon);
    auto* shownCard = static_cast<CCard*>(card.mpIconWidget);
    // Content width times scale is the width as drawn. The card must match the icon's width within
    // half a point, while the part's picture further down need only stay within it.
    EXPECT_NEAR(shownCard->GetCardButton()->getContentSize().width * shownCard->GetCardButton()->getScaleX(),
                icon->getSize().width, 0.5f);
    EXPECT_TRUE(icon->isTouchEnabled());
    LongTap(Centre(icon), 45);
    EXPECT_EQ(receiver.senders, std::vector<eng::Ref*>{icon});

    auto* partIcon = RowButton(*list, "qu00001")->getChildByName(List::kIconButtonName);
    EXPECT_FALSE(partIcon->isTouchEnabled());
    EXPECT_EQ(part.mpIconWidget->getParent(), partIcon);
    auto* listImage = static_cast<CPart*>(part.mpIconWidget)->GetListImage();
    EXPECT_LE(listImage->getContentSize().width * listImage->getScaleX(), partIcon->getSize().width + 0.5f);

    eng::ui::Button* hidden = RowButton(*list, "qu00002");
    EXPECT_EQ(other.mpIconWidget->getSize(), eng::Size(7, 9)) << "another kind is added unresized";
    EXPECT_EQ(other.mpIconWidget->getParent(), hidden->getChildByName(List::kIconButtonName));
    // mIsIconVisible hides only the icon button, mIsVisible the whole row button; neither stops
    // the widget from being attached.
    EXPECT_FALSE(hidden->getChildByName(List::kIconButtonName)->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}

TEST_F(ScrollListTest, TitleAndCategoryRowsTakeTheirNamesTagsTextsAndPictures) {
    CRecordingDelegate delegate;
    List* list = Make(List::kListRivalList, &delegate);  // one category sub-button
    // The title's name serves twice, to find the widget and as the picture's path. The category
    // below sets the two apart: it is found as "rivals" and shows "rank.png".
    tUIScrollTitleItemData title{"que02.png", 7, "対戦", true, true};
    ASSERT_TRUE(list->AddTitleItem(title));
    tUIScrollCategoryItemData category;
    category.mName = "rivals";
    category.mTag = 9;
    category.mCategory = "対戦相手";
    category.mSubText = "あと 5分";
    category.mHasPicture = true;
    category.mIsAtlas = true;
    category.mPicture = "rank.png";
    tUIScrollButtonItemData refresh;
    refresh.mName = "push_refresh";
    refresh.mTag = 11189196;
    category.mSubItems = {refresh, refresh};
    ASSERT_TRUE(list->AddCategoryItem(category));
    list->Adjustment();
    auto* picture = eng::ui::WidgetAs<eng::ui::ImageView>(list->GetScrollView()->getChildByName("que02.png"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTag(), 7);
    EXPECT_EQ(picture->getTextureSource().path, "que02.png");
    EXPECT_EQ(LabelText(picture, "text_title"), "対戦");
    auto* categoryPicture =
        eng::ui::WidgetAs<eng::ui::ImageView>(list->GetScrollView()->getChildByName("rivals"));
    ASSERT_NE(categoryPicture, nullptr);
    EXPECT_EQ(categoryPicture->getTag(), 9);
    EXPECT_EQ(categoryPicture->getTextureSource().path, "rank.png");
    EXPECT_EQ(LabelText(categoryPicture, "text_category"), "対戦相手");
    EXPECT_EQ(LabelText(categoryPicture, "text_sub_1"), "あと 5分");
    eng::ui::Widget* sub = categoryPicture->getChildByName("push_refresh");
    ASSERT_NE(sub, nullptr);
    Tap(Centre(sub));
    EXPECT_EQ(delegate.reports, (std::vector<std::pair<std::string, int>>{{"push_refresh", 11189196}}));
}

// Pictures of the part rows come asynchronously; the test completes the waiting loads itself.
class ScrollListPartsTest : public ScrollListTest {};

TEST_F(ScrollListPartsTest, HiddenPartRowsShowTheLoadingPictureAndShownOnesLoadTheirOwn) {
    auto* list = Make<CUIScrollButtonList_ShipParts>(List::kListShopParts, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->GetClassName(), "CUIScrollButtonList_ShipParts");
    std::vector<CPart*> parts;
    for (int i = 0; i < kItems; ++i) {
        tUIScrollButtonItemData item = Item(i);
        // Two parts ids alternate, so sixty rows need just two list pictures, and completing both
        // settles every shown row.
        CPart::tInitData init;
        init.mPartsId = i % 2 ? "pt0001" : "pt0002";
        init.mIsAsync = true;
        init.mListSize = eng::Size(100, 100);
        init.mLargeSize = eng::Size(300, 100);
        parts.push_back(CPart::create(init));
        item.mpIconWidget = parts.back();
        item.mIconWidgetKind = tUIScrollButtonItemData::kIconPart;
        ASSERT_TRUE(list->AddButtonItem(item));
    }
    list->Adjustment();
    list->ResetScrollPos();
    // Loads both pictures directly, which settles the rows waiting for them. It runs before each
    // check, since a shown row could otherwise still have the loading picture.
    auto complete = [] {
        for (const char* picture : {"parts/pt0001_list.png", "parts/pt0002_list.png"}) {
            CTextureCacheManager::mpInstance->LoadTex(picture);
        }
    };
    auto check = [&](const char* when) {
        for (int i = 0; i < kItems; ++i) {
            // This list has no title or category, so row index and item index are the same.
            const bool shown = list->GetCullingFirst() <= i && i <= list->GetCullingLast();
            const std::string path = parts[i]->GetListImage()->getTextureSource().path;
            if (shown) {
                EXPECT_EQ(path, parts[i]->GetListTexPath()) << when << " row " << i;
            } else {
                EXPECT_EQ(path, CPart::kLoadingPicture) << when << " row " << i;
            }
        }
    };
    complete();
    check("at the top");
    const int firstBefore = list->GetCullingFirst();
    Drag(Centre(list->GetScrollView()) - eng::Point(0, 200),
         Centre(list->GetScrollView()) + eng::Point(0, 200), 40, list->GetScrollView());
    // Without real movement the second check would only repeat the first. An advanced first index
    // means that at least one row went from shown to hidden and must have its loading picture
    // back.
    ASSERT_GT(list->GetCullingFirst(), firstBefore);
    complete();
    check("after a drag");
    EXPECT_TRUE(testing_support::PumpMainThreadUntil(
        [] { return eng::TextureCache::instance().getPendingCount() == 0; }));
}

// What the later screens look up in each list layout, besides the list's own names.
const std::vector<std::string> kScreenNames[List::kListTypeCount] = {
    {},
    {},
    {},
    {},
    {"text_1", "button_1"},
    {"text_1", "button_1", "button_2"},
    {},
    {},
    {"text_title", "button_1", "text_attention"},
    {"text_button_sort"},
    {},
    {"text_nolog"},
    {"button_1", "text_term"},
    {"button_1", "button_2", "button_3", "button_4", "text_term", "text_term_name", "text_medal",
     "panel_banner", "panel_item"},
};

// Names that every layout must carry, whatever its type; kScreenNames adds those of single types.
// "root" is not looked up but stands for the loaded tree itself.
const char* const kListNames[] = {
    "root",           "scrollview",     "scrollbar",     "panel_title", "image_title",     "text_title",
    "panel_category", "image_category", "text_category", "text_sub_1",  "panel_item",      "button_item",
    "button_icon",    "image_new",      "image_clear",   "text_param",  "image_attribute", "text_1",
    "text_2",         "text_3",         "text_4",        "text_5",      "text_attention"};

// Exact names are tested first, then prefixes; rfind with position 0 matches only at the start. So
// text_button_sort is a label despite the button_ inside it, and a name that matches nothing, such
// as panel_item, counts as a panel.
eng::ui::WidgetKind KindOf(const std::string& name) {
    if (name == "root") return eng::ui::WidgetKind::Panel;
    if (name == "scrollview") return eng::ui::WidgetKind::ScrollView;
    if (name == "scrollbar") return eng::ui::WidgetKind::Slider;
    if (name.rfind("text_", 0) == 0) return eng::ui::WidgetKind::LabelBMFont;
    if (name.rfind("button_", 0) == 0) return eng::ui::WidgetKind::Button;
    if (name.rfind("image_", 0) == 0) return eng::ui::WidgetKind::ImageView;
    return eng::ui::WidgetKind::Panel;
}

// Goes depth first below the widget, leaving out the widget's own tag, and appends without
// dropping repeats; the caller finds those by comparing the count with a set's.
void CollectTags(const eng::ui::Widget* widget, std::vector<int>* tags) {
    for (const eng::ui::Widget* child : widget->getWidgetChildren()) {
        tags->push_back(child->getTag());
        CollectTags(child, tags);
    }
}

TEST_F(ScrollListTest, EveryListLayoutCarriesItsNamesWithTagsUniqueInEachRow) {
    for (int type = 0; type < List::kListTypeCount; ++type) {
        SCOPED_TRACE(List::LayoutFile(type));
        // Each type gets a new capture, so an error is charged to the layout that caused it. It
        // covers both loading the tree and building the list.
        testing_support::LogCapture log;
        eng::ui::Widget* tree = CAppTool::pWidget(List::LayoutFile(type), CAppTool::kResolutionCenter);
        ASSERT_NE(tree, nullptr);
        std::vector<std::string> names(std::begin(kListNames), std::end(kListNames));
        names.insert(names.end(), kScreenNames[type].begin(), kScreenNames[type].end());
        for (const std::string& name : names) {
            eng::ui::Widget* widget = name == "root" ? tree : tree->getChildByName(name);
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_EQ(widget->getKind(), KindOf(name)) << name;
        }
        for (const char* rowName : {"panel_title", "panel_category", "panel_item"}) {
            std::vector<int> tags;
            CollectTags(tree->getChildByName(rowName), &tags);
            // Tags 4, 5, 5 would give three entries but a set of two. Uniqueness is asked for
            // within one row's tree; the same tag may occur again in another row.
            const std::set<int> unique(tags.begin(), tags.end());
            EXPECT_EQ(unique.size(), tags.size()) << rowName << ": tags repeat";
            EXPECT_EQ(unique.count(-1), 0u) << rowName << ": a child without a tag";
        }
        // Sixty rows scroll over several screens.
        List* list = Make(static_cast<List::nListType>(type), nullptr);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < kItems; ++i) ASSERT_TRUE(list->AddButtonItem(Item(i)));
        list->Adjustment();
        EXPECT_GE(list->GetScrollView()->getInnerContainerSize().height,
                  3 * list->GetScrollView()->getSize().height);
        EXPECT_FALSE(log.HasErrors()) << (log.GetLines().empty() ? "" : log.GetLines()[0]);
        list->Terminate();
        mHost->mLayer->getRootWidget()->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(ScrollListTest, BadLayoutsAndTypesGiveLoggedErrorsAndAListThatStillWorks) {
    testing_support::LogCapture log;
    // Valid types run from 0 to 13, so these are the nearest values outside on either side; both
    // give null instead of a list.
    EXPECT_EQ(List::create(mHost->mLayer, nullptr, static_cast<List::nListType>(14)), nullptr);
    EXPECT_EQ(List::create(mHost->mLayer, nullptr, static_cast<List::nListType>(-1)), nullptr);
    EXPECT_TRUE(log.Contains("no list type 14"));

    // The renamed view leaves the list without a place for rows. Adding one returns false, and the
    // layout and scrolling calls that follow must simply return; the close button does not depend
    // on the view and still reports.
    OverrideLayout(List::kListDialogIconText1, {{"scrollview", "view"}});
    CRecordingDelegate delegate;
    List* noView = Make(List::kListDialogIconText1, &delegate);
    ASSERT_NE(noView, nullptr);
    EXPECT_TRUE(log.Contains("has no scroll view"));
    EXPECT_FALSE(noView->AddButtonItem(Item(0)));
    noView->Adjustment();
    noView->ResetScrollPos();
    noView->SetScrollPosByItemName("qu00000");
    Tap(Centre(noView->GetCloseButton()));
    EXPECT_EQ(delegate.reports, (std::vector<std::pair<std::string, int>>{{"button_close", 0}}));
    noView->Terminate();
    mHost->mLayer->getRootWidget()->removeAllChildrenWithCleanup(true);

    // Takes away the title row's template and the back button together: titles are refused and
    // GetBackButton gives null, while the sort button and the item rows keep working.
    OverrideLayout(List::kListIconText1, {{"panel_title", "panel_other"}, {"button_back", "button_other"}});
    List* noTitle = Make(List::kListIconText1, &delegate);
    EXPECT_FALSE(noTitle->AddTitleItem({"title", 0, "x", false, false}));
    EXPECT_EQ(noTitle->GetBackButton(), nullptr);
    EXPECT_NE(noTitle->GetSortButton(), nullptr);
    tUIScrollButtonItemData missing = Item(3);
    missing.mIconPicture = "no_such_picture.png";
    EXPECT_TRUE(noTitle->AddButtonItem(missing)) << "the row is added without its picture";
    EXPECT_TRUE(log.Contains("no_such_picture.png"));
}

}  // namespace
