/*
 * Shows one ship part in a detail panel, either alone or as a build order that can be received or
 * finished early for gems. The init data decides which: create passes it to init, which looks up
 * the order and sets the panel's button from the time left. Panel words arrive in callbackMenu.
 * The follow-up scenes get no parameter; the part id and gem price are left in the shared
 * tUserOrder before the scene changes.
 */
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"

#include <cstring>

#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/tUserShip.h"
#include "engine/base/Log.h"
#include "ui/ship/CUIShipPartsDetail.h"

namespace {
constexpr const char* kLogTag = "CMenuShipPartsReceiveConfirm";
}  // namespace

CMenuShipPartsReceiveConfirm::CInitData* CMenuShipPartsReceiveConfirm::CInitData::create(
    const std::string& partsId, bool order) {
    CInitData* data = eng::MakeAutoreleased<CInitData>();
    data->mPartsId = partsId;
    data->mOrder = order ? 1 : 0;
    return data;
}

CMenuShipPartsReceiveConfirm* CMenuShipPartsReceiveConfirm::create(CInitData* data) {
    auto* screen = new CMenuShipPartsReceiveConfirm();
    if (!screen->init(data)) {
        // The release runs the destructor, which copes with a half-built screen: both the panel
        // and the init data may still be null.
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CMenuShipPartsReceiveConfirm::~CMenuShipPartsReceiveConfirm() {
    Terminate();
    if (mInitData) mInitData->release();
}

bool CMenuShipPartsReceiveConfirm::init(CInitData* data) {
    if (!eng::Node::init() || !data) return false;
    mInitData = data;
    // The data arrives autoreleased, and its part id is needed again at each later press, so it is
    // kept until the destructor.
    mInitData->retain();
    if (data->mOrder) {
        const tUserOrder* orders = tUserOrder::Instance();
        const tUserOrderOne* order = orders ? orders->GetOne(data->mPartsId.c_str()) : nullptr;
        if (!order) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no order of part %s", data->mPartsId.c_str());
            return false;
        }
        mPanel = CUIShipPartsDetail::create(this, *order);
        if (!mPanel) return false;
        // One reading of the time serves both the button and the price, so they agree. An order
        // finishing at 1000 and opened at 940 gives left 60 and the finish-now button; at 1000
        // left is 0 and it can be received.
        const time_t now = CGameTool::MenuData::GameTime();
        const int64_t left = static_cast<int64_t>(order->mFinishTime) - static_cast<int64_t>(now);
        mPanel->SetReceive(true, left < 1, left);
        mUseGem = order->GetUseGemByShortOfTime(now);
    } else {
        // A part shown alone has no order, so mUseGem stays 0 and SetReceive is not called.
        mPanel = CUIShipPartsDetail::create(this, data->mPartsId.c_str());
        if (!mPanel) return false;
    }
    mPanel->retain();
    return true;
}

void CMenuShipPartsReceiveConfirm::callbackMenu(const char* command) {
    if (!command || !mInitData) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    tUserOrder* orders = tUserOrder::Instance();
    if (std::strcmp(command, CUIShipPartsDetail::kWordClose) == 0) {
        retain();
        if (scenes) scenes->_PopStable(nullptr);
        release();
    } else if (std::strcmp(command, CUIShipPartsDetail::kWordReceive) == 0) {
        // The id is stored before the scene change, as the request scene is opened with a null
        // parameter.
        if (orders) orders->mReceivePartsId = mInitData->mPartsId;
        // The panel is taken down while this screen surely still exists; the destructor's later
        // call then finds mPanel null and returns.
        Terminate();
        // The request takes this scene's place: nothing of this screen is touched afterwards.
        if (scenes) scenes->_State(kReceiveScene, nullptr, false);
    } else if (std::strcmp(command, CUIShipPartsDetail::kWordShortOfTime) == 0) {
        ShortOfTime();
    }
}

void CMenuShipPartsReceiveConfirm::ShortOfTime() {
    tUserOrder* orders = tUserOrder::Instance();
    const tUserOrderOne* order = orders ? orders->GetOne(mInitData->mPartsId.c_str()) : nullptr;
    if (!order) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the order of part %s is gone",
                       mInitData->mPartsId.c_str());
        // Closing may free this node, so the return must follow directly.
        callbackMenu(CUIShipPartsDetail::kWordClose);
        return;
    }
    // The price of the moment of the press, not of the opening: a detail left open would pay too much.
    const time_t now = CGameTool::MenuData::GameTime();
    mUseGem = order->GetUseGemByShortOfTime(now);
    if (mUseGem <= 0) {
        // Finished while the detail stood open: it becomes a receive.
        if (mPanel) mPanel->SetReceive(true, true, 0);
        return;
    }
    // The part and the price just worked out are stored together, before the confirm scene opens
    // over this one.
    orders->mShortenPartsId = mInitData->mPartsId;
    orders->mShortenGem = mUseGem;
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kShortOfTimeScene, nullptr, true);
}

void CMenuShipPartsReceiveConfirm::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIShipPartsDetail::kWordClose);
}

void CMenuShipPartsReceiveConfirm::Terminate() {
    // A null panel means init failed early or the panel is already gone, so repeated calls are
    // harmless.
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}
