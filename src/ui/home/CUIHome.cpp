/*
 * Builds the home panel from its layout and refills it from player and master data, with the
 * banner carousel driven by a small stack of member-function states. Init retains the layers,
 * looks the widgets up by name and ends in RefreshUI, which can be run again because its steps
 * replace or update what an earlier run left. Update hands the frame time to the banner view,
 * whose top state runs once, while the carousel's callbacks restart the timer, end a rotation wait
 * or queue a jump. Jumps and button taps can replace the home scene, so nothing of the panel is
 * touched after them.
 */
#include "ui/home/CUIHome.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppActionUtil.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "battle/CBattlePlayerShip.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "data/tFriendListData.h"
#include "data/tUserCard.h"
#include "effect/CCExtraAction.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CMenuToLobi.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIHome";
// The community hand-off's kind for the community itself (1 is a video post).
constexpr int32_t kLobiKindCommunity = 2;
// Tag of the leader card's float, so that a refresh replaces it.
constexpr int kCharacterFloatTag = 0x484f;

// Uses the singleton alone and no panel state, so it can still be called after a scene change has
// destroyed the panel.
void ReApplyMenuFrame() {
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}

CSceneManager* Scenes() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no scene manager");
    return scenes;
}

}  // namespace

// ---- The banner view.

CUIHome::CBannerView::~CBannerView() {
    // The delegate is cleared first, so a carousel still held elsewhere cannot call into a
    // destroyed view. Removing it drops the parent's reference, and release drops the one taken in
    // RefreshCarousel.
    if (mCarousel) {
        mCarousel->setDelegate(nullptr);
        mCarousel->removeFromParentAndCleanup(true);
        mCarousel->release();
    }
    if (mParent) mParent->release();
}

bool CUIHome::CBannerView::Initialize(eng::Node* parent, const eng::Point& position, const eng::Size& size,
                                      CUIDelegate* delegate) {
    if (!parent) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the banner view needs a parent layer");
        return false;
    }
    // Retaining the new parent before releasing the old one keeps the node alive when both are the
    // same.
    parent->retain();
    if (mParent) mParent->release();
    mParent = parent;
    mPosition = position;
    mSize = size;
    mDelegate = delegate;
    ReInitialize();
    return true;
}

// The order matters: RefreshCarousel indexes mBanners up to mBannerNum, so list and count must be
// new by then. Restarting the states last discards a pending wait or jump that belonged to the old
// list.
void CUIHome::CBannerView::ReInitialize() {
    mBanners.clear();
    tBannerParam::Find(CGameTool::MenuData::GameTime(), mBanners);
    mBannerNum = static_cast<int>(mBanners.size());
    RefreshCarousel();
    ResetStates(&CBannerView::StateInitWait);
}

