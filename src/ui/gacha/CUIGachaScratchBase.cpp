/*
 * Runs scratch cards from sealed picture to revealed card, using a stack of member-function states
 * per card and a single current state for the panel. CalcScratch turns finger movement into broken
 * seals, each card's Update fades them, and StartCardOpen then reveals the uncovered cards one
 * after another. A card reports back through CallbackFinishOpenCard, which sends the panel to look
 * for the next one. The allowance and the count of started cards, shared by all cards, decide how
 * many may be scratched and when the reveal is over. The variants at the end add a remaining-count
 * label or limit the continue button.
 */
#include "ui/gacha/CUIGachaScratchBase.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "effect/CCard.h"
#include "effect/CEffectManager.h"
#include "effect/CEffectParticlePlayer.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {
constexpr const char* kLogTag = "CUIGachaScratch";
constexpr int kZShine = 1;
constexpr int kZOpenNew = 4;
constexpr int kZOpen = 5;
constexpr int kZParticle = 6;
constexpr int kZNewCard = 10;

void LoadFrame(eng::ui::ImageView* image, const char* frame) {
    if (image && frame) image->loadTexture(frame, eng::ui::TextureResType::Plist);
}

// A missing card or parameter counts as rarity 0, which gives such a card a single seal and the
// lowest icon.
unsigned RarityOf(const CCard* card) {
    return card && card->GetParam() ? card->GetParam()->Rare() : 0;
}

CEffectManager* Effects() {
    return TSingleton<CEffectManager>::mpInstance;
}
}  // namespace

const char* CUIGachaScratchBase::RareIcon(unsigned rarity) {
    if (rarity <= 1) return "gch_scr_03.png";
    if (rarity <= 3) return "gch_scr_04.png";
    if (rarity == 4) return "gch_scr_05.png";
    return "gch_scr_06.png";
}

// Rarities 0 to 11 index the table directly; anything higher is clamped to the last entry, so 15
// uses the entry for 11.
const char* CUIGachaScratchBase::NewCardEffect(unsigned rarity) {
    static constexpr const char* kNames[12] = {"ef961_02", "ef961_02", "ef962_02", "ef962_02",
                                               "ef963_02", "ef964_02", "ef961_01", "ef961_01",
                                               "ef962_01", "ef962_01", "ef963_01", "ef964_01"};
    return kNames[std::min(rarity, 11u)];
}

// Returns false and leaves the output untouched from rarity 6 up, in which case the caller adds no
// loop. A null output just asks whether a rule exists.
bool CUIGachaScratchBase::NewCardLoopRule(unsigned rarity, tLoopRule* rule) {
    tLoopRule found{};
    if (rarity <= 3) {
        found = {-1, 32.0f, 73.0f};
    } else if (rarity == 4) {
        found = {-1, 51.0f, 91.0f};
    } else if (rarity == 5) {
        found = {-1, 75.0f, 115.0f};
    } else {
        return false;
    }
    if (rule) *rule = found;
    return true;
}

// ---- one card ----

CUIGachaScratchBase::CScratchOne::~CScratchOne() {
    Terminate();
}

bool CUIGachaScratchBase::CScratchOne::Initialize(CUIGachaScratchBase* owner, eng::ui::TouchGroup* layer,
                                                  eng::ui::ImageView* seal, eng::ui::ImageView* icon) {
    mOwner = owner;
    mLayer = layer;
    mSeal = seal;
    mIcon = icon;
    if (!layer || !seal || !icon) return false;
    // Both limits are kept squared so hit tests and movement sums need no square root. A seal 100
    // wide gets a squared radius of 2500 and a squared threshold of 625.
    const float width = seal->getSize().width;
    mRadiusSquared = (width / 2.0f) * (width / 2.0f);
    mThresholdSquared = (width / 4.0f) * (width / 4.0f);
    mAccumulated = 0.0f;
    Reset(&CScratchOne::StateNone);
    mInitialized = true;
    return true;
}

