// The shared controller of the screens that pick cards from the player's card box (deck editing, and
// later power-up, evolve and sale): the card grid filled in the chosen sort order, the sort button's
// cycle, the card detail on a long tap, leaving on the back button with the deck save when the card
// box changed, and the mark synchronisation that decides every card's marks and grey look from the
// screen's rule word and two condition masks. Lives inside its scene. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "effect/CCardDelegate.h"
#include "engine/scene/Node.h"
#include "menu/card/CAppCharaCardDeckUtil.h"
#include "ui/CUIDelegate.h"

class CUICharaCardList;
namespace eng::ui {
class TouchGroup;
}

class CMenuCharaCardSelectBase : public eng::Node, public CUIDelegate, public CCardDelegate {
public:
    // Rule word bits.
    static constexpr int kRuleCurrentDeck = 0x002;
    static constexpr int kRuleAnyDeck = 0x004;
    static constexpr int kRuleBase = 0x008;
    static constexpr int kRuleLock = 0x010;
    static constexpr int kRuleNew = 0x080;
    static constexpr int kRuleEvolve = 0x200;
    // Condition bits.
    static constexpr int kCondPlain = 0x001;
    static constexpr int kCondDeck = 0x002;
    static constexpr int kCondBase = 0x008;
    static constexpr int kCondLock = 0x010;
    static constexpr int kCondMaterial = 0x020;
    static constexpr int kCondNoEvolve = 0x200;
    static constexpr int kCondItem = 0x400;

    static constexpr const char* kWordBack = "BACK";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kDeckSaveKey = "menucharaupdatedeck_t";

    ~CMenuCharaCardSelectBase() override;

    bool init() override;
    void update(float dt) override;

    // The device's back button: the cancel sound and "BACK".
    virtual void KeyBackClicked();
    // Rebuilds the card list and the selection (re-entry with a parameter).
    virtual void RefreshCard();
    // Redraws the card marks (re-entry without a parameter).
    virtual void RefreshCardMark() = 0;
    void callbackMenu(const char* command) override;
    virtual void callbackMenuByUnique(const char* command) = 0;
    void callbackScrollCardList(const char* command) override;
    virtual void callbackScrollCardListByUnique(const char* command) = 0;
    bool callbackLongTapCCard(CCard* card) override;
    virtual void RefreshSelectUI() = 0;
    virtual void SynchronizeCardList(int greyMask, int keepBrightMask);

    void RefreshCardList();
    void ChangeSortCardList();
    // 1 attack for sort type 1, 2 passive level for type 9, else 0 level.
    unsigned GetSortCardLabel() const;
    // 2 bullet for sort types 1, 2, 7 and 9, 1 none for type 8, else 0 element.
    unsigned GetSortLeftTopIconType() const;
    void CreateSortButtonLabel(std::string* out) const;
    void Terminate();

    CUICharaCardList* GetCardList() const { return mCardList; }
    CAppCharaCardDeckUtil* GetDeckUtil() const { return mDeckUtil.get(); }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    int GetMarkRules() const { return mMarkRules; }

protected:
    // Clears the card box's changed flag.
    CMenuCharaCardSelectBase();
    void CreateCardList();
    void SetMarkRules(int rules) { mMarkRules = rules; }
    void ChangeSort();
    // The wipe, then the pop, the deck save when due and the uncover.
    void LeaveScreen();

    eng::ui::TouchGroup* mLayer = nullptr;
    CUICharaCardList* mCardList = nullptr;
    std::unique_ptr<CAppCharaCardDeckUtil> mDeckUtil;
    int mMarkRules = 0;
    bool mTerminated = false;
};
