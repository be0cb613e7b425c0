// The cockpit's set-up and command table, the menu button with fast mode, the pause window and its
// help, the character line and the scratch-chance button.
#include "battle/CBattleCockpit0.h"

#include <cmath>
#include <cstdio>

#include "app/CAppFontCode.h"
#include "app/CAppObserver.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "app/CWidgetBase.h"
#include "battle/CBattleUIDelegate.h"
#include "data/tFriendListData.h"
#include "effect/CCard.h"
#include "engine/base/Value.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"

namespace {

constexpr const char* kSelectSound = "Sound/se/SE_SELECT.mp3";
// Shown in the selector when its command carries the name "pull": moving the finger back to the
// gun returns to choosing a bullet.
constexpr const char* gBattleCaption_Pull = "砲台まで指を戻すと、弾の選択に戻れるぞ！";
// The selector's caption for other names, or none: pull the bullet to aim, hold it to see its
// skill.
constexpr const char* gBattleCaption_Stay = "弾を引っ張ってねらえ！/長押しでスキル確認";
constexpr const char* kTutorialKey = "Tutorial";
// The set-up's closing command: everything but the cockpit hidden, over a quarter second.
constexpr float kSetUpSeconds = 0.25f;
// Turns a time into a sine angle, so one unit of time is one full wave.
constexpr float kTwoPi = 6.28318530718f;

void PlaySelect() {
    CAppSound::PlaySE(kSelectSound, false);
}

// Accepts null, so a picture or label that a layout lacks is passed over and callers can hand in
// lookup results unchecked.
void Visible(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setVisible(on);
}

// Finds a widget by name and type. The result is null without a layer, when the name is not found,
// or when the widget is of another type, so callers test it before use.
template <class T>
T* FindIn(eng::ui::TouchGroup* layer, const char* name) {
    return layer ? dynamic_cast<T*>(layer->getWidgetByName(name)) : nullptr;
}

}  // namespace

// ---- Menu and window

void CBattleCockpit0::CMenu::callbackRapid(eng::Ref*) {
    // The button shows the speed a tap would switch to, not the current one: with mRapid true the
    // normal picture is visible, with false the fast one. _InitializeCMenu sets up the same
    // pairing by hand, so change both together.
    mRapid = !mRapid;
    Visible(mNormalPicture, mRapid);
    Visible(mFastPicture, !mRapid);
    if (mDelegate) mDelegate->CallbackRapid(mRapid);
}

// Switches touch for the window, its three buttons and their layer together. Buttons that the
// layout lacks are null and skipped.
void CBattleCockpit0::CMenuWin::Touch(bool on) {
    IsTouch(on);
    for (eng::ui::Button* button : {mClose, mHelp, mRetire}) {
        if (button) button->setTouchEnabled(on);
    }
    if (mLayer) mLayer->setTouchEnabled(on);
}

// Keeps visibility and touch in step. Show or hide the window through this method; a bare
// setVisible would leave the touch state as it was.
void CBattleCockpit0::CMenuWin::Visible(bool on) {
    setVisible(on);
    Touch(on);
}

// ---- Character line

void CBattleCockpit0::CLine::InitializeEx(eng::Node* parent, const tCards& cards) {
    mElapsed = 0.0f;
    Initialize(parent, kLayout, CAppTool::kResolutionCenter, 0);
    // Every slot is hidden first, and only those with a card are shown again below. With two
    // cards, the slots from 2 on stay hidden.
    for (int i = 0; i < kIcons; ++i) {
        char name[32];
        snprintf(name, sizeof name, "image_icon_%d", i);
        mEntries[i].mIcon = Find(name);
        Visible(mEntries[i].mIcon, false);
    }
    // Cards beyond the number of slots are left out, which keeps the index within mEntries.
    const size_t count = std::min<size_t>(cards.Num(), kIcons);
    for (size_t i = 0; i < count; ++i) {
        tEntry& entry = mEntries[i];
        if (!entry.mIcon) continue;
        entry.mIcon->setVisible(true);
        // The slot is visible but fully transparent, since it serves as the parent of the card
        // picture added below.
        entry.mIcon->setOpacity(0);
        if (entry.mCard) entry.mCard->removeFromParentAndCleanup(true);
        // Cleared before the parameter check, so a card without a record leaves null here and Step
        // skips the slot.
        entry.mCard = nullptr;
        if (cards[i].mParam) {
            entry.mCard = CCard::createFromCardId(cards[i].mParam->Id(), cards[i].mLevel, false, true, false);
            if (entry.mCard) entry.mIcon->addChild(entry.mCard);
        }
        // A random offset for each card, so that they do not all hop in unison.
        entry.mPhase = CAppTool::Rand() * kPhaseSpread;
    }
}