// A full stack drops the new state and leaves the current one running.
void CUIGachaScratchBase::CScratchOne::Push(State state) {
    if (mDepth >= kStateStackMax) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "a card's state stack is full");
        return;
    }
    mStates[mDepth++] = state;
    mCurrent = state;
}

// Popping the last state leaves no current state, and Update then does nothing for this card.
void CUIGachaScratchBase::CScratchOne::Pop() {
    if (mDepth > 0) --mDepth;
    mCurrent = mDepth > 0 ? mStates[mDepth - 1] : nullptr;
}

void CUIGachaScratchBase::CScratchOne::Reset(State state) {
    mDepth = 0;
    Push(state);
}

void CUIGachaScratchBase::CScratchOne::Update(float dt) {
    mFrameTime = dt;
    if (mInitialized && mCurrent) (this->*mCurrent)();
}

// Hands over the drawn card and lays out its whole scratch sequence in advance. The card is
// retained and stays hidden until its reveal.
void CUIGachaScratchBase::CScratchOne::SetReworCardData(CCard* card) {
    if (!mInitialized) return;
    if (mCard) mCard->release();
    mCard = card;
    if (mCard) {
        mCard->retain();
        mCard->setVisible(false);
    }
    mNew = mCard && mCard->IsNew();
    // States are pushed last step first, since each Pop uncovers the next one. For a double seal
    // the order of play is StateNone, fade, StateOneBreak, fade, StateFadeOutFinish; a single seal
    // skips the middle pair.
    mDepth = 0;
    Push(&CScratchOne::StateFadeOutFinish);
    Push(&CScratchOne::StateFadeOutSeal);
    if (RarityOf(mCard) >= kDoubleSealRare) {
        mShieldLevel = 2;
        Push(&CScratchOne::StateOneBreak);
        Push(&CScratchOne::StateFadeOutSeal);
    } else {
        mShieldLevel = 1;
    }
    Push(&CScratchOne::StateNone);
    InitializeShieldTextrue();
}

void CUIGachaScratchBase::CScratchOne::InitializeShieldTextrue() {
    LoadFrame(mSeal, kOuterSeal);
    LoadFrame(mIcon, kOuterSeal);
}

// A hit during a fade is ignored; otherwise continued rubbing would take off a second level before
// the first seal has gone.
void CUIGachaScratchBase::CScratchOne::SubShieldLevel() {
    if (mCurrent == &CScratchOne::StateFadeOutSeal) return;
    --mShieldLevel;
    SetStateFadeOutSeal();
}

// Starts a fade: the seal picture lies on top at full opacity and thins out over the icon, which
// already shows what comes next. The Pop leaves the waiting state and uncovers the
// StateFadeOutSeal beneath it.
void CUIGachaScratchBase::CScratchOne::SetStateFadeOutSeal() {
    mFraction = 1.0f;
    if (mSeal) {
        mSeal->setVisible(true);
        mSeal->setOpacity(255);
    }
    if (mIcon) {
        mIcon->setVisible(true);
        mIcon->setOpacity(255);
    }
    ChangeTextureByShieldLevel();
    Pop();
}

// With a double seal, level 1 fades the outer cover over the inner one, and level 0 fades the
// inner cover over the rarity icon. A single seal goes straight to level 0 and fades its outer
// cover.
void CUIGachaScratchBase::CScratchOne::ChangeTextureByShieldLevel() {
    if (mShieldLevel == 1 && RarityOf(mCard) >= kDoubleSealRare) {
        LoadFrame(mSeal, kOuterSeal);
        LoadFrame(mIcon, kInnerSeal);
    } else if (mShieldLevel <= 0) {
        // The fading seal keeps the cover that was on top; the rarity shows beneath.
        LoadFrame(mSeal, IconPicture());
        // Must follow the line above, because IconPicture reads the cover from the icon's current
        // texture, which this call replaces.
        ChangeRareIconTexture();
    }
}