void CUIHome::CBannerView::RefreshCarousel() {
    // The carousel is made once and reused by later refreshes; the extra retain keeps it valid
    // independently of the parent.
    if (!mCarousel) {
        mCarousel = CCLoopView::create();
        if (!mCarousel) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the carousel cannot be made");
            return;
        }
        mCarousel->retain();
        mCarousel->setDelegate(this);
        mCarousel->setTouchEnabled(true);
        mCarousel->setLongTapEnable(false, kLongTapSeconds);
        mParent->addChild(mCarousel);
    }
    eng::Layer* container = mCarousel->pContainer();
    // Old pictures go before the empty check, so that a refresh finding no open banners leaves
    // none of them behind.
    container->removeAllChildrenWithCleanup(true);
    if (mBannerNum == 0) return;
    // mPosition is in world space, while a node's position is relative to its parent.
    mCarousel->setPosition(mParent->convertToNodeSpace(mPosition));
    mCarousel->setSelectSize(static_cast<int>(mSize.width));
    mCarousel->setViewSize(mSize);
    // One slot per banner: three banners 200 wide give a select size of 200 and a loop of 600.
    mCarousel->setLoopSize(eng::Size(mSize.width * static_cast<float>(mBannerNum), mSize.height));
    const float loopWidth = mSize.width * static_cast<float>(mBannerNum);
    for (int i = 0; i < mBannerNum; ++i) {
        const char* picture = mBanners[i]->Picture();
        char path[256];
        std::snprintf(path, sizeof path, kPictureFormat, picture ? picture : "");
        // The picture name comes from the master data: only a plain file name is taken.
        if (!picture || !*picture || std::string(picture).find_first_of("/\\") != std::string::npos ||
            std::string(picture).find("..") != std::string::npos) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "banner %s: refused picture name",
                           mBanners[i]->Id());
            // A refused banner keeps its slot empty instead of moving the others up, so slot
            // number, sprite tag and index into mBanners stay equal.
            continue;
        }
        const float x = static_cast<float>(i) * mSize.width;
        // Each picture is placed in its slot and again one loop width to the left, so that
        // pictures lie on both sides of the wrap. With three banners 200 wide, banner 2 sits at
        // 400 and at -200.
        for (float at : {x, x - loopWidth}) {
            eng::Sprite* sprite = eng::Sprite::create(path);
            if (!sprite || !sprite->getTexture()) {
                eng::LogTagged(eng::LogLevel::Error, kLogTag, "banner picture %s missing, skipped", path);
                // The second copy would use the same path, so it is not tried.
                break;
            }
            sprite->setAnchorPoint(eng::Point(0.0f, 0.0f));
            sprite->setPosition(eng::Point(at, 0.0f));
            // Both copies carry the banner's index, which loopViewDidSelectedInTouchPoint reads
            // back to learn what was tapped.
            sprite->setTag(i);
            container->addChild(sprite);
        }
    }
}

void CUIHome::CBannerView::ResetStates(State first) {
    mStates.fill(nullptr);
    mDepth = 0;
    PushState(first);
}

// Refusing at the limit keeps mDepth within mStates; the states already stacked stay as they are.
bool CUIHome::CBannerView::PushState(State state) {
    if (mDepth >= kStateStackMax) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "banner view: state stack full, state dropped");
        return false;
    }
    mStates[mDepth++] = state;
    return true;
}

void CUIHome::CBannerView::PopState() {
    if (mDepth > 0) mStates[--mDepth] = nullptr;
}

bool CUIHome::CBannerView::IsWaitingRotation() const {
    return Top() == &CBannerView::StateRotationFinishWait;
}

// The top state is read once, so a push or pop made by it takes effect on the next frame. The call
// comes last because StateJump can lead to the destruction of this view.
void CUIHome::CBannerView::Update(float dt) {
    mFrameTime = dt;
    if (State state = Top()) (this->*state)(dt);
}

// Runs for one frame after a rebuild, then puts the automatic rotation in its place as the bottom
// of the stack and takes over the carousel's current index.
void CUIHome::CBannerView::StateInitWait(float) {
    PopState();
    PushState(&CBannerView::StateAutoRotation);
    if (mCarousel) mSelectIndex = mCarousel->getSelectIndex();
}

void CUIHome::CBannerView::StateAutoRotation(float) {
    if (!mCarousel) return;
    // A finger on the carousel restarts the rest time, so the full kRotationSeconds pass after it
    // is let go.
    if (mCarousel->isDragging()) {
        mTimer = 0.0f;
        return;
    }
    if (mBannerNum <= 1) return;
    // Frame times add up until the rest time is reached: at 0.02 s a frame, that is about 250
    // frames.
    mTimer += mFrameTime;
    if (mTimer < kRotationSeconds) return;
    mTimer = 0.0f;
    // The index is not wrapped here: with three banners it goes from 2 to 3. loopViewScrollFinish
    // later replaces it with the carousel's own index, and StateJump reduces it before using it on
    // mBanners.
    ++mSelectIndex;
    mCarousel->setSelectIndex(static_cast<unsigned>(mSelectIndex), true);
    // Stacked on top of the automatic rotation, which therefore stands still until the scroll has
    // finished.
    PushState(&CBannerView::StateRotationFinishWait);
}

// Does nothing by itself; loopViewScrollFinish pops it, or ResetStates clears it.
void CUIHome::CBannerView::StateRotationFinishWait(float) {}