void CBattleCockpit0::CLine::Step(float dt) {
    mElapsed += dt;
    for (tEntry& entry : mEntries) {
        if (!entry.mIcon || !entry.mCard) continue;
        // The absolute value folds the lower half of the wave upwards, giving two hops per unit of
        // time and never a dip below the rest position. At a sum of 0.25 the sine is 1 and the
        // card is at kHop; at 0.5 it is back at 0.
        const float hop = std::fabs(std::sin(kTwoPi * (mElapsed + entry.mPhase)));
        entry.mCard->setPosition(eng::Point(0.0f, kHop * hop));
    }
}

// ---- Scratch chance

CBattleCockpit0::CScratchChance::~CScratchChance() {
    // Undoes create: the layer first leaves its parent, then the reference taken there is given
    // back. Releasing last keeps the layer alive during the removal.
    if (mLayer) {
        mLayer->removeFromParentAndCleanup(true);
        mLayer->release();
    }
}

// Returns a plain object that belongs to the caller; it is not reference counted, and Terminate
// deletes it. Only its layer hangs in the node tree.
CBattleCockpit0::CScratchChance* CBattleCockpit0::CScratchChance::create(eng::Node* parent) {
    auto* chance = new CScratchChance();
    chance->mLayer = eng::ui::TouchGroup::create();
    // Own reference, which keeps mLayer valid until the destructor even if the parent drops the
    // layer earlier.
    chance->mLayer->retain();
    if (parent) parent->addChild(chance->mLayer);
    const char* layouts[2] = {kStartLayout, kCountLayout};
    const int alignments[2] = {CAppTool::kResolutionCenter, CAppTool::kResolutionRight};
    for (int i = 0; i < 2; ++i) {
        // A layout that yields no widget leaves a null root, which Show and IsShow allow for.
        chance->mRoots[i] = CAppTool::pWidget(layouts[i], alignments[i]);
        if (chance->mRoots[i]) chance->mLayer->addWidget(chance->mRoots[i]);
    }
    if (chance->mRoots[kStart])
        chance->mStart = dynamic_cast<eng::ui::Button*>(chance->mRoots[kStart]->getChildByName("button_1"));
    // Has to follow the lookup of mStart, because Show also turns off that button's touch.
    chance->Show(kStart, false);
    if (chance->mRoots[kCount]) chance->mCountLabel = chance->mRoots[kCount]->getChildByName("text_1");
    chance->Show(kCount, false);
    return chance;
}

// Ignores layout numbers other than the two known ones, which also guards the array index. Only
// the start layout has a button whose touch must follow its visibility.
void CBattleCockpit0::CScratchChance::Show(int layout, bool on) {
    if (layout != kStart && layout != kCount) return;
    if (mRoots[layout]) mRoots[layout]->setVisible(on);
    if (layout == kStart && mStart) mStart->setTouchEnabled(on);
}

// False for an unknown layout or a missing root. callbackScratchStart relies on this to drop taps
// that come after the button was hidden.
bool CBattleCockpit0::CScratchChance::IsShow(int layout) const {
    return (layout == kStart || layout == kCount) && mRoots[layout] && mRoots[layout]->isVisible();
}

void CBattleCockpit0::CScratchChance::InitReleaseEvent(eng::Ref* target, eng::SEL_CallFuncO selector) {
    if (mStart) mStart->addReleaseEvent(target, selector);
}

