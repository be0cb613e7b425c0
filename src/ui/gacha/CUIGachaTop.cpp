/*
 * Runs the gacha selection screen, where tabs switch between the Free, Gem and Jewel windows. A
 * refresh looks up the gacha running now, picks the item it is paid with, has SetCost write the
 * prices and button states, and ends in FinishWindow, which fills the banner and content list the
 * windows share. Releasing a draw button hands the gacha id, draw count, item and total price kept
 * by that refresh to the delegate; nothing is paid here. Badges are computed from the same kept
 * numbers, so RefreshBadge has to come after the refreshes.
 */
#include "ui/gacha/CUIGachaTop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tGachaParam.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CMenuWebView.h"
#include "network/CNetworkManager.h"
#include "ui/CUIDelegate.h"
#include "ui/gacha/CUIGachaContentList.h"

namespace {

constexpr const char* kLogTag = "CUIGachaTop";
// The global menu's gacha tab, whose mark counts gachas not yet seen.
constexpr unsigned kGachaTabMark = 32;

bool IsGemItem(const tItemParam* item) {
    const char* id = item ? item->Id() : nullptr;
    return id && (std::strcmp(id, tUserItem::kGemId) == 0 || std::strcmp(id, tUserItem::kBonusGemId) == 0);
}

// Clamped at 0 before the cast, because a negative count turned unsigned would be huge and make
// every price look affordable. Without user data or an item nothing is held.
unsigned ItemHeld(const tItemParam* item) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user || !item) return 0;
    return static_cast<unsigned>(std::max(0, user->mItem.ItemNum(item->Id())));
}

unsigned GemsHeld() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    return user ? static_cast<unsigned>(std::max(0, user->GetGem())) : 0;
}

// What the gem window counts as held: both kinds of gem for a gem item.
unsigned GemWindowHeld(const tItemParam* item) {
    return IsGemItem(item) ? GemsHeld() : ItemHeld(item);
}

// The format must take exactly one int. Text beyond 63 characters is cut off by snprintf, not
// written past the buffer.
std::string Format(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The format must take a string and then an int, in that order. A null name becomes an empty one,
// since passing null for %s is undefined.
std::string FormatNamed(const char* format, const char* name, int n) {
    char text[256];
    std::snprintf(text, sizeof text, format, name ? name : "", n);
    return text;
}

bool IsSheet(const tItemParam* item) {
    return item && item->IsSheetItem();
}

void SetItemIcon(eng::ui::ImageView* image, const tItemParam* item) {
    if (!image || !item) return;
    std::string frame;
    item->IconTexName(&frame);
    CAppUIUtil::SetTextureWithPList(image, frame.c_str(), nullptr);
}

// Caps at the largest int, so that a big unsigned price is not printed as a negative number by the
// int formats.
int AsInt(unsigned n) {
    return static_cast<int>(std::min<unsigned>(n, 0x7fffffffu));
}

}  // namespace

// ---- One window

void CUIGachaTop::CGachaWindowOne::Initialize(eng::ui::Widget* window) {
    // A null window leaves the object usable but empty: IsEnabled then reports false and
    // SetEnabled does nothing.
    mWindow = window;
    if (!window) return;
    for (int i = 0; i < kEntryNum; ++i) {
        tButtonEntry& entry = mEntries[i];
        entry.mPanel = window->getChildByName(kPanelNames[i]);
        if (!entry.mPanel) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", window->getName().c_str(),
                           kPanelNames[i]);
            // A missing panel costs only its own entry. Its button pointer stays unset, and the
            // setters and the event registration test for that.
            continue;
        }
        entry.mButton = eng::ui::WidgetAs<eng::ui::Button>(entry.mPanel->getChildByName("button"));
        if (entry.mButton) {
            // The tag is the entry's index, and CallbackReleaseGachaButton decides by it alone
            // what was pressed. Reordering kPanelNames therefore changes what the buttons do.
            entry.mButton->setTag(i);
            entry.mButton->setTouchEnabled(true);
        }
        entry.mTextButton = entry.mPanel->getChildByName("text_button");
        entry.mTextCost = entry.mPanel->getChildByName("text_cost");
        entry.mImageCost = eng::ui::WidgetAs<eng::ui::ImageView>(entry.mPanel->getChildByName("image_cost"));
    }
    mListButton = eng::ui::WidgetAs<eng::ui::Button>(window->getChildByName("button_list"));
    if (mListButton) {
        mListButton->setTag(kListTag);
        mListButton->setTouchEnabled(true);
    }
    mTextHave = window->getChildByName("text_2");
    mTextTime = window->getChildByName("text_time");
}

