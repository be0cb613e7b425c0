// What the ship menu's one-dialog notices share: their dialog, shown at the normal z kind with the
// close button off and OK on button 1, and the pop of their scene. Main thread only.
#pragma once

#include "engine/base/Selectors.h"

class CAppModalUI2;
namespace eng {
class Ref;
}

namespace ship_notice {

inline constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

// Null (logged under `tag`) when the dialog cannot be made.
CAppModalUI2* Open(int type, eng::Ref* target, eng::SEL_CallFuncO ok, const char* tag);
void Destroy(CAppModalUI2*& dialog);
// Plays SE_OK and pops the scene of `owner` (held over the pop).
void OkAndPop(eng::Ref* owner);

}  // namespace ship_notice
