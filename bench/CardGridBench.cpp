// One frame of the card grid while it scrolls through 1,000 owned cards, on the null renderer: the
// scroll moves the grid one step, its culling pass shows the rows in the window (switching the card
// pictures of rows that come in and go out), then the whole frame (update, visit, draw). The same frame
// with the grid at rest is the row beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CUserData.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIScrollView.h"
#include "support/TestApp.h"
#include "ui/CUIDelegate.h"
#include "ui/card/CUICharaCardList.h"

namespace {

constexpr int kCards = 1000;
// Design units the grid moves a frame: a quick flick's speed.
constexpr float kScrollStep = 24.0f;
constexpr const char* kCardIds[] = {"cd0001", "cd0002", "cd0003", "cd0004", "cd0005", "cd0006",
                                    "cd0007", "cd0008", "cd0009", "cd0010", "cd0011", "cd0012"};

class CBenchBoot : public CSceneBase {};
class CQuiet : public CUIDelegate {
public:
    void callbackMenu(const char*) override {}
};

// The booted app with the grid of 1,000 cards on the running scene.
class Grid {
public:
    Grid() {
        testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CBenchBoot>);
        mApp = std::make_unique<testing_support::TestApp>();
        eng::FileUtils::instance()->setSearchPaths({BRIVEL_CONTENT_DIR});
        mApp->Boot();
        if (!mApp->StepUntilScene(CStartup::kBootSceneKey, 5)) return;
        tUserCard& box = TSingleton<CUserData>::mpInstance->mCard;
        box.mCardList.clear();
        for (int i = 0; i < kCards; ++i) {
            tUserCardOne card;
            card.mSerial = i + 1;
            card.mCardId = kCardIds[i % (sizeof(kCardIds) / sizeof(kCardIds[0]))];
            card.mLevel = 1 + i % 30;
            box.mCardList.push_back(card);
        }
        mLayer = eng::ui::TouchGroup::create();
        CSceneManager::mpInstance->GetStack().back()->addChild(mLayer);
        mList = CUICharaCardList::create(mLayer, &mDelegate);
        if (!mList) return;
        mList->retain();
        for (tUserCardOne& card : box.mCardList)
            mList->SetCard(card.mSerial, CCard::create(&card, false, true));
        mList->CardListAjustment();
        mApp->StepFrames(2);
    }
    ~Grid() {
        if (mList) {
            mList->Terminate();
            mList->release();
        }
        mApp.reset();
    }
    bool Ready() const { return mList != nullptr; }
    // Moves the grid one step, down to its end and back up again, as the scroll view's drag does.
    void Scroll() {
        eng::ui::ScrollView* view = mList->GetScrollView();
        const float low = view->getSize().height - view->getInnerContainerSize().height;
        float y = view->getInnerContainerPosition().y + mDirection * kScrollStep;
        if (y > 0.0f || y < low) {
            mDirection = -mDirection;
            y = view->getInnerContainerPosition().y + mDirection * kScrollStep;
        }
        view->setInnerContainerPosition(eng::Point(0.0f, y));
        mList->CallbackScrolling(view, eng::ui::ScrollViewEventType::Scrolling);
    }
    void Frame() { mApp->StepFrames(1); }

private:
    std::unique_ptr<testing_support::TestApp> mApp;
    CQuiet mDelegate;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUICharaCardList* mList = nullptr;
    // The container moves up (positive) to scroll the list down.
    float mDirection = 1.0f;
};

void BM_CardGridScrollFrame1000(benchmark::State& state) {
    Grid grid;
    if (!grid.Ready()) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    for (auto _ : state) {
        grid.Scroll();
        grid.Frame();
    }
}
BENCHMARK(BM_CardGridScrollFrame1000)->Unit(benchmark::kMicrosecond);

void BM_CardGridRestFrame1000(benchmark::State& state) {
    Grid grid;
    if (!grid.Ready()) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    for (auto _ : state) grid.Frame();
}
BENCHMARK(BM_CardGridRestFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace
