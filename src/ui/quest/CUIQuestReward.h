// The quest result panel: one timed sequence run by a state machine, one state per frame. The gold,
// HP and star count-up with their rank pictures; the experience count-up level by level with a rank-up
// dialog per level gained; then the treasure strip, whose boxes open one after another (a new card
// shows its detail first). Also the list of obtained items. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class CAppModalUI2;
class CAppCharaCardDeckUtil;
class CAppScrollViewSlider;
class tQuestGameData;
struct tRewardData;
namespace eng {
class Ref;
namespace ui {
class Button;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace eng

// A state either does its work and calls ChangeState, or it is empty and waits for a button
// handler to call it. Widgets and dialogs are held as plain pointers that may be null, so code
// using them has to cope with a layout or a dialog that failed to load.
class CUIQuestReward : public eng::Node {
public:
    // One row of the obtained list. StateListInit reads mId first: a card row takes its name from
    // the card master and ignores mName, while gold and pirate points print their amount in place
    // of a name.
    struct tGetItem {
        std::string mId;
        // A frame in a loaded atlas, used for rows that are not cards. When empty, the row keeps
        // the picture of the layout's template.
        std::string mPicture;
        std::string mName;
        bool mIsCard = false;
        bool mIsNew = false;
        // Printed through an unsigned format after clamping, so -1 shows as 0.
        int32_t mTotal = 0;
        // Used for card rows when the card picture is made; a negative level is passed as 0.
        int32_t mCardLevel = 0;
    };
    struct tParticle {
        const char* mFile;
        eng::Point mPosition;
    };
    using State = void (CUIQuestReward::*)();

    static constexpr int kResultDialog = 39;
    static constexpr int kLevelUpDialog = 58;
    static constexpr int kStateStackSize = 8;
    static constexpr int kMaxLevel = 200;
    static constexpr int kContentTag = 1;
    static constexpr const char* kSkipText = "スキップ";
    static constexpr const char* kLevelUpTitle = "ランクアップ";
    static constexpr const char* kLevelUpClose = "確認";
    static constexpr const char* kLevelUpLv = "ランク\t\t\t\t\t:%d -> %d\n";
    static constexpr const char* kLevelUpAp = "スタミナ上限アップ\t\t:%d -> %d\n";
    static constexpr const char* kLevelUpFriend = "フレンド上限アップ\t\t:%d -> %d\n";
    static constexpr const char* kLevelUpHealAp = "スタミナが全回復した！";
    static constexpr const char* kLevelUpReward = "%s　×%d\n";
    // The number is padded to two digits: 3 gives res_rank03.png.
    static constexpr const char* kRankFrame = "res_rank%02d.png";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCountUp = "Sound/se/SE_COUNTUP_POINT.mp3";
    static constexpr const char* kSoundOpenBox = "Sound/se/SE_OPEN_PARTSBOX.mp3";
    static constexpr const char* kLevelUpEffect = "ef971_00";
    static constexpr const char* kBoxParticles[2] = {"particl/pe50_00a.plist", "particl/pe50_00b.plist"};
    static constexpr const char* kDetailScene = "characarddetail";
    static constexpr int kTreasureBoxKinds = 7;
    static const char* const gTreasureBox[kTreasureBoxKinds];
    static const tParticle mParticleInfo[3];
    static constexpr int kPostDialog = 64;
    static constexpr int kListDialog = 40;
    static constexpr int kReachDialog = 69;
    // The limit is inclusive: StateLobiCheck offers the post at 0.2 on mSecondTimer and passes it
    // by at 0.21.
    static constexpr float kPostTimerLimit = 0.2f;
    static constexpr const char* kNextText = "次へ";
    static constexpr const char* kListTitle = "獲得アイテム";
    static constexpr const char* kGetNum = "×%u";
    static constexpr const char* kGetGold = "%uゴールド";
    static constexpr const char* kGetPiratePoints = "海賊P %u";
    static constexpr const char* kArrivalPoints = "海賊P %d達成！";
    // Has no place for a count, for cards and parts. It still goes through the helper that passes
    // one, and printf ignores the surplus argument.
    static constexpr const char* kArrivalReward = "%s GET!";
    static constexpr const char* kArrivalGold = "%uゴールド GET!";
    static constexpr const char* kArrivalItem = "%s×%u GET!";
    static constexpr const char* kArrivalOk = "OK";
    static constexpr const char* kShareTitle = "%s・%s";
    // Shows the order of the three members, party, stage and result. BuildShareMeta joins them
    // itself, so a change here does not alter the text it returns.
    static constexpr const char* kShareMeta = "{%s,%s,%s}";
    static constexpr const char* kShareClear = "クリア";
    static constexpr const char* kShareNoContinue = "ノーコン";
    // Compared with the whole id, unlike the card and part marks of the reach arrivals, which are
    // searched for inside it.
    static constexpr const char* kGoldId = "it0000";
    static constexpr const char* kPiratePointsId = "it0028";
    static constexpr const char* kLobiScene = "menutolobiscene";
    static constexpr const char* kFriendRequestScene = "menuetcfriendrequestscene";
    static constexpr const char* kTutorialScene = "Tutorial";
    static constexpr const char* kFirstNameScene = "menufirstnameinpput";

