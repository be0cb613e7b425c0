// The browser hand-off of the Etc menu, reduced to what the lower layers hand to it: the parameter
// object of the scene "browserofficial" (a site of the menu's table, or an address to open). The scene
// itself (confirm dialog, device browser) is not built here.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

class CMenuEtcBrowser {
public:
    // Scene key of the hand-off.
    static constexpr const char* kSceneKey = "browserofficial";

    class CInitData : public eng::Ref {
    public:
        // Site index meaning that the text is the address to open.
        static constexpr int32_t kIndexAddress = -1;

        // Autoreleased; the scene retains it while it runs.
        static CInitData* create(int32_t index, const std::string& text);

        int32_t mIndex = kIndexAddress;
        std::string mText;
    };
};
