/*
 * Lays a native web view over a panel of a dialog and passes one page call on to the serial
 * request. Initialize opens the dialog, works out the panel's place in device pixels and then
 * creates the view there. A page call arrives in callbackFromJS, which only stores the code in the
 * player status and raises a flag; the next update destroys the view and changes the scene.
 * Closing destroys the view first as well, then pops the scene.
 */
#include "menu/etc/CMenuWebView.h"

#include <cmath>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "ui/CDialogTexts.h"

CMenuWebView* CMenuWebView::create(CParam* data) {
    return eng::MakeInitialized<CMenuWebView>([data](CMenuWebView* menu) { return menu->Initialize(data); });
}

CMenuWebView::~CMenuWebView() {
    Terminate();
}

bool CMenuWebView::Initialize(CParam* data) {
    if (!eng::Node::init()) return false;
    if (data == nullptr) {
        eng::LogError("CMenuWebView: entered without its parameter");
        return false;
    }
    // Shares the caller's object instead of copying it; the reference lasts until Terminate.
    mParam = data;
    mParam->retain();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    // Covers a missing dialog manager too, so dialogs is known to be non-null below.
    if (mDialog == nullptr) {
        eng::LogError("CMenuWebView: the web-view dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    const eng::Director& director = eng::Director::instance();
    if (eng::ui::Widget* panel = mDialog->GetWidgetByName(kViewPanelName)) {
        mRect = ComputeRect(director.getWinSize(), director.getFrameSize(),
                            panel->convertToWorldSpace(eng::Point()), panel->getSize());
    } else {
        eng::LogError("CMenuWebView: the dialog has no \"%s\"; the view covers nothing", kViewPanelName);
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuWebView::CallbackReleaseButton_Close));
    // Must follow the rectangle's computation, since the view is placed from mRect.
    CreateWebView();
    scheduleUpdate();
    return true;
}

// Example: design 640x960, frame 1280x2020, panel origin (20, 100) and size 600x700. The aspect is
// exactly 1.5, so both scales are 2 and the offset is (2020 - 1920) / 2 = 50. The result is x =
// 40, width = 1200, height = 1400 and y = 50 + (960 - 100 - 700) * 2 = 370.
CMenuWebView::tRect CMenuWebView::ComputeRect(const eng::Size& design, const eng::Size& frame,
                                              const eng::Point& origin, const eng::Size& size) {
    tRect rect;
    // An empty design size would divide by zero; the rectangle stays all zero instead.
    if (design.width <= 0.0f || design.height <= 0.0f) return rect;
    float sx = frame.width / design.width;
    float sy = frame.height / design.height;
    const auto longSide = static_cast<unsigned>(std::max(design.width, design.height));
    const auto shortSide = static_cast<unsigned>(std::min(design.width, design.height));
    float offset = 0.0f;
    // Sides are cut to whole units before the division, so a side below 1 becomes 0 and must be
    // excluded here. Below the limit, each axis keeps its own scale and there is no offset.
    if (shortSide != 0 && static_cast<float>(longSide) / static_cast<float>(shortSide) >= kWideAspect) {
        sy = sx;
        offset = (frame.height - design.height * sx) * 0.5f;
    }
    rect.x = origin.x * sx;
    rect.width = size.width * sx;
    rect.height = size.height * sy;
    // Device pixels count down from the top: the panel's top edge below the top bar.
    rect.y = offset + (design.height - origin.y - size.height) * sy;
    return rect;
}

// "a$b$c" gives kind "a" and code "b$c"; "$b" gives an empty kind.
void CMenuWebView::SplitCall(const std::string& text, std::string* kind, std::string* code) {
    const size_t dollar = text.find('$');
    if (dollar == std::string::npos) {
        *kind = text;
        *code = text;
        return;
    }
    *kind = text.substr(0, dollar);
    *code = text.substr(dollar + 1);
}

void CMenuWebView::CreateWebView() {
    // An existing view is kept, so a repeated call neither reloads the page nor makes a second
    // view.
    if (mWebView != nullptr || mParam == nullptr) return;
    mWebView = eng::WebView::create(mParam->mJavaScriptCallback ? this : nullptr);
    if (mWebView == nullptr) {
        eng::LogError("CMenuWebView: the web view could not be made");
        return;
    }
    eng::WebView::Rect rect;
    // Rounds to the nearest pixel, where a plain cast would cut 99.6 down to 99.
    rect.x = static_cast<int>(std::lround(mRect.x));
    rect.y = static_cast<int>(std::lround(mRect.y));
    rect.width = static_cast<int>(std::lround(mRect.width));
    rect.height = static_cast<int>(std::lround(mRect.height));
    mWebView->setRect(rect);
    mWebView->setVisible(true);
    mWebView->loadUrl(mParam->mUrl);
}

void CMenuWebView::callbackFromJS(eng::WebView* view, const std::string& text) {
    // The pointer comparison also turns away a call from any view other than the current one.
    if (mParam == nullptr || !mParam->mJavaScriptCallback || view != mWebView.get()) {
        eng::LogError("CMenuWebView: a page call for a view that takes none was refused");
        return;
    }
    // The flag stays up until the next update, so a second call in between cannot overwrite the
    // stored code.
    if (mJavaScriptReceived) {
        eng::LogError("CMenuWebView: a second page call was refused; the first is being sent");
        return;
    }
    if (text.empty()) {
        eng::LogError("CMenuWebView: an empty page call was refused");
        return;
    }
    tUserStatus* status = tUserStatus::Instance();
    if (status == nullptr) {
        eng::LogError("CMenuWebView: no player status for the page call");
        return;
    }
    SplitCall(text, &status->mWebCodeKind, &status->mWebCode);
    // Raised only once the code is stored. The view is still inside its own call here, so
    // destroying it is left to update.
    mJavaScriptReceived = true;
}

void CMenuWebView::update(float) {
    if (!mJavaScriptReceived) return;
    // Cleared before the scene change so that the request goes out once.
    mJavaScriptReceived = false;
    DestroyWebView();
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes == nullptr) return;
    // The replacement terminates this node.
    scenes->_State(kSerialScene,
                   CNetworkSceneAllowTheError::CParam::create(nullptr, nullptr, nullptr, nullptr,
                                                              gEtcMenu_SerialCode_Success),
                   false);
}

void CMenuWebView::CallbackReleaseButton_Close(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    DestroyWebView();
    Leave();
}

void CMenuWebView::KeyBackClicked() {
    // The handler does not use its sender, so null will do.
    CallbackReleaseButton_Close(nullptr);
}

void CMenuWebView::Leave() {
    // The pop terminates this node.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuWebView::DestroyWebView() {
    mWebView.reset();
}

void CMenuWebView::Terminate() {
    // Each step copes with a member that was never set, so this also cleans up after an Initialize
    // that failed halfway.
    if (mParam != nullptr) {
        mParam->release();
        mParam = nullptr;
    }
    CAppModalUIManager::Close(mDialog);
    DestroyWebView();
}