void CUIHome::CBannerView::StateJump(float) {
    // Popped before the delegate is called, because the view may no longer exist afterwards; if
    // the home scene stays, the state below carries on.
    PopState();
    if (mBannerNum == 0 || !mDelegate) return;
    // Brings an index that ran past the end back into the list, 3 becoming 0 with three banners.
    // The count was checked above, so this cannot divide by zero.
    mSelectIndex %= mBannerNum;
    const char* key = tBannerParam::ConvertToJampScene(mBanners[mSelectIndex]->JumpWord());
    // The delegate may replace the home scene: nothing of this view is touched afterwards.
    mDelegate->callbackMenu(key);
    ReApplyMenuFrame();
}

void CUIHome::CBannerView::loopViewDidScroll(CCLoopView*) {
    mTimer = 0.0f;
}

void CUIHome::CBannerView::loopViewScrollFinish(CCLoopView* view) {
    // Scrolls begun by the player end here too, with the automatic rotation on top. Popping
    // without this test would remove that state and stop the carousel from turning.
    if (IsWaitingRotation()) PopState();
    if (view) mSelectIndex = view->getSelectIndex();
}

unsigned CUIHome::CBannerView::loopViewDidSelectedInTouchPoint(CCLoopView* view, const eng::Point& point) {
    if (!view || mBannerNum == 0) return 0;
    // The tap and the pictures are compared in world space, as the pictures sit in the container
    // and move with it while the point is given relative to the view.
    const eng::Point world = view->convertToWorldSpace(point);
    int tag = 0;
    for (eng::Node* child : view->pContainer()->getChildren()) {
        const eng::Point origin = child->convertToWorldSpace(eng::Point(0.0f, 0.0f));
        const eng::Size size = child->getContentSize();
        if (eng::Rect(origin.x, origin.y, size.width, size.height).containsPoint(world)) {
            // The first picture containing the point decides; the copies of one banner share a
            // tag, so either gives the same index.
            tag = child->getTag();
            break;
        }
    }
    // Clamping keeps a negative tag from producing a negative index into mBanners.
    mSelectIndex = std::max(tag, 0) % mBannerNum;
    // The jump is queued for the next Update, so the scene is not replaced while the carousel is
    // still inside its touch callback. Since the limit of 7 is below the stack's 8, this push
    // always finds room.
    if (mDepth < kJumpDepthMax) PushState(&CBannerView::StateJump);
    return static_cast<unsigned>(mSelectIndex);
}

// ---- The panel.

CUIHome* CUIHome::create(eng::ui::TouchGroup* upper, eng::ui::TouchGroup* lower, CUIDelegate* delegate) {
    // A failed Init is undone by release, whose destructor copes with a half-built panel. On
    // success the panel is autoreleased, so a caller that keeps it must retain it.
    auto* panel = new CUIHome();
    if (!panel->Init(upper, lower, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIHome::~CUIHome() {
    // Terminate needs mUpper to take the root widget off, so the layers are released after it.
    Terminate();
    if (mUpper) mUpper->release();
    if (mLower) mLower->release();
}

bool CUIHome::Init(eng::ui::TouchGroup* upper, eng::ui::TouchGroup* lower, CUIDelegate* delegate) {
    if (!upper) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no upper layer to build on");
        return false;
    }
    mUpper = upper;
    // Retained before anything below can fail, which matches the destructor's release of each
    // layer that was set.
    mUpper->retain();
    mLower = lower;
    if (mLower) mLower->retain();
    mDelegate = delegate;
    mRoot = CAppTool::pWidget(kLayoutFile, kResolutionType);
    if (!mRoot) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout %s cannot be read", kLayoutFile);
        return false;
    }
    mRoot->setZOrder(kLayoutZOrder);
    mUpper->addWidget(mRoot);
    Initialize(mRoot, "root");
    // A missing widget is logged and comes back as null; the code using these members tests for
    // that, so the rest of the panel still works.
    auto find = [this](const char* name) {
        eng::ui::Widget* widget = mRoot->getChildByName(name);
        if (!widget)
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no widget %s, skipped", kLayoutFile, name);
        return widget;
    };
    mPresentLabel = find(kLabelNames[0]);
    mPresentLabelBg = find(kLabelBgNames[0]);
    for (int i = 0; i < kButtonNum; ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(find(kButtonNames[i]));
        if (!mButtons[i]) continue;
        mButtons[i]->setTouchEnabled(true);
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUIHome::CallbackReleaseButton));
    }
    mCharacter = eng::ui::WidgetAs<eng::ui::ImageView>(find(kCharacterName));
    // Recorded before the first float starts, as this is the resting place RefreshCharacter
    // returns to.
    if (mCharacter) mCharacterHome = mCharacter->getPosition();
    mShipPanel = find(kShipPanelName);
    mBadge = find(kBadgeNames[0]);
    if (mBadge) CAppActionUtil::NewBadgeBlink(mBadge);
    // Comes last because the refresh steps rely on the widget pointers and the resting position
    // set above.
    RefreshUI();
    return true;
}