// Prices the window per draw: count is the cost of one draw, maximum the most draws offered at
// once, held what the player owns. Entries 0 and 2 are single draws, entry 1 is the multiple draw.
// The values are kept because the release callback and PlayMaxCount work from them later, not from
// fresh user data.
void CUIGachaTop::CGachaWindowOne::SetCost(const tItemParam* item, unsigned count, unsigned maximum,
                                           unsigned held) {
    mCostItem = item;
    mCount = count;
    mMaximum = maximum;
    mHeld = held;
    // A price of 0 is bad data: every draw is affordable, up to the maximum.
    const unsigned affordable = count ? held / count : maximum;
    // The multiple draw offers what the player can pay for, but at least 2 when fewer are
    // affordable. With a price of 200 and a maximum of 10, holding 1500 gives 7 draws for 1400;
    // holding 300 pays for only one, so 2 draws for 400 are shown and the button is dimmed below.
    mMulti = affordable < 2 ? 2 : std::min(affordable, maximum);
    const bool sheet = IsSheet(item);
    const char* need = sheet ? kNeedCostBySheet : kNeedCost;
    for (int i : {0, 2}) {
        tButtonEntry& entry = mEntries[i];
        CAppUIUtil::SetText(entry.mTextCost, Format(need, AsInt(count)).c_str());
        SetItemIcon(entry.mImageCost, item);
        SetButtonBright(i, count <= held);
    }
    tButtonEntry& multi = mEntries[1];
    const unsigned price = count * mMulti;
    CAppUIUtil::SetText(multi.mTextCost, Format(need, AsInt(price)).c_str());
    SetItemIcon(multi.mImageCost, item);
    SetButtonBright(1, price <= held);
    CAppUIUtil::SetText(multi.mTextButton, Format(kOverPlay, AsInt(mMulti)).c_str());
    CAppUIUtil::SetText(
        mTextHave,
        FormatNamed(sheet ? kHaveCostBySheet : kHaveCost, item ? item->Name() : "", AsInt(held)).c_str());
}

// Turns entry 1 into a fixed batch. Here count is the price of the whole batch, not of one draw,
// and is passed on without multiplying. Call it after SetCost, which writes the same texts and
// mMulti. It leaves the button's brightness as SetCost set it.
void CUIGachaTop::CGachaWindowOne::SetMaxCost(const tItemParam* item, unsigned count, unsigned maximum,
                                              unsigned held) {
    mMaxItem = item;
    mMaxCount = count;
    mMaxHeld = held;
    mMulti = maximum;
    tButtonEntry& multi = mEntries[1];
    CAppUIUtil::SetText(multi.mTextButton, Format(kOverPlay, AsInt(maximum)).c_str());
    CAppUIUtil::SetText(multi.mTextCost,
                        Format(IsSheet(item) ? kNeedCostBySheet : kNeedCost, AsInt(count)).c_str());
    SetItemIcon(multi.mImageCost, item);
}

// With mMaxItem null, entry 1 goes back to being charged per draw in the release callback. mMulti
// is not touched here; the next SetCost computes it again.
void CUIGachaTop::CGachaWindowOne::ResetMaxCost() {
    mMaxItem = nullptr;
    mMaxCount = 0;
    mMaxHeld = 0;
}

