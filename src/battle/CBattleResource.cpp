// The battle's shared pictures and effect preloads. The file names and effect ids are the game's own;
// an unknown background falls back to the default map resource set.
#include "battle/CBattleResource.h"

#include "data/tBulletParam.h"
#include "data/tMapResourceParam.h"
#include "effect/CCCustomSprite.h"
#include "effect/CEffect.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "ssplayer/CSSCache2.h"

namespace {

// Holds the pictures a battle shares and preloads its effects. Initialize creates the marker, box
// sprites and icon textures and takes a reference to each, which Terminate gives back; the getters
// lend the pointers without handing over a reference. The static methods use none of these
// members: the id getters resolve a background to its map resource row, and the Regist methods
// pass effect names through one PreLoad filter on to CEffect.
const char* const kMarkerFile = "UI/marker.png";
// Box kinds 1 to 5, then the picture that no kind hands out.
const char* const kBoxFiles[CBattleResource::kNumBoxPictures] = {
    "scratch/sv_it_05.png", "scratch/sv_it_06.png", "scratch/sv_it_07.png",
    "scratch/sv_it_04.png", "scratch/sv_it_08.png", "scratch/sv_it_03.png",
};
// The index is the scratch kind. Kinds 0 to 2 share one file, as do 3 and 6; each entry still
// takes and releases its own reference.
const char* const kSearchIconFiles[CBattleResource::kNumSearchIcons] = {
    "Effect/tex/sv_ic_02_dummy.png", "Effect/tex/sv_ic_02_dummy.png", "Effect/tex/sv_ic_02_dummy.png",
    "Effect/tex/sv_ic_04_dummy.png", "Effect/tex/sv_ic_05_dummy.png", "Effect/tex/sv_ic_03_dummy.png",
    "Effect/tex/sv_ic_04_dummy.png",
};
const char* const kCommonEffects[] = {"ef820", "ef763", "ef740", "ef936", "ef700",
                                      "ef701", "ef800", "ef810", "ef730"};
const char* const kCommonCards[] = {"cd9200", "cd9201", "cd9202"};
// Bullet and bomb pictures 0 and 1 of each attack.
constexpr int kPicturesPerBullet = 2;

// A null id and an unknown id both end at the default row. The result can still be null when there
// is no default, so callers check it.
const tMapResourceParam* MapResource(const char* backgroundId) {
    const tMapResourceParam* row = backgroundId ? tMapResourceParam::Find(backgroundId) : nullptr;
    return row ? row : tMapResourceParam::FindDefault();
}

// Filters out null and empty names, so callers can pass on optional ids from the tables unchecked.
void PreLoad(const char* name) {
    if (name != nullptr && *name != '\0') CEffect::PreLoad(name);
}

}  // namespace

CBattleResource::~CBattleResource() {
    Terminate();
}

void CBattleResource::Initialize(eng::Node* layer) {
    Terminate();
    mMarker = CCCustomSprite::create(kMarkerFile);
    if (mMarker != nullptr) {
        mMarker->retain();
        mMarker->setVisible(false);
        if (layer) layer->addChild(mMarker);
    } else {
        eng::LogError("battle resources: no marker \"%s\"", kMarkerFile);
    }
    // Unlike the marker, the box sprites join no node here; the reference taken below is what
    // keeps them alive.
    for (int i = 0; i < kNumBoxPictures; ++i) {
        mBoxes[i] = eng::Sprite::create(kBoxFiles[i]);
        mBoxes[i]->retain();
        mBoxes[i]->setVisible(false);
    }
    for (int i = 0; i < kNumSearchIcons; ++i) {
        mSearchIcons[i] = eng::TextureCache::instance().addImage(kSearchIconFiles[i]);
        // A texture that fails to load leaves its slot null, and pScratchSearchIcon hands that
        // null out for the kind.
        if (mSearchIcons[i] != nullptr)
            mSearchIcons[i]->retain();
        else
            eng::LogError("battle resources: no search icon \"%s\"", kSearchIconFiles[i]);
    }
}

