// The construction editor's placement area: a touch panel over the edit panel holding one object per
// part on the ship. It adds and removes parts, picks and drags them (scrolling the edit view while a
// part is held near its edge), pins them, judges which lie wholly inside the grid rectangle, colours
// them by it, shows the focus panel beside the focused part and rebuilds the two part sets the rest of
// the editor reads. Owned by the edit panel it is added to; never touches the player data. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "constract/CConstractPartsDelegate.h"
#include "constract/tShipParts.h"
#include "engine/ui/UIPanel.h"

class tPartsParam;
namespace eng::ui {
class ImageView;
class LabelBMFont;
class ScrollView;
}  // namespace eng::ui

class CConstractObjectCtrl3 : public eng::ui::Panel {
public:
    // Flag kinds of Switch and SwitchA.
    enum nSwitch : int {
        kSwitchFix = 0,
        kSwitchInGrid = 1,
        kSwitchShow = 2,
        kSwitchFocus = 3,
        kSwitchMove = 4
    };
    // Auto-scroll while a part is held: the edge bands (points) and the step (points a frame).
    static constexpr float kScrollBandX = 30.0f;
    static constexpr float kScrollBandY = 50.0f;
    static constexpr float kScrollStep = 10.0f;
    // The focus panel's gap to the part's left edge, in unscaled points.
    static constexpr float kFocusGap = 3.0f;
    static constexpr uint8_t kFocusOpacity = 128;
    static constexpr uint8_t kHighlightOpacity = 128;
    static constexpr const char* kPictureFormat = "parts/%s.png";

    class CConstractObject {
    public:
        enum nColorMode : int { kColorIn = 0, kColorInFocus = 1, kColorOutFocus = 2, kColorOut = 3 };

        virtual ~CConstractObject() = default;
        // Builds the part node under `parent` with z-order `priority`; false without a record or parent.
        bool Initialize(const tPartsParam* record, eng::ui::Widget* parent, const eng::ui::ImageView* pin,
                        uint32_t priority);
        // Removes the part node from its parent.
        void Terminate();
        void Prio(uint32_t priority);
        // The picture rectangle in area coordinates, and in world coordinates.
        eng::Rect RectL() const;
        eng::Rect RectW() const;
        bool IsContact(const eng::Point& world) const;
        bool IsContactL(const eng::Point& point) const;
        void MoveStart();
        void Moving(const eng::Point& delta);
        void MoveEnd(const eng::Point& delta);
        void ColorBG(const eng::Color3B& colour);
        void ColorMode(int mode);
        void ColorUpdate();
        // Sets flag `kind`; true when it changed a flag that the sets depend on (inside grid, shown).
        bool Switch(int kind, bool value, bool force);

        const tPartsParam* mRecord = nullptr;
        eng::ui::Widget* mNode = nullptr;
        eng::ui::ImageView* mPicture = nullptr;
        eng::ui::ImageView* mPin = nullptr;
        eng::ui::Panel* mHighlight = nullptr;
        eng::Rect mRect;
        eng::Point mMoveStart;
        int mColorMode = kColorIn;
        uint32_t mPriority = 0;
        bool mIsFix = false;
        bool mIsInGrid = false;
        bool mIsShow = false;
        bool mIsFocus = false;
        bool mIsMove = false;
    };

    // Autoreleased; null when Initialize fails.
    static CConstractObjectCtrl3* create(eng::ui::Widget* layout, CConstractPartsDelegate* delegate);
    ~CConstractObjectCtrl3() override;
    bool Initialize(eng::ui::Widget* layout, CConstractPartsDelegate* delegate);

    void SetViewData(eng::ui::ScrollView* view, const eng::Size& size);
    void SetGridData(const eng::Rect& rect);
    void SetDisplayScale(float scale) { mScale = scale; }
    float GetDisplayScale() const { return mScale; }

