/*
 * Sums the stats of a set of placed parts and converts the set into a deck record, a node of
 * sprites or a bounding rectangle. Add and Clear keep the two sums in step with mParts; a part
 * pushed straight into that public list would be missing from them. The conversions leave the
 * parts as they are, while AddOffset moves them and stores fresh bounds in mRect.
 */
#include "constract/tShipParts.h"

#include <algorithm>
#include <vector>

#include "app/CAppTool.h"
#include "data/CUserData.h"
#include "data/tPartsParam.h"
#include "data/tUserShip.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace {
constexpr const char* kLogTag = "tShipPartsSet";
}

void tShipPartsSet::Clear() {
    mParts.clear();
    mHp = 0;
    mHardness = 0;
}

void tShipPartsSet::Add(const tShipParts& part) {
    mParts.push_back(part);
    mHp += part.mHp;
    mHardness += part.mHardness;
}

void tShipPartsSet::toUserData(const eng::Point& origin) const {
    tUserShip* ships = tUserShip::Instance();
    if (!ships) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no player data to store the ship deck in");
        return;
    }
    tUserShipOne deck;
    deck.mDeckNo = ships->mEditDeckNo;
    // Selection sort on a copy, since the method is const and the set has to keep its own order.
    std::vector<tShipParts> work(mParts.begin(), mParts.end());
    while (!work.empty()) {
        // The lowest priority; on a tie the later one, so that equal parts come out later-first.
        size_t lowest = 0;
        for (size_t i = 1; i < work.size(); ++i) {
            // With <=, priorities 2, 1, 1 come out as index 2, then 1, then 0.
            if (work[i].mPriority <= work[lowest].mPriority) lowest = i;
        }
        const tShipParts& part = work[lowest];
        if (part.mIsInGrid) {
            if (!part.mPartsId || !tPartsParam::Find(part.mPartsId)) {
                eng::LogTagged(eng::LogLevel::Warning, kLogTag, "part %s has no master row; not stored",
                               part.mPartsId ? part.mPartsId : "(null)");
            } else {
                // A part at (130, 90) with origin (100, 50) is stored at (30, 40).
                deck.mPartsList.push_back({part.mPartsId, part.mPosition.x - origin.x,
                                           part.mPosition.y - origin.y, part.mIsFix != 0});
            }
        }
        // Runs for skipped parts too, or the loop would never end. The reference `part` must not
        // be used after this.
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(lowest));
    }
    ships->Set(deck.mDeckNo, deck);
}

eng::Node* tShipPartsSet::createPartsSprite() const {
    eng::Node* node = eng::Node::create();
    if (!node) return nullptr;
    for (const tShipParts& part : mParts) {
        eng::Sprite* sprite =
            part.mSprite ? eng::Sprite::createWithTexture(part.mSprite->getTexture()) : eng::Sprite::create();
        if (!sprite) continue;
        sprite->setPosition(part.mPosition);
        node->addChild(sprite, static_cast<int>(part.mPriority));
    }
    return node;
}

eng::Rect tShipPartsSet::calcRect() const {
    eng::Rect bounds(0.0f, 0.0f, 0.0f, 0.0f);
    for (const tShipParts& part : mParts) {
        eng::Size size(1.0f, 1.0f);
        eng::Point anchor;
        if (part.mSprite) {
            size = part.mSprite->getContentSize();
            anchor = part.mSprite->getAnchorPoint();
        }
        // A side of zero or less would make an empty rectangle that the merge cannot place.
        if (size.width <= 0.0f) size.width = 1.0f;
        if (size.height <= 0.0f) size.height = 1.0f;
        // The anchor is a fraction of the size: a 100 by 40 picture anchored at (0.5, 0.5) and
        // placed at (200, 100) has its corner at (150, 80).
        const eng::Rect rect(part.mPosition.x - size.width * anchor.x,
                             part.mPosition.y - size.height * anchor.y, size.width, size.height);
        CAppTool::RectMerge(bounds, rect);
    }
    return bounds;
}

void tShipPartsSet::AddOffset(const eng::Point& offset) {
    for (tShipParts& part : mParts) part.mPosition = part.mPosition + offset;
    // Has to follow the move, because calcRect reads the positions.
    mRect = calcRect();
}
