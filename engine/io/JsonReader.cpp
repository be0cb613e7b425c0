#include "engine/io/JsonReader.h"

namespace eng::json_detail {
namespace {

struct KeptBuffer {
    std::string buffer;
    bool inUse = false;
};

KeptBuffer& Kept() {
    thread_local KeptBuffer kept;
    return kept;
}

}  // namespace

JsonScratch::JsonScratch(std::string_view text) {
    KeptBuffer& kept = Kept();
    if (!kept.inUse && text.size() < kKeptBytes) {
        kept.inUse = true;
        mKept = true;
        mBuffer = &kept.buffer;
    } else {
        mBuffer = &mOwn;
    }
    // The reader stops at the NUL after the text, as it stops at the end of a counted one.
    mBuffer->reserve(text.size() + 1 + kJsonTextPadding);
    mBuffer->assign(text.data(), text.size());
    mBuffer->append(1 + kJsonTextPadding, '\0');
}

JsonScratch::~JsonScratch() {
    if (mKept) Kept().inUse = false;
}

}  // namespace eng::json_detail
