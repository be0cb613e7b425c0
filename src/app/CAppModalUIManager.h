// The owner of every open dialog: a black colour layer on the root node (z 90, or 110 while a topmost
// dialog is on top) that dims the screen behind shown dialogs, gives each new dialog a stacking value and
// touch priorities ahead of every earlier one, and creates and destroys dialogs. Users keep the returned
// pointer and hand it back to DestroyModalUI. Lives to the end of the process. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/TSingleton.h"
#include "engine/scene/Layer.h"

class CAppModalUIManager : public eng::LayerColor, public TSingleton<CAppModalUIManager> {
public:
    // The dimmer's opacity while a dimming dialog shows.
    static constexpr uint8_t kDimOpacity = 127;
    // Each new dialog stacks this far above the last.
    static constexpr unsigned kStackStep = 10;

    static CAppModalUIManager* create();
    CAppModalUIManager();
    ~CAppModalUIManager() override;
    // Black, transparent, an empty list; holds itself once more so that it lives to the end.
    bool init() override;

    // A shown dialog of layout `type`, stacked on top, scaled in when `emerge` (not at game speed zero);
    // `follow` (may be null) runs after the scale-in only.
    CAppModalUI2* CreateModalUI(CAppModalUI2::eModalWindowUIType type, CAppModalUI2::eZorderType z,
                                bool emerge, eng::FiniteTimeAction* follow);
    // The usual opening through the shared manager: CreateModalUI, then shown with its buttons
    // touchable or not. Null, logged under `tag`, without the manager or when the dialog cannot be made.
    static CAppModalUI2* Open(int type, const char* tag,
                              CAppModalUI2::eZorderType z = CAppModalUI2::kZorderNormal, bool emerge = true,
                              eng::FiniteTimeAction* follow = nullptr, bool buttons = true);
    // Destroys the dialog through the shared manager (when there is one) and nulls the pointer.
    static void Close(CAppModalUI2*& dialog);
    // A dialog with an empty UI layer, stacked on top, not shown; its user fills and shows it.
    CAppModalUI2* CreateEmptyModalUI(CAppModalUI2::eZorderType z);
    // Removes and frees the dialog; true when it was listed. Null is ignored (false).
    bool DestroyModalUI(CAppModalUI2* dialog);
    // CreateEmptyModalUI, then shown with its buttons: the way a screen hosts itself in a dialog. Null
    // when there is no manager or the dialog cannot be made.
    static CAppModalUI2* CreateShownEmptyModalUI(CAppModalUI2::eZorderType z);
    void show(CAppModalUI2* dialog, bool visible, bool buttons);
    void setAllVisibles(bool visible);
    // Takes effect at the next recomputation of the dimming.
    void forceZeroOpacity(bool on) { mForceZeroOpacity = on; }
    void inspectOpacity();
    unsigned Size() const { return static_cast<unsigned>(mDialogs.size()); }
    unsigned GetStackCounter() const { return mStackCounter; }
    const std::vector<CAppModalUI2*>& GetDialogs() const { return mDialogs; }
    // Removes the UI of every listed dialog and empties the list.
    void Terminate();

private:
    void Stack(CAppModalUI2* dialog, CAppModalUI2::eZorderType z);

    std::vector<CAppModalUI2*> mDialogs;
    unsigned mStackCounter = 0;
    bool mForceZeroOpacity = false;
};
