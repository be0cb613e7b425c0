// One side's bomb control: the bullets that wait on a ship (bombs that stay until they are chained), at
// most 20 kept alive, and the bomb utility that makes and updates the explosions.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "battle/IBattleBomUtil.h"

class CBattleBomCtrl {
public:
    // Waiting bullets kept alive; registering more ends the oldest.
    static constexpr size_t kMaxWaiting = 20;

    CBattleBomCtrl() = default;
    ~CBattleBomCtrl() { Terminate(); }
    CBattleBomCtrl(const CBattleBomCtrl&) = delete;
    CBattleBomCtrl& operator=(const CBattleBomCtrl&) = delete;

    // Takes the bomb utility and initialises it with `done`.
    void Initialize(eng::FiniteTimeAction* done, std::unique_ptr<IBattleBomUtil> util);
    void CreateBom(const tBomCreateParam& param);
    // Appends the bullet (holding a reference); beyond 20 the oldest ones are ended, oldest first.
    void RegistBullet(IBattleWaitingBullet* bullet);
    // Takes the first occurrence off the list; its reference goes at the end of the frame, so a bullet
    // may remove itself.
    void RemoveBullet(IBattleWaitingBullet* bullet);
    size_t SizeOfBullet() const { return mBullets.size(); }
    IBattleWaitingBullet* pAtBullet(size_t index) const {
        return index < mBullets.size() ? mBullets[index] : nullptr;
    }
    // Every held bullet gets tag 0.
    void UpdateTag();
    bool IsBusy() const { return mUtil && mUtil->IsBusy(); }
    void Update();
    // The utility's explosions and every held bullet go.
    void ReleaseAll();
    void Terminate();

private:
    // Oldest first.
    std::vector<IBattleWaitingBullet*> mBullets;
    std::unique_ptr<IBattleBomUtil> mUtil;
};
