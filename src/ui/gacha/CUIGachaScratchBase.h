// The scratch-card panel of every gacha draw: a row of sealed cards the player rubs with strokes fed by
// the hosting scene. A card loses a seal (rare cards have two) once the squared lengths of the stroke
// segments that hit it add up to a quarter of its seal's width squared; at its first break the owner is
// asked for the drawn card to put under it. Once as many cards as were paid for are uncovered the panel
// reveals them one after another, with a full-screen display for a card new to the player, and reports
// the end. CUIGachaScratchFree and CUIGachaScratchGem_Normal have ten cards and a count label,
// CUIGachaScratchGem five cards and a continue button that dims after five. Main thread only.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "app/CAppEasyTimer.h"
#include "app/CWidgetBase.h"
#include "battle/CBattleParticle.h"
#include "engine/base/Geometry.h"

class CCard;
class CEffect;
class CEffectParticlePlayer;
class CUIDelegate;
namespace eng::ui {
class Button;
class ImageView;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CUIGachaScratchBase : public CWidgetBase {
public:
    static constexpr int kStateStackMax = 8;
    static constexpr int kParticleRing = 6;
    // Seconds between particle bursts on one card.
    static constexpr float kEffectInterval = 0.2f;
    // A fading seal loses this fraction of its opacity per second.
    static constexpr float kFadeSpeed = 0.5f;
    // Rarity from which a card has two seals.
    static constexpr unsigned kDoubleSealRare = 4;
    static constexpr const char* kButtonNames[2] = {"button_2", "button_1"};
    static constexpr const char* kSealFormat = "image_seal_%d";
    static constexpr const char* kIconFormat = "image_icon_%d";
    static constexpr const char* kRateNames[2] = {"image_rate_0", "image_rate_1"};
    static constexpr const char* kOuterSeal = "gch_scr_01.png";
    static constexpr const char* kInnerSeal = "gch_scr_02.png";
    static constexpr const char* kEffectShine = "ef950";
    static constexpr const char* kEffectOpenNew = "ef953";
    static constexpr const char* kEffectOpen = "ef954";
    static constexpr const char* kEffectNewCard = "ef960_02";
    static constexpr const char* kParticleFirst = "pe40_00";
    static constexpr const char* kParticleBefore = "pe40_01";
    static constexpr const char* kParticleAfter = "pe40_02";
    static constexpr const char* kCharaFormat = "Chara/%s_C.png";
    static constexpr const char* kSoundScratch = "Sound/se/SE_SCRACH_NORMAL.mp3";
    static constexpr const char* kSoundShineNormal = "Sound/se/SE_SCRACHCRAD_NORMAL.mp3";
    static constexpr const char* kSoundShineRare = "Sound/se/SE_SCRACHCRAD_RARE.mp3";
    static constexpr const char* kSoundShineMaxRare = "Sound/se/SE_SCRACHCRAD_MAXRARE.mp3";
    static constexpr const char* kSoundNewCard = "Sound/se/SE_GET_NEWCARD.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    // The rarity icon under the last seal.
    static const char* RareIcon(unsigned rarity);
    // The second effect of the new-card display.
    static const char* NewCardEffect(unsigned rarity);
    struct tLoopRule {
        int mCount;
        float mJump;
        float mTrigger;
    };
    // The second effect's loop rule; false for rarities without one.
    static bool NewCardLoopRule(unsigned rarity, tLoopRule* rule);
    static constexpr tLoopRule kFirstLoopRule = {-1, 75.0f, 115.0f};

    class CScratchOne : public eng::Ref {
    public:
        using State = void (CScratchOne::*)();

        CScratchOne() = default;
        ~CScratchOne() override;
        CScratchOne(const CScratchOne&) = delete;
        CScratchOne& operator=(const CScratchOne&) = delete;