// Below one second the time label is hidden, so callers pass 0 for a gacha that has no end.
void CUIGachaTop::CGachaWindowOne::SetLimitSec(long seconds) {
    mLimitSec = seconds;
    if (!mTextTime) return;
    mTextTime->setVisible(seconds >= 1);
    if (seconds >= 1)
        CAppUIUtil::SetText(mTextTime,
                            CAppTool::RemainingTimeBySecond(seconds, CAppTool::kTimeWords).c_str());
}

// Look and input change together: a dimmed button takes no touches either. Use SetButtonEnable to
// block input without changing the look.
void CUIGachaTop::CGachaWindowOne::SetButtonBright(int nButton, bool bright) {
    if (nButton < 0 || nButton >= kEntryNum || !mEntries[nButton].mButton) return;
    CAppUIUtil::SetButtonBright(mEntries[nButton].mButton, bright);
    mEntries[nButton].mButton->setTouchEnabled(bright);
}

void CUIGachaTop::CGachaWindowOne::SetButtonEnable(int nButton, bool enabled) {
    if (nButton < 0 || nButton >= kEntryNum || !mEntries[nButton].mButton) return;
    mEntries[nButton].mButton->setTouchEnabled(enabled);
}

void CUIGachaTop::CGachaWindowOne::SetPanelVisible(int nButton, bool visible) {
    if (nButton >= 0 && nButton < kEntryNum && mEntries[nButton].mPanel)
        mEntries[nButton].mPanel->setVisible(visible);
}

// The draw buttons and the list button share one handler, which tells them apart by the tags set
// in Initialize, so run Initialize first.
void CUIGachaTop::CGachaWindowOne::SetButtonReleaseEvent(eng::Ref* target, eng::SEL_CallFuncO handler) {
    for (tButtonEntry& entry : mEntries) {
        if (entry.mButton) entry.mButton->addReleaseEvent(target, handler);
    }
    if (mListButton) mListButton->addReleaseEvent(target, handler);
}

void CUIGachaTop::CGachaWindowOne::SetEnabled(bool enabled) {
    if (mWindow) mWindow->setVisible(enabled);
}

bool CUIGachaTop::CGachaWindowOne::IsEnabled() const {
    return mWindow && mWindow->isVisible();
}

// Whole draws the held amount pays for, as of the last SetCost: 1500 held at 200 each gives 7. A
// price of 0 gives 0, which avoids the division and keeps the badge hidden.
unsigned CUIGachaTop::CGachaWindowOne::PlayMaxCount() const {
    return mCount ? mHeld / mCount : 0;
}

// Counts only while the window is priced in the gacha's first cost item. When
// RefreshGachaWindow_Gem has fallen back to the second item the result is 0 and the badge
// disappears. Items are compared by address, not by id.
unsigned CUIGachaTop::CGachaWindowOneByGem::PlayMaxCount() const {
    const tItemParam* primary = mGacha ? tItemParam::Find(mGacha->CostItemId(0)) : nullptr;
    if (!primary || primary != mCostItem) return 0;
    return CGachaWindowOne::PlayMaxCount();
}

// ---- The panel

CUIGachaTop* CUIGachaTop::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIGachaTop>([&](CUIGachaTop* top) { return top->Init(layer, delegate); });
}

CUIGachaTop::~CUIGachaTop() {
    Terminate();
}

time_t CUIGachaTop::Now() {
    return CGameTool::MenuData::GameTime();
}

