// The debug menus' overlay: a GUI layer above the game (touch priority -10000, z 20000) holding every
// button menu's scroll view, showing or hiding them all, and releasing menus queued for removal at the
// next frame. Developer tools: no release screen makes it. Main thread only.
#pragma once

#include <vector>

#include "app/TSingleton.h"
#include "engine/scene/Node.h"

class CDebugMenuBase;
namespace eng::ui {
class TouchGroup;
}

class CDebugMenuManager : public eng::Node, public TSingleton<CDebugMenuManager> {
public:
    static constexpr int kLayerPriority = -10000;
    static constexpr int kLayerZOrder = 20000;

    CDebugMenuManager();
    ~CDebugMenuManager() override;
    // Autoreleased and initialised; its owner adds it to the tree.
    static CDebugMenuManager* Create();
    bool init() override;
    // Releases the queued menus, the most recently queued first.
    void update(float dt) override;

    // Holds the menu (one reference) and shows its scroll view in the layer.
    void Regist(CDebugMenuBase* menu);
    // Queues the menu: its view goes and the manager's reference is released at the next frame.
    void Remove(CDebugMenuBase* menu);
    // Touch of every menu on or off, and the manager shown or hidden.
    void Show(bool show);
    bool IsShow() const { return isVisible(); }

    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    size_t GetRemoveQueueSize() const { return mRemoveQueue.size(); }
    size_t GetMenuCount() const { return mMenus.size(); }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    std::vector<CDebugMenuBase*> mMenus;
    std::vector<CDebugMenuBase*> mRemoveQueue;
};
