// Text-keyed, retaining dictionary of Ref objects that keeps insertion order: iteration and allKeys()
// run in the order keys were first set. Setting an existing key replaces its value in place (the key
// keeps its position). Null values are refused with a logged error.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    Dictionary() = default;
    ~Dictionary() override;
    static Dictionary* create();

    size_t count() const { return mEntries.size(); }
    // Value of `key`, or null.
    Ref* objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const { return mIndex.count(key) != 0; }
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    // Keys in insertion order.
    std::vector<std::string> allKeys() const;

    // Entries (key, value) in insertion order. Do not set or remove keys while iterating.
    std::list<Entry>::const_iterator begin() const { return mEntries.begin(); }
    std::list<Entry>::const_iterator end() const { return mEntries.end(); }

private:
    std::list<Entry> mEntries;
    std::unordered_map<std::string, std::list<Entry>::iterator> mIndex;
};

}  // namespace eng