// Returns one of the constant names and not the texture's own path string, so the result stays
// valid when the icon loads another picture. An unknown texture counts as the outer seal.
const char* CUIGachaScratchBase::CScratchOne::IconPicture() const {
    if (!mIcon) return kOuterSeal;
    const std::string& path = mIcon->getTextureSource().path;
    if (path == kInnerSeal) return kInnerSeal;
    if (path == kOuterSeal) return kOuterSeal;
    return kOuterSeal;
}

void CUIGachaScratchBase::CScratchOne::ChangeRareIconTexture() {
    LoadFrame(mIcon, RareIcon(RarityOf(mCard)));
}

void CUIGachaScratchBase::CScratchOne::StateFadeOutSeal() {
    // The fraction falls from 1 to 0 over 1 / kFadeSpeed seconds, whatever the frame rate. The
    // clamp keeps a long frame from producing a negative opacity.
    mFraction = std::clamp(mFraction - mFrameTime * kFadeSpeed, 0.0f, 1.0f);
    if (mSeal) mSeal->setOpacity(static_cast<uint8_t>(mFraction * 255.0f));
    if (mFraction <= 0.0f) SetStateFadeOutFinish();
}

void CUIGachaScratchBase::CScratchOne::SetStateFadeOutFinish() {
    if (mSeal) mSeal->setVisible(false);
    if (mIcon) mIcon->setVisible(true);
    Pop();
    // Landing on StateOneBreak means the first of two seals has gone; the flag later selects the
    // other scratch particle.
    if (mCurrent == &CScratchOne::StateOneBreak) mBrokenOnce = true;
}

// Ends a running fade at once. A double seal skipped in its first fade still has its inner seal to
// scratch.
void CUIGachaScratchBase::CScratchOne::SkipScratch() {
    if (mCurrent == &CScratchOne::StateFadeOutSeal) SetStateFadeOutFinish();
}

void CUIGachaScratchBase::CScratchOne::SetStateOpenCard() {
    if (mSeal) mSeal->setVisible(false);
    if (mIcon) mIcon->setVisible(true);
    Reset(&CScratchOne::StateOpenCard);
    // The card holds a reference to itself until the effect's end callback has run, because the
    // panel may drop its own reference in the meantime. Every path has to run that callback
    // exactly once, which is why the branch without an effect manager executes it directly.
    retain();
    auto* end = eng::CallFunc::create([this] {
        CallbackFinishWhiteOut();
        release();
    });
    CEffectManager* effects = Effects();
    if (!effects) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no effect manager: the card opens at once");
        end->execute();
        return;
    }
    // A new card gets its own effect and sound at scale 1; a known card's effect follows the scale
    // of its seal.
    if (mNew) {
        effects->Create(kEffectOpenNew, mLayer, GetWorldPos(), 1.0f, kZOpenNew, kSoundNewCard, end, false,
                        false);
    } else {
        effects->Create(kEffectOpen, mLayer, GetWorldPos(), GetScale(), kZOpen, nullptr, end, false, false);
    }
}

void CUIGachaScratchBase::CScratchOne::CallbackFinishWhiteOut() {
    // A panel that ended while the effect played has nothing left to show.
    if (!mOwner || mCurrent != &CScratchOne::StateOpenCard) return;
    if (mCard && mIcon) {
        // The parent check keeps a card that is already attached from being added a second time.
        if (!mCard->getParent()) mIcon->addChild(mCard);
        mCard->setVisible(true);
        mCard->setTouchEnables(true, true, true);
        const eng::Size& size = mIcon->getSize();
        // The card is fitted to the icon's size and centred in it, as it is now the icon's child.
        mCard->SetReductionCardSize(size);
        mCard->SetCardPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
    }
    // A known card is finished here, while a new one shows its character picture and waits for a
    // tap.
    if (!mNew) {
        SetStateOpenCardFinish();
        return;
    }
    CreateAttachCharaImage();
    // The owner clears the new mark on other copies of this card, so a duplicate in the same draw
    // opens as an ordinary one.
    if (mCard && mCard->GetParam()) mOwner->CallbackNewOpenCard(mCard->GetParam()->Id());
    Push(&CScratchOne::StateOpenCardTouchWait);
}

