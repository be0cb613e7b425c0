/*
 * Keeps one reference on the notices dialog from init until Terminate, and remains as an empty
 * page when the dialog cannot be made.
 */
#include "menu/etc/CMenuEtcNotice.h"

#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "ui/etc/CUIEtcNotice.h"

CMenuEtcNotice::~CMenuEtcNotice() {
    Terminate();
}

bool CMenuEtcNotice::init() {
    if (!eng::Node::init()) return false;
    // Cleared before the dialog is made, so the mark goes even when that creation fails.
    if (tUserStatus* status = tUserStatus::Instance()) status->mIsNoticePending = false;
    // The panel is a dialog: no layer of its own.
    mPanel = CUIEtcNotice::create(nullptr, this);
    if (mPanel == nullptr) {
        eng::LogError("CMenuEtcNotice: the notices dialog could not be made");
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuEtcNotice::Terminate() {
    if (mPanel == nullptr) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}
