/*
 * Plays the result sequence after a quest as a state machine: init builds the result dialog and
 * its reward boxes, and update calls the member function held in mState once per frame, each state
 * choosing its successor through ChangeState. Gold, HP and stars count up first, then experience
 * level by level with a dialog at each rank-up, and then the boxes open one by one, with a detail
 * scene for new cards. mStepTimer paces the count-ups, mSecondTimer paces the boxes, and mSkip
 * shortens both. mBoxes and mBoxIndex tie the box states together, so init must fill mBoxes before
 * the first state runs.
 */
#include "ui/quest/CUIQuestReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppSpeed.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "battle/CBattleCalc.h"
#include "bridge/C5Rocks.h"
#include "bridge/CRec.h"
#include "data/CResourceData.h"
#include "data/tCardParam.h"
#include "data/tItemParam.h"
#include "data/tQuestGameData.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "menu/card/CAppCharaCardDeckUtil.h"
#include "menu/card/CMenuCharactorDetail.h"

namespace {

constexpr const char* kLogTag = "CUIQuestReward";
constexpr const char* kSheet = "UI/pack.plist";
constexpr float kStripMoveSeconds = 0.5f;
constexpr float kBoxInterval = 0.2f;
constexpr float kPagePause = 1.0f;
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr const char* kEvolutionCategory = "進化アイテム";
constexpr const char* kEvolutionAction = "入手";
constexpr const char* kEvolutionLabel = "クエストクリア";

// The format must take exactly two ints. Text beyond 255 characters is cut off, not overrun.
std::string Format(const char* format, int a, int b) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Decimal(int n) {
    return std::to_string(n);
}

// An id with "cd" anywhere in it takes the card path, so the id of a plain item must not contain
// that pair of letters.
bool IsCardId(const std::string& id) {
    return id.find("cd") != std::string::npos;
}

int Whole(float value) {
    return static_cast<int>(value);
}

// The whole percent of a rate. A rate like 0.59 lands a hair under 59 in float; a value that close to the
// next whole number is taken as it, so the player sees 59, while 0.599 still shows 59.
constexpr float kPercentTolerance = 1e-4f;
int WholePercent(float rate) {
    const float percent = rate * 100.0f;
    const float nearest = std::round(percent);
    return std::fabs(percent - nearest) < kPercentTolerance ? static_cast<int>(nearest) : Whole(percent);
}

// The cap is needed because t can pass 1 for a frame: 1000 at t = 1.006 would otherwise show 1006.
int Counted(int value, float t) {
    return std::min(Whole(static_cast<float>(value) * t), value);
}

const CResourceData* Master() {
    return CResourceData::mpInstance;
}

// Without master data the result is 0, which StateExpStart takes as having no next level to count
// towards.
int RankExp(int level) {
    const CResourceData* master = Master();
    return master ? static_cast<int>(master->RankExp(static_cast<unsigned>(level))) : 0;
}
int RankAp(int level) {
    const CResourceData* master = Master();
    // A negative level is raised to 0 first, since the cast to unsigned would turn -1 into a huge
    // level.
    return master ? static_cast<int>(master->RankAp(static_cast<unsigned>(std::max(level, 0)))) : 0;
}
int RankLimitFriend(int level) {
    const CResourceData* master = Master();
    return master ? static_cast<int>(master->RankLimitFriend(static_cast<unsigned>(std::max(level, 0)))) : 0;
}

// Accepts null, so the result of a lookup by name can be passed straight in.
void Show(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setVisible(on);
}

void SetRankPicture(eng::ui::Widget* widget, int rank) {
    char frame[32];
    std::snprintf(frame, sizeof frame, CUIQuestReward::kRankFrame, rank);
    CAppUIUtil::SetTextureWithPList(eng::ui::WidgetAs<eng::ui::ImageView>(widget), frame, kSheet);
}

// The closed-box frame of a kind; empty for kind 0, and for a kind outside the table (logged).
const char* BoxFrame(int32_t kind) {
    if (kind < 0 || kind >= CUIQuestReward::kTreasureBoxKinds) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "box kind %d has no picture", static_cast<int>(kind));
        // Empty rather than null, because SetBoxPicture reads the first character without a check.
        return "";
    }
    return CUIQuestReward::gTreasureBox[kind];
}

// The button serves only as a picture here, so its touch is turned off on both paths. A kind with
// no frame hides it.
void SetBoxPicture(eng::ui::Button* icon, int32_t kind) {
    if (!icon) return;
    const char* frame = BoxFrame(kind);
    if (*frame) {
        CAppUIUtil::SetTextureWithPList(icon, frame, nullptr);
    } else {
        icon->setVisible(false);
    }
    icon->setTouchEnabled(false);
}

eng::ui::Widget* Child(eng::ui::Widget* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

// The first of the names that the box holds.
eng::ui::Widget* FirstChild(eng::ui::Widget* box, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (eng::ui::Widget* child = Child(box, name)) return child;
    }
    return nullptr;
}

// Strip boxes name their label text_item while the HP and star panels use names of their own.
// Trying all three lets one lookup serve every entry of mBoxes.
eng::ui::Widget* CountLabel(eng::ui::Widget* box) {
    return FirstChild(box, {"text_item", "text_icon_hp", "text_icon_star"});
}

eng::ui::Widget* ClosedIcon(eng::ui::Widget* box) {
    return FirstChild(box, {"button_icon", "button_icon_hp", "button_icon_star"});
}