void CBattleCockpit0::CScratchChance::SetCount(int n) {
    if (!mCountLabel) return;
    // Room for the longest 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    snprintf(text, sizeof text, "%d", n);
    CAppUIUtil::SetText(mCountLabel, text);
}

// ---- Cockpit

CBattleCockpit0::~CBattleCockpit0() {
    // Terminate nulls the pointers it clears, so it may already have been called before
    // destruction.
    Terminate();
}

bool CBattleCockpit0::Initialize(const tCards& playerCards, const tCards& enemyCards,
                                 const tEnemyParamEx* playerParam, const tEnemyParamEx* enemyParam,
                                 CBattleUIDelegate* delegate, tFriendListOne friendOne) {
    init();
    // Set before the panels are built, because _InitializeCMenu copies it into the menu.
    mDelegate = delegate;
    mPlayerCards = playerCards;
    mEnemyCards = enemyCards;
    // The character line is not part of the set-up; Command builds it on kKindLine with command 0.
    mLine = nullptr;
    _InitializeCMenu();
    _InitializeCStatus(playerCards, enemyCards, playerParam, enemyParam,
                       delegate ? delegate->BattleCntMaxNT() : 0, friendOne);
    _InitializeSelector(delegate, playerCards);
    _InitializeMenuWin();
    mChance = CScratchChance::create(this);
    mChance->InitReleaseEvent(this, static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackScratchStart));
    // Comes after the panels are built, since it can hide only those that already exist.
    Command(kKindCockpit, 7, kSetUpSeconds, nullptr, nullptr);
    // Hands the creation reference to the autorelease pool. The caller must attach or retain the
    // cockpit and must not release that reference again.
    autorelease();
    return true;
}

void CBattleCockpit0::_InitializeCMenu() {
    mMenu = new CMenu();
    mMenu->Initialize(this, CMenu::kLayout, CAppTool::kResolutionRight, 1);
    mMenu->autorelease();
    mMenu->mDelegate = mDelegate;
    mMenu->mMenuButton = mMenu->FindAs<eng::ui::Button>("button_1");
    mMenu->mRapidButton = mMenu->FindAs<eng::ui::Button>("button_2");
    if (mMenu->mRapidButton) {
        mMenu->mNormalPicture = mMenu->mRapidButton->getChildByName("image_normal");
        mMenu->mFastPicture = mMenu->mRapidButton->getChildByName("image_fast");
        // The speed button stays untouchable until Command opens the menu with the name "rapid".
        mMenu->mRapidButton->setTouchEnabled(false);
        // The target is the menu itself, not the cockpit, because the selector is a method of
        // CMenu.
        mMenu->mRapidButton->addReleaseEvent(mMenu, static_cast<eng::SEL_CallFuncO>(&CMenu::callbackRapid));
    }
    // Matches mRapid false below: normal speed now, so the fast picture is offered.
    Visible(mMenu->mNormalPicture, false);
    Visible(mMenu->mFastPicture, true);
    mMenu->mRapid = false;
    if (mMenu->mMenuButton)
        mMenu->mMenuButton->addReleaseEvent(this,
                                            static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackMenu));
    mMenu->SetTouchPriority(kMenuPriority);
}

