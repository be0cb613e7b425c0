// The collection book dialog: a grid of entry cells cloned from the dialog's template, the collected and
// total counters, the sort button with its label, and the close button; only the rows near the scroll
// position show their pictures, the others are hidden with the loading placeholder. The character and
// ship-part books differ only in how a cell holds its entry (the subclasses below). Owns its dialog;
// main thread only.
#pragma once

#include <cstdint>

#include "app/CWidgetBase.h"
#include "engine/base/Geometry.h"
#include "engine/ui/UIScrollView.h"

class CAppModalUI2;
class CAppScrollViewSlider;
class CUIDelegate;
namespace eng::ui {
class Button;
class Widget;
}  // namespace eng::ui

class CUIEtcLibBase : public CWidgetBase {
public:
    static constexpr int kDialogType = 23;
    // Tags: the template's icon button and its label, every entry widget, and every cell (or-ed with
    // the entry's collection number).
    static constexpr int kTagTemplateButton = 0xABCD;
    static constexpr int kTagTemplateLabel = 0xABD0;
    static constexpr int kTagEntry = 0xABD1;
    static constexpr int kTagCell = 0xAA0000;
    static constexpr float kLongTapSeconds = 0.5f;
    // Rows shown beyond the whole ones in view: one when the view ends within a tenth of a row, else two.
    static constexpr float kExtraRowRoundUp = 1.9f;
    static constexpr const char* kWordSort = "push_sort";
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    ~CUIEtcLibBase() override;

    // Opens the dialog and prepares the grid; false (logged) when the dialog cannot be made.
    virtual bool Initialize(CUIDelegate* delegate);
    // A cell holding `widget`, tagged `tag`; null when it cannot be made.
    virtual eng::ui::Widget* CreatePanel(int tag, eng::ui::Widget* widget) = 0;
    // Shows or culls a cell: a culled entry shows the loading placeholder, a shown one its picture.
    virtual void CullingChangeVisible(eng::ui::Widget* cell, bool shown) = 0;
    virtual const char* GetClassName() const = 0;
    void Terminate();

    void InitializeBaseItemTag();
    // Adds the cell of collection number `number` (a cell of that number already there is replaced).
    // A null widget is ignored.
    void AddItem(int number, eng::ui::Widget* widget);
    // Moves the cell of `number` to child index `position`; a text goes into its label.
    void ExchangeItem(int number, unsigned position, const char* text);
    eng::ui::Widget* SeekPanel(int number) const;
    void SetListNum(unsigned collected, unsigned total);
    void SetSortTypeLabel(const char* text);
    // The template's icon button size; (0, 0) without it.
    eng::Size GetItemSize() const;
    // Lays the grid out, re-syncs the scroll bar and culls anew.
    void ListAjustment();
    void CullingPanel(bool force);

    void CallbackScrolling(eng::Ref* sender, eng::ui::ScrollViewEventType event);
    void CallbackSort(eng::Ref* sender);
    void CallbackClose(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::ScrollView* GetScrollView() const { return mGrid; }
    unsigned GetVisibleRows() const { return mVisibleRows; }
    unsigned GetRows() const { return mRows; }
    unsigned GetColumns() const { return mColumns; }
    unsigned GetFirstShown() const { return mFirstShown; }

protected:
    // The widget that a cell's entry sits on: the cell's button named as the template's.
    eng::ui::Button* CellButton(eng::ui::Widget* cell) const;
    // A clone of the template, enabled and tagged, with `widget` on its button (tag 0); null without the
    // template.
    eng::ui::Widget* CloneCell(int tag, eng::ui::Widget* widget) const;

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mTemplate = nullptr;
    eng::ui::Button* mTemplateButton = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    eng::ui::ScrollView* mGrid = nullptr;
    eng::ui::Button* mSortButton = nullptr;
    eng::ui::Widget* mSortLabel = nullptr;
    eng::ui::Widget* mCollectedLabel = nullptr;
    eng::ui::Widget* mTotalLabel = nullptr;
    unsigned mRows = 0;
    unsigned mColumns = 0;
    unsigned mVisibleRows = 0;
    float mOffset = 0.0f;
    // No pass yet: the first one always runs.
    unsigned mFirstShown = UINT32_MAX;
};

// The character book: cards fitted to the cell button; a shown card opens its detail on a tap or a long
// tap.
class CUIEtcLibChara : public CUIEtcLibBase {
public:
    static constexpr const char* kTitle = "キャラ図鑑";

    // Autoreleased; null when the dialog cannot be made.
    static CUIEtcLibChara* create(CUIDelegate* delegate);
    bool Initialize(CUIDelegate* delegate) override;
    eng::ui::Widget* CreatePanel(int tag, eng::ui::Widget* widget) override;
    void CullingChangeVisible(eng::ui::Widget* cell, bool shown) override;
    const char* GetClassName() const override { return "CUIEtcLibChara"; }
};

// The ship-part book: parts over a transparent cell button; a shown part opens its detail on a tap or a
// long tap, a hidden one leaves the button's own picture as its placeholder.
class CUIEtcLibShipParts : public CUIEtcLibBase {
public:
    static constexpr const char* kTitle = "パーツ図鑑";

    static CUIEtcLibShipParts* create(CUIDelegate* delegate);
    bool Initialize(CUIDelegate* delegate) override;
    eng::ui::Widget* CreatePanel(int tag, eng::ui::Widget* widget) override;
    void CullingChangeVisible(eng::ui::Widget* cell, bool shown) override;
    const char* GetClassName() const override { return "CUIEtcLibShipParts"; }
};