// Lifts the count label by one and puts the rank picture one above the lifted label: a label at 3
// goes to 4 and the rank to 5. Each call lifts the label again, so call it once per box.
void setPriority(eng::ui::Widget* box) {
    eng::ui::Widget* label = CountLabel(box);
    if (!label) return;
    label->setZOrder(label->getZOrder() + 1);
    if (eng::ui::Widget* rank = FirstChild(box, {"image_hp_rank", "image_star_rank"})) {
        rank->setZOrder(label->getZOrder() + 1);
    }
}

}  // namespace

// Indexed by the kind of a reward. Entry 0 is empty because kind 0 means no reward; kinds 1 and 2
// share a picture, as do 5 and 6.
const char* const CUIQuestReward::gTreasureBox[kTreasureBoxKinds] = {
    "", "box00.png", "box00.png", "box01.png", "box02.png", "box03.png", "box03.png"};

// The positions are in the rank-up dialog's own coordinates, since the particles are added as its
// children.
const CUIQuestReward::tParticle CUIQuestReward::mParticleInfo[3] = {
    {"particl/pe60_00a.plist", eng::Point(578.0f, 715.0f)},
    {"particl/pe60_00b.plist", eng::Point(578.0f, 715.0f)},
    {"particl/pe60_00c.plist", eng::Point(578.0f, 320.0f)},
};

CUIQuestReward::~CUIQuestReward() {
    terminate();
}

eng::ui::Widget* CUIQuestReward::Find(const char* name) const {
    return mResultDialog ? mResultDialog->GetWidgetByName(name) : nullptr;
}

// Only stores the function. The calling state still runs on to its end, as StateTreasureOpen does
// with ++mPageOpened, and the new state first runs at the next mState call in update.
void CUIQuestReward::ChangeState(State state) {
    mStates[mStateTop] = state;
    mState = state;
}

bool CUIQuestReward::init() {
    if (!eng::Node::init()) return false;
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    mQuestCleared = CGameTool::BattleData::IsQuestClear();
    // mCountedLevel runs ahead with the experience count, while mLastLevel is the last level the
    // player was told about. A difference between them is what brings up the rank-up dialog.
    mCountedLevel = mLastLevel = CGameTool::BattleData::BeforeLevel();
    mLastApMax = RankAp(mCountedLevel);
    mLastFriendMax = RankLimitFriend(mCountedLevel);
    mCountedExp = CGameTool::BattleData::BeforeExp();
    mQuest = tQuestGameData::Instance();
    if (!mQuest) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no quest session");
        return false;
    }
    // A negative gain becomes 0, so that the count ends at the mExpLeft == 0 test in
    // StateExpStart.
    mExpLeft = std::max(mQuest->mGainExp, 0);

    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return false;
    // Stays set while this screen lives; the failure path below and terminate turn it off again.
    dialogs->forceZeroOpacity(true);
    auto* appeared = eng::CallFunc::create([this] { ApperModalWindow(); });
    mResultDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kResultDialog),
                                           CAppModalUI2::kZorderNormal, true, appeared);
    if (!mResultDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the result dialog could not be made");
        dialogs->forceZeroOpacity(false);
        return false;
    }
    dialogs->show(mResultDialog, true, true);
    mStrip = eng::ui::WidgetAs<eng::ui::ScrollView>(Find("scrollview"));
    mButton = eng::ui::WidgetAs<eng::ui::Button>(Find("button_1"));
    if (mButton) mButton->addReleaseEvent(this, eng::CallFuncOSelector(&CUIQuestReward::toSkip));
    CAppUIUtil::SetText(Find("text_button_1"), kSkipText);

    initExpTex(mCountedLevel, mCountedExp, mCountedLevel < kMaxLevel ? RankExp(mCountedLevel + 1) : 0);
    // Order matters: initTreasure takes mRewardCount from the size of mBoxes, and the HP and star
    // panels are appended after that. An index below mRewardCount therefore means a strip box, and
    // one from there on a special panel.
    initTreasure();
    initHpRank();
    initStarRank();

    scheduleUpdate();
    mStateTop = 0;
    // No state runs until the dialog's appear callback, ApperModalWindow, sets the first one. That
    // callback must not fire before this line, or its state would be wiped.
    mState = nullptr;
    mDecks = new CAppCharaCardDeckUtil(tUserCard::Instance());
    return true;
}