void CBattleResource::Terminate() {
    if (mMarker != nullptr) {
        // Only the marker was put into a layer here, so only it is detached; boxes and icons are
        // just released.
        mMarker->removeFromParentAndCleanup(true);
        mMarker->release();
        mMarker = nullptr;
    }
    for (eng::Sprite*& box : mBoxes) {
        if (box) box->release();
        // Cleared so that a second Terminate, such as the destructor's, releases nothing twice.
        box = nullptr;
    }
    for (eng::Texture2D*& icon : mSearchIcons) {
        if (icon) icon->release();
        icon = nullptr;
    }
}

eng::Sprite* CBattleResource::pTBox(int box) const {
    if (box < kFirstBoxKind || box > kLastBoxKind) return nullptr;
    // Kinds start at 1 and the array at 0: kind 1 reads slot 0 and kind 5 slot 4, so the last
    // slot, 5, is out of reach.
    return mBoxes[box - kFirstBoxKind];
}

eng::Texture2D* CBattleResource::pScratchSearchIcon(int kind) const {
    if (kind < 0 || kind >= kNumSearchIcons) return nullptr;
    return mSearchIcons[kind];
}

const char* CBattleResource::HazardEffectId(const char* backgroundId) {
    const tMapResourceParam* row = MapResource(backgroundId);
    // The id is the row's own pointer, not a copy; it is null when not even a default row exists.
    return row ? row->mHazardEffect : nullptr;
}

const char* CBattleResource::ShipEffectId(const char* backgroundId) {
    const tMapResourceParam* row = MapResource(backgroundId);
    return row ? row->mShipEffect : nullptr;
}

const char* CBattleResource::SinkEffectId(const char* backgroundId) {
    const tMapResourceParam* row = MapResource(backgroundId);
    return row ? row->mSinkEffect : nullptr;
}

void CBattleResource::RegistSSpCommon(const char* backgroundId) {
    for (const char* effect : kCommonEffects) PreLoad(effect);
    // Of the background's three effects only the hazard one is preloaded here, not the ship or
    // sink effect.
    PreLoad(HazardEffectId(backgroundId));
    for (const char* id : kCommonCards) {
        // A common card without a row is skipped. These cards use the element of the row itself,
        // as no deck entry goes with them.
        if (const tCardParam* card = tCardParam::Find(id)) RegistSSpCardBullets(card, card->Element());
    }
}

void CBattleResource::RegistSSpCard(const std::vector<tCardParamEx>& cards) {
    // The limit counts positions, not valid cards: with eight entries the last two are ignored,
    // even if one of the first six has no row.
    for (size_t i = 0; i < cards.size() && i < kMaxDeckCards; ++i) {
        // The element comes from the deck entry and not from its row, since it decides which
        // pictures are preloaded.
        if (cards[i].mParam != nullptr) RegistSSpCardBullets(cards[i].mParam, cards[i].Element());
    }
}

void CBattleResource::TerminateSSp() {
    if (CSSCache2::mpInstance) CSSCache2::mpInstance->Terminate();
}

// Asks for up to 3 kinds * 2 pictures * 2 names = 12 effects per card. An attack kind the card
// lacks is skipped, and PreLoad drops missing names.
void CBattleResource::RegistSSpCardBullets(const tCardParam* card, nElement element) {
    for (int kind : {tCardParam::kBulletNormal, tCardParam::kBulletSecond, tCardParam::kBulletSkill}) {
        const tBulletParam* bullet = card->pBullet(kind);
        if (bullet == nullptr) continue;
        for (int i = 0; i < kPicturesPerBullet; ++i) {
            PreLoad(bullet->pBulletResource(i, element));
            PreLoad(bullet->pBomResource(i, element));
        }
    }
}
