// The card grid of the card screens: one panel per owned card cloned from the layout's template, each
// with the card picture and the marks its owner switches on card by card (selection frame, deck and
// base marks, order number, star, NEW badge, value label), a sort button, count labels, a cover that
// blocks card taps, culling of panels scrolled out of view and the blink of the marks. Taps go to the
// delegate as "cardpush" and "push_sort"; a long tap goes to the card widget. Built on its owner's UI
// layer; the owner calls Update every frame. Main thread only.
#pragma once

#include <deque>
#include <unordered_map>

#include "ui/card/CUICharaBase.h"

class CAppScrollViewSlider;
class CCard;
namespace eng {
class Ref;
namespace ui {
class Button;
class LabelBMFont;
class Panel;
class ScrollView;
class Widget;
enum class ScrollViewEventType;
}  // namespace ui
}  // namespace eng

class CUICharaCardList : public CUICharaBase {
public:
    // The card's flag word, kept as the tag of its panel's card button.
    enum nSelecTypeBit : int {
        kBitPlain = 0x01,
        kBitSelect = 0x02,
        kBitDeck = 0x04,
        kBitBase = 0x08,
        kBitOrder = 0x10,
        kBitStar = 0x20,
        kBitNew = 0x40,
        kBitValue = 0x80,
        kBitGray = 0x200,
    };
    // Tags of the mark widgets in every panel.
    static constexpr int kTagSelect = 43981;
    static constexpr int kTagDeck = 43982;
    static constexpr int kTagBase = 43983;
    static constexpr int kTagOrder = 43984;
    static constexpr int kTagOrderLabel = 43985;
    static constexpr int kTagStar = 43986;
    static constexpr int kTagNew = 43987;
    static constexpr int kTagValue = 43988;
    static constexpr int kTagTemplateButton = 43989;
    static constexpr int kTagCard = 43990;
    // A panel's tag: the serial OR this (the serial is never read back from the tag).
    static constexpr int kPanelTagBits = 0xAA0000;

    static constexpr const char* kLayoutFile = "UI/character_list.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kWordPushSort = "push_sort";
    static constexpr float kLongTapSeconds = 0.5f;
    // The blink phase runs over [-1.5, 1.5): a three-second cycle at speed 1.
    static constexpr float kBlinkEnd = 1.5f;
    static constexpr float kBlinkHiddenHalf = 0.5f;
    static constexpr int kFrameAlphaMax = 153;
    static constexpr int kFrameAlphaMin = 90;
    // Fraction of a row below which the partial row counts as none when the visible rows are counted.
    static constexpr float kRowRoundUp = 1.9f;

    // Built on `layer`; null (logged) without a layer or a readable layout with its widgets.
    static CUICharaCardList* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUICharaCardList() override;

    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void Terminate() override;
    void Update(float dt) override;
    // Takes the selection frame off the selected card, then both slots -1.
    void ResetSelectSlot() override;

    // Adds a panel for the card (the widget becomes its child); a panel the serial already has is
    // cleared of its marks and replaced. Null does nothing.
    void SetCard(int serial, CCard* card);
    eng::ui::Widget* CreatePanel(int tag, CCard* card);
    // The panel of the serial, or null.
    eng::ui::Widget* SeekPanel(int serial) const;
    // The serial of a panel of the grid, or -1.
    int GetPanelSerial(const eng::ui::Widget* panel) const;
    CCard* GetPanelCard(const eng::ui::Widget* panel) const;

    // The marks become exactly `flags`; deck, base and selection marks join the blink queue.
    void SetSelectType(int serial, int flags);
    void AddSlectType(int serial, int flags);
    void SubSlectType(int serial, int flags);
    // The card's flag word; 0 for an unknown serial.
    int GetSelectTypeTag(int serial) const;
    static void SetCardColor(eng::ui::Widget* panel, bool grey);
    void SetLabelTextByNumber(int serial, int bit, int number);
    // kind 0 level ("Lv.MAX" at the card's maximum), 1 the bare value, 2 level ("Lv.MAX" from 100);
    // then the card's left-top icon kind.
    void SetSortCardParam(int serial, unsigned kind, unsigned value, unsigned icon);
    void ExchangeCard(int serial, unsigned index);
    void SetNotSelectPanel(bool on);
    bool IsNotSelectPanel() const;
    void SetCardListNum(unsigned count, unsigned limit);
    void SetSortTypeLabel(const char* text);
    void CardListAjustment();
    void CullingCardPanel(bool force);
    static void CullingChangeVisible(eng::ui::Widget* panel, bool visible);
    void AllCardReset();

    void AddBlinkObject(eng::ui::Widget* widget);
    void SubBlinkObject(eng::ui::Widget* widget);
    void ResetBlinkObject();
    void ProgressBlink(float dt);

    void SetTouchBlockMask(int mask) { mTouchBlockMask = mask; }
    int GetTouchBlockMask() const { return mTouchBlockMask; }
    int GetFrameAlpha() const { return mFrameAlpha; }
    float GetBlinkPhase() const { return mBlinkPhase; }
    const std::deque<eng::ui::Widget*>& GetBlinkQueue() const { return mBlinkQueue; }
    unsigned GetRowCount() const { return mRowCount; }
    unsigned GetColumnCount() const { return mColumnCount; }
    unsigned GetVisibleRows() const { return mVisibleRows; }
    unsigned GetFirstVisibleIndex() const { return mFirstVisible; }
    float GetTopRemainder() const { return mTopRemainder; }
    eng::ui::ScrollView* GetScrollView() const { return mScrollView; }
    eng::ui::Button* GetSortButton() const { return mSortButton; }
    eng::ui::Widget* GetRoot() const { return mRoot; }

    void CallbackReleaseCardButton(eng::Ref* sender);
    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackScrolling(eng::Ref* sender, eng::ui::ScrollViewEventType event);

private:
    // The template's mark widget of one bit, or null.
    eng::ui::Widget* TemplateMark(int bit) const;
    static eng::ui::Button* PanelButton(const eng::ui::Widget* panel);
    void RemovePanel(int serial);

    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    eng::ui::Button* mSortButton = nullptr;
    eng::ui::Widget* mSortLabel = nullptr;
    eng::ui::Widget* mTemplatePanel = nullptr;
    eng::ui::Widget* mTemplateButton = nullptr;
    eng::ui::ScrollView* mScrollView = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    eng::ui::Widget* mNoSelectPanel = nullptr;
    eng::ui::Widget* mCountLabel = nullptr;
    eng::ui::Widget* mLimitLabel = nullptr;
    int mTouchBlockMask = 0;
    unsigned mRowCount = 0;
    unsigned mColumnCount = 0;
    unsigned mFirstVisible = 0;
    unsigned mVisibleRows = 0;
    float mTopRemainder = 0.0f;
    std::deque<eng::ui::Widget*> mBlinkQueue;
    float mBlinkSpeed = 1.0f;
    float mBlinkPhase = 0.0f;
    int mFrameAlpha = 0;
    // Serial to panel and back: serials of any size work (the tag keeps only the low bits readable).
    std::unordered_map<int, eng::ui::Widget*> mPanels;
    std::unordered_map<const eng::ui::Widget*, int> mSerials;
};
