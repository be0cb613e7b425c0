// The battle's heads-up display: the player's and the enemy's status panels with their counters, bars
// and pictures. The battle layer, the mediator and the cut scenes call the setters by side (0 player,
// 1 enemy); a setter for a missing panel does nothing. Main thread only.
#pragma once

#include <cstdint>

#include "app/CAppArray.h"
#include "battle/CWBase.h"
#include "data/tCardParam.h"

namespace eng::ui {
class Button;
class ImageView;
class LoadingBar;
class Slider;
class Widget;
}  // namespace eng::ui

namespace eng {
class ActionInterval;
}

class CBattleUIDelegate;
class CCard;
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

        bool InitializeEx(eng::Node* parent, const char* layout, int side);
        // Writes `n` into one of the number labels.
        void SetNumber(nLabel label, long long n);
        void ShowHpPercent(unsigned hp, float ratio, float line);
        // Replaces the leader card with `cardId` at `level` (removes it for a null id).
        void PutLeader(const char* cardId, unsigned level);
        void Pulse(eng::ui::Widget* picture, float base);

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
        // Dims the slots whose bit is set; moves the selection to `slot` unless it is masked.
        void SetMask(unsigned slot, unsigned mask);
        unsigned Selected() const;

        eng::ui::Widget* mCaption = nullptr;
        eng::ui::Button* mSelected = nullptr;
        CBattleUIDelegate* mDelegate = nullptr;
        stBulletData mSlots[kSlots];
        unsigned mMask = 0;

    private:
        void MoveSelection(unsigned slot);
    };

    CBattleCockpit0() = default;
    ~CBattleCockpit0() override;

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
    tCards mPlayerCards;
    tCards mEnemyCards;
    CStatus* mStatus[2] = {nullptr, nullptr};
    CBulletSelector* mSelector = nullptr;
    bool mPercentHp = true;
};
