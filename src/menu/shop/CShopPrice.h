// What the shop's part and map lists share about prices: the held count of a price item (either gem
// item counts all gems), its shown name, and the shortage text of a buy, one line per missing item or
// the gold. Main thread only.
#pragma once

#include <cstdio>
#include <string>

class CShopPrice {
public:
    CShopPrice() = delete;

    // What the player holds of the item (all gems for either gem item).
    static int ItemHeld(const char* itemId);
    // The item's name; its id (logged) when it has no record.
    static std::string ItemName(const char* itemId);

    template <class... Args>
    static std::string Format(const char* format, Args... args) {
        char text[512];
        std::snprintf(text, sizeof text, format, args...);
        return text;
    }

    // The conditions of one buy, checked in order; each one not held adds its line.
    struct tShortage {
        // A named item must be held `count` times; a null or empty id is no condition.
        void Item(const char* itemId, unsigned count);
        void Gold(unsigned price);
        bool mCovered = true;
        std::string mText;

    private:
        void Short(const std::string& name);
    };
};