// Sets up two centred players for a new card: the first shows the character's picture, the second
// an effect chosen by rarity. Players left from an earlier call are removed first, so their
// references are not lost.
void CUIGachaScratchBase::CScratchOne::CreateAttachCharaImage() {
    RemoveCharaEffect();
    const eng::Point centre = CAppTool::WinCenter();
    CEffectParticlePlayer::tEffectParam first;
    first.mName = kEffectNewCard;
    first.mPosition = centre;
    first.mSound = kSoundNewCard;
    first.mLoop = false;
    mPlayers[0] = CEffectParticlePlayer::create(&first);
    const unsigned rarity = RarityOf(mCard);
    CEffectParticlePlayer::tEffectParam second;
    second.mName = NewCardEffect(rarity);
    second.mPosition = centre;
    mPlayers[1] = CEffectParticlePlayer::create(&second);
    for (int i = 0; i < 2; ++i) {
        if (!mPlayers[i]) continue;
        // This reference is separate from the layer's, so the pointer stays valid until
        // RemoveCharaEffect releases it. The second player is placed one level above the first.
        mPlayers[i]->retain();
        if (mLayer) mLayer->addChild(mPlayers[i], kZNewCard + i);
    }
    if (mPlayers[0]) {
        mPlayers[0]->AddLoopPlayParam({kFirstLoopRule.mCount, kFirstLoopRule.mJump, kFirstLoopRule.mTrigger});
        if (mCard && mCard->GetParam()) {
            char path[64];
            std::snprintf(path, sizeof path, kCharaFormat, mCard->GetParam()->Id());
            if (!mPlayers[0]->ExchangeTexture(0u, path))
                eng::LogTagged(eng::LogLevel::Warning, kLogTag, "%s cannot be shown", path);
        }
    }
    tLoopRule rule{};
    if (mPlayers[1] && NewCardLoopRule(rarity, &rule))
        mPlayers[1]->AddLoopPlayParam({rule.mCount, rule.mJump, rule.mTrigger});
}

void CUIGachaScratchBase::CScratchOne::RemoveCharaImage() {
    if (mPlayers[0]) mPlayers[0]->Terminate();
}

// Undoes both holds on each player: removal from the layer, then the card's own reference.
// Clearing the slot makes repeated calls harmless.
void CUIGachaScratchBase::CScratchOne::RemoveCharaEffect() {
    for (CEffectParticlePlayer*& player : mPlayers) {
        if (!player) continue;
        player->Terminate();
        player->removeFromParent();
        player->release();
        player = nullptr;
    }
}

// The owner is told last, once this card's state and effects are settled, since the panel counts
// finished cards by their state.
void CUIGachaScratchBase::CScratchOne::SetStateOpenCardFinish() {
    Reset(&CScratchOne::StateOpenCardFinish);
    RemoveCharaImage();
    RemoveCharaEffect();
    if (mSeal) mSeal->setVisible(false);
    if (mIcon) mIcon->setVisible(true);
    if (mOwner) mOwner->CallbackFinishOpenCard();
}

// Each call plays two particles and takes two slots of a ring. The oldest slot is stopped and
// reused, so fast scratching never needs more than kParticleRing of them.
void CUIGachaScratchBase::CScratchOne::PlayScratchParticle(int kind, eng::Node* layer,
                                                           const eng::Point& point, float scale) {
    const char* names[2] = {kParticleFirst, kind == 2 ? kParticleAfter : kParticleBefore};
    for (const char* name : names) {
        CBattleParticle& slot = mParticles[mParticleIndex];
        slot.Terminate();
        slot.Initialize(layer, name, kZParticle, true);
        slot.Position(point);
        slot.Scale(scale);
        mParticleIndex = (mParticleIndex + 1) % kParticleRing;
    }
    CAppSound::PlaySE(kSoundScratch, false);
}

// Compares the text of the ids, not the pointers, so two copies of a card held in separate objects
// match.
bool CUIGachaScratchBase::CScratchOne::IsEqualCard(const char* cardId) const {
    return cardId && mCard && mCard->GetParam() && std::string(mCard->GetParam()->Id()) == cardId;
}

