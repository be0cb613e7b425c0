#include "data/CCJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefArena.h"
#include "engine/io/JsonReader.h"

namespace {
constexpr const char* kLogTag = "CCJson";

// A finished value waiting for its container, with its member name (unused in arrays), made ready for
// the dictionary where the name was read.
struct Pending {
    eng::Ref* value;
    eng::PreparedKey key;
};
// An open container: where its entries start on the stack, and the name it goes under in its parent.
struct Frame {
    size_t firstPending;
    eng::PreparedKey key;
};

// A stack whose pushes are inline (one for every value of a text), over storage kept from text to text.
template <class T>
class KeptStack {
public:
    void push(const T& item) {
        if (mTop == mEnd) grow();
        *mTop++ = item;
    }
    T* data() { return mBase; }
    size_t size() const { return static_cast<size_t>(mTop - mBase); }
    bool empty() const { return mTop == mBase; }
    const T& back() const { return mTop[-1]; }
    void pop() { --mTop; }
    // Drops the entries from `size` on.
    void truncate(size_t size) { mTop = mBase + size; }
    void clear() { mTop = mBase; }
    size_t capacity() const { return static_cast<size_t>(mEnd - mBase); }
    // Empties the stack and gives its storage back.
    void release() {
        std::vector<T>().swap(mStorage);
        mBase = mTop = mEnd = nullptr;
    }

private:
    [[gnu::noinline]] void grow() {
        constexpr size_t kFirstCapacity = 256;
        const size_t used = size();
        mStorage.resize(std::max(kFirstCapacity, 2 * mStorage.size()));
        mBase = mStorage.data();
        mTop = mBase + used;
        mEnd = mBase + mStorage.size();
    }

    std::vector<T> mStorage;
    T* mBase = nullptr;
    T* mTop = nullptr;
    T* mEnd = nullptr;
};

// The builder's stacks, kept from one text to the next so that a reply a frame does not grow them
// afresh (main thread only, as every Ref). A text read while another is gets stacks of its own.
struct Stacks {
    KeptStack<Pending> pending;
    KeptStack<Frame> frames;
};
// Stack entries kept between texts, per stack.
constexpr size_t kKeptEntries = 64 * 1024;
Stacks gKeptStacks;
bool gKeptInUse = false;

// Builds the engine objects of a text straight from the reader's events, by the conversion's rules: a
// null is left out (with its member name), numbers pass through a float, members are set in text order
// (a repeated name replaces the value and keeps its first place). Finished values wait on one stack
// with their member names; a container that closes takes its entries off the top, sized at once. The
// objects come from one arena, so the whole tree goes back in one step when it is released; only the
// root is autoreleased, every other object is held by its container alone.
class ObjectBuilder {
public:
    ObjectBuilder() : mStacks(gKeptInUse ? mOwn : gKeptStacks), mKept(!gKeptInUse) {
        if (mKept) gKeptInUse = true;
        mStacks.pending.clear();
        mStacks.frames.clear();
    }
    ~ObjectBuilder() {
        for (size_t i = 0; i < mStacks.pending.size(); ++i) mStacks.pending.data()[i].value->release();
        for (eng::Float* shared : mSmall) {
            if (shared) shared->release();
        }
        mStacks.pending.clear();
        mStacks.frames.clear();
        if (!mKept) return;
        if (mStacks.pending.capacity() > kKeptEntries) mStacks.pending.release();
        if (mStacks.frames.capacity() > kKeptEntries) mStacks.frames.release();
        gKeptInUse = false;
    }
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    // A member whose value is null is left out, name and all.
    bool onNull() { return true; }
    bool onBool(bool value) { return Add(mArena.make<eng::Bool>(value)); }
    bool onNumber(double number) {
        if (number >= kSmallLowest && number <= kSmallHighest) {
            const int whole = static_cast<int>(number);
            // -0 gets an object of its own: its sign shows when it is read.
            if (whole == number && !(whole == 0 && std::signbit(number))) return AddSmall(whole);
        }
        return Add(mArena.make<eng::Float>(static_cast<float>(number)));
    }
    // Most numbers of a reply are written whole: no round trip through a double to find them small.
    bool onWholeNumber(int64_t number) {
        // A small number made before needs no call: it is most of a reply's numbers.
        if (number >= kSmallLowest && number <= kSmallHighest) {
            if (eng::Float* shared = mSmall[number - kSmallLowest]) {
                shared->retain();
                return Add(shared);
            }
        }
        return AddWholeNumber(number);
    }
    bool onString(std::string_view text) { return Add(mArena.make<eng::String>(text.data(), text.size())); }
    bool onKey(std::string_view text) {
        static_assert(eng::kJsonTextPadding >= eng::PreparedKey::kReadableBytes);
        mKey = eng::PreparedKey::FromPadded(text);
        return true;
    }
    bool onStartObject() { return Open(); }
    bool onEndObject(size_t) {
        KeptStack<Pending>& pending = mStacks.pending;
        const Frame frame = mStacks.frames.back();
        eng::Dictionary* dictionary = mArena.make<eng::Dictionary>();
        // The stack's holder of each value passes to the dictionary.
        const Pending* first = pending.data() + frame.firstPending;
        dictionary->adoptEach(
            pending.size() - frame.firstPending,
            [first](size_t i) { return std::pair(first[i].value, first[i].key); }, &mArena);
        return Close(frame, dictionary);
    }
    bool onStartArray() { return Open(); }
    bool onEndArray(size_t) {
        KeptStack<Pending>& pending = mStacks.pending;
        const Frame frame = mStacks.frames.back();
        eng::Array* array = mArena.make<eng::Array>(pending.size() - frame.firstPending);
        for (size_t i = frame.firstPending; i < pending.size(); ++i) {
            array->addObject(pending.data()[i].value);
            pending.data()[i].value->release();
        }
        return Close(frame, array);
    }