void CBattleCockpit0::_InitializeMenuWin() {
    eng::ui::TouchGroup* layer = eng::ui::TouchGroup::create();
    if (eng::ui::Widget* tree = CAppTool::pWidget(CMenuWin::kLayout, CAppTool::kResolutionCenter)) {
        layer->addWidget(tree);
    }
    mMenuWin = new CMenuWin();
    mMenuWin->init();
    mMenuWin->autorelease();
    mMenuWin->setModalPriority(CMenuWin::kPriority);
    // Derived from the window's own priority, so changing kPriority moves the window and its
    // buttons together.
    layer->setTouchPriority(CMenuWin::kPriority - CMenuWin::kLayerBelow);
    mMenuWin->addChild(layer);
    mMenuWin->mLayer = layer;
    // Searched only after the tree is in the layer. If the layout did not load, all three buttons
    // stay null and the window is merely empty.
    mMenuWin->mClose = FindIn<eng::ui::Button>(layer, "button_close");
    mMenuWin->mHelp = FindIn<eng::ui::Button>(layer, "button_help");
    mMenuWin->mRetire = FindIn<eng::ui::Button>(layer, "button_retire");
    // ButtonEvent reads the button from mMenuWin, so mMenuWin and its fields must be set by now.
    // The retire button has no case there and is connected directly below.
    ButtonEvent(kButtonClose, this, static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinClose));
    ButtonEvent(kButtonHelp, this, static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinHelp));
    if (mMenuWin->mRetire)
        mMenuWin->mRetire->addReleaseEvent(
            this, static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinRetire));
    // Hidden and deaf to touch before it joins the cockpit; callbackMenu or Command opens it.
    mMenuWin->Visible(false);
    addChild(mMenuWin);
}

// Takes the cockpit apart and nulls each pointer, which may dangle once its node has left the
// tree. Later calls to Update, Command or the callbacks then find null and do nothing with those
// panels.
void CBattleCockpit0::Terminate() {
    CloseModalWindow();
    if (mLine) mLine->removeFromParentAndCleanup(true);
    mLine = nullptr;
    // The scratch chance is no node, so it is deleted; its destructor takes its layer out of the
    // tree.
    delete mChance;
    mChance = nullptr;
    // The casts give the three different types the common base that the list needs.
    for (eng::Node* node : {static_cast<eng::Node*>(mMenuWin), static_cast<eng::Node*>(mSelector),
                            static_cast<eng::Node*>(mMenu)}) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    mMenuWin = nullptr;
    mSelector = nullptr;
    mMenu = nullptr;
    _TerminateCStatus();
    mDelegate = nullptr;
}

void CBattleCockpit0::Update(float dt) {
    if (mLine) mLine->Step(dt);
}

bool CBattleCockpit0::IsBusy() const {
    return (mStatus[0] && mStatus[0]->IsBusy()) || (mStatus[1] && mStatus[1]->IsBusy());
}

// Here `to` is the position itself, while the CWidgetBase overload takes it as an offset from
// home.
void CBattleCockpit0::MoveCore(CWBase& panel, const eng::Point& to, float duration) {
    if (duration <= kJumpSeconds) {
        // Stops a running move first, so that it cannot carry the panel away from the position set
        // next.
        panel.Stop();
        panel.setPosition(to);
        return;
    }
    panel.MoveTo(duration, panel.getPosition(), to);
}

void CBattleCockpit0::MoveCore(CWidgetBase& panel, const eng::Point& to, float duration) {
    eng::ui::Widget* root = panel.GetWidget();
    if (!root) return;
    // An offset from the home position: home (100, 50) and `to` (-30, 0) give (70, 50), and (0, 0)
    // brings the panel home.
    const eng::Point target = panel.GetHomePosition() + to;
    if (duration <= kJumpSeconds) {
        // A finished move of no length: the panel's update leaves the root where it is put.
        panel.MoveTo(0.0f, target, target, nullptr);
        root->setPosition(target);
        return;
    }
    // Starts from where the root is now, so a move that interrupts another goes on without a jump.
    panel.MoveTo(duration, root->getPosition(), target, nullptr);
}

void CBattleCockpit0::ShakeCore(CWBase& panel, float duration, float amplitude) {
    panel.ShakeTo(duration, amplitude, true);
}

void CBattleCockpit0::ShakeCore(CWidgetBase& panel, float duration, float amplitude) {
    panel.ShakeTo(duration, amplitude);
}

// Connects a handler to one of three known buttons. An unknown button, or one whose panel or
// widget is missing, is silently ignored.
void CBattleCockpit0::ButtonEvent(nButton button, eng::Ref* target, eng::SEL_CallFuncO selector) {
    eng::ui::Button* found = nullptr;
    if (button == kButtonClose && mMenuWin) found = mMenuWin->mClose;
    if (button == kButtonHelp && mMenuWin) found = mMenuWin->mHelp;
    if (button == kButtonMenu && mMenu) found = mMenu->mMenuButton;
    if (found) found->addReleaseEvent(target, selector);
}