eng::Point CUIGachaScratchBase::CScratchOne::GetWorldPos() const {
    return mSeal ? CAppTool::toWorld(mSeal) : eng::Point();
}

eng::Point CUIGachaScratchBase::CScratchOne::GetLoaclPos() const {
    return mSeal ? mSeal->getPosition() : eng::Point();
}

float CUIGachaScratchBase::CScratchOne::GetScale() const {
    return mSeal ? mSeal->getScale() : 1.0f;
}

// Clearing the owner also disarms a pending open effect: its callback still arrives, finds no
// owner and merely drops the card's reference to itself. Clearing mInitialized stops further
// updates and card handovers.
void CUIGachaScratchBase::CScratchOne::Terminate() {
    RemoveCharaEffect();
    for (CBattleParticle& particle : mParticles) particle.Terminate();
    if (mCard) {
        mCard->removeFromParent();
        mCard->release();
        mCard = nullptr;
    }
    mOwner = nullptr;
    mInitialized = false;
}

// ---- the panel ----

CUIGachaScratchBase::~CUIGachaScratchBase() {
    Terminate();
}

// Builds the layout and one scratch card for each numbered seal and icon pair. Only a missing
// layout is fatal; missing widgets are logged.
bool CUIGachaScratchBase::InitBase(eng::ui::TouchGroup* layer, CUIDelegate* delegate, const char* layout,
                                   unsigned count) {
    mLayer = layer;
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, layout, CAppTool::kResolutionCenter, kLogTag);
    if (!mRoot) return false;
    mTimers.assign(count, CAppEasyTimer());
    for (unsigned n = 0; n < count; ++n) {
        char sealName[32];
        char iconName[32];
        std::snprintf(sealName, sizeof sealName, kSealFormat, static_cast<int>(n));
        std::snprintf(iconName, sizeof iconName, kIconFormat, static_cast<int>(n));
        auto* seal = eng::ui::WidgetAs<eng::ui::ImageView>(Find(sealName));
        auto* icon = eng::ui::WidgetAs<eng::ui::ImageView>(Find(iconName));
        auto* card = new CScratchOne();
        if (!card->Initialize(this, layer, seal, icon))
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s or %s: that card never runs", layout,
                           sealName, iconName);
        // A card that failed to initialize is stored all the same, so that list positions keep
        // matching the numbers in the widget names and the timers.
        mCards.push_back(card);
    }
    for (int i = 0; i < (HasContinueButton() ? 2 : 1); ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(Find(kButtonNames[i]));
        if (!mButtons[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", layout, kButtonNames[i]);
            continue;
        }
        mButtons[i]->setTouchEnabled(true);
        mButtons[i]->addReleaseEvent(this,
                                     eng::CallFuncOSelector(&CUIGachaScratchBase::CallbackReleaseButton));
    }
    return true;
}

eng::ui::Widget* CUIGachaScratchBase::Find(const char* name) const {
    return mRoot ? mRoot->getChildByName(name) : nullptr;
}

// Each card is terminated before its release because one with an open effect running outlives the
// panel for a while and must no longer refer to it.
void CUIGachaScratchBase::Terminate() {
    for (CScratchOne* card : mCards) {
        card->Terminate();
        card->release();
    }
    mCards.clear();
}

void CUIGachaScratchBase::SetPanelState(PanelState state) {
    mDepth = 0;
    mStates[mDepth++] = state;
    mCurrent = state;
}

// Cards advance before the panel state, so a change made by a card is seen in the same frame. The
// touch flag is cleared last and therefore lasts for a single update.
void CUIGachaScratchBase::Update(float dt) {
    CWidgetBase::Update(dt);
    mFrameTime = dt;
    for (CAppEasyTimer& timer : mTimers) timer.Update(dt);
    for (CScratchOne* card : mCards) card->Update(dt);
    if (mCurrent) (this->*mCurrent)();
    mTouched = false;
}