    CUIQuestReward() = default;
    ~CUIQuestReward() override;
    const char* GetClassName() const { return "CUIQuestReward"; }
    bool init() override;
    void update(float dt) override;
    void terminate();

    // The scene became the top again (a detail page closed).
    void NextState() { mNext = true; }
    void toSkip(eng::Ref* sender);
    void ApperModalWindow();
    void ApperLevelModalWindow();
    void CloseLvUpDialog(eng::Ref* sender);
    void CompFirstInner();
    void CompNextInner();
    bool isDetailFinished(const std::string& id) const;

    // States.
    void StateGoldRankProgress();
    void StateExpStart();
    void StateExpProgress();
    void StateLevelUpDialog();
    void StateAppearTreasure();
    void StateWait() {}
    void StateTreasureOpenInit();
    void StateTreasureOpen();
    void StateStartOpenEff();
    void StateTreasureOpenEffProgress();
    void StateWaitParticle();
    void StateNewCommerInit();
    void StateNewCommer();
    // The follow-ups after the boxes: the recording post offer, the obtained list, the reach arrivals,
    // the helper's friend request, the result tutorial and the wipe out.
    void StateLobiCheck();
    // Empty: toPost or toPostClose ends it.
    void StateLobi() {}
    // All ways out of the post offer meet here, including the one where no offer was made, so the
    // button is handed to toNext in one place.
    void StateLobiEnd();
    // Empty: the panel rests here with the strip scrollable until toNext is called.
    void StateOpenEnd() {}
    void StateListInit();
    // Empty: the list's button ends it through PvpReward.
    void StateListProgress() {}
    // Head of the arrivals loop: it removes the dialog of the previous arrival, then StateIsPVP
    // shows the next one or leaves the loop.
    void StatePVPEnd();
    void StateIsPVP();
    // Empty: PvpReward leads back to StatePVPEnd, which closes the loop.
    void StatePVPProgress() {}
    void StateIsFriendRequest();
    void StateFriendRequest();
    void StateIsGuide();
    void StateGuide();
    void StateStartFade();
    // Empty and last: the fade's callback, not a state, carries on from here.
    void StateEnd() {}
    void toPost(eng::Ref* sender);
    void toPostClose(eng::Ref* sender);
    void toNext(eng::Ref* sender);
    // Serves both the list's button and the button of each reach dialog, since both continue at
    // StatePVPEnd.
    void PvpReward(eng::Ref* sender);
    void CompleteFade();
    // The post's title "<quest>・<rank>" and its meta text, one JSON object.
    std::string ShareTitle() const;
    std::string ShareMeta() const;
    // The meta text of a party's card names, a stage name and whether a continue was used; every name
    // escaped as a JSON string.
    static std::string BuildShareMeta(const std::vector<std::string>& party, const char* stage,
                                      bool continued);

