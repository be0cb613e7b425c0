// The construction editor's right tool tab: the zoom button, which cycles the edit view's three zoom
// levels. Owned by the editor root. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CConstractRoot;
namespace eng::ui {
class Button;
}

class CConstractRightTab : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/parts_rightmenu.json";
    static constexpr const char* kButtonNames[] = {"button_zoom"};
    static constexpr int kLayoutAlignRight = 2;

    // Autoreleased; null when Initialize fails.
    static CConstractRightTab* create(CConstractRoot* root);
    virtual const char* GetClassName() const { return "CConstractRightTab"; }
    bool Initialize(CConstractRoot* root);
    bool InitializeWidget();
    void CallbackReleaseButton_Zoom(eng::Ref* button);
    void Terminate() {}

private:
    CConstractRoot* mRoot = nullptr;
    eng::ui::Button* mButton = nullptr;
};
