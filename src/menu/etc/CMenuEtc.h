// The Etc menu top "menuetc": its panel's thirteen buttons push the friend, notice, item, book, link,
// option, name, terms and transfer-code pages, open help or the gift-code page in the web view, or go
// back to the title. Every word, known or not, plays the select sound. Lives inside its scene. Main
// thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcTop;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtc : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    CMenuEtc() = default;
    ~CMenuEtc() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtc"; }

    // Refreshes the friend request badge (requests may have been answered on the pages above).
    void ReInitialize();
    void Terminate();
    void callbackMenu(const char* word) override;

    CUIEtcTop* GetTop() const { return mTop; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcTop* mTop = nullptr;
};