// The dialogs, mDecks and the effect flag are cleared as they are released, so a second call, such
// as the destructor's after an explicit one, does not free them twice.
void CUIQuestReward::terminate() {
    DestroyFollowUps();
    delete mDecks;
    mDecks = nullptr;
    if (mHasEffect) {
        if (CEffectManager* effects = CEffectManager::mpInstance) effects->RemoveByHndl(mEffectHandle);
        mHasEffect = false;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // Looping over the addresses lets the members themselves be set to null, not copies of them.
    for (CAppModalUI2** dialog : {&mResultDialog, &mLevelUpDialog}) {
        if (*dialog && dialogs) dialogs->DestroyModalUI(*dialog);
        *dialog = nullptr;
    }
    if (dialogs) dialogs->forceZeroOpacity(false);
    std::fill(std::begin(mStates), std::end(mStates), nullptr);
    mState = nullptr;
    // Boxes, strip and button are widgets inside the result dialog destroyed above, so these
    // pointers must not outlive it.
    mBoxes.clear();
    mItems.clear();
    mStrip = nullptr;
    mButton = nullptr;
    mQuest = nullptr;
}

void CUIQuestReward::update(float dt) {
    // The clamp comes one call after the sum passes 1, so a state can see slightly more: 0.99 plus
    // a frame of 0.0167 gives 1.0067. The states test for t >= 1 and cap their values for this
    // reason.
    if (mStepTimer >= 1.0f) {
        mStepTimer = 1.0f;
    } else {
        mStepTimer += dt;
    }
    if (mState) (this->*mState)();
    // At speed zero a fixed sixtieth of a second is added instead of dt, so the waits between
    // boxes still run out.
    mSecondTimer += CAppSpeed::IsSpeedZero() ? kFixedFrame : dt;
    // The cap must not be lower than the time the current state waits for, or that wait would not
    // end. StateStartOpenEff sets both the timer and the cap for each box.
    mSecondTimer = std::min(mSecondTimer, mSecondCap);
    if (CRecST* rec = CRecST::mpInstance) {
        if (!rec->isRec()) rec->recCancel();
    }
}

// The tap is latched rather than used up by one step. StateExpStart clears it when the experience
// runs out below kMaxLevel, and CloseLvUpDialog clears it too; the box states leave it set, so one
// tap there speeds up all remaining boxes.
void CUIQuestReward::toSkip(eng::Ref*) {
    mSkip = true;
    CAppSound::PlaySE(kSoundSelect, false);
}

void CUIQuestReward::ApperModalWindow() {
    // The strip is moved by actions that assume a known offset, so the player must not scroll it
    // by hand.
    if (mStrip) mStrip->setTouchEnabled(false);
    if (mButton) mButton->setTouchEnabled(true);
    ChangeState(&CUIQuestReward::StateGoldRankProgress);
}

// Shows the experience still missing and a bar cut to whole percent: 150 of 400 gives 250 left and
// 37 percent. A next of 0, as passed at kMaxLevel, gives an empty bar instead of a division by
// zero.
void CUIQuestReward::initExpTex(int level, int exp, int next) {
    CAppUIUtil::SetText(Find("text_lv"), Decimal(level).c_str());
    CAppUIUtil::SetText(Find("text_exp"), Decimal(next - exp).c_str());
    const int percent =
        exp < 1 || next <= 0 ? 0 : Whole(static_cast<float>(exp) / static_cast<float>(next) * 100.0f);
    if (auto* bar = eng::ui::WidgetAs<eng::ui::LoadingBar>(Find("bar_exp"))) bar->setPercent(percent);
}

void CUIQuestReward::initHpRank() {
    // This test governs the rank widgets only. The box panel depends on mHpReward alone, because
    // initSpecialTreasure runs on both paths.
    if (!CGameTool::Data::IsTutorial() && mQuest->mHpReward.mKind != 0) {
        mHpPercent = WholePercent(CGameTool::BattleData::RemainHpRate());
    } else {
        for (const char* name : {"image_hp", "text_hp_percent", "text_hp", "image_hp_rank"})
            Show(Find(name), false);
    }
    initSpecialTreasure(mQuest->mHpReward, "panel_hp", "button_icon_hp", "text_icon_hp");
}

void CUIQuestReward::initStarRank() {
    const int max = CGameTool::BattleData::MaxStar();
    // A quest without stars hides the counters as well, but the panel still follows mStarReward
    // through the call at the end.
    if (max != 0 && !CGameTool::Data::IsTutorial() && mQuest->mStarReward.mKind != 0) {
        CAppUIUtil::SetText(Find("text_star_0"), Decimal(CGameTool::BattleData::NumStar()).c_str());
        CAppUIUtil::SetText(Find("text_star_1"), Decimal(max).c_str());
    } else {
        for (const char* name :
             {"text_star_0", "text_star_1", "text_star_slash", "image_star", "image_star_rank"}) {
            Show(Find(name), false);
        }
    }
    initSpecialTreasure(mQuest->mStarReward, "panel_star", "button_icon_star", "text_icon_star");
}

// ---- Count-ups

void CUIQuestReward::StateGoldRankProgress() {
    // Runs every frame until a second has passed or the player skips, and works out each number
    // afresh from t: 1000 gold at t = 0.5 shows 500. Both ways out show the full values before
    // StateExpStart takes over.
    const int money = std::max(mQuest->mGainMoney, 0);
    const int hp = mHpPercent;
    const int max = CGameTool::BattleData::MaxStar();
    // With 3 stars at most and 1 missing this gives 2. The inner max keeps the upper bound from
    // dropping below 0, since std::clamp is undefined when its bounds are reversed.
    const int stars = std::clamp(max - mQuest->mMissingStar, 0, std::max(max, 0));
    int shownMoney = 0;
    int shownHp = 0;
    int shownStars = 0;
    const float t = mStepTimer;
    if (t >= 1.0f) {
        mStepTimer = 0.0f;
        shownMoney = Counted(money, t);
        shownHp = Counted(hp, t);
        shownStars = Counted(stars, t);
        ChangeState(&CUIQuestReward::StateExpStart);
    } else if (mSkip) {
        shownMoney = money;
        shownHp = hp;
        shownStars = stars;
        ChangeState(&CUIQuestReward::StateExpStart);
    } else {
        shownMoney = Counted(money, t);
        shownHp = Counted(hp, t);
        shownStars = Counted(stars, t);
    }
    CAppUIUtil::SetText(Find("text_gold"), Decimal(shownMoney).c_str());
    CAppUIUtil::SetText(Find("text_hp"), Decimal(shownHp).c_str());
    // StarRank is given the stars still missing, not those gained: a maximum of 3 with 2 shown
    // passes 1. The picture thus follows the running count.
    SetRankPicture(Find("image_star_rank"), CBattleCalc::StarRank(max - shownStars));
    // BattleRank is given a rate, so the shown percent is scaled back: 59 becomes 0.59.
    SetRankPicture(Find("image_hp_rank"), CBattleCalc::BattleRank(static_cast<float>(shownHp) / 100.0f));
}

// The pointer must become null here, because StateLevelUpDialog does nothing while it is set.
void CUIQuestReward::DestroyLevelUpDialog() {
    if (!mLevelUpDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        dialogs->DestroyModalUI(mLevelUpDialog);
        dialogs->forceZeroOpacity(true);
    }
    mLevelUpDialog = nullptr;
}

// Head of the experience loop, entered again after each counted step and after each rank-up
// dialog. Every pass takes one step that ends at the next level at the latest.
void CUIQuestReward::StateExpStart() {
    DestroyLevelUpDialog();
    // Experience left over at the cap is not counted. StateLevelUpDialog finds no unannounced
    // level by now and passes on to the boxes.
    if (mCountedLevel >= kMaxLevel) {
        mCountedExp = 0;
        initExpTex(mCountedLevel, 0, 0);
        ChangeState(&CUIQuestReward::StateLevelUpDialog);
        return;
    }
    mNextExp = RankExp(mCountedLevel + 1);
    initExpTex(mCountedLevel, mCountedExp, mNextExp);
    if (mExpLeft == 0 || mNextExp <= 0) {
        // A missing curve leaves no next level to count towards.
        if (mNextExp <= 0 && mExpLeft != 0) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no experience for rank %d", mCountedLevel + 1);
        }
        ChangeState(&CUIQuestReward::StateLevelUpDialog);
        // Taps are shut out until StateTreasureOpenInit enables the button again, and mSkip is
        // cleared so that a tap meant for the count-up does not also rush the boxes.
        if (mButton) mButton->setTouchEnabled(false);
        mSkip = false;
        return;
    }
    // Takes what the next level still needs or all that is left, whichever is less. At 80 of 100
    // with 150 left the step is 20, and 130 stay for the following level. The floor of 0 keeps a
    // count already above mNextExp from running backwards.
    mStep = std::max(std::min(mNextExp - mCountedExp, mExpLeft), 0);
    mExpLeft -= mStep;
    mStepTimer = 0.0f;
    if (mSkip) {
        mCountedExp += mStep;
        // Falling short of the level means the step used up mExpLeft. The state is kept, and the
        // next update leaves through the mExpLeft == 0 branch above.
        if (mCountedExp < mNextExp) return;
        mCountedExp -= mNextExp;
        ++mCountedLevel;
        ChangeState(&CUIQuestReward::StateLevelUpDialog);
    } else {
        ChangeState(&CUIQuestReward::StateExpProgress);
    }
}

