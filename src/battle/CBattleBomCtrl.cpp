// The waiting bullets of one side and its bomb utility.
#include "battle/CBattleBomCtrl.h"

#include <algorithm>

#include "engine/base/Ref.h"

void CBattleBomCtrl::Initialize(eng::FiniteTimeAction* done, std::unique_ptr<IBattleBomUtil> util) {
    // Without a util, bombs are not created and the other calls pass it by.
    mUtil = std::move(util);
    if (mUtil) mUtil->Initialize(done);
}

void CBattleBomCtrl::CreateBom(const tBomCreateParam& param) {
    if (mUtil) mUtil->Create(param);
}

void CBattleBomCtrl::RegistBullet(IBattleWaitingBullet* bullet) {
    if (!bullet) return;
    // The list holds one reference per entry, given back by RemoveBullet or ReleaseAll.
    bullet->WaitingRef()->retain();
    mBullets.push_back(bullet);
    if (mBullets.size() <= kMaxWaiting) return;
    // A copy: an ended bullet may take itself off the list at once.
    const std::vector<IBattleWaitingBullet*> oldest(mBullets.begin(), mBullets.end() - kMaxWaiting);
    // All are retained before the first StateEnd, since ending one bullet may drop the list's
    // reference to it or to another. With two over the limit, the two at the front end.
    for (IBattleWaitingBullet* old : oldest) old->WaitingRef()->retain();
    for (IBattleWaitingBullet* old : oldest) {
        old->StateEnd();
        old->WaitingRef()->release();
    }
}

void CBattleBomCtrl::RemoveBullet(IBattleWaitingBullet* bullet) {
    const auto it = std::find(mBullets.begin(), mBullets.end(), bullet);
    if (it == mBullets.end()) return;
    mBullets.erase(it);
    // Released later rather than at once, because a bullet may be removing itself from inside its
    // own method.
    bullet->WaitingRef()->autorelease();
}

void CBattleBomCtrl::UpdateTag() {
    for (IBattleWaitingBullet* bullet : mBullets) bullet->setTag(0);
}

void CBattleBomCtrl::Update() {
    if (mUtil) mUtil->Update();
}

void CBattleBomCtrl::ReleaseAll() {
    if (mUtil) mUtil->ReleaseAll();
    std::vector<IBattleWaitingBullet*> held;
    // Swapped out first, so a RemoveBullet during LeftByCtrl finds nothing and the reference is
    // dropped only once.
    held.swap(mBullets);
    for (IBattleWaitingBullet* bullet : held) {
        bullet->LeftByCtrl();
        bullet->WaitingRef()->release();
    }
}

void CBattleBomCtrl::Terminate() {
    ReleaseAll();
    mUtil.reset();
}
