// The gem purchase run: under an empty dialog that takes every touch, with the game speed held at 0,
// it waits three frames, asks the purchase kit to buy the goods of the player status and polls the kit
// once a frame until it reports bought (the item update request follows), failed or cancelled (the
// error notice follows). Also the kit's start-up (the statics below), which the home screen and the
// gem list share. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuShopGemBuy : public eng::Node {
public:
    // The purchase run's parameter (its scene passes none; the goods come from the player status).
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create() {
            auto* data = eng::MakeAutoreleased<CInitData>();
            return data;
        }
    };

    // What a poll of the kit's start-up answers.
    enum ePalvexPurchaseInit : int32_t {
        kPalvexInitBusy = 0,         // still starting: poll again next frame
        kPalvexInitRestored = 1,     // started; a paid purchase was restored and waits to be reported
        kPalvexInitNotRestored = 2,  // started; nothing to restore
        kPalvexInitTimedOut = 3,     // did not start in time, or was never started (logged): no restore
    };

    // The kit's own save file (the kit writes it; the game never does).
    static constexpr const char* kPalvexSaveFile = "SaveFile.txt";

    using State = void (CMenuShopGemBuy::*)();
    static constexpr int kStateStackSize = 7;
    static constexpr const char* kUpdateScene = "menushopgembuyupdate_t";
    static constexpr const char* kErrorScene = "menushopgembuyerror";

    ~CMenuShopGemBuy() override;
    // Autoreleased; null data is accepted (the goods come from the player status).
    static CMenuShopGemBuy* create(CInitData* data);
    bool Initialize();
    void update(float dt) override;
    virtual const char* GetClassName() const { return "CMenuShopGemBuy"; }
    // Restores the saved game speed and destroys the overlay; a second call does nothing.
    void Terminate();

    void StateWait();
    void StatePurchaseRequest();
    void StatePurchaseWait();

    State GetCurrentState() const { return mCurrent; }
    int GetStateCount() const { return mCount; }
    CAppModalUI2* GetOverlay() const { return mOverlay; }

    // Restarts the kit (finalised first, every time), hands it the purchase pages, its save-file name and
    // the store product ids of the gem goods in table order, and starts its initialisation, which runs
    // on: PollInitializePalvexPurchase follows, once a frame, until it answers anything but busy.
    static void InitializePalvexPurchase();
    // One poll of the start-up. The first poll that finds the kit ready completes an unfinished purchase
    // and asks whether a purchase is to be restored (restoring it); that answer, or the time-out, stays
    // until the next InitializePalvexPurchase, except that a restore is answered to one poll only (later
    // polls answer not restored), so it is reported once. Before any start it answers timed out.
    static ePalvexPurchaseInit PollInitializePalvexPurchase();
    static void FinalizePalvexPurchase();

private:
    // Pushing stops at kStateStackSize entries (logged).
    void PushState(State state);
    // The entry below becomes the current state (none when the stack is empty).
    void PopState();
    // The run ends in another scene: it replaces this one.
    void Leave(const char* key, eng::Ref* param);
    void LeaveWithError(int32_t kind);

    std::array<State, kStateStackSize> mStack{};
    int mCount = 0;
    State mCurrent = nullptr;
    CAppModalUI2* mOverlay = nullptr;
    float mSavedSpeed = 1.0f;
    bool mTerminated = false;

    static ePalvexPurchaseInit mPalvexInit;
};
