// What the bomb controller needs of the battle's bomb utility (CBattleBomUtil, which makes, updates and
// chains the explosions) and of a bullet that waits on a ship (CBattleBullet). The controller reaches
// both only through these interfaces.
#pragma once

namespace eng {
class FiniteTimeAction;
class Ref;
}  // namespace eng

struct tBomCreateParam;

class IBattleBomUtil {
public:
    virtual ~IBattleBomUtil() = default;
    // `done` (retained by the utility) runs when the bombs have all gone off.
    virtual void Initialize(eng::FiniteTimeAction* done) = 0;
    virtual void Create(const tBomCreateParam& param) = 0;
    virtual bool IsBusy() const = 0;
    virtual void Update() = 0;
    virtual void ReleaseAll() = 0;
};

class IBattleWaitingBullet {
public:
    // Ends the bullet; it takes itself off the controller's list when it is gone.
    virtual void StateEnd() = 0;
    virtual void setTag(int tag) = 0;
    // The bullet's reference count, which the controller's list holds one of.
    virtual eng::Ref* WaitingRef() = 0;
    // The controller let go of the bullet without ending it (it is being released): a bullet that lives
    // on elsewhere must not reach the controller again.
    virtual void LeftByCtrl() {}

protected:
    ~IBattleWaitingBullet() = default;
};
