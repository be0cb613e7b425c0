// The card detail pop-up: its scene key and its parameter object (an owned card, or a card id with its
// levels). A stand-in until the screen is built with the card menus: it shows its class name and records
// what the scenes call on it (CStandInScreen).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class tUserCardOne;

class CMenuCharactorDetail : public CStandInScreen {
public:
    static constexpr const char* kSceneKey = "characarddetail";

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

    CMenuCharactorDetail() : CStandInScreen("CMenuCharactorDetail") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuCharactorDetail* create(CDetailData* data) {
        return CreateStandIn<CMenuCharactorDetail>(data);
    }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    // The data it was made from; null when none.
    const CDetailData* GetInitData() const { return static_cast<const CDetailData*>(GetKeptData()); }
};