void CUIQuestReward::StateExpProgress() {
    const float t = mStepTimer;
    // mCountedExp stays at the start of the step while only the shown value grows: 80 plus half of
    // a step of 20 shows 90. StateExpStart comes here only with mNextExp above 0, so the division
    // for the bar holds.
    const int shown = mCountedExp + std::min(Whole(static_cast<float>(mStep) * t), mStep);
    CAppUIUtil::SetText(Find("text_exp"), Decimal(mNextExp - shown).c_str());
    if (auto* bar = eng::ui::WidgetAs<eng::ui::LoadingBar>(Find("bar_exp"))) {
        bar->setPercent(Whole(static_cast<float>(shown) / static_cast<float>(mNextExp) * 100.0f));
    }
    if (t >= 1.0f) {
        mStepTimer = 0.0f;
        if (shown >= mNextExp) {
            ++mCountedLevel;
            // The step was cut to end exactly at the level, so nothing is carried over.
            mCountedExp = 0;
            ChangeState(&CUIQuestReward::StateLevelUpDialog);
        } else {
            mCountedExp = shown;
            ChangeState(&CUIQuestReward::StateExpStart);
        }
    } else if (mSkip) {
        // Adds the whole step rather than the part shown so far, because StateExpStart has already
        // taken all of it from mExpLeft.
        mCountedExp += mStep;
        if (mCountedExp < mNextExp) {
            ChangeState(&CUIQuestReward::StateExpStart);
        } else {
            ++mCountedLevel;
            mCountedExp -= mNextExp;
            ChangeState(&CUIQuestReward::StateLevelUpDialog);
        }
    }
    // Plays the sound on every fourth frame, so it does not restart on each one.
    if (++mSoundFrames > 3) {
        mSoundFrames = 0;
        CAppSound::PlaySE(kSoundCountUp, false);
    }
}

