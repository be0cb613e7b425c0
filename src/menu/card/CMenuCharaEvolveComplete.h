// The evolve completion "menucharacardevolvecomplete", reached from the evolve effect: a dialog with the
// evolved card, its name, attack, level cap, skill and level. OK goes back to the evolve selection,
// rebuilt. A base card missing from the card box is logged and the dialog shows no card. Lives inside
// its scene; Terminate (also from the destructor) destroys the dialog. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CCard;
namespace eng {
class Ref;
namespace ui {
class Button;
}
}  // namespace eng

class CMenuCharaEvolveComplete : public eng::Node, public CUIDelegate {
public:
    static constexpr int kDialogType = 20;
    static constexpr const char* kStatusText = "%s\n  ATK %d\nLv上限 %d\n%s";

    ~CMenuCharaEvolveComplete() override;
    bool init() override;
    // Without its dialog nothing could close the scene: it leaves once it is on top.
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaEvolveComplete"; }
    void callbackMenu(const char*) override {}
    void InitializeStatusText(const CCard* card);
    void CallbaclkWindowOpenEnd();
    void CallbackReleaseButtonOK(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Button* GetCardButton() const { return mCardButton; }

private:
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Button* mCardButton = nullptr;
};
