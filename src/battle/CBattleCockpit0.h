// The battle's heads-up display: the two status panels, the bullet selector, the menu button with the
// fast-mode toggle, the pause window with its retire and continue windows, the character line and the
// scratch-chance button, driven by numbered commands; menu choices go out as "btl_menu" notifications and
// through the UI delegate. Setters for a missing panel do nothing. Main thread only.
#pragma once

#include <cstdint>

#include "app/CAppArray.h"
#include "app/CAppModalWindow.h"
#include "battle/CWBase.h"
#include "data/tCardParam.h"

namespace eng::ui {
class Button;
class TouchGroup;
class ImageView;
class LoadingBar;
class Slider;
class Widget;
}  // namespace eng::ui

namespace eng {
class ActionInterval;
}

class CAppModalUI2;
class CAppScrollViewSlider;
class CBattleBuff;
class CBattleUIDelegate;
class CCard;
class CWidgetBase;
class CUIUpdateLoadingBar;
struct tEnemyParamEx;
struct tFriendListOne;

class CBattleCockpit0 : public eng::Node {
public:
    using tCards = CAppArray<tCardParamEx, 6>;

    static constexpr const char* kPlayerStatusLayout = "UI/status_player_4.json";
    static constexpr const char* kEnemyStatusLayout = "UI/status_enemy_3.json";

    class CStatus : public CWBase {
    public:
        // The nine number labels, in the order of gpHpLabelName.
        enum nLabel {
            kHp = 0,
            kHpMax,
            kGold,
            kTreasure,
            kStar,
            kStarMax,
            kBox,
            kBattle,
            kBattleMax,
            kLabelCount
        };
        // Leader card scale on the panel.
        static constexpr float kLeaderScale = 0.6875f;
        // Pulse of a counter picture when an item lands: grow and shrink seconds.
        static constexpr float kPulseUp = 0.1f;
        static constexpr float kPulseDown = 0.3f;
        // Each buff stays on the panel this long before the next, seconds.
        static constexpr float kBuffSeconds = 1.0f;

        bool InitializeEx(eng::Node* parent, const char* layout, int side);
        // Writes `n` into one of the number labels.
        void SetNumber(nLabel label, long long n);
        void ShowHpPercent(unsigned hp, float ratio, float line);
        // Replaces the leader card with `cardId` at `level` (removes it for a null id).
        void PutLeader(const char* cardId, unsigned level);
        void Pulse(eng::ui::Widget* picture, float base);
        // Shows the next of the ship's buffs (the first step after a set shows entry 1 of two or more).
        void Buff(float dt);

        eng::ui::LoadingBar* mHpBar = nullptr;
        CUIUpdateLoadingBar* mDamageBar = nullptr;
        eng::ui::Widget* mCharacter = nullptr;
        eng::ui::Widget* mCoin = nullptr;
        eng::ui::Widget* mBoxPanel = nullptr;
        CCard* mLeader = nullptr;
        eng::ui::Widget* mLabels[kLabelCount] = {};
        unsigned mHpMax = 0;
        float mLine = 1.0f;
        eng::ui::ImageView* mElement = nullptr;
        eng::ui::Widget* mPercent = nullptr;
        eng::ui::Slider* mConditionSlider = nullptr;
        eng::ui::LoadingBar* mConditionBar = nullptr;
        eng::ui::ImageView* mBullet = nullptr;
        eng::ui::Widget* mTurnPicture = nullptr;
        eng::ui::Widget* mTurnLabel = nullptr;
        eng::ui::Widget* mTreasure = nullptr;
        eng::ui::Widget* mStarSlash = nullptr;
        eng::ui::Widget* mStarPicture = nullptr;
        eng::ui::ImageView* mBuffPicture = nullptr;
        eng::ui::Widget* mBuffLabel = nullptr;
        eng::ui::Widget* mName = nullptr;
        bool mPercentMode = true;
        float mTreasureScale = 1.0f;
        float mStarScale = 1.0f;
        unsigned mBoxCount = 0;
        unsigned mStarCount = 0;
        // The ship's buff list (borrowed: the ship outlives its panel's battle).
        const CBattleBuff* mBuffs = nullptr;
        unsigned mBuffIndex = 0;
        int mSide = 0;
    };