void CUIQuestReward::StateLevelUpDialog() {
    // While the dialog is open this state just waits; CloseLvUpDialog moves the sequence on.
    if (mLevelUpDialog) return;
    // With no level left to announce, the experience part is over. This is the way from the
    // count-ups to the boxes.
    if (mQuest->mGainExp == 0 || mLastLevel >= kMaxLevel || mLastLevel == mCountedLevel) {
        ChangeState(&CUIQuestReward::StateAppearTreasure);
        return;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    auto* appeared = eng::CallFunc::create([this] { ApperLevelModalWindow(); });
    mLevelUpDialog =
        dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kLevelUpDialog),
                                         CAppModalUI2::kZorderNormal, true, appeared)
                : nullptr;
    if (!mLevelUpDialog) {
        // Without the dialog the level is still counted; the sequence goes on.
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the rank-up dialog could not be made");
        // Marks the level as announced. Without this, once mExpLeft is 0, StateExpStart and this
        // state would hand over to each other without end.
        mLastLevel = mCountedLevel;
        ChangeState(&CUIQuestReward::StateExpStart);
        return;
    }
    dialogs->show(mLevelUpDialog, true, true);
    if (auto* ok = eng::ui::WidgetAs<eng::ui::Button>(mLevelUpDialog->GetWidgetByName("button_1"))) {
        ok->setTouchEnabled(true);
        ok->addReleaseEvent(this, eng::CallFuncOSelector(&CUIQuestReward::CloseLvUpDialog));
    }
    CAppUIUtil::SetText(mLevelUpDialog->GetWidgetByName("text_title"), kLevelUpTitle);
    // Only button_1 is tied to CloseLvUpDialog, which the sequence needs in order to go on, so the
    // other close button is taken away.
    if (eng::ui::Widget* close = mLevelUpDialog->GetWidgetByName("button_close")) {
        close->setVisible(false);
        close->setTouchEnabled(false);
    }
    CAppUIUtil::SetText(mLevelUpDialog->GetWidgetByName("text_button_1"), kLevelUpClose);

    std::string text = Format(kLevelUpLv, mLastLevel, mCountedLevel);
    // Must follow the line above, which shows the old level next to the new one.
    mLastLevel = mCountedLevel;
    const int ap = RankAp(mCountedLevel);
    // The line appears only when the limit changed. The value is then remembered, so the next
    // dialog compares with what this one announced.
    if (ap != mLastApMax) {
        text += Format(kLevelUpAp, mLastApMax, ap);
        mLastApMax = ap;
    }
    const int friends = RankLimitFriend(mCountedLevel);
    if (friends != mLastFriendMax) {
        text += Format(kLevelUpFriend, mLastFriendMax, friends);
        mLastFriendMax = friends;
    }
    text += kLevelUpHealAp;
    CAppUIUtil::SetText(mLevelUpDialog->GetWidgetByName("text_1"), text.c_str());

    eng::ui::Widget* text2 = mLevelUpDialog->GetWidgetByName("text_2");
    Show(text2, false);
    // Each dialog takes the next entry of mLvUpRewardList, so the entries must be in the order the
    // levels are gained. A negative index or a used-up list leaves text_2 hidden.
    if (mLevelUpRewardIndex >= 0 &&
        static_cast<size_t>(mLevelUpRewardIndex) < mQuest->mLvUpRewardList.size()) {
        const tLvUpReward& reward = mQuest->mLvUpRewardList[static_cast<size_t>(mLevelUpRewardIndex)];
        const tItemParam* item = Master() ? Master()->pItem(reward.mItemId.c_str()) : nullptr;
        char line[256];
        std::snprintf(line, sizeof line, kLevelUpReward, item && item->Name() ? item->Name() : "",
                      static_cast<int>(reward.mNum));
        CAppUIUtil::SetText(text2, line);
        Show(text2, true);
        ++mLevelUpRewardIndex;
    }
    for (const tParticle& info : mParticleInfo) {
        eng::ParticleSystem* particle = eng::ParticleSystem::create(info.mFile);
        if (!particle) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no particle %s", info.mFile);
            continue;
        }
        particle->setPosition(info.mPosition);
        particle->setAutoRemoveOnFinish(true);
        mLevelUpDialog->addChild(particle);
    }
}

void CUIQuestReward::ApperLevelModalWindow() {
    CEffectManager* effects = CEffectManager::mpInstance;
    eng::ui::Widget* window = mLevelUpDialog ? mLevelUpDialog->GetWidgetByName("image_window") : nullptr;
    eng::ui::TouchGroup* layer = mLevelUpDialog ? mLevelUpDialog->GetUILayer() : nullptr;
    if (!effects || !window || !layer) return;
    // The window's anchor point goes through world space into the layer's coordinates, since the
    // effect is placed in the layer and not in the window.
    const eng::Point world = window->convertToWorldSpaceAR(eng::Point(0.0f, 0.0f));
    CEffect* effect = effects->Create(kLevelUpEffect, layer, layer->convertToNodeSpace(world), 1.0f, 0,
                                      nullptr, nullptr, false, false);
    if (effect) {
        // The handle is kept so that CloseLvUpDialog or terminate can remove the effect later.
        mEffectHandle = effect->GetHandle();
        mHasEffect = true;
    }
}

void CUIQuestReward::CloseLvUpDialog(eng::Ref*) {
    // Only the state changes here. The dialog is destroyed by StateExpStart on a later update, not
    // from within the release event of its own button.
    ChangeState(&CUIQuestReward::StateExpStart);
    // A skip lasts only up to a rank-up; the next level counts up at normal pace until the player
    // taps again.
    mSkip = false;
    CAppSound::PlaySE(kSoundSelect, false);
    if (mHasEffect) {
        if (CEffectManager* effects = CEffectManager::mpInstance) effects->RemoveByHndl(mEffectHandle);
        mHasEffect = false;
    }
}

