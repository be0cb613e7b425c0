#include "engine/io/JsonValue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng {

// Storage of one tree, in chunks that are filled but never grown past their first size, so nothing in
// them moves: nodes (a node's children side by side), the texts of strings and names (each made once,
// in place), and the name lists of objects (pointers to those texts, in member order).
struct JsonValue::Pool {
    // Entries per chunk: a few tens of KB; a container with more children gets a chunk of its own.
    static constexpr size_t kChunkEntries = 1024;

    std::vector<std::vector<JsonValue>> nodes;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<const std::string*>> names;

    template <class T>
    static std::vector<T>& room(std::vector<std::vector<T>>& chunks, size_t count) {
        if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < count) {
            chunks.emplace_back().reserve(std::max(kChunkEntries, count));
        }
        return chunks.back();
    }
    // Moves `count` nodes in, side by side.
    JsonValue* takeNodes(JsonValue* from, size_t count) {
        std::vector<JsonValue>& chunk = room(nodes, count);
        const size_t first = chunk.size();
        for (size_t i = 0; i < count; ++i) chunk.push_back(std::move(from[i]));
        return chunk.data() + first;
    }
    const std::string** takeNames(const std::string* const* from, size_t count) {
        std::vector<const std::string*>& chunk = room(names, count);
        const size_t first = chunk.size();
        chunk.insert(chunk.end(), from, from + count);
        return chunk.data() + first;
    }
    const std::string* makeText(std::string_view text) {
        return &room(texts, 1).emplace_back(text.data(), text.size());
    }

    // Member names, each made once per tree: replies and layouts repeat a handful of names thousands
    // of times. Open addressing by hash, at most half full.
    std::vector<const std::string*> nameSlots;
    size_t nameCount = 0;
    static constexpr size_t kFirstNameSlots = 64;

    static uint32_t hashName(std::string_view text) {
        uint32_t hash = 2166136261u;  // FNV-1a
        for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
        return hash;
    }
    const std::string* makeName(std::string_view text) {
        if (2 * (nameCount + 1) > nameSlots.size()) growNames();
        const size_t mask = nameSlots.size() - 1;
        for (size_t slot = hashName(text) & mask;; slot = (slot + 1) & mask) {
            const std::string* held = nameSlots[slot];
            if (!held) {
                ++nameCount;
                return nameSlots[slot] = makeText(text);
            }
            if (*held == text) return held;
        }
    }
    void growNames() {
        std::vector<const std::string*> old(std::max(kFirstNameSlots, 2 * nameSlots.size()), nullptr);
        old.swap(nameSlots);
        const size_t mask = nameSlots.size() - 1;
        for (const std::string* held : old) {
            if (!held) continue;
            size_t slot = hashName(*held) & mask;
            while (nameSlots[slot]) slot = (slot + 1) & mask;
            nameSlots[slot] = held;
        }
    }
};

// Builds the tree from the reader's events. Finished values and member names wait on two shared stacks;
// a container that closes moves its children off the top into the pool, side by side. Texts go to the
// pool at once and are never moved.
class JsonTreeBuilder {
public:
    JsonTreeBuilder() : mPool(std::make_unique<JsonValue::Pool>()) {}

    bool onNull() { return add(JsonValue::Type::Null); }
    bool onBool(bool value) { return add(value ? JsonValue::Type::True : JsonValue::Type::False); }
    bool onNumber(double number) {
        mValues.emplace_back(JsonValue::Type::Number).mNumber = number;
        return true;
    }
    bool onString(std::string_view text) {
        mValues.emplace_back(JsonValue::Type::String).mText = mPool->makeText(text);
        return true;
    }
    bool onKey(std::string_view text) {
        mNames.push_back(mPool->makeName(text));
        return true;
    }
    bool onStartObject() { return open(JsonValue::Type::Object); }
    bool onEndObject(size_t) { return close(); }
    bool onStartArray() { return open(JsonValue::Type::Array); }
    bool onEndArray(size_t) { return close(); }

    JsonValue takeRoot() {
        if (mValues.empty()) return JsonValue();
        JsonValue root = std::move(mValues.front());
        root.mPool = std::move(mPool);
        return root;
    }

private:
    struct Frame {
        JsonValue::Type type;
        size_t firstValue;
        size_t firstName;
    };

