/*
 * Takes a draw from the gacha panel to its result scene. callbackGachaStart checks the request and
 * writes it to the user's mGacha record; a gem draw then waits for the confirm panel, other kinds
 * go straight on. Both paths meet in callbackMenu("OK"), which pushes the network scene, and
 * callbackNetworkSuccess reads the record back to choose the scene that follows. The record and
 * mGacha therefore have to stay unchanged while the request runs.
 */
#include "menu/gacha/CMenuGacha.h"

#include <cstdio>
#include <cstring>

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "data/CUserData.h"
#include "data/tGachaParam.h"
#include "data/tItemParam.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneFade.h"
#include "ui/gacha/CUIGachaTop.h"
#include "ui/gacha/CUIGachaUseGemConfirm.h"

namespace {
constexpr const char* kLogTag = "CMenuGacha";
}  // namespace

CMenuGacha::~CMenuGacha() {
    Terminate();
}

// Succeeds even when a panel could not be made, which is why the other methods check mTop and
// mConfirm before use. The confirm panel is built up front and kept disabled until a gem draw
// needs it.
bool CMenuGacha::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mTop = CUIGachaTop::create(mLayer, this);
    if (mTop) {
        mTop->retain();
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the top panel could not be made");
    }
    mConfirm = CUIGachaUseGemConfirm::create(this, 0);
    if (mConfirm) {
        mConfirm->retain();
        mConfirm->SetEnabled(false);
    }
    return true;
}

// Each panel is shut down before its reference is given back, and nulled so that the destructor's
// call finds nothing left to do.
void CMenuGacha::Terminate() {
    if (mTop) {
        mTop->Terminate();
        mTop->release();
        mTop = nullptr;
    }
    if (mConfirm) {
        mConfirm->Terminate();
        mConfirm->release();
        mConfirm = nullptr;
    }
}

void CMenuGacha::ReInitialize() {
    if (mTop) mTop->ReInitialize();
    // Once "push_gem_shop" has set mGemShop, the confirm panel is left as it stands, so a gem draw
    // being confirmed is not closed here.
    if (!mGemShop && mConfirm) mConfirm->SetEnabled(false);
}

void CMenuGacha::KeyBackClicked() {
    if (mTop) mTop->KeyBackClicked();
    if (mConfirm) mConfirm->KeyBackClicked();
}

// Receives panel commands, and also "OK" directly from callbackGachaStart for draws that need no
// confirmation. Null and unknown commands do nothing.
void CMenuGacha::callbackMenu(const char* command) {
    if (!command) return;
    if (std::strcmp(command, "OK") == 0) {
        if (mConfirm) mConfirm->SetEnabled(false);
        CSceneManager* scenes = CSceneManager::mpInstance;
        if (!scenes) return;
        // The gacha top stays on the stack under the request, so it outlives the success action.
        auto* success = eng::CallFunc::create([this] { callbackNetworkSuccess(); });
        scenes->_State(kRequestScene, CNetworkSceneFade::CParam::create(success, nullptr), true);
    } else if (std::strcmp(command, "push_gem_shop") == 0) {
        mGemShop = true;
    }
}

void CMenuGacha::callbackGachaStart(const char* gachaId, unsigned kind, unsigned count,
                                    const tItemParam* item, unsigned itemCount) {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!user || !scenes) return;
    // A full box may still draw: 100 cards of 100 pass, while 101 lead to the excess scene and no
    // draw is recorded.
    if (user->mStatus.mCardNum > user->mStatus.mCardMax) {
        scenes->_State(kExcessScene, nullptr, true);
        return;
    }
    // Kept as a member because callbackNetworkSuccess asks it later whether this is a once gacha.
    mGacha = gachaId ? tGachaParam::Find(gachaId) : nullptr;
    // A null id ends here too, since it leaves mGacha null; gachaId is therefore non-null when it
    // is stored below.
    if (!mGacha || kind > CUIGachaTop::kWindowJewel) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "no draw: gacha %s of kind %u",
                       gachaId ? gachaId : "(none)", kind);
        return;
    }
    // Every field is overwritten, the item fields too when there is no item, so nothing of an
    // earlier draw remains. This must be done before "OK" is sent, because the success step works
    // from this record.
    tGachaData& draw = user->mGacha;
    draw.mGachaKind = static_cast<int32_t>(kind);
    draw.mGachaId = gachaId;
    draw.mGachaCount = static_cast<int32_t>(count);
    draw.mPayItemId = item && item->Id() ? item->Id() : "";
    draw.mPayItemNum = static_cast<int32_t>(itemCount);
    if (kind != CUIGachaTop::kWindowGem) {
        callbackMenu("OK");
        return;
    }
    // A gem draw stops here until the player answers; the panel is given its numbers before it is
    // enabled.
    if (!mConfirm) return;
    mConfirm->SetItemNum(item, itemCount, count);
    mConfirm->SetEnabled(true);
}

void CMenuGacha::callbackNetworkSuccess() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!scenes || !user) return;
    const tGachaData& draw = user->mGacha;
    char count[32];
    std::snprintf(count, sizeof count, kEventCount, static_cast<int>(draw.mGachaCount));
    const char* next = nullptr;
    switch (draw.mGachaKind) {
        case CUIGachaTop::kWindowGem:
            // Only gem draws have a separate scene for once gachas; without mGacha the ordinary
            // gem scene is used.
            next = mGacha && mGacha->IsOnceGacha() ? kOnceScene : kGemScene;
            C5Rocks::trackEvent(kCategory, kEventGem, count, nullptr);
            // A negative balance is reported as 0; cast directly to uint32_t, -1 would become
            // 4294967295.
            C5Rocks::userGemCohort(static_cast<uint32_t>(user->GetGem() < 0 ? 0 : user->GetGem()));
            break;
        case CUIGachaTop::kWindowJewel:
            next = kFreeScene;
            C5Rocks::trackEvent(kCategory, kEventJewel, count, nullptr, draw.mGachaCount);
            break;
        case CUIGachaTop::kWindowFree:
            next = kFreeScene;
            C5Rocks::trackEvent(kCategory, kEventFree, count, nullptr, draw.mGachaCount);
            break;
        // next stays null here, so the change to the title is not followed by a second scene
        // change below.
        default:
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "a draw of unknown kind %d: back to the title",
                           static_cast<int>(draw.mGachaKind));
            CGameTool::Scene::SceneChangeToTitle();
            break;
    }
    if (next) scenes->_State(next, nullptr, false);
    // Comes after the scene change because the frame sets its controls by the current scene.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}