void CUIHome::Terminate() {
    mBannerView.reset();
    if (mShip) {
        // The ship has two references to drop, the lower layer's and the panel's own from
        // RefreshShip.
        mShip->removeFromParentAndCleanup(true);
        mShip->release();
        mShip = nullptr;
    }
    if (mRoot && mUpper) mUpper->removeWidget(mRoot);
    mRoot = nullptr;
    // These point into the tree under mRoot, which may be freed once removed, so none may be kept.
    // With the members null, a second call finds nothing to do.
    mPresentLabel = mPresentLabelBg = mShipPanel = mBadge = nullptr;
    mCharacter = nullptr;
    mButtons.fill(nullptr);
}

void CUIHome::Update(float dt) {
    CWidgetBase::Update(dt);
    (this->*mState)(dt);
    // Kept as the last step, since a banner jump can replace the home scene and destroy this
    // panel.
    if (mBannerView) mBannerView->Update(dt);
}

void CUIHome::RefreshUI() {
    // After Terminate there is no root, and RefreshBanner uses it without a test of its own.
    if (!mRoot) return;
    RefreshShip();
    RefreshCharacter();
    RefreshPresent();
    RefreshBanner();
    RefreshBadge();
}

void CUIHome::RefreshShip() {
    if (!mShipPanel || !mLower) return;
    // The old ship goes first, so a refresh after a deck change does not leave two on the layer;
    // if the new one cannot be made, none is shown.
    if (mShip) {
        mShip->removeFromParentAndCleanup(true);
        mShip->release();
        mShip = nullptr;
    }
    CBattlePlayerShip* ship = CBattlePlayerShip::create(-1);
    if (!ship) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the ship of the deck in use cannot be made");
        return;
    }
    mShip = ship;
    mShip->retain();
    mLower->addChild(mShip);
    const eng::Rect rect = ship->CalcRect();
    const eng::Size panel = mShipPanel->getSize();
    // Guards the divisions. The smaller ratio fits both sides: a 600 by 250 ship in a 300 by 200
    // panel gives 0.5 and 0.8, so it is scaled by 0.5 to 300 by 125.
    if (rect.size.width > 0.0f && rect.size.height > 0.0f) {
        const float scale = std::min(panel.width / rect.size.width, panel.height / rect.size.height);
        mShip->setScale(scale);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the ship has no size; left unscaled");
    }
    // The panel lies on the upper layer and the ship on the lower one, so the position goes
    // through world space. The ship is placed at the middle of the panel's bottom edge.
    eng::Point world = mShipPanel->convertToWorldSpace(eng::Point(0.0f, 0.0f));
    world.x += panel.width * 0.5f;
    const eng::Point at = mLower->convertToNodeSpace(world);
    mShip->setPosition(at);
    mShip->runAction(CInstantActionTool::ShipShakeByHome(
        kShipShakeDuration, at + eng::Point(0.0f, kShipShakeHeight), at + eng::Point(0.0f, -kShipShakeHeight),
        kShipShakeAngleA, kShipShakeAngleB));
}

