// More ways a host scene makes its controller, beside those of the host shape: only from init data
// of its class (otherwise the scene stays empty), from a fixed argument the scene's key decides (a
// list type, a page layout), and with null whatever the scene parameter.
#pragma once

#include "scene/THostScene.h"

// A pop-up that shows nothing without its data: no Data, no controller and no refusal (the scene stays
// empty until it is left).
template <class C, class Data>
struct tControllerOnlyWithData {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) {
        Data* data = dynamic_cast<Data*>(param);
        return data ? C::create(data) : nullptr;
    }
};

// C::create(kArgument); the scene parameter is not read.
template <class C, auto kArgument>
struct tControllerWithArgument {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) { return C::create(kArgument); }
};

// C::create with no init data: the screen takes what it needs from the player data.
template <class C, class Data>
struct tControllerWithoutData {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) { return C::create(static_cast<Data*>(nullptr)); }
};
