/*
 * Binds the zoom button of the right tool tab and turns its release into
 * CConstractRoot::AddZoomLevel, with create handing out a tab only when both the layout and the
 * button were found.
 */
#include "constract/CConstractRightTab.h"

#include "app/CAppSound.h"
#include "constract/CConstractRoot.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"

namespace {
constexpr const char* kLogTag = "CConstractRightTab";
}

CConstractRightTab* CConstractRightTab::create(CConstractRoot* root) {
    auto* tab = new CConstractRightTab();
    if (!tab->Initialize(root)) {
        // Gives up the reference that new made. A caller that does get a tab must retain it to
        // keep it past the autorelease.
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool CConstractRightTab::Initialize(CConstractRoot* root) {
    mRoot = root;
    // The layout has to be built first, since InitializeWidget looks the button up in it.
    if (!BuildOnLayer(root, kLayoutFile, kLayoutAlignRight, kLogTag)) return false;
    return InitializeWidget();
}

bool CConstractRightTab::InitializeWidget() {
    mButton = eng::ui::WidgetAs<eng::ui::Button>(GetWidget()->getChildByName(kButtonNames[0]));
    if (!mButton) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout has no \"%s\"", kButtonNames[0]);
        return false;
    }
    mButton->setTouchEnabled(true);
    mButton->addReleaseEvent(this, eng::CallFuncOSelector(&CConstractRightTab::CallbackReleaseButton_Zoom));
    return true;
}

void CConstractRightTab::CallbackReleaseButton_Zoom(eng::Ref*) {
    CAppSound::PlaySE("Sound/se/SE_SELECT.mp3", false);
    if (mRoot) mRoot->AddZoomLevel();
}
