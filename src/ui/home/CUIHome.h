// The home screen's panel: the leader card floating on the left, the ship of the deck in use swaying on
// the sea (on the lower layer), the present counter, the six buttons that open the notices, presents,
// share, community, movies and the Etc menu, the Etc badge, and the looping banner carousel
// (CUIHome::CBannerView) that turns by itself and jumps to a banner's scene when tapped. Owned by the
// home controller, which forwards the frame time. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/CCLoopView.h"
#include "app/CWidgetBase.h"
#include "engine/base/Geometry.h"

class CUIDelegate;
class tBannerParam;
namespace eng {
class Layer;
class Node;
namespace ui {
class Button;
class ImageView;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIHome : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/home_2.json";
    // Layout placement kind of CAppTool::pWidget (centred).
    static constexpr int kResolutionType = 1;
    static constexpr int kLayoutZOrder = 100;
    static constexpr const char* kLabelNames[1] = {"text_present_count"};
    static constexpr const char* kLabelBgNames[1] = {"image_present_count"};
    static constexpr int kButtonNum = 6;
    static constexpr const char* kButtonNames[kButtonNum] = {"button_info", "button_present", "button_sns",
                                                             "button_chat", "button_movie",   "button_menu"};
    static constexpr const char* kBadgeNames[1] = {"image_menu_new"};
    static constexpr const char* kCharacterName = "image_character";
    static constexpr const char* kShipPanelName = "panel_ship";
    static constexpr const char* kBannerPanelName = "panel_banner";
    static constexpr const char* kCharacterFormat = "Chara/%s_C.png";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    // What the buttons open, in the order of kButtonNames.
    static constexpr const char* kNoticeScene = "menuetcnoticescene";
    static constexpr const char* kPresentScene = "menuetcpresentscene";
    static constexpr const char* kShareScene = "menusnstweets";
    static constexpr const char* kCommunityScene = "menutolobiscene";
    static constexpr const char* kMovieScene = "menumovie";
    static constexpr const char* kEtcScene = "menuetc";
    // The ship's sway: duration factor and the roll's two angles in degrees, and its rise and fall.
    static constexpr float kShipShakeDuration = 2.0f;
    static constexpr float kShipShakeAngleA = 2.0f;
    static constexpr float kShipShakeAngleB = -2.0f;
    static constexpr float kShipShakeHeight = 3.0f;
    // The leader card's float: up and down this far, this long each way.
    static constexpr float kCharacterFloatHeight = 2.0f;
    static constexpr float kCharacterFloatSeconds = 1.0f;

    // The carousel of the banners open now and its small state machine (one state a frame).
    class CBannerView : public CLoopViewDelegate {
    public:
        // Seconds at rest before the carousel moves on by one banner.
        static constexpr float kRotationSeconds = 5.0f;
        static constexpr int kStateStackMax = 8;
        // A tap's jump is pushed only below this depth.
        static constexpr int kJumpDepthMax = 7;
        static constexpr const char* kPictureFormat = "notice/%s.png";
        static constexpr float kLongTapSeconds = 0.5f;

        CBannerView() = default;
        ~CBannerView() override;
        CBannerView(const CBannerView&) = delete;
        CBannerView& operator=(const CBannerView&) = delete;
        virtual const char* GetClassName() const { return "CBannerView"; }

        // Holds `parent` (retained), where the carousel goes, at `position` (world) with `size`; false
        // (logged) for a null parent.
        bool Initialize(eng::Node* parent, const eng::Point& position, const eng::Size& size,
                        CUIDelegate* delegate);
        // Takes the banners open now, rebuilds the carousel and restarts the state machine.
        void ReInitialize();
        // Runs the current state once.
        void Update(float dt);

        void loopViewDidScroll(CCLoopView* view) override;
        void loopViewScrollFinish(CCLoopView* view) override;
        unsigned loopViewDidSelectedInTouchPoint(CCLoopView* view, const eng::Point& point) override;
        void longTap(CCLoopView* view, const eng::Point& point) override {}

        CCLoopView* GetCarousel() const { return mCarousel; }
        const std::vector<const tBannerParam*>& GetBanners() const { return mBanners; }
        int GetSelectIndex() const { return mSelectIndex; }
        float GetTimer() const { return mTimer; }
        int GetStateDepth() const { return mDepth; }
        bool IsWaitingRotation() const;

    private:
        using State = void (CBannerView::*)(float);

        void RefreshCarousel();
        void ResetStates(State first);
        bool PushState(State state);
        void PopState();
        State Top() const { return mDepth > 0 ? mStates[mDepth - 1] : nullptr; }

        void StateInitWait(float dt);
        void StateAutoRotation(float dt);
        void StateRotationFinishWait(float dt);
        void StateJump(float dt);

        std::array<State, kStateStackMax> mStates{};
        int mDepth = 0;
        float mFrameTime = 0.0f;
        eng::Node* mParent = nullptr;
        CUIDelegate* mDelegate = nullptr;
        std::vector<const tBannerParam*> mBanners;
        int mBannerNum = 0;
        eng::Point mPosition;
        eng::Size mSize;
        float mTimer = 0.0f;
        int mSelectIndex = 0;
        CCLoopView* mCarousel = nullptr;
    };

    // Built on the two layers (held while the panel lives); null (logged) without the upper layer or a
    // readable layout. The lower layer may be null: the ship is then left out.
    static CUIHome* create(eng::ui::TouchGroup* upper, eng::ui::TouchGroup* lower, CUIDelegate* delegate);
    CUIHome() = default;
    ~CUIHome() override;

    // Ship, leader card, present counter, banners and Etc badge from the player data now.
    void RefreshUI();
    // One step of the banner view.
    void Update(float dt) override;
    // Takes the widgets and the ship off their layers and deletes the banner view; safe to repeat.
    void Terminate();

    eng::ui::Widget* GetRoot() const { return mRoot; }
    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::Widget* GetPresentLabel() const { return mPresentLabel; }
    eng::ui::Widget* GetPresentLabelBg() const { return mPresentLabelBg; }
    eng::ui::ImageView* GetCharacter() const { return mCharacter; }
    eng::ui::Widget* GetShipPanel() const { return mShipPanel; }
    eng::Node* GetShip() const { return mShip; }
    eng::ui::Widget* GetBadge() const { return mBadge; }
    CBannerView* GetBannerView() const { return mBannerView.get(); }

    // The buttons' release handler.
    void CallbackReleaseButton(eng::Ref* sender);
    // Only the select sound: no widget carries it.
    void CallbackReleaseBanner(eng::Ref* sender);

private:
    bool Init(eng::ui::TouchGroup* upper, eng::ui::TouchGroup* lower, CUIDelegate* delegate);
    void StateIdle(float dt) {}
    void RefreshShip();
    void RefreshCharacter();
    void RefreshPresent();
    void RefreshBanner();
    void RefreshBadge();

    void (CUIHome::*mState)(float) = &CUIHome::StateIdle;
    eng::ui::TouchGroup* mUpper = nullptr;
    eng::ui::TouchGroup* mLower = nullptr;
    CUIDelegate* mDelegate = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    eng::ui::Widget* mPresentLabel = nullptr;
    eng::ui::Widget* mPresentLabelBg = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    eng::ui::ImageView* mCharacter = nullptr;
    eng::Point mCharacterHome;
    eng::ui::Widget* mShipPanel = nullptr;
    eng::Node* mShip = nullptr;
    std::unique_ptr<CBannerView> mBannerView;
    eng::ui::Widget* mBadge = nullptr;
};