// Reports to listeners on kChannel by message name. The callbacks here send "menuOpen",
// "menuClose" and "startScratch", so renaming one means changing its listeners too. Null is sent
// as an empty string.
void CBattleCockpit0::ParentCall(const char* name) {
    CAppObserver::Notification(kChannel, eng::String::create(name ? name : ""));
}

// Changes only the number; whether it is visible is decided by kKindChanceCount in Command.
void CBattleCockpit0::SetCockpitTimer(int n) {
    if (mChance) mChance->SetCount(n);
}

// The single entry for showing, hiding and moving panels. For most kinds command 0 shows and 1
// hides; status panels add 2 to 4 and the cockpit uses 5 to 7. Numbers a kind does not know have
// no effect, and a null name counts as empty. The int pointer is not read.
void CBattleCockpit0::Command(nKind kind, nCommand command, float duration, int*, const char* name) {
    const std::string text = name ? name : "";
    switch (kind) {
        case kKindPlayer:
        case kKindEnemy: {
            // The kind doubles as the array index, so kKindPlayer and kKindEnemy must keep values
            // that fit mStatus.
            CStatus* panel = mStatus[kind];
            if (!panel) return;
            const bool player = kind == kKindPlayer;
            switch (command) {
                case 0:
                case 2:
                    panel->Show(true);
                    if (player) {
                        // Done after Show(true), for the player's panel only: its gold label and
                        // coin stay hidden.
                        Visible(panel->mLabels[CStatus::kGold], false);
                        Visible(panel->mCoin, false);
                    }
                    // Brings the panel back from the slide of command 3.
                    if (command == 2) MoveCore(*panel, eng::Point(0, 0), duration);
                    break;
                case 1:
                    panel->Show(false);
                    break;
                case 3:
                    panel->Show(true);
                    // The two panels leave in opposite directions, the player's by -kSlideOut and
                    // the enemy's by +kSlideOut. The panel still counts as shown afterwards;
                    // hiding it takes command 1.
                    MoveCore(*panel, eng::Point(player ? -kSlideOut : kSlideOut, 0), duration);
                    break;
                case 4:
                    ShakeCore(*panel, duration, kShakeAmplitude);
                    break;
                default:
                    break;
            }
            break;
        }
        case kKindSelector:
            if (!mSelector) return;
            if (command == 0) {
                // Only the exact name "pull" selects the pulling state; any other name, or none,
                // gives the bullet choice.
                const bool pull = text == "pull";
                mSelector->Show(true, !pull);
                if (mSelector->mCaption)
                    CAppUIUtil::SetText(
                        mSelector->mCaption,
                        CAppFontCode::SJis2Utf8(pull ? gBattleCaption_Pull : gBattleCaption_Stay));
            } else if (command == 1) {
                mSelector->Show(false, false);
            }
            break;
        case kKindLine:
            if (command == 0) {
                // An existing line is removed first, so repeating the command rebuilds it with the
                // current cards instead of stacking a second one.
                if (mLine) mLine->removeFromParentAndCleanup(true);
                mLine = new CLine();
                // The delegate's cards are preferred; the copy kept by Initialize serves only when
                // there is no delegate.
                mLine->InitializeEx(this, mDelegate ? mDelegate->CardS(0) : mPlayerCards);
                mLine->autorelease();
            } else if (command == 1 && mLine) {
                mLine->removeFromParentAndCleanup(true);
                mLine = nullptr;
            }
            break;
        case kKindBox:
            if (mStatus[0] && (command == 0 || command == 1)) Visible(mStatus[0]->mBoxPanel, command == 0);
            break;
        case kKindStar:
            if (mStatus[0] && (command == 0 || command == 1)) {
                // The star display consists of four separate widgets, which must change together.
                for (const char* part : {"text_star_0", "text_star_1", "text_star_slash", "image_star"})
                    Visible(mStatus[0]->Find(part), command == 0);
            }
            break;
        case kKindMenu:
            if (!mMenu) return;
            if (command == 0) {
                // Without the name "rapid" the speed button is hidden and untouchable, but the
                // chosen speed in mRapid is left as it is.
                const bool rapid = text == "rapid";
                if (mMenu->mRapidButton) {
                    mMenu->mRapidButton->setVisible(rapid);
                    mMenu->mRapidButton->setTouchEnabled(rapid);
                }
                mMenu->Show(true);
            } else if (command == 1) {
                mMenu->Show(false);
            }
            break;
        case kKindMenuWin:
            if (!mMenuWin) return;
            if (command == 0) mMenuWin->Visible(true);
            if (command == 1) mMenuWin->Visible(false);
            break;
        case kKindChanceStart:
        case kKindChanceCount:
            if (mChance && (command == 0 || command == 1))
                mChance->Show(kind == kKindChanceStart ? CScratchChance::kStart : CScratchChance::kCount,
                              command == 0);
            break;
        case kKindContinue:
        case kKindScratchWin:
            // Both kinds close through the same call, so command 1 does not distinguish which of
            // the two windows is open.
            if (command == 1) CloseModalWindow();
            if (command == 0) {
                if (kind == kKindContinue)
                    OpenModalContinueWindow();
                else
                    OpenModalScratchWindow();
            }
            break;
        case kKindCockpit:
            // Commands 5 and 6 switch the cockpit as a whole and leave each panel's own state
            // alone, so 6 brings back what was showing before 5.
            if (command == 5) setVisible(false);
            if (command == 6) setVisible(true);
            if (command == 7) {
                setVisible(true);
                // Command 7 shows the cockpit itself but hides the status panels, selector, menu
                // and menu window. The character line and the scratch chance are not touched and
                // need their own commands.
                for (CStatus* panel : mStatus) {
                    if (panel) panel->Show(false);
                }
                if (mSelector) mSelector->Show(false, false);
                if (mMenu) mMenu->Show(false);
                if (mMenuWin) mMenuWin->Visible(false);
            }
            break;
        default:
            break;
    }
}

