// The retire and continue windows over the pause window: the treasure boxes the player would lose, the
// retire with its lost-battle campaign, and the continue that costs gems through a check dialog and the
// item-use request. The dialogs belong to the dialog manager; the cockpit only keeps their pointers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CAppFontCode.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleUIDelegate.h"
#include "bridge/C5Rocks.h"
#include "data/tItemParam.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "data/tUserItem.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"

namespace {

constexpr const char* kSelectSound = "Sound/se/SE_SELECT.mp3";
constexpr const char* gBattleRetire = "リタイア";
constexpr const char* gBattleContinue = "コンティニュー";
// No wording is given for this line: it tells what giving up costs, over the list of boxes below it.
constexpr const char* gBattleTreasureLost = "ここまでに手に入れた宝箱は失われます";
constexpr const char* gBattleConsumeContinue = "秘宝石１００個を使用してコンティニューします";
constexpr const char* gBattleChoiceContinue = "つづける";
constexpr const char* gBattleChoiceRetire = "あきらめる";
constexpr const char* gBattleContinueCheck = "秘宝石１００個を使用して\nコンティニューします";
constexpr const char* gBattleScratch_Btn1 = "はい";
constexpr const char* gBattleScratch_Btn2 = "いいえ";

// Sprite frames of the treasure-box kinds 0 to 6, in the UI atlas that the continue layout loads.
constexpr const char* gTreasureBox[] = {"",          "box00.png", "box00.png", "box01.png",
                                        "box02.png", "box03.png", "box03.png"};
constexpr int kTreasureKinds = static_cast<int>(sizeof gTreasureBox / sizeof gTreasureBox[0]);
// The waves the list walks at most (the session keeps eight).
constexpr unsigned kListedWaves = 8;

constexpr auto kContinueLayout = static_cast<CAppModalUI2::eModalWindowUIType>(36);
constexpr auto kVerifyLayout = static_cast<CAppModalUI2::eModalWindowUIType>(15);
constexpr const char* kLoseTrigger = "battle lose";
// Gems a continue costs; with fewer the player is sent to buy some.
constexpr int32_t kContinueGems = 100;
constexpr const char* kContinueUseId = "iu0001";
constexpr const char* kBuyGemsKey = "menubattlecontinue";
constexpr const char* kConsumeKey = "menubattlecontinueconsume_t";

void PlaySelect() {
    CAppSound::PlaySE(kSelectSound, false);
}

CAppModalUIManager* Dialogs() {
    return CAppModalUIManager::mpInstance;
}

void PushScene(const char* key) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, nullptr, true);
}

}  // namespace

CAppModalUI2* CBattleCockpit0::_OpenModalChoice(bool retire) {
    CAppModalUIManager* dialogs = Dialogs();
    if (!dialogs) {
        eng::LogError("CBattleCockpit0: no dialog manager, the %s window stays closed",
                      retire ? "retire" : "continue");
        return nullptr;
    }
    CAppModalUI2* dialog =
        dialogs->CreateModalUI(kContinueLayout, CAppModalUI2::kZorderNormal, true, nullptr);
    if (!dialog) return nullptr;
    if (retire) {
        dialog->SetLabelVisible(CAppModalUI2::kLabel2, false);
        dialog->SetLabelText(CAppModalUI2::kLabelTitle, CAppFontCode::SJis2Utf8(gBattleRetire));
    } else {
        dialog->SetLabelText(CAppModalUI2::kLabelTitle, CAppFontCode::SJis2Utf8(gBattleContinue));
        dialog->SetLabelText(CAppModalUI2::kLabel2, CAppFontCode::SJis2Utf8(gBattleConsumeContinue));
    }
    dialog->SetLabelText(CAppModalUI2::kLabel1, CAppFontCode::SJis2Utf8(gBattleTreasureLost));
    dialog->SetButtonText(CAppModalUI2::kButton1, CAppFontCode::SJis2Utf8(gBattleChoiceContinue));
    dialog->SetButtonText(CAppModalUI2::kButton2, CAppFontCode::SJis2Utf8(gBattleChoiceRetire));
    _FillTreasureList(dialog);
    dialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        retire ? static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinRetireCancel)
               : static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinContinueCheck));
    dialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                               static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinRetireExecution));
    return dialog;
}

void CBattleCockpit0::_FillTreasureList(CAppModalUI2* dialog) {
    auto* view = dynamic_cast<eng::ui::ScrollView*>(dialog->GetWidgetByName("scrollview"));
    eng::ui::Widget* item = view ? view->getChildByName("panel_item") : nullptr;
    if (!item) {
        eng::LogError("CBattleCockpit0: the continue layout has no \"scrollview\" with a \"panel_item\"");
        return;
    }
    auto add = [view, item](int kind) {
        if (kind == 0) return;
        if (kind < 0 || kind >= kTreasureKinds) {
            eng::LogError("CBattleCockpit0: treasure-box kind %d is not a kind, not listed", kind);
            return;
        }
        eng::ui::Widget* copy = item->clone();
        if (!copy) return;
        CAppUIUtil::SetTextureWithPList(dynamic_cast<eng::ui::ImageView*>(copy->getChildByName("image_icon")),
                                        gTreasureBox[kind], nullptr);
        view->addChild(copy);
    };
    const unsigned waves = mDelegate ? mDelegate->BattleRound() : 0;
    for (unsigned wave = 0; wave < kListedWaves && wave < waves; ++wave)
        add(CGameTool::BattleData::RoundBox(static_cast<int>(wave)));
    for (int kind : CGameTool::BattleData::ScratchBox()) add(kind);
    view->removeChild(item, true);
    CAppUIUtil::AjustmentParagraph(view);
    if (mScrollLink) mScrollLink->release();
    mScrollLink = CAppScrollViewSlider::create(
        dynamic_cast<eng::ui::Slider*>(dialog->GetWidgetByName("scrollbar")), view);
    if (mScrollLink) mScrollLink->retain();
}