void CUIGachaScratchBase::SetButtonsShown(bool shown) {
    for (eng::ui::Button* button : mButtons) {
        if (!button) continue;
        button->setVisible(shown);
        button->setEnabled(shown);
    }
}

// The allowance is a running total and the break count is not reset. After 3 of 3 scratches,
// adding 1 makes it 4 and permits one more card.
void CUIGachaScratchBase::AddScratchPossibleNum(unsigned n) {
    mAllowance += n;
    SetButtonsShown(false);
    RefreshCountLabel();
}

void CUIGachaScratchBase::SetTicketText(unsigned kind) {
    auto* rare = Find(kRateNames[0]);
    auto* maxRare = Find(kRateNames[1]);
    if (rare) rare->setVisible(kind == 1);
    if (maxRare) maxRare->setVisible(kind == 2);
    // This sound is played later by AllScratchShine, so the ticket kind has to be set before that
    // call.
    mShineSound = kind == 1 ? kSoundShineRare : kind == 2 ? kSoundShineMaxRare : kSoundShineNormal;
}

void CUIGachaScratchBase::SetReworCardData(unsigned card, CCard* drawn) {
    if (!drawn || mCards.empty()) return;
    // An index past the end goes to the last card.
    mCards[std::min<size_t>(card, mCards.size() - 1)]->SetReworCardData(drawn);
}

void CUIGachaScratchBase::AllScratchShine() {
    if (CEffectManager* effects = Effects()) {
        for (CScratchOne* card : mCards) {
            if (!card->IsInitialized()) continue;
            effects->Create(kEffectShine, mLayer, card->GetWorldPos(), card->GetScale(), kZShine, nullptr,
                            nullptr, false, false);
        }
    }
    CAppSound::PlaySE(mShineSound.c_str(), false);
}

// Counts cards waiting to be revealed and cards already revealed. One in the middle of its reveal
// is in neither state, so the number drops by one meanwhile.
unsigned CUIGachaScratchBase::UncoveredCount() const {
    unsigned count = 0;
    for (const CScratchOne* card : mCards) {
        if (card->Current() == &CScratchOne::StateFadeOutFinish ||
            card->Current() == &CScratchOne::StateOpenCardFinish)
            ++count;
    }
    return count;
}

bool CUIGachaScratchBase::IsFinishScratch() const {
    return UncoveredCount() >= mAllowance;
}

bool CUIGachaScratchBase::IsHitButton(const eng::Point& point) const {
    for (const eng::ui::Button* button : mButtons) {
        if (!button || !button->isVisible() || !button->isEnabled()) continue;
        const eng::Size& size = button->getSize();
        const eng::Point world = CAppTool::toWorld(button);
        const eng::Point& anchor = button->getAnchorPoint();
        // The world position is that of the anchor, so the lower left corner is found by stepping
        // back from it. A 100 by 40 button anchored at its middle at (300, 200) covers a rectangle
        // starting at (250, 180).
        const eng::Rect rect(world.x - anchor.x * size.width, world.y - anchor.y * size.height, size.width,
                             size.height);
        if (rect.containsPoint(point)) return true;
    }
    return false;
}

// Applies one finger movement to every card it crosses. Returns true when a card that may still be
// scratched was touched, even if no seal broke.
bool CUIGachaScratchBase::CalcScratch(const eng::Point& from, const eng::Point& to) {
    if (!mDelegate) return false;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = dx * dx + dy * dy;
    bool hit = false;
    for (size_t i = 0; i < mCards.size(); ++i) {
        CScratchOne* card = mCards[i];
        if (!card->IsInitialized()) continue;
        const auto state = card->Current();
        if (state == &CScratchOne::StateFadeOutFinish || state == &CScratchOne::StateOpenCardFinish) continue;
        const bool started = state == &CScratchOne::StateFadeOutSeal || state == &CScratchOne::StateOneBreak;
        // Once the allowance is used up, untouched cards are refused, but a double seal already
        // begun can still be finished.
        if (!started && mBreakCount >= mAllowance) continue;
        eng::Point contact;
        if (!CAppTool::IsHitCircleByLine(from, to, card->GetWorldPos(), card->GetRadiusSquared(), &contact))
            continue;
        hit = true;
        // Squared lengths are summed, so long strokes count for far more. With a threshold of 625,
        // one move of 25 units has the same effect as 25 moves of 5.
        card->Accumulated() += length;
        if (card->Accumulated() < card->GetThresholdSquared()) continue;
        card->Accumulated() = 0.0f;
        const unsigned index = static_cast<unsigned>(i);
        SubScratchShield(index);
        if (IsAddScratchEffect(index)) {
            ResetScratchEffectInterval(index);
            card->PlayScratchParticle(card->IsBrokenOnce() ? 2 : 1, mLayer, contact, card->GetScale());
        }
    }
    return hit;
}