        // False, and never run, without a layer or either image.
        bool Initialize(CUIGachaScratchBase* owner, eng::ui::TouchGroup* layer, eng::ui::ImageView* seal,
                        eng::ui::ImageView* icon);
        void Update(float dt);
        // Retains the drawn card (null is allowed: the card then has none) and sets the state stack.
        void SetReworCardData(CCard* card);
        void SubShieldLevel();
        void SetStateFadeOutSeal();
        void SetStateFadeOutFinish();
        void SkipScratch();
        void StartCardOpen() { SetStateOpenCard(); }
        void SetStateOpenCard();
        void CallbackFinishWhiteOut();
        void SetStateOpenCardFinish();
        void SkipCardOpen() { SetStateOpenCardFinish(); }
        void PlayScratchParticle(int kind, eng::Node* layer, const eng::Point& point, float scale);
        void ChangeTextureByShieldLevel();
        void ChangeRareIconTexture();
        void InitializeShieldTextrue();
        void CreateAttachCharaImage();
        void RemoveCharaImage();
        void RemoveCharaEffect();
        bool IsEqualCard(const char* cardId) const;
        eng::Point GetWorldPos() const;
        eng::Point GetLoaclPos() const;
        float GetScale() const;
        void Terminate();

        void StateNone() {}
        void StateFadeOutSeal();
        void StateOneBreak() {}
        void StateFadeOutFinish() {}
        void StateOpenCard() {}
        void StateOpenCardTouchWait() {}
        void StateOpenCardFinish() {}

        bool IsInitialized() const { return mInitialized; }
        State Current() const { return mCurrent; }
        float GetRadiusSquared() const { return mRadiusSquared; }
        float GetThresholdSquared() const { return mThresholdSquared; }
        float& Accumulated() { return mAccumulated; }
        int GetShieldLevel() const { return mShieldLevel; }
        bool IsBrokenOnce() const { return mBrokenOnce; }
        bool IsNewCard() const { return mNew; }
        void ClearNew() { mNew = false; }
        CCard* GetCard() const { return mCard; }
        eng::ui::ImageView* GetSeal() const { return mSeal; }
        eng::ui::ImageView* GetIcon() const { return mIcon; }
        const std::array<CBattleParticle, kParticleRing>& Particles() const { return mParticles; }
        CEffectParticlePlayer* GetNewCardPlayer(int i) const { return mPlayers[i]; }

    private:
        void Push(State state);
        void Pop();
        void Reset(State state);
        const char* IconPicture() const;

        bool mInitialized = false;
        std::array<State, kStateStackMax> mStates{};
        int mDepth = 0;
        State mCurrent = nullptr;
        CUIGachaScratchBase* mOwner = nullptr;
        eng::ui::TouchGroup* mLayer = nullptr;
        eng::ui::ImageView* mSeal = nullptr;
        eng::ui::ImageView* mIcon = nullptr;
        float mRadiusSquared = 0.0f;
        float mThresholdSquared = 0.0f;
        float mAccumulated = 0.0f;
        int mShieldLevel = 1;
        float mFrameTime = 0.0f;
        float mFraction = 1.0f;
        bool mBrokenOnce = false;
        // Retained while playing.
        std::array<CEffectParticlePlayer*, 2> mPlayers{};
        std::array<CBattleParticle, kParticleRing> mParticles;
        int mParticleIndex = 0;
        // Retained from assignment to terminate.
        CCard* mCard = nullptr;
        bool mNew = false;
    };

    using PanelState = void (CUIGachaScratchBase::*)();

    ~CUIGachaScratchBase() override;

    virtual const char* GetClassName() const = 0;
    virtual void SubScratchShield(unsigned card);
    virtual bool CalcScratch(const eng::Point& from, const eng::Point& to);
    virtual void SkipScratching();
    virtual void StartCardOpen();
    virtual void SetFinishWait();
    virtual void RefreshCountLabel() {}
    // Whether the layout has the continue button ("button_1"); without one it is not looked up.
    virtual bool HasContinueButton() const { return true; }
    virtual bool IsAddScratchEffect(unsigned card) const;
    virtual void ResetScratchEffectInterval(unsigned card);