bool CUIGachaTop::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    mContentList = CUIGachaContentList::create(nullptr);
    if (mContentList) {
        // This reference is held until Terminate, which the destructor also runs, so it is given
        // back even when Init fails on the layout below.
        mContentList->retain();
        mContentList->SetEnabled(false);
    }
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    // The tabs and windows must be in place before SetActiveGachaWindow, which skips the ones that
    // are still null.
    CAppUIUtil::SetButtonsInitialize(mTabs.data(), const_cast<const char**>(kButtonNames), kWindowNum, mRoot,
                                     this, eng::CallFuncOSelector(&CUIGachaTop::CallbackReleaseButton));
    for (int i = 0; i < 2; ++i) {
        mLabels[i] = mRoot->getChildByName(kLabelNames[i]);
        if (!mLabels[i])
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kLabelNames[i]);
    }
    RefreshLabel();
    InitializeGachaWindows(mRoot);
    SetActiveGachaWindow(kWindowGem);
    InitializeBadge(mRoot);
    // Each window is refreshed, not just the active one, because RefreshBadge needs a price and
    // held amount from each. Gem comes last on purpose: each refresh overwrites the shared banner
    // and content list, and Gem is the window being shown.
    RefreshGachaWindow_Free();
    RefreshGachaWindow_Jewel();
    RefreshGachaWindow_Gem();
    RefreshBadge();
    return true;
}

void CUIGachaTop::Terminate() {
    for (std::unique_ptr<CGachaWindowOne>& window : mWindows) {
        if (window) window->Terminate();
    }
    if (mContentList) {
        mContentList->Terminate();
        mContentList->release();
        // Cleared so that a second call, such as the destructor's after an explicit Terminate,
        // does not release the list twice.
        mContentList = nullptr;
    }
}

// Keeps the tab the player was on and refreshes that window only; the other windows' badges are
// redrawn from the numbers of their last refresh.
void CUIGachaTop::ReInitialize() {
    RefreshLabel();
    SetActiveGachaWindow(mActive);
    RefreshBadge();
    if (mContentList) mContentList->SetEnabled(false);
}

// Returns true only when the key was used up by closing an open content list.
bool CUIGachaTop::KeyBackClicked() {
    if (!mContentList || !mContentList->IsEnabled()) return false;
    CAppSound::PlaySE(kSoundSelect, false);
    mContentList->SetEnabled(false);
    return true;
}

void CUIGachaTop::InitializeGachaWindows(eng::ui::Widget* root) {
    if (!root) return;
    for (unsigned i = 0; i < kWindowNum; ++i) {
        // The window object is made even if the layout lacks its widget. Gem gets the type with
        // its own PlayMaxCount rule.
        mWindows[i] =
            i == kWindowGem ? std::make_unique<CGachaWindowOneByGem>() : std::make_unique<CGachaWindowOne>();
        eng::ui::Widget* window = root->getChildByName(kGachaNames[i]);
        if (!window)
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kGachaNames[i]);
        mWindows[i]->Initialize(window);
        mWindows[i]->SetButtonReleaseEvent(this,
                                           eng::CallFuncOSelector(&CUIGachaTop::CallbackReleaseGachaButton));
    }
}

void CUIGachaTop::InitializeBadge(eng::ui::Widget* root) {
    if (!root) return;
    for (unsigned i = 0; i < kWindowNum; ++i) {
        mBadges[i] = root->getChildByName(kBadgeImageNames[i]);
        // The label is a child of the badge image, so a missing image is reported under the
        // label's name too.
        mBadgeLabels[i] = mBadges[i] ? mBadges[i]->getChildByName(kBadgeLabelNames[i]) : nullptr;
        if (!mBadgeLabels[i])
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kBadgeLabelNames[i]);
    }
}

void CUIGachaTop::SetActiveGachaWindow(unsigned n) {
    // An index past kWindowJewel is treated as kWindowJewel, which keeps mActive valid for
    // indexing mWindows.
    mActive = n < kWindowJewel ? n : kWindowJewel;
    for (unsigned i = 0; i < kWindowNum; ++i) {
        if (mWindows[i]) mWindows[i]->SetEnabled(i == mActive);
        if (!mTabs[i]) continue;
        // The active tab is dimmed and takes no touch, so it cannot be selected again.
        CAppUIUtil::SetButtonBright(mTabs[i], i != mActive);
        mTabs[i]->setTouchEnabled(i != mActive);
    }
    // Refreshing on each switch also brings the shared banner and content list over to the newly
    // shown window.
    switch (mActive) {
        case kWindowFree:
            RefreshGachaWindow_Free();
            break;
        case kWindowGem:
            RefreshGachaWindow_Gem();
            break;
        default:
            RefreshGachaWindow_Jewel();
            break;
    }
}

