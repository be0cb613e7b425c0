/*
 * Builds the touch-swallowing window and a manager that owns a single one. The window is made
 * ready to claim touches one by one at its default priority, which its owner may change later. The
 * manager starts with it hidden and then switches visibility and touch together through Show.
 */
#include "app/CAppModalWindow.h"

CAppModalWindow* CAppModalWindow::create() {
    auto* window = new CAppModalWindow;
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool CAppModalWindow::init() {
    if (!eng::Layer::init()) return false;
    setTouchPriority(kDefaultPriority);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    scheduleUpdate();
    return true;
}

CAppModalWindowManager* CAppModalWindowManager::create() {
    auto* manager = new CAppModalWindowManager;
    if (!manager->init()) {
        manager->release();
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

CAppModalWindowManager::CAppModalWindowManager() {
    mpInstance = this;
}

CAppModalWindowManager::~CAppModalWindowManager() {
    if (mpInstance == this) mpInstance = nullptr;
}

bool CAppModalWindowManager::init() {
    // A second init fails here, before another window could replace the first.
    if (mWindow || !eng::Node::init()) return false;
    mWindow = CAppModalWindow::create();
    if (!mWindow) return false;
    mWindow->IsTouch(false);
    mWindow->setVisible(false);
    addChild(mWindow);
    return true;
}

void CAppModalWindowManager::Show(bool show) {
    if (!mWindow) return;
    mWindow->setVisible(show);
    mWindow->IsTouch(show);
}

// Reads visibility alone; false while no window exists.
bool CAppModalWindowManager::IsShow() const {
    return mWindow && mWindow->isVisible();
}
