// Feeds arbitrary bytes to the monster title-script reader as a button's title: it must read every text
// without reading past it, answer a kind and sizes in range and a finite time, and the motion it gives
// must start, step a few frames and take trip legs without hanging (no repeat of legs of no time).
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "battle/CBattleMoveAction.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Frames stepped per input: enough to cross leg ends of the shortest legs, bounded for speed.
constexpr int kFrames = 4;
constexpr float kFrameSeconds = 1.0f / 60.0f;

eng::Scene* RunningScene() {
    static eng::Scene* scene = [] {
        eng::Scene* made = eng::Scene::create();
        eng::Director::instance().runWithScene(made);
        return made;
    }();
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    // A title is text: a NUL inside ends it, as it would end the editor's string.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CBattleMoveAction::tScript script = CBattleMoveAction::ParseScript(text.c_str());
    if (script.mMoveKind < CBattleMoveAction::kMoveNone ||
        script.mMoveKind > CBattleMoveAction::kMoveTripSpeed ||
        script.mAttackSize < CBattleMoveAction::kAttackSizeS ||
        script.mAttackSize > CBattleMoveAction::kAttackSizeL ||
        script.mDefenceSize < CBattleMoveAction::kDefenceSizeS ||
        script.mDefenceSize > CBattleMoveAction::kDefenceSizeL || !std::isfinite(script.mTime) ||
        !std::isfinite(script.mAngle)) {
        __builtin_trap();
    }
    CBattleMoveAction::IsMotionUsable(script);

    CBattleMoveAction* monster = CBattleMoveAction::create();
    eng::Node* pivot = eng::Node::create();
    monster->addChild(pivot);
    pivot->setPosition(eng::Point(0, 100));
    eng::Sprite* picture = eng::Sprite::create();
    monster->createJoint(pivot)->addChild(picture);
    monster->registSprite(picture);
    monster->SetScript(script);
    monster->SetEndPoint(eng::Point(240, 0));
    RunningScene()->addChild(monster);
    monster->StartMove();
    for (int i = 0; i < kFrames; ++i) {
        if (i == kFrames / 2) monster->TurnMove();
        eng::Director::instance().mainLoop(kFrameSeconds);
    }
    monster->removeFromParentAndCleanup(true);
    eng::AutoreleasePool::current().drain();
    return 0;
}
