// Arbitrary text as a plist (atlases, particle files): refused cleanly or read into values, and a
// particle system made from what was read stays sane.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    eng::PlistValue value;
    if (!eng::PlistValue::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist",
                                &value)) {
        return 0;
    }
    if (value.isDict()) {
        eng::ParticleSystem system;
        system.initWithDictionary(value, "");
    }
    return 0;
}
