/*
 * Shows what scouting revealed about the target in the shared duel record. init finds the target,
 * marks it scouted, then creates and shows the dialog before the Set methods fill it in and the
 * opening animation starts. The mark therefore stands even if the dialog cannot be made. Cards and
 * ship are attached to the dialog's own widgets, and a card or widget that is missing is skipped
 * rather than failing the screen. Both buttons lead to scene changes, and the destructor tears
 * everything down through Terminate.
 */
#include "menu/duel/CMenuDuelScoutResult.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "battle/CBattlePlayerShip.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "ui/common/CUICommonDialog.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelScoutResult";
constexpr const char* kLevelMax = "Lv.MAX";

}  // namespace

CMenuDuelScoutResult::~CMenuDuelScoutResult() {
    Terminate();
}

bool CMenuDuelScoutResult::init() {
    if (!eng::Node::init()) return false;
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    // Points at what the duel record returned and is not owned here. SetTitle, SetCard and SetShip
    // read through it, so they depend on that entry staying in place.
    mTarget = duel ? duel->FindTarget() : nullptr;
    if (!mTarget) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no target \"%s\" (number %d)",
                       duel ? duel->mTargetId.c_str() : "", duel ? static_cast<int>(duel->mTargetTime) : 0);
        return false;
    }
    // Scouted as soon as the result is seen, even if it is closed at once.
    duel->ScoutSuccess();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, false, nullptr)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog cannot be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    SetTitle();
    SetCard();
    SetShip();
    SetButton();
    // Started last, so the title, cards, ship and buttons are already in place when the dialog
    // moves in.
    mDialog->Anime_In(nullptr);
    return true;
}

void CMenuDuelScoutResult::SetTitle() {
    if (!mDialog || !mTarget) return;
    char title[512];
    std::snprintf(title, sizeof title, kTitleFormat, mTarget->mFriend.mName.c_str(),
                  static_cast<int>(mTarget->mFriend.mLevel));
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, title);
}

void CMenuDuelScoutResult::SetCard() {
    if (!mDialog || !mTarget) return;
    for (int i = 0; i < kCardNum; ++i) {
        const tUserCardOne& one = mTarget->mEnemy.mCardList[static_cast<size_t>(i)];
        // An empty deck slot has no card to show.
        if (one.mCardId.empty() || one.mCardId == tUserCardOne::kNoEntry) continue;
        // Levels below 1 count as 1, which also keeps a negative value from turning into a huge
        // unsigned number. The same clamped level is used for the card and its text.
        const unsigned level = static_cast<unsigned>(std::max(one.mLevel, 1));
        CCard* card = CCard::createFromCardId(one.mCardId.c_str(), level, false, false, false);
        if (!card) continue;
        card->SetSkillLevel(static_cast<unsigned>(std::max(one.mSkillLevel, 1)));
        card->SetPassiveLevel(static_cast<unsigned>(std::max(one.mPassiveLevel, 1)));
        char name[64];
        // Slots count from 0, so the five buttons are button_character_0 to button_character_4.
        // The buffer is reused below for the matching level text.
        std::snprintf(name, sizeof name, kCardButtonFormat, i);
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName(name));
        if (!button) continue;
        button->addChild(card);
        const eng::Size size = button->getSize();
        card->SetReductionCardSize(size);
        // Half the button's size centres the card: a button of 120 by 160 puts it at (60, 80).
        card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
        card->setTouchEnables(true, true, true);
        std::snprintf(name, sizeof name, kCardLevelFormat, i);
        CAppUIUtil::SetLevelText(mDialog->GetWidgetByName(name), kLevelMax, level, card->GetMaxLevel(), true);
    }
}

void CMenuDuelScoutResult::SetShip() {
    if (!mDialog || !mTarget) return;
    auto* panel = eng::ui::WidgetAs<eng::ui::Panel>(mDialog->GetWidgetByName(kShipPanel));
    if (!panel) return;
    tUserShip& ships = mTarget->mEnemy.mShip;
    CBattlePlayerShip* ship = CBattlePlayerShip::create(ships.getOne(0));
    if (ship) {
        panel->addRenderer(ship, 0);
        mShip = ship;
        const eng::Size holder = panel->getSize();
        const eng::Rect rect = ship->CalcRect();
        if (rect.size.width > 0.0f && rect.size.height > 0.0f) {
            // The smaller ratio makes the whole ship fit without distortion. A 300 by 200 panel
            // and a 400 by 250 ship give 0.75 and 0.8, so 0.75 is used; an origin 40 below zero
            // then lifts the ship by 30. The size check above prevents a division by zero.
            const float scale = std::min(holder.width / rect.size.width, holder.height / rect.size.height);
            ship->setScale(scale);
        }
        // The ship's own origin sits inside its pictures: lift it so that its bottom meets the panel's.
        ship->setPosition(eng::Point(holder.width * 0.5f, -rect.origin.y * ship->getScale()));
    }
    eng::ui::Widget* hardness = mDialog->GetWidgetByName(kHardnessLabel);
    if (!hardness) return;
    int32_t hard = 0;
    // Only the hardness is requested. Without a ship in slot 0 the label shows 0, and it is filled
    // even when the ship's picture could not be created.
    if (ships.getOne(0)) ships.Culc(0, nullptr, &hard, nullptr);
    CAppUIUtil::SetText(hardness, "", static_cast<int>(hard));
}

void CMenuDuelScoutResult::SetButton() {
    if (!mDialog) return;
    const tDuelRivalListData* duel = tDuelRivalListData::Instance();
    const tUserStatus* status = tUserStatus::Instance();
    CAppUIUtil::SetText(mDialog->GetWidgetByName(kPointLabel), "",
                        static_cast<int>(duel ? duel->mStealKp : 0));
    // The bonus shown is for the win still to come: a player with 4 wins sees the value for 5.
    // Without a status the count starts from 0, giving the value for the first win.
    CAppUIUtil::SetText(
        mDialog->GetWidgetByName(kBonusLabel), "",
        static_cast<int>(CGameTool::Data::CalcKp_WinBonus((status ? status->mWinCount : 0) + 1)));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuDuelScoutResult::CallbackReleaseButton_Attack));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuDuelScoutResult::CallbackReleaseButton_Close));
}

void CMenuDuelScoutResult::CallbackReleaseButton_Attack(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kDeckSelectScene, nullptr, true);
}

void CMenuDuelScoutResult::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuDuelScoutResult::Terminate() {
    // The ship hangs in the dialog's panel and is not retained here, so the pointer is dropped
    // before the dialog goes; GetShip must not return a destroyed node.
    mShip = nullptr;
    CUICommonDialog::Destroy(mDialog);
}
