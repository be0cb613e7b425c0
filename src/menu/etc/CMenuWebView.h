// The in-game web view of the scene "menuwebview": a web page shown through the web-view plug-in over
// the web-view dialog's frame. With the parameter's JavaScript flag the page (the serial-code page) may
// call back once with "kind$code": the code goes to the player data and the next frame replaces the
// scene by the serial request. Close and the back key leave. Also the scene's parameter object.
// Lives inside its scene; Terminate (also from the destructor) destroys the dialog and the web view.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/jni/WebView.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuWebView : public eng::Node, public eng::WebViewDelegate {
public:
    // The address to show and whether the page's JavaScript calls are taken.
    class CParam : public eng::Ref {
    public:
        // Autoreleased.
        static CParam* create(const std::string& url, bool javaScriptCallback) {
            auto* data = eng::MakeAutoreleased<CParam>();
            data->mUrl = url;
            data->mJavaScriptCallback = javaScriptCallback;
            return data;
        }
        std::string mUrl;
        bool mJavaScriptCallback = false;
    };

    // The web view's rectangle in device pixels, origin at the top left.
    struct tRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // "UI/webview.json".
    static constexpr int kDialogType = 57;
    static constexpr const char* kViewPanelName = "panel_view";
    static constexpr const char* kSerialScene = "menuetcserialcodescene_t";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    // Design sides at least this far apart take the width's scale for both and centre vertically.
    static constexpr float kWideAspect = 1.5f;

    // Autoreleased; null (logged) without a parameter or when the dialog cannot be made.
    static CMenuWebView* create(CParam* data);
    ~CMenuWebView() override;
    bool Initialize(CParam* data);
    // Sends the serial request once a page call came.
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuWebView"; }

    // Makes the web view once (receiving page calls with the flag), places and shows it, loads the page.
    void CreateWebView();
    // A page call "kind$code": taken once, with the flag; an empty text is refused.
    void callbackFromJS(eng::WebView* view, const std::string& text) override;
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void KeyBackClicked();
    void ReInitialize() {}
    void Terminate();

    // The rectangle over a panel of `size` whose origin is at `origin` in the design, for the design
    // (window) size and the device's frame size.
    static tRect ComputeRect(const eng::Size& design, const eng::Size& frame, const eng::Point& origin,
                             const eng::Size& size);
    // The kind and the code of a page call: split at the first "$"; without one both are the whole text.
    static void SplitCall(const std::string& text, std::string* kind, std::string* code);

    const CParam* GetParam() const { return mParam; }
    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::WebView* GetWebView() const { return mWebView.get(); }
    const tRect& GetRect() const { return mRect; }
    bool IsJavaScriptReceived() const { return mJavaScriptReceived; }

private:
    void DestroyWebView();
    void Leave();

    CParam* mParam = nullptr;
    CAppModalUI2* mDialog = nullptr;
    tRect mRect;
    std::unique_ptr<eng::WebView> mWebView;
    bool mJavaScriptReceived = false;
};
