/*
 * Ties an on-screen overlay to a Lobi recording. recBattle builds the overlay and then starts
 * recording, changeRecIcon swaps the visible icon, and recStop and recCancel take the overlay down
 * before stopping. A non-null mOverlay marks a recording begun here; while it is null, those last
 * three do nothing. CRecST adds a pointer to the instance created last.
 */
#include "bridge/CRec.h"

#include "app/CAppModalWindow.h"
#include "app/CAppTool.h"
#include "bridge/LobiInterface.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

static_assert(CRec::kLayoutResolution == CAppTool::kResolutionRight);

CRec::CRec() = default;

CRec::~CRec() = default;

bool CRec::recBattle(bool microphoneOn) {
    // A second start must not leave the first overlay on screen with nothing pointing at it.
    RemoveOverlay();
    if (!BuildOverlay()) return false;
    // The overlay already stands at this point, so it is taken down again: a false result leaves
    // none behind.
    if (!LobiInterface::isSupported()) {
        RemoveOverlay();
        return false;
    }
    if (LobiInterface::hasMovie()) LobiInterface::removeUnretainedVideo();
    LobiInterface::recStart(microphoneOn);
    return true;
}

bool CRec::BuildOverlay() {
    CAppModalWindow* window = CAppModalWindow::create();
    if (window == nullptr) {
        // Without an overlay nothing could stop the recording, so none is started.
        eng::LogTagged(eng::LogLevel::Error, "CRec", "recording overlay not made; not recording");
        return false;
    }
    window->setVisible(true);
    window->IsTouch(false);
    window->setModalPriority(kTouchPriority);
    addChild(window);
    mOverlay = window;

    mLayer = eng::ui::TouchGroup::create();
    if (eng::ui::Widget* tree = CAppTool::pWidget(kLayoutFile, kLayoutResolution)) {
        mLayer->addWidget(tree);
    } else {
        eng::LogTagged(eng::LogLevel::Error, "CRec", "cannot load %s; recording without an icon",
                       kLayoutFile);
    }
    mOverlay->addChild(mLayer);

    if (eng::ui::Widget* reward = mLayer->getWidgetByName(kImageNames[kIconReward]))
        reward->setVisible(false);
    // Null when the layout did not load; changeRecIcon then does nothing, while recStop still
    // works because it tests mOverlay.
    mIcon = mLayer->getWidgetByName(kImageNames[kIconBattle]);
    if (mIcon) mIcon->setVisible(true);
    return true;
}

void CRec::RemoveOverlay() {
    if (mOverlay) mOverlay->removeFromParentAndCleanup(true);
    // The layer and the icon belong to the removed window's tree, so all three pointers are
    // cleared together.
    mOverlay = nullptr;
    mLayer = nullptr;
    mIcon = nullptr;
}

void CRec::changeRecIcon(eICONS icon) {
    if (mOverlay == nullptr || mIcon == nullptr) return;
    if (icon < 0 || icon >= kIconNum) {
        eng::LogTagged(eng::LogLevel::Error, "CRec", "no recording icon %d", static_cast<int>(icon));
        return;
    }
    eng::ui::Widget* next = mLayer->getWidgetByName(kImageNames[icon]);
    if (next == nullptr) return;
    // Hide first, then show: if the requested icon is the current one, the reverse order would
    // leave it hidden.
    mIcon->setVisible(false);
    next->setVisible(true);
    mIcon = next;
}

void CRec::recStop() {
    if (mOverlay == nullptr) return;
    RemoveOverlay();
    if (LobiInterface::isRecording()) LobiInterface::recStop();
}

// Differs from recStop in also discarding the video just recorded.
void CRec::recCancel() {
    if (mOverlay == nullptr) return;
    RemoveOverlay();
    if (LobiInterface::isRecording()) {
        LobiInterface::recStop();
        LobiInterface::removeUnretainedVideo();
    }
}

bool CRec::isRec() const {
    return LobiInterface::isRecording();
}

bool CRec::isSupported() const {
    return LobiInterface::isSupported();
}

CRecST* CRecST::create() {
    auto* rec = new CRecST;
    if (!rec->init()) {
        rec->release();
        return nullptr;
    }
    rec->autorelease();
    mpInstance = rec;
    return rec;
}

CRecST::~CRecST() {
    // A newer instance may have taken the pointer over; destroying an older one must not clear it.
    if (mpInstance == this) mpInstance = nullptr;
}