    // The row of card buttons with which the player picks the card to fire and asks for its skill.
    class CBulletSelector : public CWBase {
    public:
        static constexpr const char* kLayout = "UI/character_select_2.json";
        static constexpr int kSlots = 6;
        // The selected card sits this much higher, units.
        static constexpr float kRaise = 25.0f;
        static constexpr float kCardScale = 0.78125f;
        // Hold before a press becomes a long tap, seconds.
        static constexpr float kLongTapSeconds = 0.5f;
        // Touch priority of the selector's layer.
        static constexpr int kTouchPriority = -1;

        struct stBulletData {
            CCard* mCard = nullptr;
            eng::ui::Button* mButton = nullptr;
            eng::ui::Button* mSkillOff = nullptr;
            eng::ui::Button* mSkillOn = nullptr;
            eng::ui::Widget* mSkillOffLabel = nullptr;
            eng::ui::Widget* mReady = nullptr;
            eng::ui::Widget* mSkillOnPicture = nullptr;
            bool mHasSkill = false;
            int mTurns = 0;
            eng::ActionInterval* mPulse = nullptr;
            eng::ActionInterval* mGlow = nullptr;

            void Turn(int turns);
        };

        CBulletSelector() = default;
        ~CBulletSelector() override;

        void InitializeEx(eng::Node* parent, const tCards& cards);
        using CWBase::Show;
        virtual void Show(bool visible, bool withButtons);
        void SelectCard(eng::Ref* sender);
        void callbackSelectSkill(eng::Ref* sender);
        // Dims the slots whose bit is set; moves the selection to `slot` unless it is masked. A slot
        // without a card is passed over for the next usable one that has a card.
        void SetMask(unsigned slot, unsigned mask);
        // The selected slot; 0 while no slot has a card.
        unsigned Selected() const;

        eng::ui::Widget* mCaption = nullptr;
        eng::ui::Button* mSelected = nullptr;
        CBattleUIDelegate* mDelegate = nullptr;
        stBulletData mSlots[kSlots];
        unsigned mMask = 0;

    private:
        void MoveSelection(unsigned slot);
        // The first slot from `slot` on (wrapping) with a card and its bit clear in `mask`, or -1.
        int UsableSlotFrom(unsigned slot, unsigned mask) const;
    };

    class CMenu : public CWBase {
    public:
        static constexpr const char* kLayout = "UI/menu.json";
        void callbackRapid(eng::Ref* sender);

        eng::ui::Button* mMenuButton = nullptr;
        eng::ui::Button* mRapidButton = nullptr;
        eng::ui::Widget* mNormalPicture = nullptr;
        eng::ui::Widget* mFastPicture = nullptr;
        CBattleUIDelegate* mDelegate = nullptr;
        bool mRapid = false;
    };

    class CMenuWin : public CAppModalWindow {
    public:
        static constexpr const char* kLayout = "UI/battle_menu.json";
        static constexpr int kPriority = -6500;
        // The window's layout takes touches this far below the window itself.
        static constexpr int kLayerBelow = 10;
        // Visibility, the window's swallowing, its buttons' and its layer's touch, in one step.
        void Visible(bool on);
        // Touch of the window, its buttons and its layer, leaving the visibility.
        void Touch(bool on);

        eng::ui::TouchGroup* mLayer = nullptr;
        eng::ui::Button* mClose = nullptr;
        eng::ui::Button* mHelp = nullptr;
        eng::ui::Button* mRetire = nullptr;
    };

    class CLine : public CWBase {
    public:
        static constexpr const char* kLayout = "UI/character_line.json";
        static constexpr int kIcons = 6;
        // Each card hops up to this height twice a second (units, hops per second).
        static constexpr float kHop = 40.0f;
        static constexpr float kHopsPerSecond = 2.0f;
        // Phases are spread over half a second of hops.
        static constexpr float kPhaseSpread = 0.5f;

