// The card detail pop-up "characarddetail" over any screen: one card's picture and figures, and its
// lock star, which toggles the owned card's lock when the opener allows it; closing marks the card box
// as changed when the lock differs from the one at opening. Also its parameter object (an owned card,
// or a card id with its levels). Lives inside its scene. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUICharaCardDetail;
class tUserCardOne;

class CMenuCharactorDetail : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kSceneKey = "characarddetail";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    class CDetailData : public eng::Ref {
    public:
        // Autoreleased. With `userCard` the panel is built from it and shows its lock button (enabled by
        // `lockButton`); without, from the id and the levels, with no lock button.
        static CDetailData* create(const std::string& cardId, uint32_t level, tUserCardOne* userCard,
                                   bool lockButton, bool isNew, uint32_t skillLevel, uint32_t passiveLevel);

        std::string mCardId;
        uint32_t mLevel = 0;
        tUserCardOne* mUserCard = nullptr;
        uint8_t mLockButton = 0;
        uint8_t mIsNew = 0;
        uint32_t mSkillLevel = 0;
        uint32_t mPassiveLevel = 0;
    };

    CMenuCharactorDetail() = default;
    ~CMenuCharactorDetail() override;
    // Null (logged) without data or when the detail dialog cannot be made.
    static CMenuCharactorDetail* create(CDetailData* data);
    bool init(CDetailData* data);
    const char* GetClassName() const { return "CMenuCharactorDetail"; }

    // "push_lock" toggles the lock when it may change; "CLOSE" marks a changed lock and pops the scene.
    void callbackMenu(const char* command) override;
    // Ignored while the dialog opens.
    void KeyBackClicked();
    void Terminate();

    // The data it was made from.
    const CDetailData* GetInitData() const { return mData; }
    CUICharaCardDetail* GetPanel() const { return mPanel; }

private:
    CDetailData* mData = nullptr;
    CUICharaCardDetail* mPanel = nullptr;
    bool mLockAtOpen = false;
    bool mClosing = false;
};
