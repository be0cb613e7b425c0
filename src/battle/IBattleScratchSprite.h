// What the scratch surface needs of a shot's sprite to scratch with it: the hidden brush picture, the
// optional line picture and the shot's rotation and scale. The battle's shot sprite
// (CBattleScratchSprite) implements it.
#pragma once

namespace eng {
class Sprite;
}  // namespace eng

class IBattleScratchSprite {
public:
    // The brush picture drawn into the mask (a cut of "Effect/tex/shell_all00.png").
    virtual eng::Sprite* Sprite() const = 0;
    // The line that brightens what is still covered, or null.
    virtual eng::Sprite* LineSprite() const = 0;
    // Degrees, clockwise.
    virtual float Rotation() const = 0;
    // The shot's scale times the brush scale.
    virtual float Scale() const = 0;

protected:
    ~IBattleScratchSprite() = default;
};
