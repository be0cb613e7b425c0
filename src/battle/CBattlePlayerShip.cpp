// The player-ship picture: a layout tree of its own filled by the ship-part builder, its covered
// rectangle, and the ship-base picture.
#include "battle/CBattlePlayerShip.h"

#include <string>

#include "app/CAppTool.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleShipCtrl.h"
#include "data/ResourceName.h"
#include "data/tShipbaseParam.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "effect/CCCustomSprite.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace {

// Builds a ship picture as a scene node. Both create overloads lead to the Initialize that takes a
// deck record: it makes a new layout tree, hangs the root under this node and lets
// CBattleCalc::CreateShipup fill it. An unresolved deck travels the same path as null, so the node
// still gets its root. CalcRect measures the sprites in that tree and Terminate takes it down.
// createShipBase uses none of this state and turns one ship-base record into a sprite.
constexpr const char* kLogTag = "CBattlePlayerShip";

// The union of the sprite children's bounding boxes of `layer`, from the empty rectangle at the layer's
// origin, in `space`'s coordinates.
eng::Rect SpritesRect(const eng::Node* layer, const eng::Node* space) {
    eng::Rect rect(0.0f, 0.0f, 0.0f, 0.0f);
    if (layer == nullptr) return rect;
    for (const eng::Node* child : layer->getChildren()) {
        // Only direct children count, and only sprites among them; pictures nested deeper do not
        // widen the rectangle.
        if (dynamic_cast<const eng::Sprite*>(child)) CAppTool::RectMerge(rect, child->boundingBox());
    }
    // The boxes were collected in the layer's own space, so the finished union is converted once,
    // through world coordinates.
    return CAppTool::toLocal(space, CAppTool::toWorld(layer, rect));
}

}  // namespace

CBattlePlayerShip* CBattlePlayerShip::create(int32_t deckNo) {
    return eng::MakeInitialized<CBattlePlayerShip>(
        [deckNo](CBattlePlayerShip* ship) { return ship->Initialize(deckNo); });
}

CBattlePlayerShip* CBattlePlayerShip::create(const tUserShipOne* ship) {
    return eng::MakeInitialized<CBattlePlayerShip>(
        [ship](CBattlePlayerShip* picture) { return picture->Initialize(ship); });
}

CBattlePlayerShip::CBattlePlayerShip() = default;

CBattlePlayerShip::~CBattlePlayerShip() {
    Terminate();
}

bool CBattlePlayerShip::Initialize(int32_t deckNo) {
    if (deckNo < 0) {
        const tUserStatus* status = tUserStatus::Instance();
        if (status == nullptr) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag,
                           "no player status: the current ship deck is not known");
            // nullptr selects the overload that takes a record, so this does not call itself
            // again.
            return Initialize(nullptr);
        }
        deckNo = status->mShipDeckNo;
    }
    tUserShip* decks = tUserShip::Instance();
    return Initialize(decks ? decks->getOne(deckNo) : nullptr);
}

bool CBattlePlayerShip::Initialize(const tUserShipOne* ship) {
    if (!eng::Node::init()) return false;
    // A repeated Initialize drops the earlier tree first, so two roots never hang under the node.
    Terminate();
    mLayout = std::make_unique<CBattleShipCtrl>();
    mLayout->InitializeNULL();
    mRoot = mLayout->Root();
    // This reference is the picture's own, besides the one addChild takes; Terminate gives it
    // back.
    mRoot->retain();
    addChild(mRoot);
    mRoot->setPosition(eng::Point::zero());
    // The player's ship faces the way its parts were placed: drawn as is, plain sprites, no gun.
    CBattleCalc::CreateShipup(mRoot, ship, false, nullptr, true, nullptr);
    return true;
}

eng::Rect CBattlePlayerShip::CalcRect() const {
    const eng::Node* hull = mLayout ? mLayout->Ship() : nullptr;
    // Two layers are measured: the back layer inside the hull and the direct children of the root.
    // Both come back in this node's space, which is what allows merging them.
    const eng::Node* back = hull ? hull->getChildByTag(CBattleShipCtrl::kTagBackLayer) : nullptr;
    eng::Rect rect = SpritesRect(back, this);
    CAppTool::RectMerge(rect, SpritesRect(mRoot, this));
    return rect;
}

// The root is detached and released before the layout that made it is torn down. Both pointers end
// up null, so the destructor can call this again after an explicit call.
void CBattlePlayerShip::Terminate() {
    if (mRoot) {
        mRoot->removeFromParent();
        mRoot->release();
        mRoot = nullptr;
    }
    if (mLayout) {
        mLayout->Terminate();
        mLayout.reset();
    }
}

eng::Sprite* CBattlePlayerShip::createShipBase(bool shaderSprites, const char* shipBaseId) {
    const tShipbaseParam* record = shipBaseId ? tShipbaseParam::Find(shipBaseId) : nullptr;
    // A null id and an id without a record share this fallback; only when it fails too does the
    // method give up.
    if (record == nullptr) record = tShipbaseParam::FindNow();
    if (record == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no ship-base record for %s nor a current ship base",
                       shipBaseId ? shipBaseId : "(none)");
        return nullptr;
    }
    const std::string picture = record->Picture() ? record->Picture() : "";
    // The name is checked before it becomes part of a path; a picture "abc" then gives
    // "parts/abc.png".
    if (!IsSafeResourceName(picture, "CBattlePlayerShip::createShipBase")) return nullptr;
    const std::string file = "parts/" + picture + ".png";
    // A plain sprite of a missing picture would be an empty one: no picture is no sprite, for both kinds.
    eng::Texture2D* texture = eng::TextureCache::instance().addImage(file);
    if (texture == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "ship-base picture \"%s\" cannot be read",
                       file.c_str());
        return nullptr;
    }
    eng::Sprite* sprite =
        shaderSprites ? CCCustomSprite::createWithTexture(texture) : eng::Sprite::createWithTexture(texture);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(record->OffsetX(), record->OffsetY());
    return sprite;
}