    // The converted first value, held by the caller; null when there is none.
    eng::Ref* TakeRoot() {
        if (mStacks.pending.empty()) return nullptr;
        eng::Ref* root = mStacks.pending.data()[0].value;
        mStacks.pending.clear();
        return root;
    }

private:
    [[gnu::noinline]] bool AddWholeNumber(int64_t number) {
        if (number >= kSmallLowest && number <= kSmallHighest) return AddSmall(static_cast<int>(number));
        return Add(mArena.make<eng::Float>(static_cast<float>(static_cast<double>(number))));
    }
    bool AddSmall(int whole) {
        eng::Float*& shared = mSmall[whole - kSmallLowest];
        if (!shared) shared = mArena.make<eng::Float>(static_cast<float>(whole));
        shared->retain();
        return Add(shared);
    }
    bool Add(eng::Ref* value) {
        mStacks.pending.push({value, mKey});
        return true;
    }
    bool Open() {
        mStacks.frames.push({mStacks.pending.size(), mKey});
        return true;
    }
    // The container's entries were taken; it goes on the stack in their place, under its own name.
    bool Close(const Frame& frame, eng::Ref* container) {
        mStacks.pending.truncate(frame.firstPending);
        mStacks.frames.pop();
        mKey = frame.key;
        return Add(container);
    }

    // Small whole numbers (flags, levels, counts, the -1 of an empty slot) are most of a reply's numbers:
    // each is made once a text and shared by every member that has it, as value objects never change.
    // The builder holds one count of each until it is done.
    static constexpr int kSmallLowest = -1;
    static constexpr int kSmallHighest = 255;

    eng::RefArena mArena;
    eng::Float* mSmall[kSmallHighest - kSmallLowest + 1] = {};
    Stacks mOwn;
    Stacks& mStacks;
    bool mKept;
    eng::PreparedKey mKey;  // the name of the value to come, inside an object (a text of the reader)
};

}  // namespace

eng::Dictionary* CCJson::JSONObjectWithString(const char* text) {
    if (text == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no text to convert");
        return nullptr;
    }
    return JSONObjectWithString(std::string_view(text));
}

eng::Dictionary* CCJson::JSONObjectWithString(const eng::String* text) {
    if (text == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no text to convert");
        return nullptr;
    }
    return JSONObjectWithString(std::string_view(text->getString()));
}

eng::Dictionary* CCJson::JSONObjectWithString(std::string_view text) {
    // The same conversion as dictionaryWithJson over the parsed tree, without the tree.
    eng::Ref* root = nullptr;
    {
        // A reply's tree takes about 3.5 bytes of objects for each byte of its text (700 KB for the
        // start-up reply's 200 KB); the rest is room for replies with more strings.
        constexpr size_t kObjectBytesPerTextByte = 5;
        eng::RefArena::reserve(text.size() * kObjectBytesPerTextByte);
        ObjectBuilder builder;
        if (!eng::ReadJson(text, builder)) return nullptr;
        root = builder.TakeRoot();
    }
    auto* dictionary = eng::ExactCast<eng::Dictionary>(root);
    // Callers take the result as a dictionary; another kind of root would be read as the wrong type.
    if (!dictionary) {
        if (root) root->release();
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the text's first value is not an object");
        return nullptr;
    }
    dictionary->autorelease();
    return dictionary;
}

eng::Ref* CCJson::dictionaryWithJson(const eng::JsonValue& node, const char* name) {
    eng::Ref* value = parseValue(node);
    if (name == nullptr) return value;
    eng::Dictionary* named = eng::Dictionary::create();
    if (value != nullptr) named->setObject(value, name);
    return named;
}

eng::Ref* CCJson::parseValue(const eng::JsonValue& node) {
    switch (node.getType()) {
        case eng::JsonValue::Type::False:
            return eng::Bool::create(false);
        case eng::JsonValue::Type::True:
            return eng::Bool::create(true);
        case eng::JsonValue::Type::Number:
            return eng::Float::create(static_cast<float>(node.getNumber()));
        case eng::JsonValue::Type::String:
            return eng::String::create(std::string(node.getString()));
        case eng::JsonValue::Type::Array:
            return parseArray(node);
        case eng::JsonValue::Type::Object:
            return parseObject(node);
        case eng::JsonValue::Type::Null:
            break;
    }
    return nullptr;
}

eng::Dictionary* CCJson::parseObject(const eng::JsonValue& node) {
    eng::Dictionary* dictionary = eng::Dictionary::create();
    for (size_t i = 0; i < node.getSize(); ++i) {
        if (eng::Ref* value = parseValue(node.getAt(i))) dictionary->setObject(value, node.getName(i));
    }
    return dictionary;
}

eng::Array* CCJson::parseArray(const eng::JsonValue& node) {
    eng::Array* array = eng::Array::create(node.getSize());
    for (size_t i = 0; i < node.getSize(); ++i) {
        if (eng::Ref* value = parseValue(node.getAt(i))) array->addObject(value);
    }
    return array;
}