        struct tEntry {
            eng::ui::Widget* mIcon = nullptr;
            CCard* mCard = nullptr;
            float mPhase = 0.0f;
        };
        void InitializeEx(eng::Node* parent, const tCards& cards);
        void Step(float dt);

        float mElapsed = 0.0f;
        tEntry mEntries[kIcons];
    };

    class CScratchChance {
    public:
        enum nLayout { kStart = 0, kCount = 1 };
        static constexpr const char* kStartLayout = "UI/chance_start.json";
        static constexpr const char* kCountLayout = "UI/chance_count.json";

        CScratchChance() = default;
        ~CScratchChance();
        CScratchChance(const CScratchChance&) = delete;
        CScratchChance& operator=(const CScratchChance&) = delete;
        static CScratchChance* create(eng::Node* parent);
        void Show(int layout, bool on);
        bool IsShow(int layout) const;
        void InitReleaseEvent(eng::Ref* target, eng::SEL_CallFuncO selector);
        void SetCount(int n);

        eng::ui::TouchGroup* mLayer = nullptr;
        eng::ui::Button* mStart = nullptr;
        eng::ui::Widget* mCountLabel = nullptr;
        eng::ui::Widget* mRoots[2] = {nullptr, nullptr};
    };

    enum nKind : int {
        kKindPlayer = 0,
        kKindEnemy = 1,
        kKindSelector = 2,
        kKindLine = 4,
        kKindBox = 5,
        kKindStar = 6,
        kKindMenu = 7,
        kKindMenuWin = 8,
        kKindChanceStart = 9,
        kKindChanceCount = 10,
        kKindContinue = 11,
        kKindScratchWin = 12,
        kKindCockpit = 13
    };
    using nCommand = int;
    enum nButton { kButtonClose = 0, kButtonHelp = 1, kButtonMenu = 2 };
    static constexpr const char* kChannel = "btl_menu";
    // Touch priority of the menu button's layer.
    static constexpr int kMenuPriority = -1009;
    // A move this short or shorter jumps, seconds.
    static constexpr float kJumpSeconds = 0.01f;
    // Shake amplitude of the status commands, units.
    static constexpr float kShakeAmplitude = 25.0f;
    // How far the status panels slide out, units.
    static constexpr float kSlideOut = 500.0f;

    CBattleCockpit0() = default;
    ~CBattleCockpit0() override;

    bool Initialize(const tCards& playerCards, const tCards& enemyCards, const tEnemyParamEx* playerParam,
                    const tEnemyParamEx* enemyParam, CBattleUIDelegate* delegate, tFriendListOne friendOne);
    void Terminate();
    void Update(float dt);
    void Command(nKind kind, nCommand command, float duration, int* unused, const char* name);
    bool IsBusy() const;
    void MoveCore(CWBase& panel, const eng::Point& to, float duration);
    // A screen panel's root widget goes to its home plus `to`, through the panel's own eased move.
    void MoveCore(CWidgetBase& panel, const eng::Point& to, float duration);
    // Keeps fractions of a second (a 0.5 s shake lasts 0.5 s).
    void ShakeCore(CWBase& panel, float duration, float amplitude);
    void ShakeCore(CWidgetBase& panel, float duration, float amplitude);
    void ButtonEvent(nButton button, eng::Ref* target, eng::SEL_CallFuncO selector);
    void ParentCall(const char* name);
    void SetCockpitTimer(int n);
    // The retire and continue windows over the pause window: what the player would lose, then a choice.
    // Each opens only when it is not open already.
    void OpenModalRetireWindow();
    void OpenModalContinueWindow();
    void OpenModalScratchWindow() {}
    void CloseModalWindow();
    CAppModalUI2* GetRetireDialog() const { return mRetireDialog; }
    CAppModalUI2* GetContinueDialog() const { return mContinueDialog; }
    CAppModalUI2* GetContinueCheckDialog() const { return mContinueCheckDialog; }

