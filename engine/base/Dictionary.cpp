#include "engine/base/Dictionary.h"

#include "engine/base/Log.h"

namespace eng {

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    return MakeAutoreleased<Dictionary>();
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : it->second->second;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        LogError("Dictionary: null value refused for key \"%s\"", key.c_str());
        return;
    }
    object->retain();
    auto it = mIndex.find(key);
    if (it != mIndex.end()) {
        Ref* previous = it->second->second;
        it->second->second = object;
        previous->release();
        return;
    }
    mEntries.emplace_back(key, object);
    mIndex.emplace(key, std::prev(mEntries.end()));
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = mIndex.find(key);
    if (it == mIndex.end()) return;
    Ref* object = it->second->second;
    mEntries.erase(it->second);
    mIndex.erase(it);
    object->release();
}

void Dictionary::removeAllObjects() {
    std::list<Entry> entries;
    entries.swap(mEntries);
    mIndex.clear();
    for (auto& entry : entries) entry.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(mEntries.size());
    for (const auto& entry : mEntries) keys.push_back(entry.first);
    return keys;
}

}  // namespace eng
