// A battle ship's sea effect. Effect ids come from the map resource table; a refused or missing file
// leaves the effect unloaded, and every operation then does nothing.
#include "battle/CBattleShipEff.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

// The image folder of effects named by id.
constexpr const char* kEffectImages = "tex";

}  // namespace

void CBattleShipEff::Initialize(eng::Node* parent, const char* effectId, int z) {
    if (effectId == nullptr || *effectId == '\0') {
        Terminate();
        eng::LogError("battle ship effect: no effect id");
        return;
    }
    InitializePath(parent, (std::string("Effect/") + effectId + "_anime.ssba").c_str(), kEffectImages, z);
}

void CBattleShipEff::InitializePath(eng::Node* parent, const char* path, const char* imageFolder, int z) {
    Terminate();
    mSet = CSSUtil::Load(path, imageFolder, true, false);
    if (mSet.mpPlayer == nullptr) {
        mSet.Release();
        return;
    }
    if (parent) parent->addChild(mSet.mpPlayer, z);
    mLoaded = true;
    mEnabled = true;
}

void CBattleShipEff::Enable(bool enable) {
    if (enable == mEnabled) return;
    mSet.enableUpdate(enable);
    mSet.Show(enable);
    mEnabled = enable;
}

void CBattleShipEff::Play(const CSSUtil::tLoadSet* set, bool loop) {
    if (!mLoaded) return;
    Enable(true);
    // Without a set the player goes back to the effect's own animation (after the bubbles, say).
    CSSUtil::Start(mSet, set != nullptr ? *set : mSet, loop);
}

void CBattleShipEff::Terminate() {
    Enable(false);
    mSet.Release();
    mLoaded = false;
    mEnabled = false;
}
