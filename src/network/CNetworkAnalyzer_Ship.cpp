/*
 * Reads ship decks, ordered parts and the collected-parts library out of a reply. Decks go through
 * AnalyzeData_Ship, which also serves the ships of enemy players and therefore writes to a list
 * its caller supplies. The parts library arrives as words of bit flags; the words are kept as sent
 * and also expanded into a list of part ids, limited to parts that have a master row.
 */
#include <cstdio>
#include <string>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "network/CNetworkAnalyzer.h"

namespace {
CNetworkAnalyzer::NumberedKey Key(const char* prefix, int n) {
    return CNetworkAnalyzer::NumberedKey(prefix, n);
}
}  // namespace

void CNetworkAnalyzer::AnalyzeShip(const eng::Dictionary* block) {
    tUserShip* ship = tUserShip::Instance();
    if (!ship) return;
    // Needed because AnalyzeData_Ship only appends; without it each reply would add its decks to
    // the old ones.
    ship->mShipList.clear();
    AnalyzeData_Ship(block, ship->mShipList);
}

void CNetworkAnalyzer::AnalyzeData_Ship(const eng::Dictionary* block, std::vector<tUserShipOne>& list) {
    ForEachObject(block, "ship", [&](const eng::Dictionary* entry) {
        tUserShipOne deck;
        deck.mDeckNo = getInt(entry, "sl");
        // A negative or zero count gives a deck with no parts, which is still added to the list.
        int32_t count = getInt(entry, "pc");
        if (count > tUserShipOne::kPartsMax) {
            Warn("ship deck %d names %d parts; only %d are read", deck.mDeckNo, count,
                 tUserShipOne::kPartsMax);
            count = tUserShipOne::kPartsMax;
        }
        // Part 0 is spread over the members "p0", "x0", "y0" and "i0", part 1 over "p1", "x1",
        // "y1" and "i1", and so on.
        for (int i = 0; i < count; ++i) {
            tUserShipParts part;
            part.mPartsId = getString(entry, Key("p", i));
            part.mX = getFloat(entry, Key("x", i));
            part.mY = getFloat(entry, Key("y", i));
            part.mFlag = getBool(entry, Key("i", i));
            deck.mPartsList.push_back(std::move(part));
        }
        list.push_back(std::move(deck));
    });
}

void CNetworkAnalyzer::AnalyzeOrderParts(const eng::Dictionary* block) {
    tUserOrder* order = tUserOrder::Instance();
    if (!order) return;
    order->mOrderList.clear();
    const eng::Ref* list = getDictionary(block, "li");
    // The orders are already cleared, so a count of zero or less empties the list even if entries
    // were sent.
    if (getInt(block, "ct") <= 0 || !list) return;
    ForEachObject(list, "order", [&](const eng::Dictionary* entry) {
        tUserOrderOne one;
        one.mPartsId = getString(entry, "id");
        one.mFinishTime = getU32(entry, "fi");
        order->mOrderList.push_back(std::move(one));
    });
}

void CNetworkAnalyzer::AnalyzePartsLibrary(const eng::Dictionary* block) {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    if (!data) return;
    tUserPartsLibrary& library = data->mPartsLibrary;
    library.Clear();
    data->mPartsList.clear();
    const int32_t words = getInt(block, "ma");
    if (words > tUserPartsLibrary::kWordNum) {
        Warn("\"plib\" names %d words; only %d are kept", words, tUserPartsLibrary::kWordNum);
    }
    const CResourceData* master = CResourceData::Instance();
    int unknown = 0;
    for (int i = 0; i < words && i < tUserPartsLibrary::kWordNum; ++i) {
        library.mFlag[i] = getU32(block, Key("f", i));
        for (int j = 0; j < tUserPartsLibrary::kBitsPerWord; ++j) {
            if (!((library.mFlag[i] >> j) & 1u)) continue;
            char id[16];
            // The part number is the bit's position across all words: bit 7 of word 0 becomes
            // "pt0007". Numbers are padded to four digits, and the buffer has room for any int.
            std::snprintf(id, sizeof(id), "pt%04d", tUserPartsLibrary::kBitsPerWord * i + j);
            // A part without a row is only counted, and its bit stays set in mFlag. If there is no
            // master data at all, every collected part counts as unknown.
            if (master && master->pParts(id)) {
                data->mPartsList.push_back({id});
            } else {
                ++unknown;
            }
        }
    }
    // Reported once for the whole block instead of once per part.
    if (unknown > 0) Warn("%d collected parts have no master row and are not listed", unknown);
}
