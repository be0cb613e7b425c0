/*
 * Keeps the frame shared by the menu scenes: a background, a player status bar and the global menu
 * with its badges. After create, the owner hands over the background and UI layers, and the parts
 * are attached or built then. On a scene change the current scene's key is looked up in tables to
 * choose which parts show and which picture lies behind. Badge checks read the game data, store a
 * value for each tab through CGameTool::MenuData and then redraw the menu, and a tab press goes on
 * to the delegate.
 */
#include "menu/common/CMenuCommon.h"

#include <cstring>
#include <vector>

#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tFriendListData.h"
#include "data/tGachaParam.h"
#include "data/tMapListData.h"
#include "data/tShopParam.h"
#include "data/tUserStatus.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuCommonDelegate.h"
#include "menu/shop/CMenuShopQuestMapList.h"
#include "menu/shop/CMenuShopShipPartsList.h"
#include "ui/common/CUIGlobalMenu.h"
#include "ui/common/CUIPlayerStatus.h"

namespace {

constexpr const char* kLogTag = "CMenuCommon";
constexpr unsigned int kAllTabs = 0xFFFFFFFFu;
// Tabs and their mask bits; the character tab has no bit and is always 0.
constexpr int kTabHome = 0;
constexpr int kTabQuest = 1;
constexpr int kTabDuel = 2;
constexpr int kTabCharacter = 3;
constexpr int kTabShip = 4;
constexpr int kTabGacha = 5;
constexpr int kTabShop = 6;
// Each bit is 1 shifted by its tab number: ship is tab 4, so 1 << 4 = 16. The unused 8 would be
// the character tab's.
constexpr unsigned int kBitHome = 1;
constexpr unsigned int kBitQuest = 2;
constexpr unsigned int kBitDuel = 4;
constexpr unsigned int kBitShip = 16;
constexpr unsigned int kBitGacha = 32;
constexpr unsigned int kBitShop = 64;
// The ship tab's second badge bit, read by the ship top screen.
constexpr uint32_t kShipBaseNew = 2;
// Shop records of this type are left out while the ship menu is closed.
constexpr int kShopTypeShip = 2;

time_t Now() {
    return static_cast<time_t>(eng::Clock::getTime());
}

const char* CurrentSceneKey() {
    const CSceneManager* scenes = CSceneManager::mpInstance;
    return scenes ? scenes->CurrentSceneName() : nullptr;
}

// A null key matches nothing, so without a scene manager the table lookups fall back to their
// defaults.
bool IsKey(const char* key, const char* tableKey) {
    return key && std::strcmp(key, tableKey) == 0;
}

// Waiting presents or friend requests light the badge; data that is not there counts as nothing
// waiting.
uint32_t HomeNew() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    const tFriendListData* friends = tFriendListData::Instance();
    const bool presents = user && !user->mPresentList.empty();
    const bool requests = friends && !friends->mRequestList.empty();
    return presents || requests ? 1 : 0;
}

uint32_t GachaNew(time_t now) {
    const tGachaParam* gacha = tGachaParam::Find(tGachaParam::kKindJewel, now);
    // Mended: with no such gacha open the badge goes, rather than staying from an earlier check.
    if (!gacha) return 0;
    const tSaveData* save = tSaveData::Instance();
    return save && !save->IsLookGacha(gacha->Id()) ? 1 : 0;
}

// Returns at the first new thing found, so later caches are not refreshed in that call. Each list
// must refresh its cache before its static mIsNew is read, or the flag would tell of an earlier
// state.
uint32_t ShopNew(time_t now) {
    const bool shipMenuOpen = CGameTool::MenuData::IsOpneShipMenu();
    if (shipMenuOpen) {
        CMenuShopShipPartsList::RefreshShopCache();
        if (CMenuShopShipPartsList::mIsNew) return 1;
    }
    CMenuShopQuestMapList::RefreshShopCache();
    if (CMenuShopQuestMapList::mIsNew) return 1;
    std::vector<const tShopParam*> shops;
    tShopParam::Find(now, shops);
    const tSaveData* save = tSaveData::Instance();
    for (const tShopParam* shop : shops) {
        // With the ship menu closed, an unseen record of type 2 alone gives no badge, as the
        // player could not reach it to clear it.
        if (!shipMenuOpen && shop->Type() == kShopTypeShip) continue;
        if (save && !save->IsLookShop(shop->Id())) return 1;
    }
    return 0;
}

}  // namespace

CMenuCommon* CMenuCommon::create(CMenuCommonDelegate* delegate) {
    return eng::MakeInitialized<CMenuCommon>(
        [delegate](CMenuCommon* frame) { return frame->init(delegate); });
}

