// The ship picture of menus and of the player's battle ship: the hull from the ship base, the parts of a
// ship deck, and the gun muzzle on the hull.
#include <string>

#include "battle/CBattleCalc.h"
#include "battle/CBattlePlayerShip.h"
#include "data/ResourceName.h"
#include "data/tPartsParam.h"
#include "data/tUserShip.h"
#include "effect/CCCustomSprite.h"
#include "engine/render/Sprite.h"

namespace {

// The muzzle sits this far inside the hull picture's top right corner, and the hull's pictures are drawn
// this far from their layout origin.
constexpr float kGunInsetX = 80.0f;
constexpr float kGunInsetY = 30.0f;
constexpr float kHullOriginX = 217.0f;
constexpr float kHullOriginY = 161.0f;
// Part pictures with this in their name are drawn for the left-facing ship already.
constexpr const char* kMirroredPictureMark = "_r";

}  // namespace

eng::Point CBattleCalc::CalcGunPos(const eng::Node* sprite, bool mirrored, float) {
    if (!sprite) return eng::Point();
    const eng::Point& p = sprite->getPosition();
    const eng::Size& s = sprite->getContentSize();
    const eng::Point& a = sprite->getAnchorPoint();
    const float x = (1.0f - a.x) * s.width - kGunInsetX;
    const float y = (1.0f - a.y) * s.height - kGunInsetY;
    if (mirrored) return eng::Point(x - p.x - kHullOriginX, p.y + y - kHullOriginY);
    return eng::Point(p.x + x - kHullOriginX, p.y + y - kHullOriginY);
}

bool CBattleCalc::CreateShipup(eng::Node* parent, const tUserShipOne* ship, bool shaderSprites,
                               eng::Point* gunPos, bool asDrawn, const char* baseName) {
    if (!ship) return false;
    if (eng::Sprite* hull = CBattlePlayerShip::createShipBase(shaderSprites, baseName)) {
        if (!asDrawn) {
            hull->setFlipX(true);
            hull->setPositionX(-hull->getPositionX());
        }
        if (parent) parent->addChild(hull);
        if (gunPos) *gunPos = CalcGunPos(hull, !asDrawn);
    }
    for (const tUserShipParts& part : ship->mPartsList) {
        const tPartsParam* record = tPartsParam::Find(part.mPartsId.c_str());
        if (!record) continue;
        const std::string picture = record->Picture() ? record->Picture() : "";
        if (!IsSafeResourceName(picture, "CBattleCalc::CreateShipup")) continue;
        const std::string file = "parts/" + picture + ".png";
        eng::Sprite* sprite =
            shaderSprites ? CCCustomSprite::create(file.c_str()) : eng::Sprite::create(file);
        if (!sprite) continue;
        if (asDrawn) {
            sprite->setPosition(part.mX, part.mY);
        } else {
            if (picture.find(kMirroredPictureMark) == std::string::npos) sprite->setFlipX(true);
            sprite->setPosition(-part.mX, part.mY);
        }
        if (parent) parent->addChild(sprite);
    }
    return true;
}
