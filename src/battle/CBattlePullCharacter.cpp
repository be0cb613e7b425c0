// The pull character: layout, picture, comments and the element match.
#include "battle/CBattlePullCharacter.h"

#include <cstdio>

#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleSetting.h"
#include "data/ResourceName.h"
#include "data/tCardParam.h"
#include "engine/action/ActionMotion.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/Widget.h"

// Shows the card figure during aiming, in the layout that CBattleSetting::gIsBattleUI_CutIn
// selects. Initialize loads the layout, looks its widgets up by name and keeps the pointers; the
// setters write picture, element icon, comment and match text through them and skip null ones.
// Layer and root start hidden until Position or Show reveals them; Position slides the cut-in or
// tracks the finger. SetStayComment and SetPullComment switch the balloon and both refresh the
// match through ShowElementMatch.
const char* const gBattleAtkSpecialUp = "ＡＴＫ超アップ";
const char* const gBattleAtkUp = "ＡＴＫアップ";
const char* const gBattleAtkDown = "ＡＴＫダウン";
const char* const gBattleAtkSpecialDown = "ＡＴＫ超ダウン";

eng::ui::Widget* CBattlePullCharacter::Find(const char* name) const {
    return mLayer ? mLayer->getWidgetByName(name) : nullptr;
}

void CBattlePullCharacter::Initialize(eng::Node* parent, unsigned cardNumber, const tCardParamEx& card,
                                      nElement enemyElement) {
    Terminate();
    mCardNumber = cardNumber;
    mLayer = eng::ui::TouchGroup::create();
    // Held by the character too, until Terminate removes it.
    mLayer->retain();
    if (parent) parent->addChild(mLayer);
    // Root and layer are both hidden here; Position later reads the root's visibility to recognise
    // the first showing.
    mLayer->setVisible(false);
    const bool cutIn = CBattleSetting::gIsBattleUI_CutIn;
    mRoot = CAppTool::pWidget(cutIn ? kLayoutCutIn : kLayoutFollow, kLayoutCentre);
    if (mRoot) {
        mRoot->retain();
        mLayer->addWidget(mRoot);
        mRoot->setVisible(false);
    }
    // Find searches through mLayer, so these lookups have to come after addWidget has put the root
    // there.
    mComment = Find("text_1");
    mPicture = eng::ui::WidgetAs<eng::ui::ImageView>(Find("image_icon"));
    mElementIcon = eng::ui::WidgetAs<eng::ui::ImageView>(Find("image_attribute"));
    mBalloon = Find("image_balloon");
    mBalloonPanel = cutIn ? nullptr : Find("panel_balloon");
    mUpPanel = Find("panel_match_up");
    mDownPanel = Find("panel_match_down");
    mUpLabel = Find("text_match_up");
    mDownLabel = Find("text_match_down");
    if (mUpPanel) mUpPanel->setVisible(false);
    if (mDownPanel) mDownPanel->setVisible(false);
    // The scale from the layout is kept as the base. Follow always computes from it, not from the
    // current scale, so repeated calls do not shrink the figure further and further.
    mPictureScale = mPicture ? mPicture->getScale() : 1.0f;
    // SetBullet has to run before SetStayComment, because it fills mSerif, from which the staying
    // comment is read.
    SetBullet(card);
    SetElement(card.Element());
    SetStayComment(card.Element(), enemyElement);
}

// The enemy does not change with the card, so the match is worked out against the element stored
// by the last comment call.
void CBattlePullCharacter::SetBulletChara(unsigned cardNumber, const tCardParamEx& card) {
    if (cardNumber == mCardNumber) return;
    mCardNumber = cardNumber;
    SetBullet(card);
    SetStayComment(card.Element(), mEnemyElement);
    SetElement(card.Element());
}

void CBattlePullCharacter::SetBullet(const tCardParamEx& card) {
    const tCardParam* row = card.mParam;
    // Without a row the previous picture and comments stay as they are.
    if (!row) return;
    const std::string file = std::string("Chara/") + (row->Id() ? row->Id() : "") + "_C.png";
    if (mPicture && IsSafeResourceName(file, "CBattlePullCharacter")) {
        CAppUIUtil::SetTextureWithFile(mPicture, file.c_str());
        mPicture->setPosition(
            eng::Point(static_cast<float>(row->OffsetX()), static_cast<float>(row->OffsetY())));
    }
    // The card's speech kinds are the comment kinds (the row keeps them as fields
    // 1, 2, 4, 3).
    for (int kind = 0; kind < kSerifCount; ++kind)
        CheckSerif(row->Speech(kind), static_cast<eSerifKind>(kind));
}

void CBattlePullCharacter::SetElement(nElement element) {
    if (!mElementIcon) return;
    char file[32];
    // The element's number is padded to two digits: value 3 gives "Card/zk03.png".
    std::snprintf(file, sizeof(file), "Card/zk%02d.png", static_cast<int>(element));
    CAppUIUtil::SetTextureWithFile(mElementIcon, file);
}

