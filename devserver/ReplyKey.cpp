/*
 * Makes both kinds of key text, each exactly kKeyTextLength characters long whatever the input.
 */
#include "devserver/ReplyKey.h"

#include <cstdio>

namespace devserver {

namespace {

// The product's digits are taken modulo this bound, which also ends the multiplication.
constexpr uint32_t kProductBound = 100000000;

}  // namespace

std::string MakeReplyKey(const ReplyKeyConstants& constants) {
    uint32_t product = constants.seed;
    // With seed 3, factor 10 and 2 steps the product goes 30, 300 and is written as 00000300. The
    // step limit ends the loop when the product wraps or does not grow.
    for (uint32_t step = 0; step < constants.maxSteps && product < kProductBound; ++step) {
        product *= constants.factor;
    }
    char text[kKeyTextLength + 8];
    std::snprintf(text, sizeof(text), "%01u%07u%08u", constants.leadingDigit % 10,
                  constants.fixedNumber % 10000000, product % kProductBound);
    return std::string(text, kKeyTextLength);
}

std::string NetworkIdKeyText(std::string_view networkId) {
    std::string key(networkId.substr(0, kKeyTextLength));
    // "abc" gets 13 NULs.
    key.resize(kKeyTextLength, '\0');
    return key;
}

}  // namespace devserver
