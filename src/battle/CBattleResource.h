// The pictures and preloaded effects that the whole battle shares: the healing brush, the treasure-box
// pictures and the search icons of scratch targets; and the effect ids of each map background. Owned by
// the battle layer; main thread only.
#pragma once

#include <array>
#include <vector>

#include "data/tCardParam.h"

namespace eng {
class Node;
class Sprite;
class Texture2D;
}  // namespace eng
class CCCustomSprite;

class CBattleResource {
public:
    // Treasure-box kinds 1 to 5 have pictures (one more picture is loaded that no kind hands out).
    static constexpr int kNumBoxPictures = 6;
    static constexpr int kFirstBoxKind = 1;
    static constexpr int kLastBoxKind = 5;
    // Scratch kinds 0 to 6 have search icons.
    static constexpr int kNumSearchIcons = 7;
    // The deck's cards that RegistSSpCard reads at most.
    static constexpr size_t kMaxDeckCards = 6;

    CBattleResource() = default;
    // Terminates.
    ~CBattleResource();
    CBattleResource(const CBattleResource&) = delete;
    CBattleResource& operator=(const CBattleResource&) = delete;

    // Makes the hidden marker in `layer`, the box pictures and the search-icon textures.
    void Initialize(eng::Node* layer);
    // Releases every picture and texture and removes the marker.
    void Terminate();

    // The brush of hull healing.
    CCCustomSprite* pMarker() const { return mMarker; }
    // The picture of box kind 1 to 5; null for any other kind.
    eng::Sprite* pTBox(int box) const;
    // The search icon of scratch kind 0 to 6; null for any other kind.
    eng::Texture2D* pScratchSearchIcon(int kind) const;

    // Effect ids of the background's map resource set, or of the default set for an unknown background.
    static const char* HazardEffectId(const char* backgroundId);
    static const char* ShipEffectId(const char* backgroundId);
    static const char* SinkEffectId(const char* backgroundId);

    // Preloads the battle's common effects, the background's splash and the bullets of the common cards.
    static void RegistSSpCommon(const char* backgroundId);
    // Preloads the bullet and bomb pictures of every card of the deck.
    static void RegistSSpCard(const std::vector<tCardParamEx>& cards);
    // Empties the animation cache.
    static void TerminateSSp();

private:
    // Bullet pictures 0 and 1 and bomb pictures 0 and 1 of the card's three attack kinds.
    static void RegistSSpCardBullets(const tCardParam* card, nElement element);

    CCCustomSprite* mMarker = nullptr;
    std::array<eng::Sprite*, kNumBoxPictures> mBoxes{};
    std::array<eng::Texture2D*, kNumSearchIcons> mSearchIcons{};
};
