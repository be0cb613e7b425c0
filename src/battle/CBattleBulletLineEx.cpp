// The battle's aim line: its own curve, the element's colour and dots that
// crawl along the curve.
#include "battle/CBattleBulletLine.h"

#include "battle/CBattleCalc.h"

void CBattleBulletLineEx::InitializeLine(eng::Node* parent) {
    mLine.SetScale(kLineScale);
    mLine.Initialize(parent);
}

void CBattleBulletLineEx::InitializeMath(const tBulletParamEx& bullet, const tBattleGunPower& power,
                                         const eng::Point& origin, nElement element) {
    // The record goes in first, then the launch from `origin` with the pull's power; UpdateLine
    // reads the curve these two calls leave behind.
    mMath.Init(bullet);
    mMath.Init2(power, origin);
    const CBattleCalc::tColor color = CBattleCalc::ElementColor(element);
    mLine.Color(eng::Color3B(color.r, color.g, color.b));
    mFrame = 0;
}

CBattleBulletLine::tUpdateResult CBattleBulletLineEx::UpdateLine(float markingHeight) {
    ++mFrame;
    // Runs from 0 to 59/60 of one marker gap. At a full gap marker k would stand where k + 1
    // began, so the jump back to 0 looks like steady movement.
    const float phase = static_cast<float>(mFrame % kCrawlFrames) / static_cast<float>(kCrawlFrames);
    return mLine.Update(mMath, kStep, kLowest, markingHeight, phase, false);
}

void CBattleBulletLineEx::Enable(bool enable) {
    // Without a batch IsShow is false, so the second test is what stops a request to show.
    if (mLine.IsShow() == enable || !mLine.Batch()) return;
    mLine.Show(enable);
    mFrame = 0;
}