// Breaks one seal level where the card's state allows it. A card in mid-fade or already uncovered
// matches neither branch and stays as it is.
void CUIGachaScratchBase::SubScratchShield(unsigned card) {
    if (mCards.empty()) return;
    CScratchOne* one = mCards[std::min<size_t>(card, mCards.size() - 1)];
    if (one->Current() == &CScratchOne::StateNone) {
        // The delegate is called before the card is looked at, so it can hand over the drawn card
        // during this call. It receives the number of cards started earlier, which is 0 for the
        // first.
        if (mDelegate) mDelegate->callbackGachaScratchStart("first", card, mBreakCount);
        // Without a drawn card the seal still goes: the card gets the single seal's states.
        if (!one->GetCard()) one->SetReworCardData(nullptr);
        one->SubShieldLevel();
        // Counts started cards, not seal levels: the second seal of a double one goes through the
        // other branch and uses no further allowance.
        ++mBreakCount;
        RefreshCountLabel();
    } else if (one->Current() == &CScratchOne::StateOneBreak) {
        one->SubShieldLevel();
    }
}

bool CUIGachaScratchBase::IsAddScratchEffect(unsigned card) const {
    return card < mTimers.size() && !mTimers[card].IsTime();
}

void CUIGachaScratchBase::ResetScratchEffectInterval(unsigned card) {
    // Restarted with each burst, so every card spaces its particles by its own timer.
    if (card < mTimers.size()) mTimers[card].Initialize(kEffectInterval);
}

void CUIGachaScratchBase::SkipScratching() {
    for (CScratchOne* card : mCards) card->SkipScratch();
}

void CUIGachaScratchBase::StartCardOpen() {
    // A tap while cards are being revealed is the reveal's tap, not a second reveal beside it.
    if (mCurrent == &CUIGachaScratchBase::StateOpenCard ||
        mCurrent == &CUIGachaScratchBase::StateOpenCardWait)
        return;
    SetPanelState(&CUIGachaScratchBase::StateOpenCard);
}

void CUIGachaScratchBase::CallbackFinishOpenCard() {
    SetPanelState(&CUIGachaScratchBase::StateOpenCard);
}

// Looks for the first uncovered card in list order and opens it, counting the cards already
// revealed on the way. If cards 0 and 1 are done and 2 is uncovered, the count is 2 when card 2
// starts. With nothing to open and the allowance not yet reached, the state stays and searches
// again on the next update.
void CUIGachaScratchBase::StateOpenCard() {
    mOpenedCount = 0;
    for (CScratchOne* card : mCards) {
        if (card->Current() == &CScratchOne::StateFadeOutFinish) {
            // Has to come before the card starts. A card that opens at once reports back inside
            // the call, and setting the wait state afterwards would overwrite that and leave the
            // panel stuck.
            SetPanelState(&CUIGachaScratchBase::StateOpenCardWait);
            card->StartCardOpen();
            return;
        }
        if (card->Current() == &CScratchOne::StateOpenCardFinish) ++mOpenedCount;
    }
    if (mOpenedCount >= mAllowance) {
        // The state is cleared before the delegate is called, so the finish is reported once and a
        // state set by the delegate survives.
        mCurrent = nullptr;
        mDepth = 0;
        if (mDelegate) mDelegate->callbackMenu("finish_opencard");
    }
}

