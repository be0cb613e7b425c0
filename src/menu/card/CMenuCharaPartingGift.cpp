/*
 * Shows the sale rewards of the shared composite record as text in a modal dialog. The record is
 * read once, in init, so its reward list must be filled before this node is initialised. The
 * normal way out is the dialog's OK callback. If no dialog was made, init schedules update
 * instead, which pops the scene as soon as it is on top of the stack.
 */
#include "menu/card/CMenuCharaPartingGift.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tItemParam.h"
#include "data/tUserCard.h"
#include "engine/base/Log.h"
#include "ui/CDialogTexts.h"

std::string CMenuCharaPartingGift::BuildMessage(const std::vector<tSellRewardOne>& rewards) {
    std::string message;
    for (const tSellRewardOne& reward : rewards) {
        const tItemParam* item = tItemParam::Find(reward.mItemId.c_str());
        const char* name = item != nullptr && item->Name() != nullptr ? item->Name() : nullptr;
        if (name == nullptr) {
            eng::LogError("CMenuCharaPartingGift: no item \"%s\"; named by its id", reward.mItemId.c_str());
            // The pointer refers into the reward itself, which outlives the loop pass, so no copy
            // is needed.
            name = reward.mItemId.c_str();
        }
        // The first snprintf only measures and the second writes. With the name "Gem", the sign
        // "x" and the number 3, the length is 9: "Gem x 3 ", including its trailing space, and the
        // line break.
        const int length = std::snprintf(nullptr, 0, kLineFormat, name, gCharaMenu_PartingGift_Multi,
                                         static_cast<int>(reward.mNum));
        // A negative length means a formatting error; cast to size_t it would ask for a huge
        // string.
        if (length <= 0) continue;
        std::string line(static_cast<size_t>(length), '\0');
        // The size is given with one more for the terminator, which lands on the string's own
        // closing null.
        std::snprintf(line.data(), line.size() + 1, kLineFormat, name, gCharaMenu_PartingGift_Multi,
                      static_cast<int>(reward.mNum));
        message += line;
    }
    return message;
}

CMenuCharaPartingGift::~CMenuCharaPartingGift() {
    Terminate();
}

bool CMenuCharaPartingGift::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr);
    }
    if (mDialog == nullptr) {
        eng::LogError("CMenuCharaPartingGift: the dialog could not be made; the scene leaves");
        // init still succeeds, because the node has to live on to receive the update that leaves.
        scheduleUpdate();
        return true;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gCharaMenu_PartingGift_Title);
    const tCompositeData* composite = tCompositeData::Instance();
    const std::string message = composite != nullptr ? BuildMessage(composite->mSellRewardList) : "";
    mDialog->SetLabelText(CAppModalUI2::kLabel1, message.c_str());
    // The layout's second line has no use here.
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    // With the close button off, OK is the dialog's one way out, so the pop always carries its
    // parameter.
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuCharaPartingGift::CallbackReleaseButton_Ok));
    return true;
}

void CMenuCharaPartingGift::CallbackReleaseButton_Ok(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(eng::Node::create());
}

void CMenuCharaPartingGift::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The parent is the scene that holds this node. Popping before it is on top would act on a
    // different scene.
    if (scenes == nullptr || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    // The pop terminates this node.
    scenes->_PopStable(nullptr);
}

void CMenuCharaPartingGift::Terminate() {
    // Clearing the pointer below makes a repeated call harmless, such as the destructor's after an
    // explicit one.
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
