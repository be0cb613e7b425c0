#include "engine/io/JsonValue.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRIVEL_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIVEL_POOL_ASAN 1
#endif
#endif
#ifdef BRIVEL_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace eng {
namespace {

// Pool storage comes in chunks of this size; a block bigger than half of one gets its own.
constexpr size_t kChunkBytes = 64 * 1024;
// Freed chunks a thread keeps for its next tree, so that parsing a reply or a layout after the last
// one does not fault fresh pages in again: at most 1 MB per thread.
constexpr size_t kSpareChunks = 16;

// The thread's spare chunks. Plain data, so that a tree freed while the thread winds down (a static
// tree at exit) still finds it; the guard frees what is kept when the thread ends.
struct SpareChunks {
    void* chunks[kSpareChunks];
    size_t count;
    bool closed;
};
thread_local SpareChunks gSpare = {};

struct SpareGuard {
    ~SpareGuard() {
        while (gSpare.count > 0) {
            void* chunk = gSpare.chunks[--gSpare.count];
#ifdef BRIVEL_POOL_ASAN
            ASAN_UNPOISON_MEMORY_REGION(chunk, kChunkBytes);
#endif
            std::free(chunk);
        }
        gSpare.closed = true;
    }
};

void* TakeChunk() {
    if (gSpare.count > 0) {
        void* chunk = gSpare.chunks[--gSpare.count];
#ifdef BRIVEL_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(chunk, kChunkBytes);
#endif
        return chunk;
    }
    // The guard is made with the thread's first chunk; the frees below need it.
    thread_local SpareGuard guard;
    (void)guard;
    return std::malloc(kChunkBytes);
}

void GiveChunk(void* chunk) {
    if (!gSpare.closed && gSpare.count < kSpareChunks) {
#ifdef BRIVEL_POOL_ASAN
        // A kept chunk is out of bounds until a tree takes it again.
        ASAN_POISON_MEMORY_REGION(chunk, kChunkBytes);
#endif
        gSpare.chunks[gSpare.count++] = chunk;
    } else {
        std::free(chunk);
    }
}

// A stack whose push is inline and only grows its storage now and then; entries past the top are left
// as they are.
template <class T>
class Stack {
public:
    static constexpr size_t kFirstRoom = 64;