// ---- Treasure boxes

void CUIQuestReward::initTreasure() {
    // panel_item is a template: it is cloned for each reward and then removed from the strip.
    eng::ui::Widget* templ = mStrip ? mStrip->getChildByName("panel_item") : nullptr;
    if (!templ)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the strip has no panel_item; rewards get no box");
    const std::vector<tRewardData>& rewards = mQuest->mRewardList;
    if (templ) {
        for (const tRewardData& reward : rewards) {
            eng::ui::Widget* box = templ->clone();
            if (!box) continue;
            SetBoxPicture(eng::ui::WidgetAs<eng::ui::Button>(box->getChildByName("button_icon")),
                          reward.mKind);
            mStrip->addChild(box);
            mBoxes.push_back(box);
        }
        const float stripWidth = mStrip->getSize().width;
        const float boxWidth = templ->getSize().width;
        // A strip of 500 with boxes of 96 holds 5. The minimum of 1 also keeps the remainders
        // taken with this value from dividing by zero.
        mBoxesPerPage = boxWidth > 0.0f ? std::max(Whole(stripWidth / boxWidth), 1) : 1;
        // Fills the last page with invisible clones so that whole pages can scroll: 7 boxes at 5
        // per page get 3 fillers. The fillers stay out of mBoxes, so the opening states do not
        // visit them.
        for (size_t n = mBoxes.size(); n % static_cast<size_t>(mBoxesPerPage) != 0; ++n) {
            eng::ui::Widget* filler = templ->clone();
            if (!filler) break;
            filler->setVisible(false);
            filler->setTouchEnabled(false);
            mStrip->addChild(filler);
        }
        const eng::Point rest = mStrip->getInnerContainerPosition();
        // Parks the content one strip width to the right; StateAppearTreasure slides it back by
        // the same width.
        mStrip->setInnerContainerPosition(eng::Point(rest.x + stripWidth, rest.y));
        // The template's size was read above because templ must not be used after this.
        templ->removeFromParent();
        CAppUIUtil::AjustmentHorizontal(mStrip);
    }
    mRewardCount = static_cast<int>(mBoxes.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (i < mBoxes.size()) {
            initInsideTreasure(mBoxes[i], mBoxes[i]->getChildByName("button_icon"), rewards[i]);
        } else {
            // A reward without a box still enters mItems; for the others initInsideTreasure makes
            // that call.
            createItemList(rewards[i]);
        }
    }
}

void CUIQuestReward::initSpecialTreasure(const tRewardData& reward, const char* panelName,
                                         const char* iconName, const char* labelName) {
    eng::ui::Widget* panel = Find(panelName);
    if (!panel) return;
    panel->setTouchEnabled(false);
    auto* icon = eng::ui::WidgetAs<eng::ui::Button>(panel->getChildByName(iconName));
    eng::ui::Widget* label = panel->getChildByName(labelName);
    if (reward.mKind != 0) {
        CAppUIUtil::SetText(label, Decimal(reward.mNum).c_str());
        Show(label, false);
        SetBoxPicture(icon, reward.mKind);
        // The panel becomes one more entry of mBoxes, so the same states open it after the strip.
        mBoxes.push_back(panel);
        initInsideTreasure(panel, icon, reward);
    } else {
        Show(panel, false);
        Show(icon, false);
        Show(label, false);
        CAppUIUtil::SetText(label, "");
        if (icon) icon->setTouchEnabled(false);
    }
}

void CUIQuestReward::initInsideTreasure(eng::ui::Widget* box, eng::ui::Widget* icon,
                                        const tRewardData& reward) {
    if (!box) return;
    // Places the contents hidden where the closed icon sits. StateStartOpenEff later hides the
    // icon and finds the contents by kContentTag. Without an icon a 96 by 96 area centred on (48,
    // 48) is used.
    const tGetItem item = createItemList(reward);
    const eng::Size size = icon ? icon->getSize() : eng::Size(96.0f, 96.0f);
    const eng::Point position = icon ? icon->getPosition() : eng::Point(size.width / 2, size.height / 2);
    const int z = icon ? icon->getZOrder() : 0;
    eng::ui::Widget* content = nullptr;
    if (!IsCardId(reward.mRewardId)) {
        auto* image = eng::ui::ImageView::create();
        if (!item.mPicture.empty()) image->loadTexture(item.mPicture, eng::ui::TextureResType::Plist);
        const eng::Size natural = image->getSize();
        // Stretches the picture to the size of the icon: 128 wide on an icon of 96 gives a scale
        // of 0.75. The test avoids dividing by zero when no picture was loaded.
        if (natural.width > 0.0f && natural.height > 0.0f) {
            image->setScaleX(size.width / natural.width);
            image->setScaleY(size.height / natural.height);
        }
        // With the same anchor point, the same position puts the picture exactly over the icon.
        if (icon) image->setAnchorPoint(icon->getAnchorPoint());
        image->setPosition(position);
        image->setTouchEnabled(false);
        content = image;
        if (eng::ui::Widget* label = box->getChildByName("text_item")) {
            CAppUIUtil::SetText(label, std::to_string(static_cast<unsigned>(reward.mNum)).c_str());
            Show(label, false);
        }
    } else {
        CCard* card =
            CCard::createFromCardId(reward.mRewardId.c_str(),
                                    static_cast<unsigned>(std::max(item.mCardLevel, 0)), false, false, false);
        if (card) {
            card->SetReductionCardSize(size);
            card->SetCardPosition(position);
            card->setTouchEnables(false, false, false);
            card->setVisibles(true, false, false);
            content = card;
        } else {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "card %s cannot be shown",
                           reward.mRewardId.c_str());
        }
        if (eng::ui::Widget* label = box->getChildByName("text_item")) {
            // For a card mNum holds the level, not an amount, so the count is written as 1.
            CAppUIUtil::SetText(label, "1");
            Show(label, false);
        }
        const tCardParam* param = tCardParam::Find(reward.mRewardId.c_str());
        if (param && param->IsEvolutionItem()) {
            C5Rocks::trackEvent(kEvolutionCategory, kEvolutionAction, reward.mRewardId.c_str(),
                                kEvolutionLabel, 1);
        }
    }
    if (content) {
        content->setTag(kContentTag);
        content->setVisible(false);
        box->addChild(content, z);
    }
    setPriority(box);
}

