/*
 * Supplies the scroll list that part-order screens fill with titles, categories and order rows. A
 * subclass calls CreateScrollList first, adds rows in display order, and ends with EndAddItem; the
 * same sequence later rebuilds the list, as the first call then just empties it. Presses come back
 * through callbackScrollButtonList, which pops the scene for the two leaving words and hands other
 * words to the subclass. If the list could not be made, the row methods do nothing.
 */
#include "menu/ship/CMenuShipPartsListBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/tPartsParam.h"
#include "data/tUserShip.h"
#include "effect/CPart.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommon.h"
#include "ui/CMenuTexts.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {
constexpr const char* kLogTag = "CMenuShipPartsListBase";
}  // namespace

CMenuShipPartsListBase::~CMenuShipPartsListBase() {
    Terminate();
}

bool CMenuShipPartsListBase::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    addChild(mLayer);
    return true;
}

void CMenuShipPartsListBase::callbackScrollButtonList(const char* command, int) {
    if (!command) return;
    // The list layout's close button leaves as its back button does (it names no part).
    if (std::strcmp(command, CUIScrollButtonList::kBackCommand) == 0 ||
        std::strcmp(command, CUIScrollButtonList::kCloseCommand) == 0) {
        // The pop may free this node, so it is held until the call has returned.
        retain();
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
        release();
        return;
    }
    callbackCommandExec(command);
}

// The key takes the same path as the list's back button, so leaving is handled in one place.
void CMenuShipPartsListBase::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackScrollButtonList(CUIScrollButtonList::kBackCommand, 0);
}

void CMenuShipPartsListBase::Terminate() {
    // A flag of its own is used, not mList, so that the badges are refreshed exactly once even
    // when no list was ever made.
    if (mTerminated) return;
    mTerminated = true;
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
        frame->RefreshGlobalMenu(kShipTabMask, true);
}

void CMenuShipPartsListBase::CreateScrollList(int type) {
    // On later calls the type is ignored: the existing list keeps its layout and loses its items.
    if (mList) {
        AllReleaseScrollItem();
        return;
    }
    // Clamping keeps the cast inside the enum: -1 becomes 0, and a type equal to the count becomes
    // the count minus one.
    const int kind = std::clamp(type, 0, static_cast<int>(CUIScrollButtonList::kListTypeCount) - 1);
    mList = CUIScrollButtonList::create(mLayer, this, static_cast<CUIScrollButtonList::nListType>(kind));
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: the list cannot be made", GetClassName());
        return;
    }
    // This reference is the node's own and is given back in Terminate.
    mList->retain();
    mList->SetEnabled(true);
}

void CMenuShipPartsListBase::AllReleaseScrollItem() {
    if (mList) mList->AllReleaseItem();
}

void CMenuShipPartsListBase::EndAddItem() {
    if (mList) mList->Adjustment();
}

// A null text becomes an empty string, because assigning a null pointer to a std::string is
// undefined.
void CMenuShipPartsListBase::SetTitleData(tUIScrollTitleItemData* row, const char* text) {
    row->mName = text ? text : "";
    row->mTitle = row->mName;
}

void CMenuShipPartsListBase::AddTitle(const char* text) {
    if (!mList) return;
    tUIScrollTitleItemData row;
    SetTitleData(&row, text);
    mList->AddTitleItem(row);
}

void CMenuShipPartsListBase::SetCategoryData(tUIScrollCategoryItemData* row, const char* text) {
    row->mName = text ? text : "";
    row->mCategory = row->mName;
}

void CMenuShipPartsListBase::AddCategory(const char* text) {
    if (!mList) return;
    tUIScrollCategoryItemData row;
    SetCategoryData(&row, text);
    mList->AddCategoryItem(row);
}

bool CMenuShipPartsListBase::SetButtonData(tUIScrollButtonItemData* row, time_t now, bool finished,
                                           const tUserOrderOne& order) {
    const char* id = order.mPartsId.c_str();
    // The part is looked up before anything is written, so on false the row is untouched and
    // AddButton skips that order.
    const tPartsParam* part = tPartsParam::Find(id);
    if (!part) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no part record %s for an order", id);
        return false;
    }
    // The row's name is the part id; a subclass gets it back as the command when the row is
    // pressed.
    row->mName = order.mPartsId;
    row->mText[0] = part->Name() ? part->Name() : "";
    if (finished) {
        row->mText[1] = gShipMenu_PartOrder_Finish;
        row->mIsNew = true;
    } else {
        // Both times are widened to 64 bits and the difference is in seconds. AddButton passes
        // false only for orders with at least one second left.
        const int64_t left = static_cast<int64_t>(order.mFinishTime) - static_cast<int64_t>(now);
        row->mText[1] =
            CAppTool::RemainingTimeBySecond(left, CAppTool::kTimeWords) + gShipMenu_PartOrder_TimeText2Of2;
        // A just-bought part's mark shows on this one build of the list.
        row->mIsNew = CGameTool::MenuData::IsBuildShipParts(id);
        // This must follow the read above: recording first would change the answer the row takes.
        CGameTool::MenuData::SetBuildShipParts(id);
    }
    row->mpIconWidget = CPart::create(id);
    row->mIconWidgetKind = tUIScrollButtonItemData::kIconPart;
    char attribute[32];
    // The element is padded to two digits: 3 gives "zk03.png".
    std::snprintf(attribute, sizeof attribute, kAttributeFormat, static_cast<int>(part->Element()));
    row->mAttributePicture = attribute;
    row->mIconPicture.clear();
    row->mAttentionText.clear();
    return true;
}

void CMenuShipPartsListBase::AddButton(time_t now, bool finished, const std::vector<tUserOrderOne>& orders) {
    if (!mList) return;
    for (const tUserOrderOne& order : orders) {
        // An order counts as finished from its very finish second: with a finish time of 1000, now
        // 999 leaves 1 and is still building, now 1000 leaves 0 and is done. Calls with true and
        // false at the same now therefore split the orders without overlap.
        const bool done = static_cast<int64_t>(order.mFinishTime) - static_cast<int64_t>(now) < 1;
        if (done != finished) continue;
        tUIScrollButtonItemData row;
        if (SetButtonData(&row, now, finished, order)) mList->AddButtonItem(row);
    }
}
