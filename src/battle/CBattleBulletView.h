// The loaded bullet shown at the gun's muzzle while the player aims: a turning
// node carried round with the pull, a holder at the muzzle offset, and the
// bullet's sprite, remade only when the bullet changes.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/CBattleScratchSprite.h"
#include "engine/base/Geometry.h"

struct tBattleGunPull;

class CBattleBulletView {
public:
    static constexpr int kTurnTag = 123;
    static constexpr int kHolderTag = 456;

    CBattleBulletView() = default;
    ~CBattleBulletView() { Terminate(); }
    CBattleBulletView(const CBattleBulletView&) = delete;
    CBattleBulletView& operator=(const CBattleBulletView&) = delete;

    void Initialize(eng::Node* parent, const eng::Point& muzzle);
    // Shows bullet `number`; the number already shown only shows its sprite
    // again.
    void Set(unsigned number, const tBulletParamEx& bullet);
    // Turns with the pull; an upright picture keeps its own orientation.
    void Update(const tBattleGunPull& pull);
    void UpdatePos(const eng::Point& position);
    void Enable(bool enable);
    void ReleaseBullet();
    void Terminate();

    unsigned Number() const { return mNumber; }
    CBattleBulletSprite* BulletSprite() const { return mSprite.get(); }
    eng::Node* TurnNode() const { return mTurn; }
    bool IsUpright() const { return mUpright; }

private:
    eng::Node* mTurn = nullptr;
    eng::Node* mHolder = nullptr;
    std::unique_ptr<CBattleBulletSprite> mSprite;
    uint32_t mNumber = 0;
    bool mUpright = false;
    bool mShown = false;
};