void CBattleCockpit0::callbackMenu(eng::Ref*) {
    // Taps count only while the menu is shown. The same button opens and closes the window, so the
    // new state is worked out before the change and names the message sent.
    if (!mMenu || !mMenu->IsShow() || !mMenuWin) return;
    const bool open = !mMenuWin->isVisible();
    mMenuWin->Visible(open);
    ParentCall(open ? "menuOpen" : "menuClose");
    PlaySelect();
}

// Flips the window without a message to the parent, unlike callbackMenu and callbackWinClose.
void CBattleCockpit0::callbackMenuClose(eng::Ref*) {
    if (!mMenuWin) return;
    mMenuWin->Visible(!mMenuWin->isVisible());
    PlaySelect();
}

void CBattleCockpit0::callbackWinClose(eng::Ref*) {
    // A release that arrives when the window is already hidden is dropped, so "menuClose" is not
    // sent twice for one closing.
    if (!mMenuWin || !mMenuWin->isVisible()) return;
    mMenuWin->Visible(false);
    ParentCall("menuClose");
    PlaySelect();
}

void CBattleCockpit0::callbackWinHelp(eng::Ref*) {
    if (!mMenuWin || !mMenuWin->isVisible()) return;
    // Without a scene manager no help opens, yet the sound still plays. The menu window is not
    // hidden here, so no "menuClose" is sent.
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(kTutorialKey, CTutorial::CTutorialParam::create(0, true), true);
    PlaySelect();
}

void CBattleCockpit0::callbackScratchStart(eng::Ref*) {
    if (!mChance || !mChance->IsShow(CScratchChance::kStart)) return;
    // Hidden before the message goes out, so a second tap fails the check above and "startScratch"
    // is sent once per showing.
    mChance->Show(CScratchChance::kStart, false);
    ParentCall("startScratch");
    PlaySelect();
}
