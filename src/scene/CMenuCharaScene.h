// The card scene file group: the character menu, deck editing, power-up, evolve and sale with their
// confirm, effect and result steps, the parting gift and the card detail pop-up. The power-up and sale
// requests keep the card ids of their material cards from the moment their key is entered, and the
// evolve request keeps the evolve effect's data; their success reports money and evolve items.
#pragma once

#include <array>
#include <string>

#include "data/tUserCard.h"
#include "menu/card/CMenuCharaCardEvolve.h"
#include "menu/card/CMenuCharaCardPowerUp.h"
#include "menu/card/CMenuCharaCardSale.h"
#include "menu/card/CMenuCharaEvolveComplete.h"
#include "menu/card/CMenuCharaEvolveConfirm.h"
#include "menu/card/CMenuCharaEvolveEffect.h"
#include "menu/card/CMenuCharaPartingGift.h"
#include "menu/card/CMenuCharaPowerUpConfirm.h"
#include "menu/card/CMenuCharaPowerUpEffect.h"
#include "menu/card/CMenuCharaSaleComplete.h"
#include "menu/card/CMenuCharaSaleConfirm.h"
#include "menu/card/CMenuCharacter.h"
#include "menu/card/CMenuCharactorDetail.h"
#include "menu/card/CMenuDeckEdit.h"
#include "network/CNetworkSceneBase.h"
#include "scene/THostMakers.h"
#include "scene/THostScene.h"

// The card selection screens: re-entry with a parameter rebuilds the card list, without one it redraws
// the selection marks only; the back key goes to the screen.
template <class C>
class TCardSelectScene
    : public THostScene<C, tPlainController<C>, eKeep::kKept, nullptr, &C::KeyBackClicked> {
public:
    void ReInitialize(eng::Ref* param) override {
        CHostSceneBase::ReInitialize(param);
        C* controller = this->mController;
        if (!controller) return;
        if (param) {
            controller->RefreshCard();
        } else {
            controller->RefreshCardMark();
        }
    }
};

class CMenuCharaScene : public THostScene<CMenuCharacter> {
public:
    static constexpr char kSceneKey[] = "menuchara";
};

class CMenuDeckEditScene : public TCardSelectScene<CMenuDeckEdit> {
public:
    static constexpr char kSceneKey[] = "menucharadecklist";
};

class CMenuCharaCardUpdateDeckNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menucharaupdatedeck_t";
};

class CMenuCharaCardUpdateDeckSelectNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menucharaupdatedeckselect_t";
};

class CMenuCharaCardPowerUpScene : public TCardSelectScene<CMenuCharaCardPowerUp> {
public:
    static constexpr char kSceneKey[] = "menucharacardpowerup";
};

class CMenuCharaCardPowerUpConfirmScene
    : public THostScene<CMenuCharaPowerUpConfirm, tPlainController<CMenuCharaPowerUpConfirm>, eKeep::kKept,
                        nullptr, &CMenuCharaPowerUpConfirm::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menucharacardpowerupconfirm";
};

// The request of a power-up or a sale, which keeps the master card ids of the cards in the ten
// material slots of the selection, taken when the key is entered (before the cards are consumed or
// sold): id i is the card of slot i, empty for an empty slot or a serial the player does not own.
class CMenuCharaCardMaterialNetworkScene : public CNetworkSceneBase {
public:
    static constexpr int kSlotNum = tCompositeData::kFoodNum;

    CMenuCharaCardMaterialNetworkScene();

    const std::array<std::string, kSlotNum>& GetCardIds() const { return mCardId; }

protected:
    // One "使用" event per kept evolve-item card, in slot order.
    void TrackEvolveItemsUsed(const char* reason) const;

    std::array<std::string, kSlotNum> mCardId;
};

class CMenuCharaCardPoewrUpNetworkScene : public CMenuCharaCardMaterialNetworkScene {
public:
    static constexpr char kSceneKey[] = "menucharacardpowerupeffect_t";
    static constexpr const char* kMoneyReason = "強化合成";
    static constexpr const char* kItemReason = "キャラ強化";

