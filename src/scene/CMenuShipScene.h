// The ship scene file group: the ship menu, the part orders with their receive dialog and the
// finish-early confirm, the ship-base extension (its conditions, its purchase and the notice that it
// opened) and the notice of the locked ship menu. The ship-base purchase keeps the master record of the
// base it buys from the moment its key is entered and reports that base's price on success.
#pragma once

#include "data/tShipbaseParam.h"
#include "menu/ship/CMenuShip.h"
#include "menu/ship/CMenuShipCondition.h"
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"
#include "menu/ship/CMenuShipPartsReceiveList.h"
#include "menu/ship/CMenuShipPartsShortOfTime.h"
#include "menu/ship/CMenuShipPartsShortOfTimeComplete.h"
#include "menu/ship/CMenuShipPowerUpBuy.h"
#include "menu/ship/CMenuShipPowerUpCondition.h"
#include "menu/ship/CMenuShipPowerUpNewOpen.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "scene/THostMakers.h"
#include "scene/THostScene.h"

class CMenuShipScene
    : public THostScene<CMenuShip, tPlainController<CMenuShip>, eKeep::kKept, &CMenuShip::RefreshUI> {
public:
    static constexpr char kSceneKey[] = "menuship";
};

class CMenuShipPartsReceiveListScene
    : public THostScene<CMenuShipPartsReceiveList, tPlainController<CMenuShipPartsReceiveList>, eKeep::kKept,
                        &CMenuShipPartsReceiveList::RefreshList, &CMenuShipPartsListBase::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menushippartsreceivelist";
};

// Without its data the detail stays empty; with data it cannot show (no such order or part) it goes.
struct tShipPartsDetailMaker {
    static CMenuShipPartsReceiveConfirm* Make(CHostSceneBase& scene, eng::Ref* param) {
        auto* data = dynamic_cast<CMenuShipPartsReceiveConfirm::CInitData*>(param);
        if (!data) return nullptr;
        CMenuShipPartsReceiveConfirm* screen = CMenuShipPartsReceiveConfirm::create(data);
        if (!screen) scene.Refuse("the part or its order cannot be shown");
        return screen;
    }
};

class CMenuShipPartsReceiveConfirmScene
    : public THostScene<CMenuShipPartsReceiveConfirm, tShipPartsDetailMaker, eKeep::kKept, nullptr,
                        &CMenuShipPartsReceiveConfirm::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menushippartsreceiveconfirm";
};

class CMenuShipPartsReceiveNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menushippartsreceivenetwork_t";
};

class CMenuShipPartsShortOfTimeScene
    : public THostScene<CMenuShipPartsShortOfTime, tPlainController<CMenuShipPartsShortOfTime>, eKeep::kKept,
                        nullptr, &CMenuShipPartsShortOfTime::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menushippartsshortoftime";
};

class CMenuShipPartsShortOfTimeNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menushippartsshortoftimecomplete_t";
};

class CMenuShipPartsShortOfTimeCompleteScene
    : public THostScene<CMenuShipPartsShortOfTimeComplete,
                        tPlainController<CMenuShipPartsShortOfTimeComplete>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menushippartsshortoftimecomplete";
};

class CMenuShipPowerUpConditionScene : public THostScene<CMenuShipPowerUpCondition> {
public:
    static constexpr char kSceneKey[] = "menushippowerupcondition";
};

class CMenuShipPowerUpBuyScene
    : public THostScene<CMenuShipPowerUpBuy, tPlainController<CMenuShipPowerUpBuy>, eKeep::kKept, nullptr,
                        &CMenuShipPowerUpBuy::CallbackReleaseButton_Cancel> {
public:
    static constexpr char kSceneKey[] = "menushippowerupbuy";
};

class CMenuShipPowerUpBuyNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menushippowerupbuy_t";
    static constexpr const char* kMoneyReason = "船体増築";

    // Keeps the base that follows the player's current one, before the purchase makes it current.
    CMenuShipPowerUpBuyNetworkScene();
    // That base's price as money spent (nothing without one), then the kind's success.
    void NetworkSuccess() override;

    // The kept record (master data, which outlives every scene); null when there was no next base.
    const tShipbaseParam* GetNextBase() const { return mNextBase; }

private:
    const tShipbaseParam* mNextBase;
};

class CMenuShipPowerUpNewOpenScene : public THostScene<CMenuShipPowerUpNewOpen> {
public:
    static constexpr char kSceneKey[] = "menushippowerupnewopen";
};

class CMenuShipConditionScene : public THostScene<CMenuShipCondition> {
public:
    static constexpr char kSceneKey[] = "menushipcondition";
};