CUIQuestReward::tGetItem CUIQuestReward::createItemList(const tRewardData& reward) {
    // The first entry for an id already totals all rewards with that id, so a repeat returns it
    // instead of adding a second one.
    for (const tGetItem& known : mItems) {
        if (known.mId == reward.mRewardId) return known;
    }
    tGetItem item;
    item.mId = reward.mRewardId;
    item.mIsNew = reward.mIsNew;
    const bool card = IsCardId(reward.mRewardId);
    if (!card) {
        if (const tItemParam* param = tItemParam::Find(reward.mRewardId.c_str())) {
            item.mPicture = std::string(param->Picture() ? param->Picture() : "") + ".png";
            item.mName = param->Name() ? param->Name() : "";
        } else {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "item %s has no master record",
                           reward.mRewardId.c_str());
        }
    } else {
        item.mPicture = reward.mRewardId;
        item.mIsCard = true;
        item.mCardLevel = reward.mNum;
    }
    auto add = [&](const tRewardData& other) {
        if (other.mRewardId != item.mId) return;
        // Items add their amounts, so 3 and 2 of one id make 5. Cards add 1 each because their
        // mNum is a level.
        item.mTotal += card ? 1 : other.mNum;
    };
    for (const tRewardData& other : mQuest->mRewardList) add(other);
    if (mQuest->mStarReward.mKind != 0) add(mQuest->mStarReward);
    if (mQuest->mHpReward.mKind != 0) add(mQuest->mHpReward);
    mItems.push_back(item);
    return item;
}

void CUIQuestReward::StateAppearTreasure() {
    DestroyLevelUpDialog();
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->forceZeroOpacity(true);
    mDialogChildCount = mResultDialog ? static_cast<int>(mResultDialog->getChildrenCount()) : 0;
    // Set before the slide starts, because CompFirstInner chooses the next state itself, at once
    // when there is no strip, and must not be overwritten.
    ChangeState(&CUIQuestReward::StateWait);
    eng::Node* inner = mStrip ? mStrip->getInnerContainer() : nullptr;
    if (!inner) {
        CompFirstInner();
        return;
    }
    inner->runAction(eng::Sequence::create(
        eng::MoveBy::create(kStripMoveSeconds, eng::Point(-mStrip->getSize().width, 0.0f)),
        eng::CallFunc::create([this] { CompFirstInner(); })));
}

void CUIQuestReward::CompFirstInner() {
    mSecondTimer = 0.0f;
    ChangeState(&CUIQuestReward::StateTreasureOpenInit);
}

void CUIQuestReward::CompNextInner() {
    mSecondTimer = 0.0f;
    // Goes past StateTreasureOpen, which has already counted this box's width and its place on the
    // page; running it again would count the box twice.
    ChangeState(&CUIQuestReward::StateStartOpenEff);
}

void CUIQuestReward::StateTreasureOpenInit() {
    // Head of the box loop. The states after it index mBoxes without a check, so the end must be
    // caught here, including the case of no boxes at all.
    if (mBoxIndex >= static_cast<int>(mBoxes.size())) {
        mSecondTimer = 0.0f;
        ChangeState(&CUIQuestReward::StateLobiCheck);
        return;
    }
    if (mButton) mButton->setTouchEnabled(true);
    ChangeState(&CUIQuestReward::StateTreasureOpen);
}

void CUIQuestReward::StateTreasureOpen() {
    eng::ui::Widget* box = mBoxes[static_cast<size_t>(mBoxIndex)];
    const float width = box->getSize().width;
    mStripWidthSoFar += width;
    const float stripWidth = mStrip ? mStrip->getSize().width : 0.0f;
    // Scrolls once the next box no longer fits. With a strip of 500 and boxes of 100, five boxes
    // reach 500 and stay; the sixth makes 600, so the content moves by 100 - 600 = -500 and the
    // sum restarts at 100. The HP and star panels lie outside the strip and do not scroll it.
    if (mBoxIndex < mRewardCount && mStripWidthSoFar > stripWidth && mStrip) {
        mStrip->getInnerContainer()->runAction(eng::Sequence::create(
            eng::MoveBy::create(kStripMoveSeconds, eng::Point(width - mStripWidthSoFar, 0.0f)),
            eng::CallFunc::create([this] { CompNextInner(); })));
        mStripWidthSoFar = width;
        ChangeState(&CUIQuestReward::StateWait);
    } else {
        ChangeState(&CUIQuestReward::StateStartOpenEff);
    }
    ++mPageOpened;
}

