// The menu frame that lives under every menu screen: the background picture of "UI/back.json" on the
// background layer, and the status bar and the global menu on the "menu" layer. It decides per scene
// which of the three parts show and which background is used, answers the live stamina and battle
// points, and computes the tabs' NEW badges. One at a time (TSingleton<CMenuCommon>::mpInstance), made
// by the background layer as its child. Main thread only.
#pragma once

#include <ctime>

#include "app/TSingleton.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CMenuCommonDelegate;
class CUIGlobalMenu;
class CUIPlayerStatus;
namespace eng::ui {
class ImageView;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CMenuCommon : public eng::Node, public CUIDelegate {
public:
    // Frame parts of the masks.
    static constexpr int kPartGlobalMenu = 1;
    static constexpr int kPartStatusBar = 2;
    static constexpr int kPartBackground = 4;
    static constexpr int kPartAll = -1;
    static constexpr int kBgTextureNum = 3;
    static constexpr const char* kBgTexture[kBgTextureNum] = {"UI/bg.png", "UI/home_bg.png",
                                                              "UI/part_bg.png"};
    static constexpr const char* kBackLayoutFile = "UI/back.json";
    static constexpr const char* kBackPictureName = "image_back";
    static constexpr int kResolutionType = 1;
    // A full badge check is due this long after the last one, in seconds.
    static constexpr time_t kAllCheckSeconds = 60;
    // The background index after a rebuild: the next scene's picture is always set.
    static constexpr int kNoBackground = -1;

    // The scene-keyed tables (first match wins).
    struct tSceneBg {
        const char* mSceneKey;
        int mIndex;
    };
    struct tSceneParts {
        const char* mSceneKey;
        int mMaskOff;
    };
    static constexpr tSceneBg kSceneBgTable[] = {{"menuhome", 1}, {"constract", 2}};
    static constexpr tSceneParts kScenePartsOffTable[] = {
        {"menucharadecklist", 3},
        {"menucharacardpowerup", 3},
        {"menucharacardevolve", 3},
        {"menucharacardsale", 3},
        {"constract", 3},
        {"menugacha", 2},
        {"menugachascratchgem", 3},
        {"menugachascratchfree", 3},
        {"menugachascratchgem_normal", 3},
        {"menufirstcharaselect", 3},
        {"menufirstnameinpput", 3},
        {"menuetcoptionscene", 1},
        {"battlestart_t", -1},
        {"battle", -1},
        {"QuestReward", 3},
        {"QuestReward_t", 3},
        {"boot", -1},
        {"titlelogo", -1},
        {"download", -1},
        {"PvpBattleLose_t", 3},
    };

    // The frame with `delegate` for tab presses; an unreadable "UI/back.json" is logged and leaves it
    // without a background.
    static CMenuCommon* create(CMenuCommonDelegate* delegate);
    // Registers as the live frame; the previous one, if any, is replaced.
    CMenuCommon();
    // Takes its widgets off their layers and unregisters when it is the live one.
    ~CMenuCommon() override;
    bool init(CMenuCommonDelegate* delegate);
    void update(float dt) override;

    static int MakePartsBit(bool globalMenu, bool statusBar, bool background) {
        return (globalMenu ? kPartGlobalMenu : 0) | (statusBar ? kPartStatusBar : 0) |
               (background ? kPartBackground : 0);
    }
    // The mask the table turns off for a scene key; 0 when the key is not in it.
    static int PartsOffForScene(const char* sceneKey);
    // The background index of a scene key; 0 when the key is not in the table.
    static int BgIndexForScene(const char* sceneKey);

    void SetDelegate(CMenuCommonDelegate* delegate) { mDelegate = delegate; }
    CMenuCommonDelegate* GetDelegate() const { return mDelegate; }
    // First call only: adds the background widget to `layer`, which is the frame's parent and is not
    // retained (it would never go).
    void SetBgParentLayer(eng::ui::TouchGroup* layer);
    // The parent layer is going: its widget tree goes with it.
    void ClearBgParentLayer() { mBgParentLayer = nullptr; }
    // First call only: the global menu on `layer`, a forced full badge refresh, then the status bar.
    void SetUIParentLayer(eng::ui::TouchGroup* layer);
    void CreateUI(eng::ui::TouchGroup* layer) { SetUIParentLayer(layer); }
    // Rebuilds the frame's widgets from their layouts (after a resource reload).
    void ReCreateUI();
    // Bit 1 the global menu, 2 the status bar, 4 the background: drawn and touchable, or neither.
    void SetUIEnable(int mask, bool enable);
    // Shows every part, then hides what the current scene's key turns off.
    void SetUIEnableByCurrentScene();
    // Shows the current scene's background picture; only a changed index loads a picture.
    void SetBgTextureByCurrentScene();
    void RefreshStatus();
    // The stamina and battle points the status bar shows now; 0 without a status bar.
    int GetNowAp() const;
    int GetNowBp() const;
    // A full badge check is due: the last one is not in the past, or more than a minute old.
    bool IsAllCheckGlobalMenu() const;
    // Recomputes the NEW values of the tabs in `mask`; with every bit also stamps the check time.
    void CheckGlobalMenuNew(unsigned int mask);
    // Recomputes (when forced, partial or due) and shows the badges.
    void RefreshGlobalMenu(unsigned int mask, bool force);

    void callbackMenu(const char* command) override {}
    // A tab press: its scene key goes to the delegate.
    void callbackGlobalMenu(const char* sceneKey) override;

    CUIGlobalMenu* GetGlobalMenu() const { return mGlobalMenu; }
    CUIPlayerStatus* GetPlayerStatus() const { return mPlayerStatus; }
    eng::ui::Widget* GetBackWidget() const { return mBackWidget; }
    eng::ui::ImageView* GetBackPicture() const { return mBackPicture; }
    int GetBgIndex() const { return mBgIndex; }
    time_t GetAllCheckTime() const { return mAllCheckTime; }

private:
    bool LoadBackWidget();
    void ReleaseBackWidget();

    eng::ui::TouchGroup* mUIParentLayer = nullptr;
    eng::ui::TouchGroup* mBgParentLayer = nullptr;
    CMenuCommonDelegate* mDelegate = nullptr;
    CUIGlobalMenu* mGlobalMenu = nullptr;
    time_t mAllCheckTime = 0;
    CUIPlayerStatus* mPlayerStatus = nullptr;
    int mBgIndex = 0;
    eng::ui::Widget* mBackWidget = nullptr;
    eng::ui::ImageView* mBackPicture = nullptr;
};
