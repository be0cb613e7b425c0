// Fuzzes the reply parser over any bytes: whatever the text, the walk must end with the player data
// well-formed (fixed-size decks and ship part lists within their bounds) and every object released.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzQuiet.h"
#include "data/CUserData.h"
#include "engine/base/Ref.h"
#include "network/CNetworkAnalyzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    // One container for the whole run, as in the game; no save or system data, so nothing is written.
    static CUserData* user = new CUserData();
    CNetworkAnalyzer::Analyze(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const tUserShipOne& deck : user->mShip.mShipList) {
        if (deck.mPartsList.size() > static_cast<size_t>(tUserShipOne::kPartsMax)) std::abort();
    }
    for (const tUserCardOne& card : user->mCard.mCardList) {
        for (int deck = -2; deck < tUserCardOne::kDeckNum + 2; ++deck) (void)card.GetDeckNo(deck);
    }
    (void)user->mLibrary.IsOn(static_cast<uint32_t>(size));
    (void)user->mMedel.getExchange("", "", "");
    eng::AutoreleasePool::Current().Drain();
    return 0;
}