void CBattleCockpit0::OpenModalRetireWindow() {
    if (!mRetireDialog) mRetireDialog = _OpenModalChoice(true);
}

void CBattleCockpit0::OpenModalContinueWindow() {
    if (!mContinueDialog) mContinueDialog = _OpenModalChoice(false);
}

void CBattleCockpit0::CloseModalWindow() {
    if (mScrollLink) mScrollLink->release();
    mScrollLink = nullptr;
    CAppModalUIManager* dialogs = Dialogs();
    for (CAppModalUI2** dialog : {&mRetireDialog, &mContinueDialog, &mContinueCheckDialog}) {
        if (*dialog && dialogs) dialogs->DestroyModalUI(*dialog);
        *dialog = nullptr;
    }
}

void CBattleCockpit0::callbackWinRetire(eng::Ref*) {
    if (!mMenuWin || !mMenuWin->isVisible()) return;
    mMenuWin->Touch(false);
    OpenModalRetireWindow();
    PlaySelect();
}

void CBattleCockpit0::callbackWinRetireCancel(eng::Ref*) {
    if (!mMenuWin || !mMenuWin->isVisible()) return;
    mMenuWin->Touch(true);
    CloseModalWindow();
    PlaySelect();
}

void CBattleCockpit0::callbackWinRetireExecution(eng::Ref*) {
    if (mMenuWin) mMenuWin->Visible(false);
    CloseModalWindow();
    const tQuestGameData* session = tQuestGameData::Instance();
    const tQuestParam* quest =
        session && !session->mQuestId.empty() ? tQuestParam::Find(session->mQuestId.c_str()) : nullptr;
    if (quest && session->mRank == 0 && mDelegate && mDelegate->ShipHitPoint(0) < 1) {
        const char* trigger = quest->Placement();
        if (trigger && std::string(trigger) == kLoseTrigger) {
            char placement[128];
            snprintf(placement, sizeof placement, "%s-%s-%d", trigger, session->mQuestId.c_str(),
                     static_cast<int>(session->mRank));
            C5Rocks::showCampaign(placement);
        }
    }
    ParentCall("retire");
    PlaySelect();
}

void CBattleCockpit0::callbackWinContinueCheck(eng::Ref*) {
    CAppModalUIManager* dialogs = Dialogs();
    if (!dialogs) return;
    if (!mContinueCheckDialog) {
        mContinueCheckDialog =
            dialogs->CreateModalUI(kVerifyLayout, CAppModalUI2::kZorderNormal, false, nullptr);
        if (!mContinueCheckDialog) return;
        mContinueCheckDialog->SetLabelText(CAppModalUI2::kLabel1,
                                           CAppFontCode::SJis2Utf8(gBattleContinueCheck));
        mContinueCheckDialog->SetButtonText(CAppModalUI2::kButton1,
                                            CAppFontCode::SJis2Utf8(gBattleScratch_Btn1));
        mContinueCheckDialog->SetButtonText(CAppModalUI2::kButton2,
                                            CAppFontCode::SJis2Utf8(gBattleScratch_Btn2));
        mContinueCheckDialog->SetReleaseDelegate(
            CAppModalUI2::kButton1, this,
            static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinContinueExecution));
        mContinueCheckDialog->SetReleaseDelegate(
            CAppModalUI2::kButton2, this,
            static_cast<eng::SEL_CallFuncO>(&CBattleCockpit0::callbackWinCloseContinueCheck));
    }
    dialogs->show(mContinueCheckDialog, true, false);
}

void CBattleCockpit0::callbackWinCloseContinueCheck(eng::Ref*) {
    if (CAppModalUIManager* dialogs = Dialogs()) dialogs->show(mContinueCheckDialog, false, false);
}

void CBattleCockpit0::callbackWinContinueExecution(eng::Ref*) {
    if (CGameTool::Data::NumGem() < kContinueGems) {
        PushScene(kBuyGemsKey);
        return;
    }
    // Without the price row the request would consume nothing the server can check: no continue.
    const tItemUseParam* use = tItemUseParam::Find(kContinueUseId);
    tUserItem* items = tUserItem::Instance();
    if (!use || !items) {
        eng::LogError("CBattleCockpit0: no item-use row \"%s\", the continue is refused", kContinueUseId);
        return;
    }
    if (mMenuWin) mMenuWin->Visible(false);
    items->mUseId = use->Id() ? use->Id() : "";
    items->mUseItemId = use->ItemId(0) ? use->ItemId(0) : "";
    items->mUseItemNum = static_cast<int32_t>(std::min<unsigned>(use->Count(0), INT32_MAX));
    PushScene(kConsumeKey);
    CloseModalWindow();
    ParentCall("continue");
    PlaySelect();
}
