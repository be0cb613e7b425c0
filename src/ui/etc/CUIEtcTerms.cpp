/*
 * Turns the buttons of a scroll list into links to the legal pages. init numbers the buttons in
 * list order, callbackToWeb uses that number as an index into kPages, and toWebview enters the web
 * view scene with the page's address. The layout's button order and the table's order therefore
 * have to be changed together.
 */
#include "ui/etc/CUIEtcTerms.h"

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "menu/etc/CMenuWebView.h"

namespace {
constexpr const char* kLogTag = "CUIEtcTerms";
}  // namespace

// Indexed by button tag: the first button of the list has tag 0 and opens kUrlService, the fifth
// has tag 4 and opens kUrlLicense.
const CNetworkManager::nURLAction CUIEtcTerms::kPages[kPageCount] = {
    CNetworkManager::kUrlService, CNetworkManager::kUrlPolicy, CNetworkManager::kUrlPayment,
    CNetworkManager::kUrlTrade, CNetworkManager::kUrlLicense};

CUIEtcTerms* CUIEtcTerms::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIEtcTerms>(
        [&](CUIEtcTerms* panel) { return panel->init(layer, delegate); });
}

bool CUIEtcTerms::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (mRoot == nullptr) return false;
    if (auto* list = eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview"))) {
        int tag = 0;
        for (eng::ui::Widget* child : list->getWidgetChildren()) {
            auto* button = eng::ui::WidgetAs<eng::ui::Button>(child);
            if (button == nullptr) continue;
            // Counted over buttons only, so a heading or picture between them does not shift the
            // pages: button, picture, button get tags 0 and 1.
            button->setTag(tag++);
            button->setTouchEnabled(true);
            button->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcTerms::callbackToWeb));
        }
    } else {
        // A missing list or back button is logged but does not fail init; the panel comes up with
        // whatever could be wired. Only a layout that cannot be built makes it fail.
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks \"scrollview\"", kLayoutFile);
    }
    if (auto* back = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName("button_back"))) {
        back->setTouchEnabled(true);
        back->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcTerms::callbackBack));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks \"button_back\"", kLayoutFile);
    }
    return true;
}

// The sound comes first, so a press is heard even when the button turns out to have no page.
void CUIEtcTerms::callbackToWeb(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (button == nullptr) return;
    const int tag = button->getTag();
    // A layout with more buttons than pages: the extra ones open nothing.
    if (tag < 0 || tag >= kPageCount) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "button %d has no page", tag);
        return;
    }
    toWebview(kPages[tag]);
}

void CUIEtcTerms::toWebview(CNetworkManager::nURLAction page) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) return;
    scenes->_State(kWebViewScene, CMenuWebView::CParam::create(CNetworkManager::GetURL(page), false), true);
}

void CUIEtcTerms::callbackBack(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}