void CUIGachaTop::RefreshLabel() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    CAppUIUtil::SetText(mLabels[0], "", user ? user->GetGem() : 0);
    CAppUIUtil::SetText(mLabels[1], "", user ? user->mStatus.mFriendPoint : 0);
}

void CUIGachaTop::RefreshBadge() {
    for (unsigned i = 0; i < kWindowNum; ++i) {
        const unsigned count = mWindows[i] ? mWindows[i]->PlayMaxCount() : 0;
        if (mBadges[i]) mBadges[i]->setVisible(count > 0);
        if (count == 0) continue;
        // The Gem badge shows a fixed text in place of a number; the others show the draw count,
        // capped at kBadgeMax.
        if (i == kWindowGem) {
            CAppUIUtil::SetText(mBadgeLabels[i], kGemBadge);
        } else {
            CAppUIUtil::SetText(mBadgeLabels[i], "", std::min(count, kBadgeMax));
        }
    }
}

// Last step of each refresh. gacha must not be null, which the callers check beforehand. The
// banner and content list belong to the whole panel, so the latest call wins even if its window is
// hidden.
void CUIGachaTop::FinishWindow(CGachaWindowOne* window, const tGachaParam* gacha, long seconds) {
    window->mGacha = gacha;
    RefreshGachaBanner(gacha->Banner());
    window->SetLimitSec(seconds);
    if (mContentList) mContentList->SetGachaParam(gacha);
}

void CUIGachaTop::RefreshGachaWindow_Free() {
    CGachaWindowOne* window = mWindows[kWindowFree].get();
    // The time is read once, so the lookup and the remaining seconds refer to the same moment.
    const time_t now = Now();
    const tGachaParam* gacha = tGachaParam::Find(tGachaParam::kKindFree, now);
    if (!window || !gacha) return;
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // Friend points serve as the held amount here, not the count of the cost item; that item only
    // supplies the name and icon.
    const unsigned points = user ? static_cast<unsigned>(std::max(0, user->mStatus.mFriendPoint)) : 0;
    window->SetCost(tItemParam::Find(gacha->CostItemId(0)), gacha->CostCount(0), kMultiMax, points);
    FinishWindow(window, gacha, gacha->IsTermEnable() ? static_cast<long>(gacha->GetLimitSec(now)) : 0);
}

void CUIGachaTop::RefreshGachaWindow_Jewel() {
    CGachaWindowOne* window = mWindows[kWindowJewel].get();
    const time_t now = Now();
    const tGachaParam* gacha = tGachaParam::FindToJewel(now);
    if (!window || !gacha) return;
    const tItemParam* item = tItemParam::Find(gacha->CostItemId(0));
    unsigned count = gacha->CostCount(0);
    // Falls back to the second cost when the first cannot be paid for one draw. With a first cost
    // of 1 and none held, the window shows the second item, whether or not that one is affordable.
    if (ItemHeld(item) < count && gacha->CostItemId(1)) {
        item = tItemParam::Find(gacha->CostItemId(1));
        count = gacha->CostCount(1);
    }
    window->SetCost(item, count, kMultiMax, ItemHeld(item));
    FinishWindow(window, gacha, static_cast<long>(gacha->GetLimitSec(now)));
}

