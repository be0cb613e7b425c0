// The ship layout reader: turns a GUI-editor layout "parts/<name>.json" into the node tree of a battle
// object (hull pictures in a back and a front layer, one CBattleMoveAction per monster) and five lists of
// target points; or builds the same tree empty for ships drawn from ship parts. It owns the root node;
// the ship and the player-ship picture own it. What the widgets mean is in docs/layout-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/CBattleMoveAction.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
namespace ui {
class Button;
class Label;
class Widget;
}  // namespace ui
}  // namespace eng

class tEnemyParam;

class CBattleShipCtrl {
public:
    enum ePointType : int32_t {
        ePointWeak = 0,
        ePointStar = 1,
        ePointTreasure = 2,
        ePointScratchL = 3,
        ePointScratchN = 4,
        ePointTypeNum = 5,
    };
    // One target point, in the layout's space.
    struct tPointInfo {
        eng::Point mPos;
    };
    using tPointList = std::vector<tPointInfo>;

    // Tags and z orders of the tree under the root.
    static constexpr int kTagHull = 0;
    static constexpr int kTagMonster = 1;
    static constexpr int kTagBackLayer = 0;
    static constexpr int kTagFrontLayer = 1;
    static constexpr int kZBackLayer = -1;

    CBattleShipCtrl() = default;
    ~CBattleShipCtrl();
    CBattleShipCtrl(const CBattleShipCtrl&) = delete;
    CBattleShipCtrl& operator=(const CBattleShipCtrl&) = delete;

    // Reads the layout at `path` (a file-utilities path, "parts/<layout name>.json"). A path refused by
    // the resource-name check or a file that gives no widget tree gives the empty tree, logged, and
    // false: the ship has no pictures.
    bool Initialize(const char* path);
    // The empty tree, for ships built from ship parts. Both start from empty point lists.
    void InitializeNULL();
    // Forgets the gun sprite and releases the root; the point lists stay.
    void Terminate();

    // Steps of the reader, for the buttons and labels of the top widget.
    eng::Sprite* createSprite(eng::ui::Button* button, eng::Sprite* renderer, eng::Node* layer, bool shader);
    void analysisShip(eng::ui::Button* button, eng::Node* hull);
    void analysisMonster(eng::ui::Button* button, eng::Node* monsterLayer, eng::Node* hull);
    void analysisObject(eng::ui::Button* button, eng::Node* hull);
    void analysisLabel(eng::ui::Label* label);
    // A monster node with the button's script and end point.
    CBattleMoveAction* createAction(eng::ui::Button* button);
    // Gives the monster the script's motion and values (warned when the motion cannot run); answers the
    // script as read.
    CBattleMoveAction::tScript analysisTextParam(const char* text, CBattleMoveAction* monster);
    // Kind (small-enemy table) and element from the piece name.
    void analysisMonsterInfo(const char* pieceName, CBattleMoveAction* monster);

    // Quests that chain battles: no weak points or stars; the treasure points become N cells too.
    void ChainBattleMode();
    // Ships built from parts: min(n, bomb-0 + bomb-1 count of the record) of the n candidates, drawn at
    // random, become N cells.
    void InitializeScratchPoint(const std::vector<eng::Point>& candidates, const tEnemyParam* record);

    eng::Node* Root() const { return mRoot; }
    // The hull group (root child tagged 0).
    eng::Node* Ship() const;
    const tPointList& Point(ePointType type) const;
    // Monsters in the monster layer, in reading order.
    unsigned NumBullet() const;
    CBattleMoveAction* Bullet(unsigned i) const;
    // The last hull body picture read, or null.
    eng::Sprite* GunSprite() const { return mGunSprite; }
    bool IsStop() const { return mStop; }
    int32_t Number() const { return mNumber; }

    // Piece names: the first two characters name the kind; monster names carry the small-enemy id and
    // the element.
    static std::string PieceKind(const std::string& pieceName);
    // The lowest three-digit number 000 to 099 occurring in the name ("" without one).
    static std::string ZakoId(const std::string& pieceName);
    // The decimal number after the first "_" (up to a "," or the end; 0 without a "_").
    static int32_t NumberAfterUnderscore(const std::string& pieceName);
    // The character just before the last "_" ('\0' without one).
    static char MonsterMark(const std::string& pieceName);

private:
    // Forgets what an earlier read recorded: the point lists, the stop flag and the number.
    void BeginRead();
    // The root and its layers, with the root at `rootPos`.
    void BuildTree(const eng::Point& rootPos);
    eng::Node* MonsterLayer() const;
    // Places a hull picture: the renderer's position through the widget tree to the top widget's space,
    // then into the layer's space.
    void PlacePicture(eng::Sprite* sprite, eng::Sprite* renderer, eng::Node* layer) const;
    eng::Point ToTop(const eng::Node* node, const eng::Point& local) const;

    tPointList mPoints[ePointTypeNum];
    eng::Node* mRoot = nullptr;
    bool mStop = false;
    int32_t mNumber = 0;
    eng::Size mScale;
    eng::Sprite* mGunSprite = nullptr;
    // The widget tree while it is read.
    eng::ui::Widget* mTop = nullptr;
};
