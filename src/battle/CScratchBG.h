// What lies under a ship's coating: the tiled background tinted by the ship's element, the targets'
// pictures and their icons, and the silver caps over the icons that vanish where the live mask is
// scratched; the prepared appear effects of the icons. Three nodes under the ship's scratch node; the
// mediator (IScratchIconAppear) makes the appear effects.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CBattleScratchInfo.h"
#include "battle/tScratchIconSet.h"
#include "data/tMasterRow.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
class Texture2D;
}  // namespace eng

// The mediator's part in showing icons (CBattleDelegate::ScratchIconAppear).
class IScratchIconAppear {
public:
    // With a set: prepares the icon's appear effect paused and hidden and keeps it in the set
    // (tScratchIconSet::Regist). Without: plays the appear effect at once.
    virtual void ScratchIconAppear(eng::Sprite* icon, tScratchIconSet* set) = 0;

protected:
    ~IScratchIconAppear() = default;
};

class CScratchBG {
public:
    // How ShowIcon shows a target's icon.
    enum nMode : uint32_t {
        kModeHide = 0,
        kModeAppear = 1,
        kModeShow = 2,
        kModeDim = 3,
        kModeHide2 = 4,
    };
    static constexpr const char* kBackgroundFile = "scratch/sv_ship_bg.png";
    static constexpr const char* kSilverFile = "scratch/sv_ic_silver.png";
    // Tags: a target's picture in the background node (plus its index), the copies of the ship's parts.
    static constexpr int kPictureTagBase = 4096;
    static constexpr int kPartCopyTag = -1;

    CScratchBG() = default;
    ~CScratchBG() { Terminate(); }
    CScratchBG(const CScratchBG&) = delete;
    CScratchBG& operator=(const CScratchBG&) = delete;

    // Builds the layers under `parent` around z: copies of `parts`' shader sprites over the tiled
    // background, and per target with a picture its picture, hidden icon and silver cap at its place.
    // Returns the background node (null when a layer cannot be made).
    eng::Node* Initialize2(eng::Node* parent, eng::Node* parts,
                           const std::vector<CBattleScratchInfo::tData>* targets, const eng::Rect& rect,
                           int z, nElement element);
    // The older build: one tiled background sprite, the pictures and caps, no icons.
    eng::Node* Initialize(eng::Node* parent, const std::vector<CBattleScratchInfo::tData>* targets,
                          const eng::Rect& rect, int z, nElement element);
    // The background's shader sprites take `backgroundMask` with their tag as shader index; the silver
    // caps are drawn through `scratchMask` (the live mask) over `rect`. Either may be null.
    void InitializeBG(eng::Texture2D* backgroundMask, eng::Texture2D* scratchMask, const eng::Rect& rect);
    // The parts' copies take the element's colour scaled by the tint (each channel at least 32/255).
    void Element(nElement element, const eng::Color3B& tint);
    void Element(nElement element) { Element(element, eng::Color3B(255, 255, 255)); }
    // The element's colour so tinted (elements 6 to 10 as 1 to 5).
    static eng::Color3B ElementColor(nElement element, const eng::Color3B& tint);

    void ShowBG(bool show);
    void ShowSilver(bool show);
    // Shows, hides or dims the icon of target `index`; mode 1 plays the prepared appear effect once,
    // then asks the mediator for a new one (without a mediator: a scale pulse).
    void ShowIcon(uint32_t index, nMode mode, IScratchIconAppear* delegate);
    eng::Sprite* IconSprite(uint32_t index) const;

    // One set per target; the mediator prepares each icon's effect. A second call drops the first sets.
    void PreLoad(IScratchIconAppear* delegate);
    void TerminatePreLoad();
    void Terminate();

    eng::Node* BackgroundNode() const { return mBG; }
    eng::Node* IconNode() const { return mIcon; }
    eng::Node* SilverNode() const { return mSilver; }
    uint16_t TargetCount() const { return mCount; }
    const std::vector<tScratchIconSet>& IconSets() const { return mIconSets; }

private:
    // Made hidden, retained and added to parent at z.
    static eng::Node* MakeLayer(eng::Node* parent, int z);
    // The background picture from the cache (owned when it was not cached), linear and repeating.
    void LoadBackground();

    eng::Node* mBG = nullptr;
    eng::Node* mIcon = nullptr;
    eng::Node* mSilver = nullptr;
    eng::Texture2D* mTexture = nullptr;
    std::vector<tScratchIconSet> mIconSets;
    uint16_t mCount = 0;
    bool mOwnsTexture = false;
};