    T& push() {
        if (mTop == mItems.size()) mItems.resize(std::max(kFirstRoom, 2 * mItems.size()));
        return mItems[mTop++];
    }
    void push(const T& item) { push() = item; }
    T& back() { return mItems[mTop - 1]; }
    void pop() { --mTop; }
    void truncate(size_t size) { mTop = size; }
    void clear() { mTop = 0; }
    bool empty() const { return mTop == 0; }
    size_t size() const { return mTop; }
    T* data() { return mItems.data(); }
    // Gives the storage back when it holds more than `entries`.
    void trim(size_t entries) {
        if (mItems.size() > entries) std::vector<T>().swap(mItems);
        mTop = 0;
    }

private:
    std::vector<T> mItems;
    size_t mTop = 0;
};

// Capacity of an empty std::string: a text no longer than this is held inside the string object, so
// its destructor has nothing to free.
const size_t kInPlaceText = std::string().capacity();

bool SameText(const std::string& held, std::string_view text) {
    if (held.size() != text.size()) return false;
    // Names are a few bytes: a plain loop beats a call.
    const char* a = held.data();
    const char* b = text.data();
    for (size_t i = 0; i < text.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// Storage of one tree: nodes (a node's children side by side), the texts of strings and names (each
// made once, in place) and the name lists of objects (pointers to those texts, in member order), all
// bump-allocated from chunks that never move. Nodes and in-place texts need no destructor; texts whose
// characters went to the heap are listed and destroyed with the pool.
struct JsonValue::Pool {
    std::vector<void*> chunks;  // kChunkBytes each
    std::vector<void*> blocks;  // single big blocks
    unsigned char* next = nullptr;
    size_t left = 0;
    std::vector<std::string*> heapTexts;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (std::string* text : heapTexts) std::destroy_at(text);
        for (void* chunk : chunks) GiveChunk(chunk);
        for (void* block : blocks) std::free(block);
    }

    // `bytes` (a multiple of 8) of storage aligned for a node, a pointer or a string.
    void* allocate(size_t bytes) {
        static_assert(alignof(JsonValue) <= 8 && alignof(std::string) <= 8);
        if (bytes > left) {
            if (bytes > kChunkBytes / 2) {
                void* block = std::malloc(bytes);
                if (!block) OutOfMemory(bytes);
                blocks.push_back(block);
                return block;
            }
            void* chunk = TakeChunk();
            if (!chunk) OutOfMemory(kChunkBytes);
            chunks.push_back(chunk);
            next = static_cast<unsigned char*>(chunk);
            left = kChunkBytes;
        }
        void* place = next;
        next += bytes;
        left -= bytes;
        return place;
    }
    [[noreturn]] static void OutOfMemory(size_t bytes) {
        LogError("JSON: out of memory for %zu bytes of tree", bytes);
        std::abort();
    }

    JsonValue* makeNodes(size_t count) {
        return static_cast<JsonValue*>(allocate(count * sizeof(JsonValue)));
    }
    const std::string** makeNames(size_t count) {
        return static_cast<const std::string**>(allocate(count * sizeof(const std::string*)));
    }
    const std::string* makeText(std::string_view text) {
        auto* made = ::new (allocate(sizeof(std::string))) std::string(text.data(), text.size());
        if (made->capacity() > kInPlaceText) heapTexts.push_back(made);
        return made;
    }

    // Member names, each made once per tree: replies and layouts repeat a handful of names thousands
    // of times. Open addressing by hash, at most half full.
    struct NameSlot {
        uint32_t hash;
        const std::string* text;  // null when free
    };
    std::vector<NameSlot> nameSlots;
    size_t nameCount = 0;
    static constexpr size_t kFirstNameSlots = 256;

    static uint32_t hashName(std::string_view text) {
        uint32_t hash = 2166136261u;  // FNV-1a
        for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
        return hash;
    }
    const std::string* makeName(std::string_view text) {
        if (2 * (nameCount + 1) > nameSlots.size()) growNames();
        const uint32_t hash = hashName(text);
        const size_t mask = nameSlots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            NameSlot& held = nameSlots[slot];
            if (!held.text) {
                ++nameCount;
                held = {hash, makeText(text)};
                return held.text;
            }
            if (held.hash == hash && SameText(*held.text, text)) return held.text;
        }
    }
    void growNames() {
        std::vector<NameSlot> old(std::max(kFirstNameSlots, 2 * nameSlots.size()), NameSlot{0, nullptr});
        old.swap(nameSlots);
        const size_t mask = nameSlots.size() - 1;
        for (const NameSlot& held : old) {
            if (!held.text) continue;
            size_t slot = held.hash & mask;
            while (nameSlots[slot].text) slot = (slot + 1) & mask;
            nameSlots[slot] = held;
        }
    }
};

JsonValue::JsonValue(const Node& node) : mNode(node) {}

// Builds the tree from the reader's events. Finished values and member names wait on two stacks; a
// container that closes copies its children off the top into the pool, side by side. Texts go to the
// pool at once and are never moved. The stacks are the thread's, kept from one text to the next (the
// builder calls nothing that could read JSON meanwhile).
class JsonTreeBuilder {
public:
    using Node = JsonValue::Node;
    using Type = JsonValue::Type;

    JsonTreeBuilder() : mPool(std::make_unique<JsonValue::Pool>()), mStacks(ThreadStacks()) {
        mStacks.values.clear();
        mStacks.names.clear();
        mStacks.frames.clear();
    }
    ~JsonTreeBuilder() {
        // A text with an uncommonly wide or deep tree does not keep its stacks' size for the thread.
        mStacks.values.trim(kKeptEntries);
        mStacks.names.trim(kKeptEntries);
        mStacks.frames.trim(kKeptEntries);
    }
    JsonTreeBuilder(const JsonTreeBuilder&) = delete;
    JsonTreeBuilder& operator=(const JsonTreeBuilder&) = delete;

    bool onNull() { return add(Type::Null); }
    bool onBool(bool value) { return add(value ? Type::True : Type::False); }
    bool onNumber(double number) {
        Node& node = mStacks.values.push();
        node = Node();
        node.type = Type::Number;
        node.number = number;
        return true;
    }
    bool onString(std::string_view text) {
        Node& node = mStacks.values.push();
        node = Node();
        node.type = Type::String;
        node.text = mPool->makeText(text);
        return true;
    }
    bool onKey(std::string_view text) {
        mStacks.names.push(mPool->makeName(text));
        return true;
    }
    bool onStartObject() { return open(Type::Object); }
    bool onEndObject(size_t) { return close(); }
    bool onStartArray() { return open(Type::Array); }
    bool onEndArray(size_t) { return close(); }

    JsonValue takeRoot() {
        if (mStacks.values.empty()) return JsonValue();
        JsonValue root(mStacks.values.data()[0]);
        root.mPool = std::move(mPool);
        return root;
    }

private:
    // Stack entries kept for the thread between texts, per stack.
    static constexpr size_t kKeptEntries = 64 * 1024;