void CUIHome::RefreshCharacter() {
    if (!mCharacter) return;
    const tUserCardOne* leader = CGameTool::Data::LeaderCard();
    // Without a leader card the picture and its motion stay as they were.
    if (!leader) return;
    char path[256];
    std::snprintf(path, sizeof path, kCharacterFormat, leader->mCardId.c_str());
    mCharacter->loadTexture(path);
    // Stopping the old float and returning to the resting place keeps repeated refreshes from
    // stacking motions or shifting the card. From a resting height of 100 it moves between 102 and
    // 98.
    mCharacter->stopAllActions();
    mCharacter->setPosition(mCharacterHome);
    eng::ActionInterval* drift = CInstantActionTool::RangeMoveTo(
        kCharacterFloatSeconds, mCharacterHome + eng::Point(0.0f, kCharacterFloatHeight),
        mCharacterHome + eng::Point(0.0f, -kCharacterFloatHeight), true);
    if (drift) {
        drift->setTag(kCharacterFloatTag);
        mCharacter->runAction(drift);
    }
}

void CUIHome::RefreshPresent() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // Missing player data counts as no presents. At zero the label and its background are disabled
    // and the text is left untouched.
    const int n = user ? static_cast<int>(user->mPresentList.size()) : 0;
    const bool shown = n >= 1;
    if (mPresentLabel) mPresentLabel->setEnabled(shown);
    if (mPresentLabelBg) mPresentLabelBg->setEnabled(shown);
    if (shown && mPresentLabel) CAppUIUtil::SetText(mPresentLabel, std::to_string(n).c_str());
}

void CUIHome::RefreshBanner() {
    eng::ui::Widget* panel = mRoot->getChildByName(kBannerPanelName);
    if (!panel) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no widget %s, no banners", kLayoutFile,
                       kBannerPanelName);
        return;
    }
    // The view is made once, so its position and size are those the panel had then; later
    // refreshes reload the banners. It is kept only if Initialize succeeded, so a failed attempt
    // is repeated on the next refresh.
    if (!mBannerView) {
        auto view = std::make_unique<CBannerView>();
        if (view->Initialize(mUpper, panel->convertToWorldSpace(eng::Point(0.0f, 0.0f)), panel->getSize(),
                             mDelegate)) {
            mBannerView = std::move(view);
        }
    } else {
        mBannerView->ReInitialize();
    }
    // The panel widget is enabled only from two banners up, when there is something to turn to.
    panel->setEnabled(mBannerView && mBannerView->GetBanners().size() > 1);
}

void CUIHome::RefreshBadge() {
    if (!mBadge) return;
    const tFriendListData* friends = tFriendListData::Instance();
    // The badge on the Etc button signals friend requests waiting in the list; without list data
    // it is off.
    mBadge->setEnabled(friends && !friends->mRequestList.empty());
}

void CUIHome::CallbackReleaseBanner(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
}

void CUIHome::CallbackReleaseButton(eng::Ref* sender) {
    // The sound comes before the tests, so it is heard even when no scene can be opened.
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!mDelegate || !button) return;
    CSceneManager* scenes = Scenes();
    if (!scenes) return;
    const std::string& name = button->getName();
    // Each scene change is the last thing done: a replaced home scene takes this panel with it.
    if (name == kButtonNames[0]) {
        scenes->_State(kNoticeScene, nullptr, true);
    } else if (name == kButtonNames[1]) {
        scenes->_State(kPresentScene, nullptr, true);
    } else if (name == kButtonNames[2]) {
        scenes->_State(kShareScene, nullptr, true);
    } else if (name == kButtonNames[3]) {
        scenes->_State(kCommunityScene, CMenuToLobi::CInitData::create(kLobiKindCommunity, "", ""), true);
    } else if (name == kButtonNames[4]) {
        scenes->_State(kMovieScene, nullptr, true);
    } else if (name == kButtonNames[5]) {
        // Alone among the six, this passes false and then refits the menu frame, which is possible
        // after the change because the helper uses nothing of this panel.
        scenes->_State(kEtcScene, nullptr, false);
        ReApplyMenuFrame();
    }
}