    // The money spent and the evolve items used, then the base's moving on.
    void NetworkSuccess() override;
};

class CMenuCharaCardPoewrUpEffectScene
    : public THostScene<CMenuCharaPowerUpEffect, tPlainController<CMenuCharaPowerUpEffect>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menucharacardpowerupeffect";
};

class CMenuCharaCardEvolveScene : public TCardSelectScene<CMenuCharaCardEvolve> {
public:
    static constexpr char kSceneKey[] = "menucharacardevolve";
};

class CMenuCharaCardEvolveConfirmScene
    : public THostScene<CMenuCharaEvolveConfirm, tPlainController<CMenuCharaEvolveConfirm>, eKeep::kKept,
                        nullptr, &CMenuCharaEvolveConfirm::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menucharacardevolveconfirm";
};

// The evolve request: it runs only with a parameter (the evolve effect's data, which goes on to the
// effect screen) and reports the evolve materials named in it.
class CMenuCharaCardEvolveNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menucharacardevolveeffect_t";
    static constexpr const char* kMoneyReason = "進化合成";
    static constexpr const char* kItemReason = "キャラ進化";

    // Without a parameter nothing is sent and the scene pops itself on its next frame (the scene
    // manager does not look at the result). A parameter of another class is sent and reported as none.
    bool Initialize(eng::Ref* param) override;
    // A refused scene uncovered again tries its pop again.
    void ReInitialize(eng::Ref* param) override;
    // The money spent and the evolve items used, then the base's moving on.
    void NetworkSuccess() override;

    bool IsRefused() const { return mRefused; }
    // The kept data; null until Initialize, or when the parameter was of another class. Not owned: the
    // base holds the same object as its parameter.
    CMenuCharaEvolveEffect::CInitializeData* GetEvolveData() const { return mEvolveData; }

private:
    void PopRefused(float dt);

    CMenuCharaEvolveEffect::CInitializeData* mEvolveData = nullptr;
    bool mRefused = false;
};

class CMenuCharaCardEvolveEffectScene
    : public THostScene<
          CMenuCharaEvolveEffect,
          tControllerNeedingData<CMenuCharaEvolveEffect, CMenuCharaEvolveEffect::CInitializeData>,
          eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menucharacardevolveeffect";
};

class CMenuCharaCardEvolveCompleteScene
    : public THostScene<CMenuCharaEvolveComplete, tPlainController<CMenuCharaEvolveComplete>,
                        eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menucharacardevolvecomplete";
};

class CMenuCharaCardSaleScene : public TCardSelectScene<CMenuCharaCardSale> {
public:
    static constexpr char kSceneKey[] = "menucharacardsale";
};

class CMenuCharaCardSaleConfirmScene
    : public THostScene<CMenuCharaSaleConfirm, tPlainController<CMenuCharaSaleConfirm>, eKeep::kKept, nullptr,
                        &CMenuCharaSaleConfirm::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menucharacardsaleconfirm";
};

class CMenuCharaCardSaleNetworkScene : public CMenuCharaCardMaterialNetworkScene {
public:
    static constexpr char kSceneKey[] = "menucharacardsalecomplete_t";
    static constexpr const char* kItemReason = "キャラ売却";

    // The evolve items sold (a sale spends no money), then the base's moving on.
    void NetworkSuccess() override;
};

class CMenuCharaCardSaleCompleteScene : public THostScene<CMenuCharaSaleComplete> {
public:
    static constexpr char kSceneKey[] = "menucharacardsalecomplete";
};

class CMenuCharaCardPartingGiftScene : public THostScene<CMenuCharaPartingGift> {
public:
    static constexpr char kSceneKey[] = "menucharacardpartinggift";
};

class CCharaCardDetailScene
    : public THostScene<CMenuCharactorDetail,
                        tControllerOnlyWithData<CMenuCharactorDetail, CMenuCharactorDetail::CDetailData>,
                        eKeep::kKept, nullptr, &CMenuCharactorDetail::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "characarddetail";
};
