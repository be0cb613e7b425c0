// Arbitrary text through the engine's JSON reader: malformed or deeply nested input must be refused
// cleanly, never crash or recurse without bound.
#include <cstdint>
#include <string_view>

#include "FuzzQuiet.h"
#include "engine/io/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    eng::JsonValue value;
    eng::JsonValue::parse(std::string_view(reinterpret_cast<const char*>(data), size), value);
    return 0;
}
