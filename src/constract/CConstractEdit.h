// The construction editor's centre panel: the edit layout with the edit panel that fits the current ship
// base, its tiled grid and base picture, the three zoom levels of the scrolling edit view, the placement
// area on the edit panel (as its delegate) and the status display of what the ship would be. Owned by the
// editor root; reads the master data and the player status, writes nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/CWidgetBase.h"
#include "constract/CConstractObjectCtrl3.h"
#include "constract/CConstractPartsDelegate.h"

class CConstractRoot;
namespace eng::ui {
class ImageView;
class Panel;
class ScrollView;
class Widget;
}  // namespace eng::ui

class CConstractEdit : public CWidgetBase, public CConstractPartsDelegate {
public:
    static constexpr const char* kLayoutFile = "UI/parts_neo_edit.json";
    static constexpr const char* kEditSizeNames[] = {"edit_s", "edit_m", "edit_l"};
    static constexpr int kZoomLevels = 3;
    static constexpr float kZoomScales[kZoomLevels] = {0.5f, 0.75f, 1.0f};
    static constexpr int kLayoutAlignCenter = 1;

    // The ship's figures: HP and hardness with their change, slots by element, the ship element and the
    // two cautions.
    class CStatusUI {
    public:
        enum nCaution : int { kCautionNone = -1, kCautionNoParts = 0, kCautionTooMany = 1 };
        static constexpr int kSlotMax = 10;
        static constexpr const char* kSlotFrames[] = {"partnum_off.png", "partnum_00.png", "partnum_01.png",
                                                      "partnum_02.png",  "partnum_03.png", "partnum_04.png"};

        virtual ~CStatusUI() = default;
        virtual const char* GetClassName() const { return "CStatusUI"; }
        void Initialize(eng::ui::Widget* layout, unsigned slots);
        void Caution(int caution);
        bool IsCaution() const;
        void SetHp(int32_t value, int32_t change);
        void SetDef(int32_t value, int32_t change);
        void SetNumParts(const std::deque<tShipParts>& parts);
        void SetPartsElement(unsigned slot, unsigned element);
        void CalcShipElement();
        void Terminate() {}

        int32_t GetElement() const { return mElement; }
        unsigned GetSlotNum() const { return mSlotNum; }
        eng::ui::ImageView* GetSlot(int i) const { return i >= 0 && i < kSlotMax ? mSlots[i] : nullptr; }
        eng::ui::Widget* GetCaution(int i) const {
            return i == 0 ? mCaution01 : i == 1 ? mCaution02 : nullptr;
        }
        eng::ui::Widget* GetHpLabel() const { return mHp; }
        eng::ui::ImageView* GetHpArrow() const { return mHpUp; }
        eng::ui::Widget* GetDefLabel() const { return mDef; }
        eng::ui::ImageView* GetDefArrow() const { return mDefUp; }

    private:
        static void SetValue(eng::ui::Widget* label, eng::ui::ImageView* arrow, int32_t value,
                             int32_t change);

        eng::ui::Widget* mCaution01 = nullptr;
        eng::ui::Widget* mCaution02 = nullptr;
        eng::ui::Widget* mHp = nullptr;
        eng::ui::ImageView* mHpUp = nullptr;
        eng::ui::Widget* mDef = nullptr;
        eng::ui::ImageView* mDefUp = nullptr;
        unsigned mSlotNum = 0;
        std::array<eng::ui::ImageView*, kSlotMax> mSlots{};
        std::array<int32_t, 6> mCounts{};
        int32_t mElement = 0;
        eng::ui::ImageView* mAttribute = nullptr;
    };

    // Autoreleased; null when Initialize fails.
    static CConstractEdit* create(CConstractRoot* root);
    ~CConstractEdit() override;
    virtual const char* GetClassName() const { return "CConstractEdit"; }
    bool Initialize(CConstractRoot* root);
    void Terminate();
    void Update(float dt) override;

    void AddZoomLevel();
    void CalcZoom();
    // A saved part; `point` is relative to the base origin.
    int AddParts(const char* partsId, const eng::Point& point, bool pinned);
    int AddParts(const char* partsId);
    bool PratsMoveBegan(int index, const eng::Point& point);
    bool PratsMoving(int index, const eng::Point& point);
    bool PratsMoveEnd(int index, const eng::Point& point);
    // The sets; empty ones while there is no placement area.
    const tShipPartsSet& CreateWork(bool force);
    const tShipPartsSet& CreateTempAndDelegate(bool force);
    void FocusOff();
    void FocusFix();
    void FocusDelete();
    void SetDefault();
    int32_t GetElement() const { return mStatus ? mStatus->GetElement() : 0; }
    bool IsCaution() const { return mStatus && mStatus->IsCaution(); }

    void getBaseParts(tOut* out) override;
    void setNumPartsView(const std::deque<tShipParts>& parts) override;
    void setParamView(uint32_t hp, uint32_t hardness) override;
    void setFocus(bool focused) override;
    eng::Point getEditSubPos() const override;

    const eng::Point& GetBaseOrigin() const { return mBaseOrigin; }
    CConstractObjectCtrl3* GetObjectCtrl() const { return mObjectCtrl; }
    CStatusUI* GetStatus() const { return mStatus.get(); }
    eng::ui::ScrollView* GetEditView() const { return mEditView; }
    eng::ui::Panel* GetEditPanel() const { return mEditPanel; }
    int GetZoomLevel() const { return mZoomLevel; }
    float GetZoomScale() const { return kZoomScales[mZoomLevel]; }

private:
    void InitializeWidget();
    void InitializeScaleData();
    void InitializeObjectCtrl();

    CConstractRoot* mRoot = nullptr;
    int mEditSize = -1;
    eng::ui::ScrollView* mEditView = nullptr;
    eng::ui::Widget* mLayout = nullptr;
    eng::Point mLayoutPos;
    eng::Size mLayoutSize;
    eng::ui::ImageView* mPin = nullptr;
    eng::ui::Panel* mEditPanel = nullptr;
    eng::Point mEditPos;
    eng::Size mEditSizeValue;
    eng::ui::Widget* mGrid = nullptr;
    eng::Rect mGridRect;
    eng::Point mBaseOrigin;
    std::unique_ptr<CStatusUI> mStatus;
    std::array<eng::Size, kZoomLevels> mContentSizes{};
    int mZoomLevel = 0;
    CConstractObjectCtrl3* mObjectCtrl = nullptr;
    tShipPartsSet mEmpty;
};
