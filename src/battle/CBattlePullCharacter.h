// The card character whose bullet is loaded, shown while the player aims: its
// picture, element, comment balloon and the element match against the enemy
// (ATK up or down). Two layouts: a cut-in that slides in from the left, or a
// small figure that follows the finger and shrinks with the pull.
#pragma once

#include <array>
#include <string>

#include "data/tMasterRow.h"
#include "engine/base/Geometry.h"

struct tCardParamEx;
namespace eng {
class Node;
namespace ui {
class ImageView;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

// Texts of the element match panels.
extern const char* const gBattleAtkSpecialUp;
extern const char* const gBattleAtkUp;
extern const char* const gBattleAtkDown;
extern const char* const gBattleAtkSpecialDown;

class CBattlePullCharacter {
public:
    // Comment kinds: staying (before the drag) and three more from the card.
    enum eSerifKind : int { kSerifStay = 0, kSerif1 = 1, kSerif2 = 2, kSerif3 = 3, kSerifCount = 4 };
    static constexpr const char* kLayoutCutIn = "UI/cutin_select_0.json";
    static constexpr const char* kLayoutFollow = "UI/cutin_select_1.json";
    // Layout alignment of CAppTool::pWidget: centred.
    static constexpr int kLayoutCentre = 1;
    // The cut-in slides in over this many seconds.
    static constexpr float kSlideSeconds = 0.125f;
    // At a full pull the following figure shrinks to half its size.
    static constexpr float kPullShrink = 0.5f;

    CBattlePullCharacter() = default;
    ~CBattlePullCharacter() { Terminate(); }
    CBattlePullCharacter(const CBattlePullCharacter&) = delete;
    CBattlePullCharacter& operator=(const CBattlePullCharacter&) = delete;

    void Initialize(eng::Node* parent, unsigned cardNumber, const tCardParamEx& card, nElement enemyElement);
    // Another card: nothing when `cardNumber` is the one shown.
    void SetBulletChara(unsigned cardNumber, const tCardParamEx& card);
    void SetBullet(const tCardParamEx& card);
    void SetElement(nElement element);
    // The comment of `kind`, with every "[BR]" as a line end.
    void CheckSerif(const char* text, eSerifKind kind);
    // Before the drag: the balloon with the staying comment, and the match.
    void SetStayComment(nElement card, nElement enemy);
    // During the drag: the match only.
    void SetPullComment(nElement card, nElement enemy);
    void ShowElementMatch(nElement card, nElement enemy);
    void Position(const eng::Point* finger, float rate);
    void Update(const eng::Point* finger);
    void Show(bool show);
    void Hide();
    void Terminate();

    eng::ui::TouchGroup* Layer() const { return mLayer; }
    eng::ui::Widget* Root() const { return mRoot; }
    const std::string& Serif(eSerifKind kind) const { return mSerif[kind]; }
    unsigned CardNumber() const { return mCardNumber; }

private:
    eng::ui::Widget* Find(const char* name) const;
    // The following figure's scale and place for a pull rate.
    void Follow(const eng::Point* finger, float rate);

    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    unsigned mCardNumber = 0;
    eng::ui::Widget* mComment = nullptr;
    eng::ui::ImageView* mPicture = nullptr;
    eng::ui::ImageView* mElementIcon = nullptr;
    eng::ui::Widget* mBalloon = nullptr;
    eng::ui::Widget* mBalloonPanel = nullptr;
    eng::ui::Widget* mUpPanel = nullptr;
    eng::ui::Widget* mDownPanel = nullptr;
    float mPictureScale = 1.0f;
    nElement mEnemyElement = kElementNone;
    eng::ui::Widget* mUpLabel = nullptr;
    eng::ui::Widget* mDownLabel = nullptr;
    std::array<std::string, kSerifCount> mSerif;
};