void CUIGachaScratchBase::StateOpenCardWait() {
    if (!mTouched) return;
    for (CScratchOne* card : mCards) {
        // Affects a new card whose picture is waiting for a tap. Taps made while the open effect
        // still plays are not saved up.
        if (card->Current() == &CScratchOne::StateOpenCardTouchWait) card->SkipCardOpen();
    }
}

void CUIGachaScratchBase::CallbackNewOpenCard(const char* cardId) {
    // The opened count never exceeds the position of the card being opened, so the copies after it
    // are all reached. The opening card itself is skipped and keeps its new mark.
    for (size_t i = mOpenedCount; i < mCards.size(); ++i) {
        CScratchOne* card = mCards[i];
        if (card->Current() == &CScratchOne::StateOpenCard ||
            card->Current() == &CScratchOne::StateOpenCardTouchWait)
            continue;
        if (card->IsEqualCard(cardId)) card->ClearNew();
    }
}

void CUIGachaScratchBase::SetFinishWait() {
    SetButtonsShown(true);
    SetPanelState(&CUIGachaScratchBase::StateFinishWait);
}

void CUIGachaScratchBase::CallbackReleaseButton(eng::Ref* sender) {
    if (!sender) return;
    if (sender == mButtons[0]) {
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu("CLOSE");
    } else if (sender == mButtons[1]) {
        CAppSound::PlaySE(kSoundSelect, false);
        if (mDelegate) mDelegate->callbackMenu("push_continue");
    }
}

// ---- variants ----

bool CUIGachaScratch10::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    if (!InitBase(layer, delegate, kLayoutFile, kCardNum)) return false;
    mCountLabel = Find(kCountLabel);
    if (!mCountLabel) eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kCountLabel);
    RefreshCountLabel();
    return true;
}

// Shows the scratches left, for example 7 with an allowance of 10 and 3 cards started. The
// comparison keeps the unsigned subtraction from wrapping below zero.
void CUIGachaScratch10::RefreshCountLabel() {
    if (!mCountLabel) return;
    const unsigned left = GetAllowance() > GetBreakCount() ? GetAllowance() - GetBreakCount() : 0;
    CAppUIUtil::SetText(mCountLabel, "", left);
}

void CUIGachaScratch10::SetFinishWait() {
    CUIGachaScratchBase::SetFinishWait();
    if (eng::ui::Widget* image = Find(kCountImage)) image->setVisible(false);
}

namespace {
// Returns an autoreleased panel, so the caller must retain it or attach it to keep it. On failure,
// releasing the sole reference destroys the half-built panel and null is returned.
template <class T, class F>
T* MakePanel(F init) {
    auto* panel = new T();
    if (!init(panel)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}
}  // namespace

CUIGachaScratchFree* CUIGachaScratchFree::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return MakePanel<CUIGachaScratchFree>(
        [&](CUIGachaScratchFree* panel) { return panel->Init(layer, delegate); });
}

CUIGachaScratchGem_Normal* CUIGachaScratchGem_Normal::create(eng::ui::TouchGroup* layer,
                                                             CUIDelegate* delegate) {
    return MakePanel<CUIGachaScratchGem_Normal>(
        [&](CUIGachaScratchGem_Normal* panel) { return panel->Init(layer, delegate); });
}

CUIGachaScratchGem* CUIGachaScratchGem::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return MakePanel<CUIGachaScratchGem>(
        [&](CUIGachaScratchGem* panel) { return panel->InitBase(layer, delegate, kLayoutFile, kCardNum); });
}

void CUIGachaScratchGem::SetFinishWait() {
    CUIGachaScratchBase::SetFinishWait();
    eng::ui::Button* next = GetButton(1);
    // The base call above shows and enables the buttons, so the limit has to be applied after it.
    // Beyond kContinueMax opened cards the continue button stays visible, but dimmed and deaf to
    // touch.
    if (next && GetOpenedCount() > kContinueMax) {
        CAppUIUtil::SetButtonBright(next, false);
        next->setTouchEnabled(false);
    }
}
