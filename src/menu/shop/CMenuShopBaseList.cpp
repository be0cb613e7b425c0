/*
 * Builds and runs the shop's goods lists on behalf of subclasses that supply the rows, the buy
 * dialog's contents and the request. Initialize makes the layer, the list and two hidden dialogs,
 * and RefreshList refills the rows through the subclass's AddTitle and AddGoodsList. A pressed row
 * arrives in callbackScrollButtonList, which handles leaving itself and passes other commands to
 * the subclass. A subclass that sends a request sets mIsPurchaseSent and prepares the result text
 * first, because ReInitialize only shows what is already there. Terminate undoes Initialize and
 * also runs from the destructor.
 */
#include "menu/shop/CMenuShopBaseList.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "data/tShopParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuCommon.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIScrollButtonList.h"

const char* const gShopMenu_Category_None = "購入できるアイテムはありません";
const char* const gShopMenu_Result_OKText = "%sを\n購入しました。";
const char* const gShopMenu_Result_NGText = "が足りません。";
const char* const gCommonText_GoldName = "ゴールド";

namespace {

constexpr const char* kLogTag = "CMenuShopBaseList";

// Read afresh at each use and null when no manager exists, so callers test it before touching a
// dialog.
CAppModalUIManager* Dialogs() {
    return CAppModalUIManager::mpInstance;
}

}  // namespace

CMenuShopBaseList::~CMenuShopBaseList() {
    Terminate();
}

// Calls the subclass's virtual methods through RefreshList, so it has to run after construction,
// as a subclass's create does, and not from this class's constructor.
bool CMenuShopBaseList::Initialize(nListType type) {
    if (!eng::Node::init()) return false;
    mType = type;
    CAppModalUIManager* dialogs = Dialogs();
    if (type == kListInDialog) {
        mListDialog = dialogs ? dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal) : nullptr;
        if (mListDialog) {
            dialogs->show(mListDialog, true, true);
            // Here the list borrows the dialog's own layer, so mLayer is not added as a child and
            // goes away with mListDialog. In the other modes the layer is a child of this node.
            mLayer = mListDialog->GetUILayer();
        }
    } else {
        mLayer = eng::ui::TouchGroup::create();
        if (mLayer) addChild(mLayer);
    }
    if (!mLayer) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: the list's layer cannot be made", GetClassName());
        return false;
    }
    RefreshList();
    if (mList) mList->ResetScrollPos();
    if (dialogs) {
        // Only kListOwnLayerWithPartsDialog gets layout 56; the other two list types share layout
        // 6.
        const int buyLayout = type == kListOwnLayerWithPartsDialog ? kBuyPartsDialog : kBuyDialog;
        mBuyDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(buyLayout),
                                            CAppModalUI2::kZorderNormal, false, nullptr);
        mResultDialog =
            dialogs->CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, false, nullptr);
        ClearLabels(mBuyDialog);
        ClearLabels(mResultDialog);
    }
    SetDialogShow_Buy(false);
    SetDialogShow_Result(false);
    return true;
}

// The dialogs go first and the list's reference last. Each pointer is nulled afterwards, so that
// the destructor can run this again after an explicit call.
void CMenuShopBaseList::Terminate() {
    if (CAppModalUIManager* dialogs = Dialogs()) {
        dialogs->DestroyModalUI(mBuyDialog);
        dialogs->DestroyModalUI(mResultDialog);
        // The list's layer belongs to its dialog.
        if (mList) mList->Terminate();
        dialogs->DestroyModalUI(mListDialog);
    }
    mBuyDialog = nullptr;
    mResultDialog = nullptr;
    mListDialog = nullptr;
    if (mList) {
        // Without a dialog manager this is the only Terminate the list receives, since the call
        // above sits inside the manager branch.
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    mLayer = nullptr;
}

// The list object is made on the first call and kept; later calls only empty and refill it.
// Adjustment and the scroll check come last because they follow from the rows just added. A list
// inside a dialog gets no title row.
void CMenuShopBaseList::RefreshList() {
    CreateScrollButtonList(mType);
    if (!mList) return;
    mList->AllReleaseItem();
    if (mType != kListInDialog) AddTitle();
    AddGoodsList();
    mList->Adjustment();
    mList->CheckScrollEnable();
}

void CMenuShopBaseList::CreateScrollButtonList(nListType type) {
    // An existing list is kept, which lets RefreshList call this every time without leaking or
    // replacing it.
    if (mList || !mLayer) return;
    switch (type) {
        case kListInDialog:
            mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListDialogIconText3);
            break;
        case kListOwnLayerWithPartsDialog:
            mList = CUIScrollButtonList_ShipParts::create(mLayer, this, CUIScrollButtonList::kListShopParts);
            break;
        default:
            mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListIconText3);
            break;
    }
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: the list cannot be made", GetClassName());
        return;
    }
    // This reference is the list's own and is given back by the release in Terminate. Taking one
    // without the other would leak the list or leave mList dangling.
    mList->retain();
}

void CMenuShopBaseList::AddTitleRow(const char* text) {
    if (!mList) return;
    tUIScrollTitleItemData title;
    title.mName = kCategoryName;
    title.mTitle = text;
    mList->AddTitleItem(title);
}

void CMenuShopBaseList::AddSoldOutCategory() {
    if (!mList) return;
    tUIScrollCategoryItemData category;
    category.mName = kCategoryName;
    category.mCategory = gShopMenu_Category_None;
    mList->AddCategoryItem(category);
}