    void callbackMenu(eng::Ref* sender);
    void callbackMenuClose(eng::Ref* sender);
    void callbackWinClose(eng::Ref* sender);
    void callbackWinHelp(eng::Ref* sender);
    void callbackScratchStart(eng::Ref* sender);
    void callbackWinRetire(eng::Ref* sender);
    void callbackWinRetireCancel(eng::Ref* sender);
    void callbackWinRetireExecution(eng::Ref* sender);
    void callbackWinContinueCheck(eng::Ref* sender);
    void callbackWinCloseContinueCheck(eng::Ref* sender);
    void callbackWinContinueExecution(eng::Ref* sender);

    CMenu* GetMenu() const { return mMenu; }
    CMenuWin* GetMenuWin() const { return mMenuWin; }
    CLine* GetLine() const { return mLine; }
    CScratchChance* GetChance() const { return mChance; }

    // Status panels.
    void _InitializeCStatus(const tCards& playerCards, const tCards& enemyCards,
                            const tEnemyParamEx* playerParam, const tEnemyParamEx* enemyParam, unsigned waves,
                            const tFriendListOne& friendOne);
    void _ReInitializeEnemyCStatus(const tCards& enemyCards, const tEnemyParamEx* enemyParam);
    void UpdateEnemyParamEx(const tCards& enemyCards, const tEnemyParamEx* enemyParam);
    void _TerminateCStatus();
    // Fills a panel from a side's record: hit points, condition line, leader card, element-free parts.
    void SetupStatus(CStatus* panel, const tCards& cards, const char* leaderId, unsigned hp, float line,
                     unsigned type);

    void Hp(int side, unsigned hp, float ratio);
    void ContinueHP();
    void Box(unsigned n);
    void CountUpBox();
    void Star(unsigned n);
    void CountUpStar();
    void Money(unsigned n);
    void Round(unsigned current, unsigned total);
    void IslandBox(int used, int total);
    void SetElement(int side, int nElement);
    void SetTurnText(int side, int turns);
    void SetFireBullet(int side, const tCardParamEx& card, bool showCard);
    // The panel keeps showing the list's buffs in turn, one a second, from this call on.
    void SetBuff(int side, const CBattleBuff& buffs);
    void scaleBoxAction();
    void scaleStarAction();
    void scaleMoneyAction();
    // World position of the player panel picture that a scratch reward of `kind` flies to; (0, 0) else.
    eng::Point UIPosW(int kind) const;
    bool isPercentHp() const { return mPercentHp; }

    // Bullet selector.
    void _InitializeSelector(CBattleUIDelegate* delegate, const tCards& playerCards);
    void Skill(unsigned slot, int turns);
    void SetBullet(int side, unsigned slot, unsigned mask, bool unused);
    void ResetBullet(int side, unsigned count);
    unsigned GetBullet(unsigned unused) const;
    // The slots from `count` to 5: 0x3F for 0 down to 0 for 6 and more.
    static unsigned NumBulletMask(unsigned count);
    CBulletSelector* GetSelector() const { return mSelector; }
    CStatus* GetStatus(int side) const { return side == 0 || side == 1 ? mStatus[side] : nullptr; }

private:
    void _InitializeCMenu();
    void _InitializeMenuWin();
    // The choice dialog of both windows with its texts (retire or continue) and the treasure list.
    CAppModalUI2* _OpenModalChoice(bool retire);
    void _FillTreasureList(CAppModalUI2* dialog);

    CBattleUIDelegate* mDelegate = nullptr;
    tCards mPlayerCards;
    tCards mEnemyCards;
    CStatus* mStatus[2] = {nullptr, nullptr};
    CBulletSelector* mSelector = nullptr;
    CMenu* mMenu = nullptr;
    CMenuWin* mMenuWin = nullptr;
    CLine* mLine = nullptr;
    CScratchChance* mChance = nullptr;
    CAppModalUI2* mRetireDialog = nullptr;
    CAppModalUI2* mContinueDialog = nullptr;
    CAppModalUI2* mContinueCheckDialog = nullptr;
    bool mPercentHp = true;
    CAppScrollViewSlider* mScrollLink = nullptr;
};