void CUIGachaTop::RefreshGachaWindow_Gem() {
    CGachaWindowOne* window = mWindows[kWindowGem].get();
    if (!window) return;
    window->ResetMaxCost();
    const time_t now = Now();
    const tGachaParam* gacha = tGachaParam::Find(tGachaParam::kKindJewel, now);
    if (!gacha) return;
    // The gacha is recorded as looked at before the menu mark is refreshed, so that the mark's
    // count can already leave it out. This runs on every refresh, including the one in Init.
    if (CSaveData* save = CSaveData::mpInstance) save->Data().SetLookGacha(gacha->Id());
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
        frame->RefreshGlobalMenu(kGachaTabMark, true);
    const tItemParam* item = tItemParam::Find(gacha->CostItemId(0));
    unsigned count = gacha->CostCount(0);
    if (GemWindowHeld(item) < count && gacha->CostItemId(1)) {
        item = tItemParam::Find(gacha->CostItemId(1));
        count = gacha->CostCount(1);
    }
    // A maximum of 1 is enough because entry 1 is either overwritten by SetMaxCost or hidden
    // below.
    window->SetCost(item, count, 1, GemWindowHeld(item));
    // The last cost slot holds the price of the ten-draw batch. If it is filled, the single and
    // ten-draw panels are shown; if not, only the lone single-draw panel 2.
    constexpr int kTen = tGachaParam::kNumCosts - 1;
    if (const char* tenId = gacha->CostItemId(kTen)) {
        const tItemParam* ten = tItemParam::Find(tenId);
        window->SetMaxCost(ten, gacha->CostCount(kTen), kTenDraws, GemWindowHeld(ten));
        window->SetPanelVisible(0, true);
        window->SetPanelVisible(1, true);
        window->SetPanelVisible(2, false);
        // Undoes the dimming SetCost applied for too few gems. These buttons stay pressable, so a
        // draw the player cannot pay for still reaches the delegate, which has to handle it.
        window->SetButtonBright(0, true);
        window->SetButtonBright(1, true);
    } else {
        window->SetPanelVisible(0, false);
        window->SetPanelVisible(1, false);
        window->SetPanelVisible(2, true);
        window->SetButtonBright(2, true);
    }
    FinishWindow(window, gacha, gacha->IsTermEnable() ? static_cast<long>(gacha->GetLimitSec(now)) : 0);
    if (CUserData* user = TSingleton<CUserData>::mpInstance) user->mGacha.mGachaId = gacha->Id();
}

void CUIGachaTop::RefreshGachaBanner(const char* name) {
    // Without a name the banner already on screen stays.
    if (!name || !mRoot) return;
    auto* banner = eng::ui::WidgetAs<eng::ui::ImageView>(mRoot->getChildByName("image_banner"));
    if (!banner) return;
    char file[128];
    std::snprintf(file, sizeof file, kBannerFormat, name);
    CAppUIUtil::SetTextureWithFile(banner, file);
}

void CUIGachaTop::CallbackReleaseButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    for (unsigned i = 0; i < kWindowNum; ++i) {
        // The null test matters because a tab missing from the layout is null too and would match
        // a null sender.
        if (sender && sender == mTabs[i]) SetActiveGachaWindow(i);
    }
}

void CUIGachaTop::CallbackReleaseGachaButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    // The tag says which button was pressed but not in which window, so the active window supplies
    // the gacha and the prices.
    CGachaWindowOne* window = mWindows[mActive].get();
    if (!button || !mDelegate || !window) return;
    const char* id = window->mGacha ? window->mGacha->Id() : nullptr;
    switch (button->getTag()) {
        case 0:
        case 2:
            mDelegate->callbackGachaStart(id, mActive, 1, window->mCostItem, window->mCount);
            break;
        case 1:
            if (window->mMaxItem) {
                // The batch price is already a total, while the branch below multiplies the price
                // of one draw: 7 draws at 200 are sent as 1400.
                mDelegate->callbackGachaStart(id, mActive, kTenDraws, window->mMaxItem, window->mMaxCount);
            } else {
                mDelegate->callbackGachaStart(id, mActive, window->mMulti, window->mCostItem,
                                              window->mCount * window->mMulti);
            }
            break;
        case CGachaWindowOne::kListTag:
            // The list button opens the gacha web page as a scene of its own; it does not show
            // mContentList.
            if (CSceneManager* scenes = CSceneManager::mpInstance) {
                scenes->_State(
                    kWebViewScene,
                    CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlGacha), false),
                    true);
            }
            break;
        default:
            break;
    }
}