    bool add(JsonValue::Type type) {
        mValues.emplace_back(type);
        return true;
    }
    bool open(JsonValue::Type type) {
        mFrames.push_back({type, mValues.size(), mNames.size()});
        return true;
    }
    bool close() {
        const Frame frame = mFrames.back();
        mFrames.pop_back();
        const size_t count = mValues.size() - frame.firstValue;
        JsonValue container(frame.type);
        if (count != 0) {
            container.mSize = static_cast<uint32_t>(count);
            container.mChildren = mPool->takeNodes(mValues.data() + frame.firstValue, count);
            if (frame.type == JsonValue::Type::Object)
                container.mNames = mPool->takeNames(mNames.data() + frame.firstName, count);
        }
        mValues.resize(frame.firstValue);
        if (frame.type == JsonValue::Type::Object) mNames.resize(frame.firstName);
        mValues.push_back(std::move(container));
        return true;
    }

    std::unique_ptr<JsonValue::Pool> mPool;
    std::vector<JsonValue> mValues;
    std::vector<const std::string*> mNames;
    std::vector<Frame> mFrames;
};

namespace {

const JsonValue& NullValue() {
    static const JsonValue value;
    return value;
}
const std::string& EmptyText() {
    static const std::string text;
    return text;
}

}  // namespace

JsonValue::JsonValue() = default;

JsonValue::JsonValue(Type type) : mType(type) {}

JsonValue::JsonValue(const JsonValue& other) : mType(other.mType) {
    if (other.mType == Type::Number) mNumber = other.mNumber;
    if (other.mSize == 0 && !(other.mType == Type::String && other.mText)) return;
    mPool = std::make_unique<Pool>();
    copyFrom(other, *mPool);
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) *this = JsonValue(other);
    return *this;
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : mType(other.mType), mSize(other.mSize), mPool(std::move(other.mPool)) {
    if (mSize != 0) {
        mChildren = other.mChildren;
    } else {
        mNumber = other.mNumber;
    }
    mText = other.mText;
    other.mType = Type::Null;
    other.mSize = 0;
    other.mNumber = 0.0;
    other.mText = nullptr;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    mType = other.mType;
    mSize = other.mSize;
    if (mSize != 0) {
        mChildren = other.mChildren;
    } else {
        mNumber = other.mNumber;
    }
    mText = other.mText;
    mPool = std::move(other.mPool);
    other.mType = Type::Null;
    other.mSize = 0;
    other.mNumber = 0.0;
    other.mText = nullptr;
    return *this;
}

JsonValue::~JsonValue() = default;

// Copies what `from` holds besides its kind and number (its text, or its children and names) into this
// node, with the copies in `pool`.
void JsonValue::copyFrom(const JsonValue& from, Pool& pool) {
    if (from.mType == Type::String) {
        if (from.mText) mText = pool.makeText(*from.mText);
        return;
    }
    if (from.mSize == 0) return;
    std::vector<JsonValue>& chunk = Pool::room(pool.nodes, from.mSize);
    const size_t first = chunk.size();
    for (size_t i = 0; i < from.mSize; ++i) {
        const JsonValue& child = from.mChildren[i];
        JsonValue& copy = chunk.emplace_back(child.mType);
        if (child.mType == Type::Number) copy.mNumber = child.mNumber;
    }
    mSize = from.mSize;
    mChildren = chunk.data() + first;
    if (from.mType == Type::Object) {
        std::vector<const std::string*> names;
        names.reserve(from.mSize);
        for (size_t i = 0; i < from.mSize; ++i) names.push_back(pool.makeName(*from.mNames[i]));
        mNames = pool.takeNames(names.data(), names.size());
    }
    for (size_t i = 0; i < from.mSize; ++i) mChildren[i].copyFrom(from.mChildren[i], pool);
}

bool JsonValue::parse(std::string_view text, JsonValue& out, std::string* error) {
    out = JsonValue();
    JsonTreeBuilder builder;
    if (!ReadJson(text, builder, error)) return false;
    out = builder.takeRoot();
    return true;
}

const std::string& JsonValue::getString() const {
    return mType == Type::String && mText ? *mText : EmptyText();
}

const JsonValue& JsonValue::getAt(size_t index) const {
    return index < mSize ? mChildren[index] : NullValue();
}

const std::string& JsonValue::getName(size_t index) const {
    return mType == Type::Object && index < mSize ? *mNames[index] : EmptyText();
}

const JsonValue* JsonValue::find(std::string_view name) const {
    if (mType != Type::Object) return nullptr;
    for (size_t index = 0; index < mSize; ++index) {
        if (*mNames[index] == name) return &mChildren[index];
    }
    return nullptr;
}

}  // namespace eng
