// The sea-monster boss: a battle ship drawn from two layers of the kraken animation ("Ship/krkn00"), with
// a head picture whose part box is its collision box, a fixed muzzle, and a head that follows the
// animation's head part every frame. Made by the ship factory under the kind "boss".
#pragma once

#include <array>

#include "battle/CBattleShip.h"

class CBattleBoss : public CBattleShip {
public:
    // The muzzle's place in the second layer, and the frame after which the boss may fire.
    static constexpr float kMuzzleX = -150.0f;
    static constexpr float kMuzzleY = 50.0f;
    static constexpr int kFireFrame = 35;

    CBattleBoss() = default;
    ~CBattleBoss() override;

    void update(float seconds) override;
    void PlayAnime(int a, bool loop, eng::FiniteTimeAction* end) override;
    // Also releases the second layer and the bubbles.
    void Terminate() override;
    eng::Point GunHeadW() const override;
    // Past frame 35 of the shown first-layer animation.
    bool IsFireTiming() const override;
    // Keeps the head part hidden once found.
    void AutoHide() override;
    // Only the parent, record, position, scale and facing are used.
    bool InitializeEx(eng::Node* parent, const tEnemyParamEx& record, const tUserShipOne* parts,
                      const eng::Point& position, float scale, bool facingLeft, bool playerSide,
                      const char* mapResourceId, const char* shipBaseId, const tQuestParam* quest) override;

    const CSSUtil::tLoadSet& SecondSet(int a) const { return mSecond[a]; }
    const CSSUtil::tLoadSet& Bubbles() const { return mBubbles; }
    eng::Node* HeadPart() const { return mHeadPart; }
    eng::Node* HeadAnchor() const { return mHeadAnchor; }
    eng::Node* HeadHolder() const { return mHeadHolder; }
    eng::Node* Muzzle() const { return mMuzzle; }
    const CSSUtil::tLoadSet& HeadPicture() const { return mHeadPicture; }

protected:
    void InitializeAnim(int kind) override;

private:
    std::array<CSSUtil::tLoadSet, kAnimNum> mSecond;
    CSSUtil::tLoadSet mBubbles;
    CSSUtil::tLoadSet mHeadPicture;
    eng::Node* mSecondHolder = nullptr;
    eng::Node* mHeadHolder = nullptr;
    eng::Node* mMuzzle = nullptr;
    eng::Node* mHeadPart = nullptr;
    eng::Node* mHeadAnchor = nullptr;
    bool mDebugPrint = false;
};