CMenuCommon::CMenuCommon() {
    TSingleton<CMenuCommon>::mpInstance = this;
}

CMenuCommon::~CMenuCommon() {
    if (mGlobalMenu) {
        mGlobalMenu->Terminate();
        mGlobalMenu->release();
    }
    if (mPlayerStatus) {
        mPlayerStatus->Terminate();
        mPlayerStatus->release();
    }
    ReleaseBackWidget();
    // Released after the menu and the status bar, which were built on this layer.
    if (mUIParentLayer) mUIParentLayer->release();
    // Cleared only if it still points here, so a newer frame created before this one is destroyed
    // keeps its registration.
    if (TSingleton<CMenuCommon>::mpInstance == this) TSingleton<CMenuCommon>::mpInstance = nullptr;
}

bool CMenuCommon::init(CMenuCommonDelegate* delegate) {
    if (!eng::Node::init()) return false;
    // Held without a reference, so the delegate has to outlive the frame.
    mDelegate = delegate;
    // Without its background the frame still runs its bar and tabs.
    LoadBackWidget();
    scheduleUpdate();
    return true;
}

bool CMenuCommon::LoadBackWidget() {
    mBackWidget = CAppTool::pWidget(kBackLayoutFile, kResolutionType);
    if (!mBackWidget) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout %s cannot be read", kBackLayoutFile);
        return false;
    }
    mBackWidget->retain();
    // The picture is a child of the back widget and gets no reference of its own, which is why
    // ReleaseBackWidget clears both pointers together.
    mBackPicture = eng::ui::WidgetAs<eng::ui::ImageView>(mBackWidget->getChildByName(kBackPictureName));
    if (!mBackPicture)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s has no picture %s", kBackLayoutFile,
                       kBackPictureName);
    return true;
}

void CMenuCommon::ReleaseBackWidget() {
    if (!mBackWidget) return;
    if (mBgParentLayer) mBgParentLayer->removeWidget(mBackWidget);
    mBackWidget->release();
    mBackWidget = nullptr;
    mBackPicture = nullptr;
}

void CMenuCommon::update(float dt) {
    if (mPlayerStatus) mPlayerStatus->Update(dt);
}

int CMenuCommon::PartsOffForScene(const char* sceneKey) {
    for (const tSceneParts& row : kScenePartsOffTable) {
        // The first matching row wins; a scene without a row gets 0, which turns nothing off.
        if (IsKey(sceneKey, row.mSceneKey)) return row.mMaskOff;
    }
    return 0;
}

int CMenuCommon::BgIndexForScene(const char* sceneKey) {
    for (const tSceneBg& row : kSceneBgTable) {
        // A scene without a row uses background 0.
        if (IsKey(sceneKey, row.mSceneKey)) return row.mIndex;
    }
    return 0;
}

void CMenuCommon::SetBgParentLayer(eng::ui::TouchGroup* layer) {
    // Only the first layer is accepted. The widget was normally loaded in init, before any layer
    // existed, so it is added here.
    if (mBgParentLayer || !layer) return;
    mBgParentLayer = layer;
    if (mBackWidget) mBgParentLayer->addWidget(mBackWidget);
}

void CMenuCommon::SetUIParentLayer(eng::ui::TouchGroup* layer) {
    if (mUIParentLayer || !layer) return;
    mUIParentLayer = layer;
    mUIParentLayer->retain();
    mGlobalMenu = CUIGlobalMenu::create(layer, this);
    if (mGlobalMenu) mGlobalMenu->retain();
    // Has to follow the menu's creation, because the refresh returns at once without one. It is
    // forced so that the new tabs get their badges even if a full check was made moments ago.
    RefreshGlobalMenu(kAllTabs, true);
    mPlayerStatus = CUIPlayerStatus::create(layer, this);
    if (mPlayerStatus) mPlayerStatus->retain();
}

void CMenuCommon::ReCreateUI() {
    // The new widget comes with the layout's own picture. Forgetting the index makes the next
    // SetBgTextureByCurrentScene load the scene's picture instead of returning early because the
    // index is unchanged.
    mBgIndex = kNoBackground;
    ReleaseBackWidget();
    LoadBackWidget();
    if (mBackWidget && mBgParentLayer) mBgParentLayer->addWidget(mBackWidget);
    if (mGlobalMenu) mGlobalMenu->ReCreate();
    if (mPlayerStatus) mPlayerStatus->ReCreate();
    RefreshGlobalMenu(kAllTabs, true);
}

