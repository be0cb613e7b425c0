/*
 * Puts a small tree of debug menus over the running game. OpenDebugMenu hangs the menu manager on
 * the scene manager's stable node and then builds the root menu, whose handlers look up the
 * manager or the scene manager afresh at each press and do nothing if it is gone. The notice
 * button names its scene only by key, so RegisterDebugMenuScenes has to run before that button is
 * used.
 */
#include "HostDebugMenu.h"

#include "app/CAppCcsTextDebugMenu.h"
#include "app/CDebugMenuBase.h"
#include "app/CDebugMenuManager.h"
#include "app/CDebugNotice.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStable.h"
#include "engine/base/Log.h"

namespace host {

namespace {

// Hosts the debug notice screen; its "OK" pops the scene.
class CDebugNoticeScene : public CSceneBase {
public:
    bool Initialize(eng::Ref*) override {
        mNotice = CDebugNotice::create();
        // If no notice can be made the scene still starts, only empty, and Terminate allows for
        // the null pointer. No reference is taken here: the notice is held as a child of the
        // scene.
        if (mNotice != nullptr) addChild(mNotice);
        return true;
    }
    void Terminate() override {
        if (mNotice != nullptr) mNotice->Terminate();
    }

private:
    CDebugNotice* mNotice = nullptr;
};

class CChildMenu : public CDebugMenuBase {
public:
    void Initialize(CDebugMenuBase* parent) override {
        CDebugMenuBase::Initialize(parent);
        RegistButton("count: 0", static_cast<eng::SEL_CallFuncO>(&CChildMenu::OnCount));
    }

private:
    void OnCount(eng::Ref* sender) {
        // The count goes up before the text is built, so the first press shows "count: 1". The
        // temporary string lives until the call returns.
        updateButtonText(sender, ("count: " + std::to_string(++mCount)).c_str());
    }
    int mCount = 0;
};

class CRootMenu : public CDebugMenuBase {
public:
    void Initialize(CDebugMenuBase* parent) override {
        CDebugMenuBase::Initialize(parent);
        RegistButton("notice", static_cast<eng::SEL_CallFuncO>(&CRootMenu::OnNotice));
        RegistButton("text_menu", static_cast<eng::SEL_CallFuncO>(&CRootMenu::OnTextMenu));
        RegistButton("child_menu", static_cast<eng::SEL_CallFuncO>(&CRootMenu::OnChild));
        RegistButton("hide", static_cast<eng::SEL_CallFuncO>(&CRootMenu::OnHide));
    }

private:
    void OnNotice(eng::Ref*) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kDebugNoticeKey, nullptr, true);
    }
    void OnTextMenu(eng::Ref*) {
        CDebugMenuManager* manager = CDebugMenuManager::mpInstance;
        // Once mTextMenu is set, further presses return here, so a root menu makes at most one
        // text menu.
        if (manager == nullptr || mTextMenu != nullptr) return;
        // Static, so the address handed to Initialize stays good after this handler returns. No
        // count is passed along: msNullItem has to stay last to close the list.
        static const CAppCcsTextDebugMenu::tItem kItems[] = {{"first entry", nullptr},
                                                             {"second entry", nullptr},
                                                             {"third entry", nullptr},
                                                             CAppCcsTextDebugMenu::msNullItem};
        mTextMenu = CAppCcsTextDebugMenu::create();
        manager->addChild(mTextMenu);
        mTextMenu->Initialize(this, kItems);
    }
    void OnChild(eng::Ref*) {
        auto* child = new CChildMenu();
        child->Initialize(this);
        // Gives up the reference that came with new. From here the child lives only by a reference
        // taken while Initialize ran, so the order of these two calls matters.
        child->release();
    }
    void OnHide(eng::Ref*) {
        if (CDebugMenuManager* manager = CDebugMenuManager::mpInstance) manager->Show(false);
    }

    CAppCcsTextDebugMenu* mTextMenu = nullptr;
};

}  // namespace

// A second call changes nothing: the key is found, and the static record is built only the first
// time control reaches it.
void RegisterDebugMenuScenes() {
    // The registry keeps the record's address: it lives for the process.
    if (CSceneFactory::Find(kDebugNoticeKey) == nullptr)
        static CSceneFactoryMethod method(kDebugNoticeKey, &CSceneFactory::Make<CDebugNoticeScene>);
}

bool OpenDebugMenu() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Nothing has been created yet at this point, so a caller that gets false can simply try again
    // on a later frame.
    if (scenes == nullptr || scenes->GetStable() == nullptr) return false;
    CDebugMenuManager* manager = CDebugMenuManager::Create();
    if (manager == nullptr) return false;
    scenes->AddToStable(manager);
    auto* root = new CRootMenu();
    root->Initialize(nullptr);
    root->release();
    eng::Log("brivel-host: debug menu open");
    return true;
}

}  // namespace host
