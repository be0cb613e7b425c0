// The in-game web view.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuWebView : public CStandInScreen {
public:
    // The address to show and whether the page's JavaScript messages are taken.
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

    CMenuWebView() : CStandInScreen("CMenuWebView") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuWebView* create(CParam* data) { return CreateStandIn<CMenuWebView>(data); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    void ReInitialize() { Record("ReInitialize"); }
    // The data it was made from; null when none.
    const CParam* GetInitData() const { return static_cast<const CParam*>(GetKeptData()); }
};
