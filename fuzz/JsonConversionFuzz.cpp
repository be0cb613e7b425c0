// Fuzzes the conversion of reply texts into dictionaries, arrays and value objects: any bytes must give
// a dictionary or null, with every object released at the end of the "frame".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzQuiet.h"
#include "data/CCJson.h"

namespace {

// Touches every converted value so that a broken object would be noticed by the sanitizers.
size_t Walk(eng::Ref* object) {
    size_t count = 1;
    if (auto* dictionary = dynamic_cast<eng::Dictionary*>(object)) {
        for (const auto& [key, value] : *dictionary) count += key.size() + Walk(value);
    } else if (auto* array = dynamic_cast<eng::Array*>(object)) {
        for (eng::Ref* value : *array) count += Walk(value);
    } else if (auto* text = dynamic_cast<eng::String*>(object)) {
        count += text->length();
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (eng::Dictionary* dictionary = CCJson::JSONObjectWithString(text)) Walk(dictionary);
    eng::AutoreleasePool::current().drain();
    return 0;
}