void CUIQuestReward::StateStartOpenEff() {
    eng::ui::Widget* box = mBoxes[static_cast<size_t>(mBoxIndex)];
    eng::ui::Widget* icon = ClosedIcon(box);
    Show(icon, false);
    mSecondTimer = 0.0f;
    mSecondCap = kBoxInterval;
    if (icon && mResultDialog) {
        const eng::Point world = icon->convertToWorldSpaceAR(eng::Point(0.0f, 0.0f));
        for (const char* file : kBoxParticles) {
            eng::ParticleSystem* particle = eng::ParticleSystem::create(file);
            if (!particle) {
                eng::LogTagged(eng::LogLevel::Error, kLogTag, "no particle %s", file);
                continue;
            }
            // The particles are children of the dialog, so the icon's world position is converted
            // into the dialog's coordinates.
            particle->setPosition(mResultDialog->convertToNodeSpace(world));
            particle->setAutoRemoveOnFinish(true);
            mResultDialog->addChild(particle);
        }
    }
    if (mSkip) {
        ChangeState(&CUIQuestReward::StateNewCommerInit);
    } else if (mPageOpened == mBoxesPerPage) {
        // Gives a full page a longer look before it scrolls away. The cap has to rise with it,
        // since at kBoxInterval the timer would stop short of what StateWaitParticle waits for.
        mSecondCap = kPagePause;
        mPageOpened = 0;
        ChangeState(&CUIQuestReward::StateWaitParticle);
    } else {
        ChangeState(&CUIQuestReward::StateTreasureOpenEffProgress);
    }
    Show(CountLabel(box), true);
    // There is no tagged child when a card could not be created; the box then opens without
    // contents.
    if (eng::ui::Widget* content = box->findChildByTag(kContentTag)) content->setVisible(true);
    CAppSound::PlaySE(kSoundOpenBox, false);
}

void CUIQuestReward::StateTreasureOpenEffProgress() {
    // A tap during the wait ends it at once, except on the first box of each later page, which
    // keeps its full kBoxInterval: with 5 per page, boxes 5 and 10.
    const bool pageEnd = mBoxIndex != 0 && mBoxIndex % mBoxesPerPage == 0;
    if ((!mSkip || pageEnd) && mSecondTimer < kBoxInterval) return;
    ChangeState(&CUIQuestReward::StateNewCommerInit);
}

void CUIQuestReward::StateWaitParticle() {
    if (mSecondTimer < kPagePause) return;
    ChangeState(&CUIQuestReward::StateNewCommerInit);
}

const tRewardData* CUIQuestReward::RewardOfBox(int index) const {
    // Strip boxes stand in the order of mRewardList, so the index serves both. Null tells the
    // caller that the box is a special panel.
    if (index >= 0 && index < mRewardCount) return &mQuest->mRewardList[static_cast<size_t>(index)];
    return nullptr;
}

void CUIQuestReward::OpenCardDetail(const std::string& id, int32_t level) {
    // Recorded before the scene opens, so a later box with the same card does not show the detail
    // again.
    mShownCards.push_back(id);
    // StateNewCommer waits for this flag, so a value left from before must not end the wait early.
    mNext = false;
    auto* data = CMenuCharactorDetail::CDetailData::create(id, static_cast<uint32_t>(std::max(level, 0)),
                                                           nullptr, false, true, 1, 1);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kDetailScene, data, true);
    ChangeState(&CUIQuestReward::StateNewCommer);
}

void CUIQuestReward::StateNewCommerInit() {
    if (mButton) mButton->setTouchEnabled(false);
    if (const tRewardData* reward = RewardOfBox(mBoxIndex)) {
        if (reward->mIsNew && !isDetailFinished(reward->mRewardId)) {
            OpenCardDetail(reward->mRewardId, reward->mNum);
            return;
        }
    } else if (mBoxIndex == mRewardCount) {
        const tRewardData& hp = mQuest->mHpReward;
        const tRewardData& star = mQuest->mStarReward;
        if (!isDetailFinished(hp.mRewardId) && !isDetailFinished(star.mRewardId)) {
            if (hp.mKind != 0 && hp.mIsNew) {
                OpenCardDetail(hp.mRewardId, hp.mNum);
                return;
            }
            if (star.mKind != 0 && star.mIsNew) {
                OpenCardDetail(star.mRewardId, star.mNum);
                return;
            }
        }
    }
    // mBoxIndex goes up once per box: here when there is nothing to show, otherwise in
    // StateNewCommer after the detail.
    ++mBoxIndex;
    ChangeState(&CUIQuestReward::StateTreasureOpenInit);
}

void CUIQuestReward::StateNewCommer() {
    if (!mNext) return;
    mNext = false;
    ++mBoxIndex;
    ChangeState(&CUIQuestReward::StateTreasureOpenInit);
}

// True from the moment a detail is opened, not when it closes, because OpenCardDetail records the
// id first.
bool CUIQuestReward::isDetailFinished(const std::string& id) const {
    return std::find(mShownCards.begin(), mShownCards.end(), id) != mShownCards.end();
}