    // A new part, shown and focused; its index, or -1 for an id without a master row.
    int AddParts(const char* partsId);
    // A part of a saved deck at `point` (area coordinates); its index, or -1.
    int AddParts(const char* partsId, const eng::Point& point, bool pinned);
    // The palette's drag of a new part, points on screen; false for an index out of range.
    bool PratsMoveBegan(int index, const eng::Point& point);
    bool PratsMoving(int index, const eng::Point& point);
    bool PratsMoveEnd(int index, const eng::Point& point);

    void FocusFix();
    void FocusOff();
    void FocusDelete();
    void SetDefault();

    void CreateTemp(bool force);
    const tShipPartsSet& CreateWork(bool force);
    const tShipPartsSet& CreateTempAndDelegate(bool force);

    CConstractObject* Find(const char* partsId) const;
    CConstractObject* At(int index) const;
    bool Sub(const char* partsId);
    bool SwitchA(CConstractObject* part, int kind, bool value);
    bool Switch(const char* partsId, int kind, bool value) { return SwitchA(Find(partsId), kind, value); }

    void MoveFocusData(CConstractObject* part);
    void StartFocusData(bool show, CConstractObject* part);
    void UpdateAreaGrid(CConstractObject* part, bool force);
    void UpdateAreaGridAll();
    CConstractObject* ContactTarget(const eng::Point& point) const;
    void MoveStart(CConstractObject* part, const eng::Point& point, bool place);
    void Moveing(const eng::Point& point);
    void MoveEnd(const eng::Point& point);

    // When a < b: out = b - a, true.
    static bool FixFloatLimit(float a, float b, float* out);
    // When a > b: out = b - a, true.
    static bool FixFloatOver(float a, float b, float* out);
    // The shift that brings `inner` inside `outer`; true when one is needed.
    static bool FixRect(const eng::Rect& inner, const eng::Rect& outer, eng::Point* out);
    // Inside, edges allowed to touch.
    static bool IsRect(const eng::Rect& inner, const eng::Rect& outer) {
        return !FixRect(inner, outer, nullptr);
    }

    // Once a frame, from the edit view: runs the over-scroll state while it is current.
    void Update();

    bool onTouchBegan(const eng::Point& world) override;
    void onTouchMoved(const eng::Point& world) override;
    void onTouchEnded(const eng::Point& world) override;
    void onTouchCancelled(const eng::Point& world) override;

    size_t GetPartsNum() const { return mParts.size(); }
    CConstractObject* GetFocus() const { return mFocus; }
    CConstractObject* GetDragged() const { return mDragged; }
    const tShipPartsSet& GetWork() const { return mWork; }
    const tShipPartsSet& GetTemp() const { return mTemp; }
    const eng::Rect& GetGridRect() const { return mGridRect; }
    eng::ui::Panel* GetFocusPanel() const { return mFocusPanel; }
    bool IsOverScroll() const { return mOverScroll; }

private:
    void StateOverScroll();
    void DragMoved(const eng::Point& world);
    void DragEnded(const eng::Point& world);

    eng::ui::ScrollView* mView = nullptr;
    eng::Rect mAreaRect;
    eng::Rect mGridRect;
    float mScale = 1.0f;
    CConstractPartsDelegate* mDelegate = nullptr;
    std::vector<std::unique_ptr<CConstractObject>> mParts;
    uint32_t mPriorityCounter = 1;
    tShipPartsSet mWork;
    tShipPartsSet mTemp;
    bool mDirty = true;
    CConstractObject* mFocus = nullptr;
    CConstractObject* mDragged = nullptr;
    eng::Point mTouchStart;
    eng::Point mLastDrag;
    eng::ui::Panel* mFocusPanel = nullptr;
    eng::ui::ImageView* mFocusElement = nullptr;
    eng::ui::Widget* mFocusHp = nullptr;
    eng::ui::Widget* mFocusDef = nullptr;
    // The one state: the over-scroll state while a drag has moved and not ended.
    bool mOverScroll = false;
    // The touch went to the edit view (no part was hit at its start).
    bool mTouchToView = false;
};