    struct Frame {
        Type type;
        size_t firstValue;
        size_t firstName;
    };
    struct Stacks {
        Stack<Node> values;
        Stack<const std::string*> names;
        Stack<Frame> frames;
    };
    static Stacks& ThreadStacks() {
        thread_local Stacks stacks;
        return stacks;
    }

    bool add(Type type) {
        Node& node = mStacks.values.push();
        node = Node();
        node.type = type;
        return true;
    }
    bool open(Type type) {
        mStacks.frames.push(Frame{type, mStacks.values.size(), mStacks.names.size()});
        return true;
    }
    bool close() {
        const Frame frame = mStacks.frames.back();
        mStacks.frames.pop();
        const size_t count = mStacks.values.size() - frame.firstValue;
        Node container;
        container.type = frame.type;
        if (count != 0) {
            container.size = static_cast<uint32_t>(count);
            JsonValue* children = mPool->makeNodes(count);
            const Node* from = mStacks.values.data() + frame.firstValue;
            for (size_t i = 0; i < count; ++i) ::new (children + i) JsonValue(from[i]);
            container.children = children;
            if (frame.type == Type::Object) {
                const std::string** names = mPool->makeNames(count);
                std::copy_n(mStacks.names.data() + frame.firstName, count, names);
                container.names = names;
            }
        }
        mStacks.values.truncate(frame.firstValue);
        if (frame.type == Type::Object) mStacks.names.truncate(frame.firstName);
        mStacks.values.push(container);
        return true;
    }

    std::unique_ptr<JsonValue::Pool> mPool;
    Stacks& mStacks;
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

JsonValue::JsonValue(Type type) {
    mNode.type = type;
}

JsonValue::JsonValue(const JsonValue& other) {
    mNode.type = other.mNode.type;
    if (other.mNode.type == Type::Number) mNode.number = other.mNode.number;
    if (other.mNode.size == 0 && !(other.mNode.type == Type::String && other.mNode.text)) return;
    mPool = std::make_unique<Pool>();
    copyFrom(other, *mPool);
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) *this = JsonValue(other);
    return *this;
}

JsonValue::JsonValue(JsonValue&& other) noexcept : mNode(other.mNode), mPool(std::move(other.mPool)) {
    other.mNode = Node();
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this == &other) return *this;
    mNode = other.mNode;
    mPool = std::move(other.mPool);
    other.mNode = Node();
    return *this;
}

JsonValue::~JsonValue() = default;

// Copies what `from` holds besides its kind and number (its text, or its children and names) into this
// node, with the copies in `pool`.
void JsonValue::copyFrom(const JsonValue& from, Pool& pool) {
    const Node& node = from.mNode;
    if (node.type == Type::String) {
        if (node.text) mNode.text = pool.makeText(*node.text);
        return;
    }
    if (node.size == 0) return;
    JsonValue* children = pool.makeNodes(node.size);
    for (size_t i = 0; i < node.size; ++i) {
        const Node& child = node.children[i].mNode;
        Node copy;
        copy.type = child.type;
        if (child.type == Type::Number) copy.number = child.number;
        ::new (children + i) JsonValue(copy);
    }
    mNode.size = node.size;
    mNode.children = children;
    if (node.type == Type::Object) {
        const std::string** names = pool.makeNames(node.size);
        for (size_t i = 0; i < node.size; ++i) names[i] = pool.makeName(*node.names[i]);
        mNode.names = names;
    }
    for (size_t i = 0; i < node.size; ++i) children[i].copyFrom(node.children[i], pool);
}

bool JsonValue::parse(std::string_view text, JsonValue& out, std::string* error) {
    out = JsonValue();
    JsonTreeBuilder builder;
    if (!ReadJson(text, builder, error)) return false;
    out = builder.takeRoot();
    return true;
}

const std::string& JsonValue::getString() const {
    return mNode.type == Type::String && mNode.text ? *mNode.text : EmptyText();
}

const JsonValue& JsonValue::getAt(size_t index) const {
    return index < mNode.size ? mNode.children[index] : NullValue();
}

const std::string& JsonValue::getName(size_t index) const {
    return mNode.type == Type::Object && index < mNode.size ? *mNode.names[index] : EmptyText();
}

const JsonValue* JsonValue::find(std::string_view name) const {
    if (mNode.type != Type::Object) return nullptr;
    for (size_t index = 0; index < mNode.size; ++index) {
        if (*mNode.names[index] == name) return &mNode.children[index];
    }
    return nullptr;
}

}  // namespace eng
