#include "engine/io/JsonValue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Sanitizers.h"

#ifdef BRIVEL_ASAN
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
#ifdef BRIVEL_ASAN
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
#ifdef BRIVEL_ASAN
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
#ifdef BRIVEL_ASAN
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

}  // namespace

// Storage of one tree: the in-place copy of its text (which its strings and names view), nodes (a
// node's children side by side), the name lists of objects and, in a copied tree, the copied texts; all
// bump-allocated from chunks that never move, none with a destructor.
struct JsonValue::Pool {
    std::vector<void*> chunks;  // kChunkBytes each
    std::vector<void*> blocks;  // single big blocks
    unsigned char* next = nullptr;
    size_t left = 0;

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (void* chunk : chunks) GiveChunk(chunk);
        for (void* block : blocks) std::free(block);
    }

    // `bytes` (a multiple of 8) of storage aligned for a node or a view.
    void* allocate(size_t bytes) {
        static_assert(alignof(JsonValue) <= 8 && alignof(std::string_view) <= 8);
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

    char* makeBytes(size_t count) { return static_cast<char*>(allocate((count + 7) & ~size_t{7})); }
    JsonValue* makeNodes(size_t count) {
        return static_cast<JsonValue*>(allocate(count * sizeof(JsonValue)));
    }
    std::string_view* makeNames(size_t count) {
        return static_cast<std::string_view*>(allocate(count * sizeof(std::string_view)));
    }
    std::string_view copyText(std::string_view text) {
        if (text.empty()) return {};
        char* copy = makeBytes(text.size());
        std::memcpy(copy, text.data(), text.size());
        return {copy, text.size()};
    }
    // A NUL-terminated, writable copy of `text` for the in-place reading.
    char* takeSource(std::string_view text) {
        char* copy = makeBytes(text.size() + 1);
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return copy;
    }
};

JsonValue::JsonValue(const Node& node) : mNode(node) {}

// Builds the tree from the reader's events over the pool's copy of the text. Finished values and member
// names wait on two stacks; a container that closes copies its children off the top into the pool, side
// by side. Strings and names stay where the reader decoded them. The stacks are the thread's, kept from one
// text to the next (the builder calls nothing that could read JSON meanwhile).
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
        node.size = static_cast<uint32_t>(text.size());
        node.chars = text.data();
        return true;
    }
    bool onKey(std::string_view text) {
        mStacks.names.push(text);
        return true;
    }
    // The text the reader reads in place, kept by the tree.
    char* takeSource(std::string_view text) { return mPool->takeSource(text); }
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
        Stack<std::string_view> names;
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
                std::string_view* names = mPool->makeNames(count);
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

}  // namespace

JsonValue::JsonValue() = default;

JsonValue::JsonValue(Type type) {
    mNode.type = type;
}

JsonValue::JsonValue(const JsonValue& other) {
    mNode.type = other.mNode.type;
    if (other.mNode.type == Type::Number) mNode.number = other.mNode.number;
    if (other.mNode.size == 0) return;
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
        const std::string_view text = pool.copyText(from.getString());
        mNode.size = static_cast<uint32_t>(text.size());
        mNode.chars = text.data();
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
        std::string_view* names = pool.makeNames(node.size);
        for (size_t i = 0; i < node.size; ++i) names[i] = pool.copyText(node.names[i]);
        mNode.names = names;
    }
    for (size_t i = 0; i < node.size; ++i) children[i].copyFrom(node.children[i], pool);
}

bool JsonValue::parse(std::string_view text, JsonValue& out, std::string* error) {
    out = JsonValue();
    JsonTreeBuilder builder;
    if (!ReadJsonInPlace(builder.takeSource(text), builder, error)) return false;
    out = builder.takeRoot();
    return true;
}

const JsonValue& JsonValue::getAt(size_t index) const {
    return index < getSize() ? mNode.children[index] : NullValue();
}

std::string_view JsonValue::getName(size_t index) const {
    return mNode.type == Type::Object && index < mNode.size ? mNode.names[index] : std::string_view();
}

const JsonValue* JsonValue::find(std::string_view name) const {
    if (mNode.type != Type::Object) return nullptr;
    for (size_t index = 0; index < mNode.size; ++index) {
        if (mNode.names[index] == name) return &mNode.children[index];
    }
    return nullptr;
}

}  // namespace eng