void CMenuCommon::SetUIEnable(int mask, bool enable) {
    const unsigned int bits = static_cast<unsigned int>(mask);
    // Parts that were not built are skipped, so a mask may name them freely.
    if ((bits & kPartGlobalMenu) && mGlobalMenu) mGlobalMenu->SetEnabled(enable);
    if ((bits & kPartStatusBar) && mPlayerStatus) mPlayerStatus->SetEnabled(enable);
    if ((bits & kPartBackground) && mBackWidget) mBackWidget->setEnabled(enable);
}

void CMenuCommon::SetUIEnableByCurrentScene() {
    // Everything is switched on first, or a part hidden for the previous scene would stay hidden.
    // If the row's mask is kPartStatusBar, all parts go on and then the bar alone goes off.
    SetUIEnable(kPartAll, true);
    const int off = PartsOffForScene(CurrentSceneKey());
    if (off != 0) SetUIEnable(off, false);
}

void CMenuCommon::SetBgTextureByCurrentScene() {
    const int index = BgIndexForScene(CurrentSceneKey());
    if (index == mBgIndex) return;
    mBgIndex = index;
    // The index is not range-checked, so each row of kSceneBgTable must stay below kBgTextureNum.
    // The other backgrounds are then dropped from the texture cache, leaving at most one of them
    // there.
    if (mBackPicture) mBackPicture->loadTexture(kBgTexture[index]);
    for (int other = 0; other < kBgTextureNum; ++other) {
        if (other != index) eng::TextureCache::instance().removeTextureForKey(kBgTexture[other]);
    }
}

void CMenuCommon::RefreshStatus() {
    if (mPlayerStatus) mPlayerStatus->RefreshAllUI();
}

int CMenuCommon::GetNowAp() const {
    return mPlayerStatus ? mPlayerStatus->GetNowAp() : 0;
}

int CMenuCommon::GetNowBp() const {
    return mPlayerStatus ? mPlayerStatus->GetNowBp() : 0;
}

bool CMenuCommon::IsAllCheckGlobalMenu() const {
    const time_t now = Now();
    // A check is due when more than kAllCheckSeconds have passed; exactly that many is not enough.
    // A stored time at or after now also counts as due: with 1000 stored and the clock set back to
    // 990, the difference of -10 would otherwise hold checks off until the clock caught up.
    return mAllCheckTime >= now || now - mAllCheckTime > kAllCheckSeconds;
}

void CMenuCommon::CheckGlobalMenuNew(unsigned int mask) {
    const time_t now = Now();
    // Tabs outside the mask keep their stored value. A mask of 33, which is 32 + 1, renews gacha
    // and home, and the character tab is set to 0 whatever the mask.
    if (mask & kBitHome) CGameTool::MenuData::SetGlobalMenuNew(kTabHome, HomeNew());
    if (mask & kBitQuest) {
        const tMapListData* maps = tMapListData::Instance();
        CGameTool::MenuData::SetGlobalMenuNew(kTabQuest, maps && maps->IsExistNewMap(now) ? 1 : 0);
    }
    if (mask & kBitDuel) {
        const tUserStatus* status = tUserStatus::Instance();
        CGameTool::MenuData::SetGlobalMenuNew(kTabDuel, status && status->IsNewDefenseData() ? 1 : 0);
    }
    CGameTool::MenuData::SetGlobalMenuNew(kTabCharacter, 0);
    if (mask & kBitShip) {
        // Lit while the next ship base is open and its shop has not been looked at yet.
        const bool shipBaseNew =
            CGameTool::MenuData::IsOpenByNextShipBase() && !CGameTool::MenuData::IsLookShipBaseShop();
        CGameTool::MenuData::SetGlobalMenuNew(kTabShip, shipBaseNew ? kShipBaseNew : 0);
    }
    if (mask & kBitGacha) CGameTool::MenuData::SetGlobalMenuNew(kTabGacha, GachaNew(now));
    if (mask & kBitShop) CGameTool::MenuData::SetGlobalMenuNew(kTabShop, ShopNew(now));
    // Only the exact full mask restarts the interval. A partial check leaves other tabs
    // unexamined, so it must not delay the next full one; even 127, which has every tab bit, does
    // not count.
    if (mask == kAllTabs) mAllCheckTime = now;
}

void CMenuCommon::RefreshGlobalMenu(unsigned int mask, bool force) {
    if (!mGlobalMenu) return;
    // The interval holds back only unforced full checks; a partial mask goes through each time.
    // Returning above without a menu also leaves the check time untouched.
    if (!force && mask == kAllTabs && !IsAllCheckGlobalMenu()) return;
    CheckGlobalMenuNew(mask);
    mGlobalMenu->Refresh();
}

void CMenuCommon::callbackGlobalMenu(const char* sceneKey) {
    if (mDelegate) mDelegate->callbackGlobalButtonRelease(sceneKey);
}
