// Reading a ship layout's widget tree: hull pieces by the piece kind of their picture name, monsters
// with their scripts, target points from label names; and the chain-battle and ship-part point rules.
#include "battle/CBattleShipCtrl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/CAppTool.h"
#include "battle/CBattleMoveAction.h"
#include "data/ResourceName.h"
#include "data/tCurveParam.h"
#include "data/tEnemyParam.h"
#include "effect/CCCustomSprite.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"

namespace {

constexpr const char* kLogTag = "CBattleShipCtrl";
constexpr const char* kRootWidget = "root";
constexpr const char* kStopWord = "stop";
// Piece kinds and marks.
constexpr const char* kKindBody = "bd";
constexpr const char* kKindPart = "pt";
constexpr const char* kKindMonster = "mn";
constexpr const char* kKindObject = "ob";
// Looked for anywhere in the piece name, extension included, so one "b" in any place puts a part
// in the back layer.
constexpr char kBackPartLetter = 'b';
// Tested against the character before the last "_" of an "mn" piece. This mark and the next give
// still hull pictures; with another mark, or none, the piece becomes a moving monster.
constexpr char kMarkScratchable = 'a';
constexpr char kMarkBack = 'b';
// Small-enemy ids are the numbers 000 to 099.
constexpr int kZakoIdCount = 100;
// How many candidates a ship built from parts shuffles at most: min(10 x n, this) + 1 swaps.
constexpr int kScratchShuffleLimit = 200;

// Label names and their lists, tested in this order.
struct PointWord {
    const char* word;
    CBattleShipCtrl::ePointType type;
};
// The first word found inside a label's name decides, so a name holding both "weak" and "star"
// gives a weak point only.
constexpr PointWord kPointWords[] = {
    {"weak", CBattleShipCtrl::ePointWeak},         {"star", CBattleShipCtrl::ePointStar},
    {"treasure", CBattleShipCtrl::ePointTreasure}, {"scratchL", CBattleShipCtrl::ePointScratchL},
    {"scratchN", CBattleShipCtrl::ePointScratchN},
};

// The text after the last "/" of the button's normal-state picture.
std::string PieceName(const eng::ui::Button* button) {
    const std::string& path = button->getNormalSource().path;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<eng::ui::Button*> ChildButtons(const eng::ui::Widget* widget) {
    std::vector<eng::ui::Button*> buttons;
    for (eng::ui::Widget* child : widget->getWidgetChildren()) {
        // Only direct children that are buttons are answered. Whatever hangs under another kind of
        // widget is not reached by the readers that recurse through this list.
        if (auto* button = eng::ui::WidgetAs<eng::ui::Button>(child)) buttons.push_back(button);
    }
    return buttons;
}

// The button's first widget child when that is a label.
eng::ui::Label* FirstChildLabel(const eng::ui::Button* button) {
    const std::vector<eng::ui::Widget*> children = button->getWidgetChildren();
    return children.empty() ? nullptr : eng::ui::WidgetAs<eng::ui::Label>(children.front());
}

// A master value text read as unsigned (0 when absent or not a number; held to 32 bits).
uint32_t ReadUnsigned(const char* text) {
    if (text == nullptr) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    // Requiring a digit here turns away signs: strtoull alone would accept "-1" and wrap it to a
    // huge number instead of the 0 wanted.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return 0;
    const unsigned long long read = std::strtoull(text, nullptr, 10);
    // Held before narrowing, because a plain cast would keep just the low bits: "5000000000" gives
    // 4294967295, not 705032704.
    return static_cast<uint32_t>(std::min<unsigned long long>(read, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

CBattleShipCtrl::~CBattleShipCtrl() {
    Terminate();
}

bool CBattleShipCtrl::Initialize(const char* path) {
    Terminate();
    BeginRead();
    // The path is formed from the enemy record's layout name.
    const bool safe = path && IsSafeResourceName(path, "CBattleShipCtrl::Initialize");
    eng::ui::Widget* top = safe ? eng::ui::GUIReader::instance().widgetFromJsonFile(path) : nullptr;
    if (top == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "ship layout \"%s\" gives no widget tree: no pictures",
                       path ? path : "(null)");
        // The empty tree is built even on failure, so Ship() and the monster layer are there for
        // callers that ignore the false answer.
        InitializeNULL();
        return false;
    }
    // Held while read: the tree is autoreleased and the reader's nodes take pictures from it.
    top->retain();
    mTop = top;
    const std::vector<eng::ui::Widget*> children = top->getWidgetChildren();
    eng::Point rootPos;
    // The root's place is needed before the tree is built, since PlacePicture converts each
    // picture through nodes that hang from it. The first widget of that name counts.
    for (eng::ui::Widget* child : children) {
        if (child->getName() == kRootWidget) {
            rootPos = child->getPosition();
            break;
        }
    }
    BuildTree(rootPos);
    eng::Node* hull = Ship();
    eng::Node* monsters = MonsterLayer();
    for (eng::ui::Widget* child : children) {
        if (child->getName() == kRootWidget) continue;
        // Each top widget starts again from scale 1; the readers multiply into mScale on the way
        // down a branch and put it back on the way up.
        mScale = eng::Size(1.0f, 1.0f);
        if (auto* button = eng::ui::WidgetAs<eng::ui::Button>(child)) {
            // Each of the three readers walks the whole branch by itself and picks out its own
            // piece kinds, so an object or monster may hang under a hull piece and still be found.
            // Monsters and objects need the layers BuildTree made.
            analysisShip(button, hull);
            analysisMonster(button, monsters, hull);
            analysisObject(button, hull);
        } else if (auto* label = eng::ui::WidgetAs<eng::ui::Label>(child)) {
            analysisLabel(label);
        }
    }
    // Cleared before the release so that ToTop cannot reach a freed widget tree. The sprites made
    // from it stay, being children of the new tree.
    mTop = nullptr;
    top->release();
    // This reference is the one Terminate gives back; without it the tree would go with the
    // autorelease pool.
    mRoot->retain();
    return true;
}

void CBattleShipCtrl::InitializeNULL() {
    Terminate();
    BeginRead();
    BuildTree(eng::Point::zero());
    mRoot->retain();
}

void CBattleShipCtrl::Terminate() {
    // The sprite is not retained here: it lives as a child of the hull's front layer, so the
    // pointer must not outlast our hold on the root.
    mGunSprite = nullptr;
    if (mRoot) {
        mRoot->release();
        // Null makes a second Terminate do nothing, and Ship(), MonsterLayer() and NumBullet()
        // then answer null or 0.
        mRoot = nullptr;
    }
}

void CBattleShipCtrl::BeginRead() {
    // Terminate keeps the points for the ship that still reads them; a new read must not add to them.
    for (tPointList& list : mPoints) list.clear();
    mStop = false;
    mNumber = 0;
}

void CBattleShipCtrl::BuildTree(const eng::Point& rootPos) {
    mRoot = eng::Node::create();
    mRoot->setPosition(rootPos);
    eng::Node* hull = eng::Node::create();
    mRoot->addChild(hull, 0, kTagHull);
    // The back layer's tag equals the hull's own tag (both 0), which does not clash because tags
    // are looked up among the children of one parent. The z order of -1 puts it behind the front
    // layer.
    hull->addChild(eng::Node::create(), kZBackLayer, kTagBackLayer);
    hull->addChild(eng::Node::create(), 0, kTagFrontLayer);
    mRoot->addChild(eng::Node::create(), 0, kTagMonster);
}

eng::Node* CBattleShipCtrl::Ship() const {
    return mRoot ? mRoot->getChildByTag(kTagHull) : nullptr;
}

eng::Node* CBattleShipCtrl::MonsterLayer() const {
    return mRoot ? mRoot->getChildByTag(kTagMonster) : nullptr;
}

eng::Point CBattleShipCtrl::ToTop(const eng::Node* node, const eng::Point& local) const {
    const eng::Point world = node->convertToWorldSpace(local);
    // Between reads there is no top widget and the world point is answered unchanged.
    return mTop ? mTop->convertToNodeSpace(world) : world;
}

void CBattleShipCtrl::PlacePicture(eng::Sprite* sprite, eng::Sprite* renderer, eng::Node* layer) const {
    // The root stands at the "root" widget's place, so the picture lands at its layout place less that.
    const eng::Point top = ToTop(renderer->getParent(), renderer->getPosition());
    // The layer's conversion takes a world point but gets one in the top widget's space. That fits
    // because the new root has no parent while reading, so its world is the layout's space. With
    // the root at (100, 50), a picture at (130, 70) gets the position (30, 20).
    sprite->setPosition(layer->convertToNodeSpace(top));
}

// Copies the look of a button's picture into a sprite of its own under `layer`; the caller then
// sets the position. It leaves mScale multiplied by the button's scale for the children read next,
// so the calling reader must save mScale before and restore it after its branch.
eng::Sprite* CBattleShipCtrl::createSprite(eng::ui::Button* button, eng::Sprite* renderer, eng::Node* layer,
                                           bool shader) {
    eng::Texture2D* texture = renderer->getTexture();
    eng::Sprite* sprite = shader ? static_cast<eng::Sprite*>(CCCustomSprite::createWithTexture(texture))
                                 : eng::Sprite::createWithTexture(texture);
    if (sprite == nullptr) return nullptr;
    // The texture may hold many pictures, so the rectangle, its rotated flag and the size are
    // taken over together to show the same piece.
    sprite->setTextureRect(renderer->getTextureRect(), renderer->isTextureRectRotated(),
                           renderer->getContentSize());
    // A running product over the buttons of this branch that gave a sprite: a parent scaled 2 with
    // a child scaled 0.5 draws the child at 1. The sprites are siblings in a flat layer, so they
    // inherit no scale from each other.
    mScale.width *= button->getScaleX();
    mScale.height *= button->getScaleY();
    sprite->setScaleX(mScale.width);
    sprite->setScaleY(mScale.height);
    sprite->setFlipX(button->isFlipX());
    sprite->setFlipY(button->isFlipY());
    sprite->setRotation(button->getRotation());
    // The position set later is the renderer's own, which lands the picture in the same place only
    // with the same anchor.
    sprite->setAnchorPoint(renderer->getAnchorPoint());
    layer->addChild(sprite);
    return sprite;
}

void CBattleShipCtrl::analysisShip(eng::ui::Button* button, eng::Node* hull) {
    // Restored at the end so that the next sibling does not inherit the scale of this branch.
    const eng::Size saved = mScale;
    const std::string piece = PieceName(button);
    const std::string kind = PieceKind(piece);
    eng::Sprite* renderer = button->getNormalRenderer();
    if (kind == kKindBody) {
        eng::Node* front = hull->getChildByTag(kTagFrontLayer);
        if (eng::Sprite* sprite = createSprite(button, renderer, front, true)) {
            PlacePicture(sprite, renderer, front);
            // Each body picture replaces the one before, so with several bodies the last one read
            // is answered by GunSprite().
            mGunSprite = sprite;
        }
        // One body with the word anywhere in its title is enough; the flag then stays until the
        // next read.
        if (button->getTitleText().find(kStopWord) != std::string::npos) mStop = true;
    } else if (kind == kKindPart) {
        // Back parts become plain sprites and front parts shader sprites, so shader effects run
        // over the front layer leave the back parts alone.
        const bool back = piece.find(kBackPartLetter) != std::string::npos;
        eng::Node* layer = hull->getChildByTag(back ? kTagBackLayer : kTagFrontLayer);
        if (eng::Sprite* sprite = createSprite(button, renderer, layer, !back))
            PlacePicture(sprite, renderer, layer);
    }
    // Children are visited whatever the kind of this button, so an unknown piece does not hide the
    // hull pieces under it.
    for (eng::ui::Button* child : ChildButtons(button)) analysisShip(child, hull);
    mScale = saved;
}

void CBattleShipCtrl::analysisObject(eng::ui::Button* button, eng::Node* hull) {
    const eng::Size saved = mScale;
    if (PieceKind(PieceName(button)) == kKindObject) {
        eng::Node* front = hull->getChildByTag(kTagFrontLayer);
        eng::Sprite* renderer = button->getNormalRenderer();
        if (eng::Sprite* sprite = createSprite(button, renderer, front, true))
            PlacePicture(sprite, renderer, front);
    }
    for (eng::ui::Button* child : ChildButtons(button)) analysisObject(child, hull);
    mScale = saved;
}

// A marked monster is drawn as a still picture in a hull layer. The others become a node in the
// monster layer with a pivot under it, and the picture hangs from the joint made for that pivot,
// so the motion can turn the node while the pivot keeps the distance to the picture.
void CBattleShipCtrl::analysisMonster(eng::ui::Button* button, eng::Node* monsterLayer, eng::Node* hull) {
    const eng::Size saved = mScale;
    const std::string piece = PieceName(button);
    if (PieceKind(piece) == kKindMonster) {
        eng::Sprite* renderer = button->getNormalRenderer();
        const char mark = MonsterMark(piece);
        if (mark == kMarkScratchable) {
            eng::Node* front = hull->getChildByTag(kTagFrontLayer);
            if (eng::Sprite* sprite = createSprite(button, renderer, front, true))
                PlacePicture(sprite, renderer, front);
            // With several such pieces the number of the last one read stays.
            mNumber = NumberAfterUnderscore(piece);
        } else if (mark == kMarkBack) {
            eng::Node* back = hull->getChildByTag(kTagBackLayer);
            if (eng::Sprite* sprite = createSprite(button, renderer, back, false))
                PlacePicture(sprite, renderer, back);
        } else if (CBattleMoveAction* monster = createAction(button)) {
            eng::Node* pivot = eng::Node::create();
            monster->addChild(pivot);
            // Added to the layer before any position is set, because the conversions below go
            // through the parents up to the root.
            monsterLayer->addChild(monster);
            eng::Node* joint = monster->createJoint(pivot);
            if (eng::Sprite* sprite = createSprite(button, renderer, joint, false))
                monster->registSprite(sprite);
            // The test relies on the order of the move kinds: everything from the first rotation
            // to the last pendulum counts. The node must move to the centre before the pivot is
            // placed: with the root at (0, 0), a centre at (100, 0) and a picture at (130, 0), the
            // pivot gets (30, 0), the radius of the turn. Without a label the node stays put and
            // the pivot carries the whole offset.
            const int kind = monster->MoveKind();
            if (kind >= CBattleMoveAction::kMoveRotateTime && kind <= CBattleMoveAction::kMovePendulumSpeed) {
                // The label marks the centre the monster turns or swings round.
                if (eng::ui::Label* centre = FirstChildLabel(button)) {
                    // Converting into the monster's own space gives a position for its parent only
                    // while the node stands unturned at the layer's origin, so this must come
                    // before anything else that moves it.
                    monster->setPosition(monster->convertToNodeSpace(ToTop(button, centre->getPosition())));
                }
            }
            // The pivot keeps the picture's offset from the monster node.
            pivot->setPosition(
                pivot->convertToNodeSpace(ToTop(renderer->getParent(), renderer->getPosition())));
            analysisMonsterInfo(piece.c_str(), monster);
        }
    }
    for (eng::ui::Button* child : ChildButtons(button)) analysisMonster(child, monsterLayer, hull);
    mScale = saved;
}

CBattleMoveAction* CBattleShipCtrl::createAction(eng::ui::Button* button) {
    CBattleMoveAction* monster = CBattleMoveAction::create();
    if (monster == nullptr) return nullptr;
    // The script is given to the monster first; its answer tells whether the button's label means
    // an end point. For turning monsters the same first label is read as the centre instead.
    if (analysisTextParam(button->getTitleText().c_str(), monster).mUsesEndPoint) {
        if (eng::ui::Label* end = FirstChildLabel(button)) {
            const eng::Point& p = end->getPosition();
            // The label's position is in the button's unscaled space, so the button's own scale is
            // applied: (40, 10) at scale 0.5 ends at (20, 5).
            monster->SetEndPoint(eng::Point(p.x * button->getScaleX(), p.y * button->getScaleY()));
        }
    }
    return monster;
}

CBattleMoveAction::tScript CBattleShipCtrl::analysisTextParam(const char* text, CBattleMoveAction* monster) {
    const CBattleMoveAction::tScript script = CBattleMoveAction::ParseScript(text);
    // An unusable motion is only logged; the script is still handed over below, so its other
    // values reach the monster.
    if (!CBattleMoveAction::IsMotionUsable(script)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                       "monster script \"%s\": a %s of %g cannot move it; it stands", text ? text : "",
                       CBattleMoveAction::IsSpeedKind(script.mMoveKind) ? "speed" : "time",
                       static_cast<double>(script.mTime));
    }
    if (monster) monster->SetScript(script);
    return script;
}

void CBattleShipCtrl::analysisMonsterInfo(const char* pieceName, CBattleMoveAction* monster) {
    if (monster == nullptr) return;
    const std::string piece = pieceName ? pieceName : "";
    // For "mn001a_2.png" the id is "001", looked up in the small-enemy table, and the element is
    // 2. A name without an id, or an id whose value does not start with a digit, gives kind 0.
    const std::string id = ZakoId(piece);
    monster->Info().mKind = id.empty() ? 0 : ReadUnsigned(tZakoParam::Find(id.c_str()));
    monster->Info().mElement = static_cast<nElement>(NumberAfterUnderscore(piece));
}

void CBattleShipCtrl::analysisLabel(eng::ui::Label* label) {
    const std::string& name = label->getName();
    for (const PointWord& word : kPointWords) {
        if (name.find(word.word) != std::string::npos) {
            // Only labels directly under the top widget come here, so the position is already in
            // the layout's space; unlike the pictures, it is not taken relative to the root.
            mPoints[word.type].push_back({label->getPosition()});
            return;
        }
    }
}

// The treasure points are copied, not moved, so they stay in their own list too. Call it once per
// read: a second call would add the copies again.
void CBattleShipCtrl::ChainBattleMode() {
    mPoints[ePointWeak].clear();
    mPoints[ePointStar].clear();
    const tPointList& treasure = mPoints[ePointTreasure];
    mPoints[ePointScratchN].insert(mPoints[ePointScratchN].end(), treasure.begin(), treasure.end());
}

void CBattleShipCtrl::InitializeScratchPoint(const std::vector<eng::Point>& candidates,
                                             const tEnemyParam* record) {
    // Tested before the record, so a ship without candidate cells is not logged as an error.
    if (candidates.empty()) return;
    if (record == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "scratch cells of a ship without an enemy record");
        return;
    }
    // Widened before adding, so the sum cannot wrap in a narrower type.
    const size_t bombs = static_cast<size_t>(record->NumBomb0()) + record->NumBomb1();
    // Held to the range of int because the shuffle table works with int counts and indices.
    const size_t n = std::min<size_t>(candidates.size(), std::numeric_limits<int>::max());
    // With 30 candidates and bomb counts 2 and 3, five cells are drawn; with only 3 candidates,
    // all three are.
    const int count = static_cast<int>(std::min(n, bombs));
    const std::vector<int> order =
        CAppTool::createRandTable(static_cast<int>(n), count, kScratchShuffleLimit, 0);
    // Appended to the N cells already there, so calling it again without a new read adds more.
    for (int index : order) mPoints[ePointScratchN].push_back({candidates[static_cast<size_t>(index)]});
}

const CBattleShipCtrl::tPointList& CBattleShipCtrl::Point(ePointType type) const {
    // Static so that the reference answered for a type out of range stays valid after the return.
    static const tPointList kNone;
    return type >= 0 && type < ePointTypeNum ? mPoints[type] : kNone;
}

unsigned CBattleShipCtrl::NumBullet() const {
    const eng::Node* layer = MonsterLayer();
    return layer ? static_cast<unsigned>(layer->getChildrenCount()) : 0;
}

CBattleMoveAction* CBattleShipCtrl::Bullet(unsigned i) const {
    const eng::Node* layer = MonsterLayer();
    // The index is checked against the live child list, so a monster removed from the layer shifts
    // the indices of those after it.
    if (!layer || i >= layer->getChildrenCount()) return nullptr;
    // Null as well for a child that is not a monster node, so callers must test each answer.
    return dynamic_cast<CBattleMoveAction*>(layer->getChildren()[i]);
}

std::string CBattleShipCtrl::PieceKind(const std::string& pieceName) {
    return pieceName.substr(0, 2);
}

std::string CBattleShipCtrl::ZakoId(const std::string& pieceName) {
    char id[4];
    // Counting up makes the lowest number win, not the leftmost: "mn012_003" gives "003". The
    // digits may also lie inside a longer run, as "005" does in "1005".
    for (int i = 0; i < kZakoIdCount; ++i) {
        snprintf(id, sizeof(id), "%03d", i);
        if (pieceName.find(id) != std::string::npos) return id;
    }
    return std::string();
}

int32_t CBattleShipCtrl::NumberAfterUnderscore(const std::string& pieceName) {
    // Starts from the first "_" whereas MonsterMark uses the last, so a name with two underscores
    // is read in two places: "mn_012a_3.png" gives the number 12 and the mark "a".
    const size_t underscore = pieceName.find('_');
    if (underscore == std::string::npos) return 0;
    const size_t comma = pieceName.find(',', underscore + 1);
    const std::string digits = pieceName.substr(
        underscore + 1, comma == std::string::npos ? std::string::npos : comma - underscore - 1);
    // Reading stops at the first character that is no digit, so "3.png" gives 3, and text without
    // leading digits gives 0.
    const long long read = std::strtoll(digits.c_str(), nullptr, 10);
    // Held to the 32-bit range instead of wrapping: 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<long long>(read, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

char CBattleShipCtrl::MonsterMark(const std::string& pieceName) {
    const size_t underscore = pieceName.rfind('_');
    // A leading "_" has nothing before it and counts as no mark, which also keeps the index below
    // from going under 0.
    if (underscore == std::string::npos || underscore == 0) return '\0';
    return pieceName[underscore - 1];
}