    void Update(float dt) override;
    void AddScratchPossibleNum(unsigned n);
    void SetTicketText(unsigned kind);
    void SetReworCardData(unsigned card, CCard* drawn);
    void AllScratchShine();
    void Touch() { mTouched = true; }
    bool IsFinishScratch() const;
    bool IsHitButton(const eng::Point& point) const;
    void CallbackFinishOpenCard();
    void CallbackNewOpenCard(const char* cardId);
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate();

    void StateOpenCard();
    void StateOpenCardWait();
    void StateFinishWait() {}

    unsigned GetAllowance() const { return mAllowance; }
    unsigned GetBreakCount() const { return mBreakCount; }
    unsigned GetOpenedCount() const { return mOpenedCount; }
    const std::deque<CScratchOne*>& GetCards() const { return mCards; }
    PanelState Current() const { return mCurrent; }
    const std::string& GetShineSound() const { return mShineSound; }
    eng::ui::Button* GetButton(int i) const { return mButtons[i]; }
    eng::ui::Widget* GetRoot() const { return mRoot; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }

protected:
    CUIGachaScratchBase() = default;
    // Keeps layer and delegate, loads `layout` and makes `count` cards and the buttons.
    bool InitBase(eng::ui::TouchGroup* layer, CUIDelegate* delegate, const char* layout, unsigned count);
    void SetButtonsShown(bool shown);
    eng::ui::Widget* Find(const char* name) const;
    // Cards in one of the two uncovered states.
    unsigned UncoveredCount() const;

    std::vector<CAppEasyTimer> mTimers;

private:
    void SetPanelState(PanelState state);

    std::array<PanelState, kStateStackMax> mStates{};
    int mDepth = 0;
    PanelState mCurrent = nullptr;
    float mFrameTime = 0.0f;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    bool mTouched = false;
    CUIDelegate* mDelegate = nullptr;
    unsigned mAllowance = 0;
    unsigned mBreakCount = 0;
    unsigned mOpenedCount = 0;
    std::deque<CScratchOne*> mCards;
    std::string mShineSound = kSoundShineNormal;
    std::array<eng::ui::Button*, 2> mButtons{};
};

// Ten cards with the count of seals still to break.
class CUIGachaScratch10 : public CUIGachaScratchBase {
public:
    static constexpr const char* kLayoutFile = "UI/gacha_10.json";
    static constexpr unsigned kCardNum = 10;
    static constexpr const char* kCountLabel = "text_count";
    static constexpr const char* kCountImage = "image_count";

    void RefreshCountLabel() override;
    void SetFinishWait() override;
    // The ten-card scenes draw again from the gacha top: only the close button.
    bool HasContinueButton() const override { return false; }

protected:
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);

private:
    eng::ui::Widget* mCountLabel = nullptr;
};

class CUIGachaScratchFree : public CUIGachaScratch10 {
public:
    static CUIGachaScratchFree* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    const char* GetClassName() const override { return "CUIGachaScratchFree"; }
};

class CUIGachaScratchGem_Normal : public CUIGachaScratch10 {
public:
    static CUIGachaScratchGem_Normal* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    const char* GetClassName() const override { return "CUIGachaScratchGem_Normal"; }
};

class CUIGachaScratchGem : public CUIGachaScratchBase {
public:
    static constexpr const char* kLayoutFile = "UI/gacha_5.json";
    static constexpr unsigned kCardNum = 5;
    // More opened cards than this dims the continue button.
    static constexpr unsigned kContinueMax = 4;

    static CUIGachaScratchGem* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    const char* GetClassName() const override { return "CUIGachaScratchGem"; }
    void SetFinishWait() override;
};
