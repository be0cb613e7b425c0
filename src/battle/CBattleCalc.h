// The battle's arithmetic as static functions: element affinity, scratch power (MP) use, bomb size,
// chains, ranks, the monsters' attack position, sinking by remaining area, effect switches, sounds,
// colours and names by element, and the ship picture of menus. No state.
// Implemented in CBattleCalc.cpp, except CreateShipup and CalcGunPos (CBattleCalc_Ship.cpp) and the
// aiming (CBattleCalc_Aim.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "data/tMasterRow.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}
class tBulletParam;
class tEnemyParam;
class tUserShipOne;
struct tBattleBuffResult;
struct tBomAppear;
struct tBattleGunPower;
struct tBattleGunPull;
struct tCardParamEx;
struct tBulletParamEx;
struct tDefenceParam;

class CBattleCalc {
public:
    CBattleCalc() = delete;

    // A colour of the element colour table.
    struct tColor {
        uint8_t r;
        uint8_t g;
        uint8_t b;
    };

    // Elements and MP.

    // -2 .. +2: how well the attacker's element does against the defender's; full forms attack with 0.
    static int ElementAffinity(nElement attacker, nElement defender);
    // 0.25, 0.5, 1.0, 1.5, 1.75 for affinity -2 .. +2.
    static float ElementAffinityRate(nElement attacker, nElement defender);
    // The defending element against which `a` has affinity k; `a` itself when there is none.
    static nElement ElementForAffinity(nElement a, int k);
    // A bullet's MP: buffed scratch attack x first size rate x the record's MP rate.
    static float BulletMp(const tBulletParamEx& bullet, const tBattleBuffResult& buff);
    // mp less the cost of `cells` scratched cells, 0 when nothing is left.
    static float DeleteMp(float mp, unsigned cells, unsigned defence, float rate);
    // The same against a defending ship, its defence and element buffed.
    static float DeleteMp(float mp, unsigned cells, nElement attacker, const tDefenceParam& defence,
                          const tBattleBuffResult& buff);
    // MP cost of one scratched cell against that defence.
    static float DeleteMpRate(nElement attacker, const tDefenceParam& defence, const tBattleBuffResult& buff);

    // Bombs.

    // Scale of a bomb from bomb attack against defence (before the bullet's own scale).
    static float BomScale(const tBulletParamEx& bullet, unsigned defence, nElement defender,
                          const tBattleBuffResult& attackBuff, const tBattleBuffResult& defenceBuff);
    // Scale of the bomb of a bullet against a defending ship: fixed-size bombs unclamped, the others
    // held within fields 20 and 21 of the settings.
    static float BomScale(const tBulletParamEx& bullet, const tDefenceParam& defence,
                          const tBattleBuffResult& attackBuff, const tBattleBuffResult& defenceBuff);
    // Works out a debug circle per explosion (radius scale x 32) and draws none of them.
    static void DebugDrawBomAppear(const std::vector<tBomAppear>& appear);
    // Whether a bomb at chain depth `depth` with value x sets off the next; draws only when it may.
    static bool IsChain(unsigned depth, float x);
    // Effect of an opened treasure box kind.
    static const char* TreasureBoxEffect(int box);
    // Bomb pictures drawn as shader sprites.
    static bool BomCustomSprite(const char* name);
    // Clip rectangle of a bullet picture; ClipTextureRect(bullet, i) asks with its i-th picture.
    static eng::Rect ClipTextureRect(const char* name);
    static eng::Rect ClipTextureRect(const tBulletParamEx& bullet, unsigned i);

    // Aiming (CBattleCalc_Aim.cpp).

    // The enemy's launch from `from` at `to` with the card's normal bullet, facing left: straight at the
    // point (strength 1) for a bullet without gravity, else at 135 degrees with the strength (0.1 .. 1.0)
    // whose curve passes through it.
    static tBattleGunPower CalcAim(const eng::Point& from, const eng::Point& to, const tCardParamEx& card);
    // The pull length whose strength (0.6 .. 1.0) brings `bullet` from `origin` through `target` at
    // `angle` (radians), stored in the pull.
    static void CalcPullParam(tBattleGunPull* pull, const tBulletParamEx& bullet, const eng::Point& origin,
                              const eng::Point& target, float angle);

    // Positions and sinking.

    // Screen x where monsters attack.
    static float MonsterAttackPosWX();
    // Half the battle map's size (its centre in its own space); the origin without a map.
    static eng::Point CalcMapCenter(const eng::Node* map);
    // Share of the hit points left at remaining area rate x: 1 - (100 / p) (1 - x), p the enemy's
    // condition percentage.
    static float HpRate(float x, const tEnemyParam& enemy);
    // The hull has sunk: x below (100 - p) / 100, where HpRate reaches 0.
    static bool IsDeadAreaRate(float x, const tEnemyParam& enemy);
    // 500, 600, 700 by index, held to the last.
    static float StartLength(unsigned i);
    static float ShipHeightToScaleRate(float a, float b);
    // Monster attack and defence size rates by size 0 S, 1 M, 2 L (held within 0 .. 2).
    static float MonsterAttackSizeRateT(int size);
    static float MonsterAttackSizeRateB(int size);
    static float MonsterDefenceSizeRateT(int size);
    static float MonsterDefenceSizeRateB(int size);

    // Ranks and switches.

    // 4 from a ratio of 0.9, 3 from 0.8, 2 from 0.7, 1 from 0.6, else 0.
    static int BattleRank(float ratio);
    // Kind 0 .. 3 gives 4 .. 1; others 0.
    static int StarRank(int kind);
    // Effects play: not at high game speed, and not with the battle-effects option switched off.
    static bool IsEffect();
    // The battle-effects option alone.
    static bool IsEffectBG();
    // On every fifth turn of a duel: *out = the defence-up rate (0 .. ), true; otherwise false.
    static bool DuelShipDefenceUpRate(unsigned turn, float* out);

    // Pictures, colours, sounds and names. Full-form elements use those of their element.

    static tColor ElementColor(nElement element);
    static const char* SeScratch(nElement element);
    static const char* SeFly(nElement element);
    static const char* SeBom(nElement element);
    // Debug name of an element 0 .. 10.
    static const char* ElementString(nElement element);
    // Gun muzzle of a hull sprite (mirrored for a left-facing hull); the float is not used.
    static eng::Point CalcGunPos(const eng::Node* sprite, bool mirrored, float unused = 0.0f);
    // Adds the ship-base picture and the part pictures of `ship` to `parent` (mirrored unless drawn as
    // is); `gunPos`, when given, receives the muzzle. False without a ship.
    static bool CreateShipup(eng::Node* parent, const tUserShipOne* ship, bool shaderSprites,
                             eng::Point* gunPos, bool asDrawn, const char* baseName);

private:
    // Element 6 .. 10 as its element 1 .. 5; others held within the six-entry tables.
    static int TableElement(nElement element);
};