// Back and close both leave the scene. Any other command is taken as the name of a row, and the
// subclass reads it as a goods id.
void CMenuShopBaseList::callbackScrollButtonList(const char* command, int tag) {
    if (!command) return;
    // Held as a std::string so that the comparisons below look at the characters and not at
    // pointer values.
    const std::string word(command);
    if (word == CUIScrollButtonList::kBackCommand || word == CUIScrollButtonList::kCloseCommand) {
        PopScene();
        return;
    }
    callbackScrollButtonListUnique(command, tag);
}

void CMenuShopBaseList::callbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    SetDialogShow_Buy(false);
}

// Tests the dialogs from the topmost down, and each press undoes one level at most: nothing under
// a result, then the buy dialog, then the list itself.
void CMenuShopBaseList::KeyBackClicked() {
    // The result stands over the buy dialog after a shortage: back waits for its OK rather than close
    // the dialog hidden below it.
    if (mResultDialog && mResultDialog->IsShow()) return;
    if (mBuyDialog && mBuyDialog->IsShow()) {
        CAppSound::PlaySE(kSoundCancel, false);
        SetDialogShow_Buy(false);
        return;
    }
    CAppSound::PlaySE(kSoundCancel, false);
    // Sent as a back command so that the key and the list's back button leave by the same path,
    // ending in PopScene.
    callbackScrollButtonList(CUIScrollButtonList::kBackCommand, 0);
}

void CMenuShopBaseList::SetDialogShow_Buy(bool show) {
    if (CAppModalUIManager* dialogs = Dialogs(); dialogs && mBuyDialog) dialogs->show(mBuyDialog, show, show);
}

void CMenuShopBaseList::SetDialogShow_Result(bool show) {
    if (CAppModalUIManager* dialogs = Dialogs(); dialogs && mResultDialog)
        dialogs->show(mResultDialog, show, show);
}

// Does its work only when a buy request was sent; returning from any other scene leaves the
// dialogs and rows alone. The rows are rebuilt because the purchase may have used up a limit or
// the remaining space.
void CMenuShopBaseList::ReInitialize() {
    if (mIsPurchaseSent) {
        SetDialogShow_Buy(false);
        SetDialogShow_Result(true);
        RefreshList();
        RefreshStatusBar();
    }
    // Cleared so that a later re-entry does not show the same result again.
    mIsPurchaseSent = false;
}

void CMenuShopBaseList::RefreshStatusBar() {
    // The buy changed gems, gold or the card box: the status bar shows them anew.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->RefreshStatus();
}

// Only prepares the dialog and does not show it: a shortage shows it at once, while a sent
// purchase waits for ReInitialize.
void CMenuShopBaseList::SetResultText(const std::string& text) {
    if (!mResultDialog) return;
    mResultDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    mResultDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    // The selector names the base's pure virtual method, so the press reaches the subclass's own
    // callbackReleaseButton_OK.
    mResultDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                      eng::CallFuncOSelector(&CMenuShopBaseList::callbackReleaseButton_OK));
    // The notice has no close: OK is its one way out.
    if (eng::ui::Widget* close = mResultDialog->GetButtonInstance(CAppModalUI2::kButtonClose)) {
        close->setVisible(false);
        close->setTouchEnabled(false);
    }
}

// Three endings: a list in a dialog leaves the scene, a shortage hides only the result, and a
// purchase rebuilds the rows and hides both dialogs.
void CMenuShopBaseList::ResultOk() {
    CAppSound::PlaySE(kSoundOk, false);
    if (mType == kListInDialog) {
        PopScene();
        return;
    }
    // After a shortage the buy dialog stays open below with the same goods still selected.
    if (!mIsLastBuyPossible) {
        SetDialogShow_Result(false);
        return;
    }
    RefreshList();
    SetDialogShow_Buy(false);
    SetDialogShow_Result(false);
}

void CMenuShopBaseList::ClearLabels(CAppModalUI2* dialog) {
    if (!dialog) return;
    for (int kind = 0; kind < CAppModalUI2::kLabelKindCount; ++kind) {
        const auto label = static_cast<CAppModalUI2::eLabelKind>(kind);
        // A layout need not have every label kind, so those without an instance are passed over.
        if (dialog->GetLabelInstance(label)) dialog->SetLabelText(label, "");
    }
    for (int kind = CAppModalUI2::kButton1; kind <= CAppModalUI2::kButton3; ++kind)
        dialog->SetButtonText(static_cast<CAppModalUI2::eButtonKind>(kind), "");
}

void CMenuShopBaseList::PopScene() {
    // The pop may destroy the list: nothing of it is touched afterwards.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

std::string CMenuShopBaseList::TermText(bool hasTerm, time_t remaining) {
    if (!hasTerm) return {};
    return CAppTool::RemainingTimeBySecond(static_cast<int64_t>(remaining), CAppTool::kTimeWords);
}

// On failure mSelectGoods keeps the earlier selection, so a caller must stop on false rather than
// go on with the field. The record is only pointed to, never freed here.
bool CMenuShopBaseList::SelectGoods(const char* goodsId) {
    const tGoodsParam* goods = tGoodsParam::Find(goodsId);
    if (!goods) {
        eng::LogTagged(eng::LogLevel::Warning, GetClassName(), "no goods record %s", goodsId ? goodsId : "");
        return false;
    }
    mSelectGoods = goods;
    return true;
}
