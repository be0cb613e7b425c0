// The menu frame that lives under every menu screen, reduced to what the game-wide helpers ask of it:
// it exists only while a menu screen is up (TSingleton<CMenuCommon>::mpInstance) and reports the
// stamina and duel points its player-status panel shows. The frame's screens, global menu and
// backgrounds are not built here: its rebuild and refresh calls are recorded with the screen
// stand-ins (CStandInScreen) until they are. The menu background layer makes and owns it.
#pragma once

#include "app/TSingleton.h"

class CMenuCommon {
public:
    // Registers as the live menu frame; the previous one, if any, is replaced.
    CMenuCommon();
    // Unregisters when it is the live one.
    ~CMenuCommon();
    CMenuCommon(const CMenuCommon&) = delete;
    CMenuCommon& operator=(const CMenuCommon&) = delete;

    // The stamina / duel points the player-status panel shows now; 0 while the frame has no panel.
    int GetNowAp() const { return mHasStatusPanel ? mNowAp : 0; }
    int GetNowBp() const { return mHasStatusPanel ? mNowBp : 0; }
    // The player-status panel reports what it shows; with `shown` false the frame has no panel.
    void SetStatusPanel(bool shown, int nowAp, int nowBp);

    // Rebuilds the frame's widgets after a resource reload.
    void ReCreateUI();
    // Shows the global menu, status bar and background, then hides what the current scene key hides.
    void SetUIEnableByCurrentScene();
    // Shows the background picture of the current scene key.
    void SetBgTextureByCurrentScene();
    // Recomputes the NEW badges of the tabs in `mask` (every one when forced or due) and shows them.
    void RefreshGlobalMenu(unsigned int mask, bool force);

private:
    bool mHasStatusPanel = false;
    int mNowAp = 0;
    int mNowBp = 0;
};
