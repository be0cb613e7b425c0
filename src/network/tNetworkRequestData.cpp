/*
 * Makes the shared request record on first use and resets it.
 */
#include "network/tNetworkRequestData.h"

tNetworkRequestData& tNetworkRequestData::Instance() {
    static tNetworkRequestData data;
    return data;
}

void tNetworkRequestData::Clear() {
    *this = tNetworkRequestData();
}
