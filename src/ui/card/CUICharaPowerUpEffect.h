// The power-up result dialog: the card with its name, level, experience bar and figures, the skill and
// passive lines for levels that changed, the skip / OK button, the level-up flash and the success
// banner held on its last frame. Reports "finishoepn" (opened) and "OK" to its delegate. Main thread
// only.
#pragma once

#include <string>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CCard;
class CEffectParticlePlayer;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace eng

// Owns its dialog and holds a reference of its own on the card and on each effect it plays;
// Terminate gives all of them back.
class CUICharaPowerUpEffect : public CWidgetBase {
public:
    static constexpr int kDialogType = 19;
    // Indexed by position in Init: 0 is the skip button, 1 the button that holds the card.
    static constexpr const char* kButtonNames[] = {"button_1", "button_icon"};
    enum nLabel : int { kTextButton = 0, kTextLevel, kTextExp, kTextNeed, kTextTitle, kText1, kLabelNum };
    // Same order as nLabel, since Init uses one index for both.
    static constexpr const char* kLabelNames[kLabelNum] = {"text_button_1", "text_lv_0",  "text_exp_0",
                                                           "text_exp_1",    "text_title", "text_1"};
    // Sent to the delegate exactly as spelled here, so a change has to be made on both sides.
    static constexpr const char* kWordOpened = "finishoepn";
    static constexpr const char* kWordOk = "OK";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSkipText = "スキップ";
    static constexpr const char* kMessageFormat = "%s\n  ATK %d\n";
    static constexpr const char* kSkillFormat = "%s\n  %s → %s\n";
    static constexpr const char* kLevelUpEffect = "ef972_00";
    static constexpr const char* kSuccessEffectFormat = "ef972_%02d";
    // Highest success type; SetSuccessType lowers anything above it to this, so 7 becomes 2.
    static constexpr int kSuccessMax = 2;

    static CUICharaPowerUpEffect* create(CUIDelegate* delegate);
    ~CUICharaPowerUpEffect() override;
    // False when the dialog cannot be made; create then releases the panel.
    bool Init(CUIDelegate* delegate);
    void Terminate();

    void SetCard(CCard* card);
    void SetLevel(bool atMax, unsigned level);
    void SetExp(unsigned exp, unsigned need);
    void SetSuccessType(unsigned type);
    // Needs the card from SetCard and does nothing without it. The line is only stored here;
    // SetLevel puts it on screen.
    void SetSkillLevel(unsigned before, unsigned after, unsigned max);
    void SetPassiveLevel(unsigned before, unsigned after, unsigned max);
    // Replaces the kSkipText that Init writes; a null text leaves the label alone.
    void SetButtonLabel(const char* text);
    void PlayLevelUpEffect();
    void PlaySuccessTypeEffect();
    void RemoveEffect();
    void CallbaclkWindowOpenEnd();
    void CallbackReleaseButtonSkip(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Widget* GetLabel(int i) const { return i >= 0 && i < kLabelNum ? mLabels[i] : nullptr; }
    eng::ui::Widget* GetBar() const { return mBar; }
    eng::ui::Button* GetButton() const { return mButton; }
    unsigned GetSuccessType() const { return mSuccessType; }
    CEffectParticlePlayer* GetLevelUpEffect() const { return mLevelUpEffect; }
    CEffectParticlePlayer* GetSuccessEffect() const { return mSuccessEffect; }
    // Level-up effects played so far.
    unsigned GetLevelUpCount() const { return mLevelUpCount; }

private:
    CEffectParticlePlayer* Play(const char* name);

    CUIDelegate* mDelegate = nullptr;
    unsigned mSuccessType = 0;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Button* mButton = nullptr;
    eng::ui::Button* mCardButton = nullptr;
    // Filled by Init in nLabel order; an entry is null when the dialog lacks that widget.
    eng::ui::Widget* mLabels[kLabelNum] = {};
    eng::ui::Widget* mBar = nullptr;
    // Retained by SetCard and released when another card replaces it or in Terminate.
    CCard* mCard = nullptr;
    std::string mSkillLine;
    std::string mPassiveLine;
    // Set with the matching line and not cleared afterwards, so a stored line stays part of every
    // later SetLevel text.
    bool mHasSkillLine = false;
    bool mHasPassiveLine = false;
    unsigned mLevel = 0;
    // Both effects are null while none is held; otherwise each carries the reference that Play
    // took.
    CEffectParticlePlayer* mLevelUpEffect = nullptr;
    CEffectParticlePlayer* mSuccessEffect = nullptr;
    unsigned mLevelUpCount = 0;
};