void CBattlePullCharacter::CheckSerif(const char* text, eSerifKind kind) {
    if (kind < 0 || kind >= kSerifCount) return;
    mSerif[kind] = text ? text : "";
    // The conversion edits the string in place, so it works on the member's copy and not on the
    // caller's text.
    CAppTool::StringConvertByBR(&mSerif[kind]);
}

void CBattlePullCharacter::SetStayComment(nElement card, nElement enemy) {
    // Remembered for SetBulletChara, which receives no enemy element.
    mEnemyElement = enemy;
    if (mComment) mComment->setVisible(true);
    if (mBalloon) mBalloon->setVisible(true);
    ShowElementMatch(card, enemy);
    if (mComment) CAppUIUtil::SetText(mComment, mSerif[kSerifStay].c_str());
}

void CBattlePullCharacter::SetPullComment(nElement card, nElement enemy) {
    mEnemyElement = enemy;
    if (mBalloon) mBalloon->setVisible(false);
    if (mComment) mComment->setVisible(false);
    ShowElementMatch(card, enemy);
}

// The sign of the affinity picks the panel and its size the text. For -1 the text is
// gBattleAtkDown and up stays false, so the down panel shows and the up panel hides. A value
// outside the four cases leaves text null, which hides both panels and leaves the labels
// untouched.
void CBattlePullCharacter::ShowElementMatch(nElement card, nElement enemy) {
    const int affinity = CBattleCalc::ElementAffinity(card, enemy);
    const char* text = nullptr;
    bool up = false;
    switch (affinity) {
        case 2:
            text = gBattleAtkSpecialUp;
            up = true;
            break;
        case 1:
            text = gBattleAtkUp;
            up = true;
            break;
        case -1:
            text = gBattleAtkDown;
            break;
        case -2:
            text = gBattleAtkSpecialDown;
            break;
        default:
            break;
    }
    if (mUpPanel) mUpPanel->setVisible(text && up);
    if (mDownPanel) mDownPanel->setVisible(text && !up);
    if (!text) return;
    eng::ui::Widget* label = up ? mUpLabel : mDownLabel;
    if (label) CAppUIUtil::SetText(label, text);
}

// The picture shrinks linearly with the rate and the balloon takes the inverse scale. With a base
// scale of 0.8 and a rate of 1, the picture gets 0.8 * 0.5 = 0.4 and the balloon 1 / 0.4 = 2.5. A
// null finger leaves the place unchanged. mRoot must exist, which Position checks before calling.
void CBattlePullCharacter::Follow(const eng::Point* finger, float rate) {
    const float scale = mPictureScale * (1.0f - kPullShrink * rate);
    if (mPicture) mPicture->setScale(scale);
    if (finger) mRoot->setPosition(*finger);
    // The balloon keeps its size while the figure shrinks.
    if (mBalloon && scale != 0.0f) mBalloon->setScale(1.0f / scale);
}

void CBattlePullCharacter::Position(const eng::Point* finger, float rate) {
    if (!mRoot || !mLayer) return;
    const bool cutIn = CBattleSetting::gIsBattleUI_CutIn;
    // A hidden root means a new showing. The cut-in starts its slide only then and is left alone
    // on later calls, while the follow layout is updated every time. Hiding the root through Show
    // or Hide arms the slide again.
    if (!mRoot->isVisible()) {
        mRoot->setVisible(true);
        if (cutIn) {
            mRoot->stopAllActions();
            // The slide starts one root width to the left and ends at the layer's origin: a width
            // of 300 starts at x = -300.
            mRoot->setPosition(eng::Point(-mRoot->getSize().width, 0.0f));
            mRoot->runAction(eng::MoveTo::create(kSlideSeconds, eng::Point()));
        } else {
            Follow(finger, rate);
        }
    } else if (!cutIn) {
        Follow(finger, rate);
    }
    mLayer->setVisible(true);
}

// Moves the figure only; its scale stays at the last pull rate given to Position.
void CBattlePullCharacter::Update(const eng::Point* finger) {
    if (!CBattleSetting::gIsBattleUI_CutIn && mRoot && finger) mRoot->setPosition(*finger);
}

void CBattlePullCharacter::Show(bool show) {
    if (mRoot) mRoot->setVisible(show);
    if (mLayer) mLayer->setVisible(show);
}

void CBattlePullCharacter::Hide() {
    Show(false);
}

void CBattlePullCharacter::Terminate() {
    if (mRoot) {
        // The root leaves the layer while the layer still exists, and only then is the character's
        // own reference dropped.
        if (mLayer) mLayer->removeWidget(mRoot);
        mRoot->release();
        mRoot = nullptr;
    }
    if (mLayer) {
        mLayer->removeFromParentAndCleanup(true);
        mLayer->release();
        mLayer = nullptr;
    }
    // These were found inside the tree and never retained, so they must not outlive it.
    mComment = mBalloon = mBalloonPanel = mUpPanel = mDownPanel = mUpLabel = mDownLabel = nullptr;
    mPicture = mElementIcon = nullptr;
    for (std::string& serif : mSerif) serif.clear();
}