    // For tests and screenshots.
    State GetState() const { return mState; }
    CAppModalUI2* GetResultDialog() const { return mResultDialog; }
    CAppModalUI2* GetLevelUpDialog() const { return mLevelUpDialog; }
    eng::ui::ScrollView* GetStrip() const { return mStrip; }
    const std::vector<eng::ui::Widget*>& GetBoxes() const { return mBoxes; }
    const std::vector<tGetItem>& GetItems() const { return mItems; }
    int GetBoxIndex() const { return mBoxIndex; }
    int GetBoxesPerPage() const { return mBoxesPerPage; }
    int GetLevel() const { return mCountedLevel; }
    int GetExp() const { return mCountedExp; }
    int GetHpPercent() const { return mHpPercent; }
    bool IsSkip() const { return mSkip; }
    bool IsNext() const { return mNext; }
    // The dialog's children when the strip came in (the box particles add to them).
    int GetDialogChildCount() const { return mDialogChildCount; }
    CAppModalUI2* GetPostDialog() const { return mPostDialog; }
    CAppModalUI2* GetListDialog() const { return mListDialog; }
    CAppModalUI2* GetReachDialog() const { return mReachDialog; }
    int GetReachIndex() const { return mReachIndex; }

private:
    void ChangeState(State state);
    eng::ui::Widget* Find(const char* name) const;
    void initExpTex(int level, int exp, int next);
    void initHpRank();
    void initStarRank();
    void initTreasure();
    void initSpecialTreasure(const tRewardData& reward, const char* panel, const char* icon,
                             const char* label);
    void initInsideTreasure(eng::ui::Widget* box, eng::ui::Widget* icon, const tRewardData& reward);
    tGetItem createItemList(const tRewardData& reward);
    void DestroyLevelUpDialog();
    const tRewardData* RewardOfBox(int index) const;
    void OpenCardDetail(const std::string& id, int32_t level);

    State mStates[kStateStackSize] = {};
    int mStateTop = 0;
    State mState = nullptr;
    std::vector<eng::ui::Widget*> mBoxes;
    tQuestGameData* mQuest = nullptr;
    // The level and experience being counted.
    int32_t mCountedLevel = 0;
    int32_t mCountedExp = 0;
    CAppModalUI2* mResultDialog = nullptr;
    CAppModalUI2* mLevelUpDialog = nullptr;
    eng::ui::ScrollView* mStrip = nullptr;
    // The result dialog's main button. StateLobiEnd points its release event at toNext and makes
    // it touchable again.
    eng::ui::Button* mButton = nullptr;
    // Source of the party names in the share text. When null, the party is written as an empty
    // array.
    CAppCharaCardDeckUtil* mDecks = nullptr;
    int32_t mLastApMax = 0;
    int32_t mLastLevel = 0;
    int32_t mLastFriendMax = 0;
    // When true, StateIsGuide goes straight to the fade, whatever the tutorial table says for the
    // quest.
    bool mQuestCleared = false;
    std::vector<std::string> mShownCards;
    float mStepTimer = 0.0f;
    int32_t mStep = 0;
    int32_t mNextExp = 0;
    int32_t mExpLeft = 0;
    int mBoxIndex = 0;
    bool mSkip = false;
    // Raised by NextState and consumed by StateFriendRequest and StateGuide. It is cleared before
    // another scene is opened, because a leftover true would end the wait on the first frame.
    bool mNext = false;
    float mStripWidthSoFar = 0.0f;
    float mSecondCap = 0.0f;
    float mSecondTimer = 0.0f;
    int mPageOpened = 0;
    int mLevelUpRewardIndex = 0;
    int mBoxesPerPage = 1;
    int mSoundFrames = 0;
    int mHpPercent = 0;
    // Baseline for StateLobiCheck, which holds the sequence while the dialog has more children
    // than this.
    int mDialogChildCount = 0;
    int mRewardCount = 0;
    unsigned mEffectHandle = 0;
    bool mHasEffect = false;
    std::vector<tGetItem> mItems;
    // The follow-ups'.
    void DestroyFollowUps();
    // Takes the pointer by reference so that the member itself becomes null and a second call does
    // nothing.
    void DestroyDialog(CAppModalUI2*& dialog);
    CAppModalUI2* mPostDialog = nullptr;
    CAppModalUI2* mListDialog = nullptr;
    CAppModalUI2* mReachDialog = nullptr;
    // Holds a reference of its own, taken in StateListInit and given back in DestroyFollowUps.
    CAppScrollViewSlider* mListSlider = nullptr;
    // Index of the next arrival to show, not of the one on screen: while the first dialog is open
    // it is already 1.
    int mReachIndex = 0;
};
