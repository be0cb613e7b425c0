// The cockpit's status panels: creation from the side's record, hit points with the draining damage bar
// and the condition line, the player's counters, the element, turn and bullet pictures.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppFontCode.h"
#include "app/CAppSprite9.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "battle/CBattleBuff.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CUIUpdateLoadingBar.h"
#include "data/ResourceName.h"
#include "data/tCurveParam.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "effect/CCard.h"
#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* gBattleNextAttack = "あと%dターン";
constexpr const char* kElementPicture = "Card/zk%02d_L.png";
constexpr const char* kBulletFolder = "Card/Bullet/";
constexpr const char* kPictureSuffix = ".png";
constexpr const char* kNoBulletPicture = "Card/Bullet/tm034.png";
constexpr const char* kBuffPicture = "%s.png";
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kRed(255, 0, 0);

// Enemy types whose panel shows the next shot.
bool ShowsNextShot(unsigned type) {
    return type == 0 || type == 1 || type == 2 || type == 5 || type == 6 || type == 8;
}

void Visible(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setVisible(on);
}

void SetTextOf(eng::ui::Widget* widget, const char* text) {
    if (widget) CAppUIUtil::SetText(widget, text);
}

void LoadElement(eng::ui::ImageView* picture, int element) {
    if (!picture) return;
    char file[64];
    snprintf(file, sizeof file, kElementPicture, element);
    picture->loadTexture(file, eng::ui::TextureResType::Local);
}

}  // namespace

bool CBattleCockpit0::CStatus::InitializeEx(eng::Node* parent, const char* layout, int side) {
    static const char* const gpHpLabelName[kLabelCount] = {"text_hp_0",     "text_hp_1",     "text_gold",
                                                           "text_treasure", "text_star_0",   "text_star_1",
                                                           "text_box",      "text_battle_0", "text_battle_1"};
    const bool loaded =
        Initialize(parent, layout, side ? CAppTool::kResolutionRight : CAppTool::kResolutionLeft, 0);
    mSide = side;
    mHpBar = FindAs<eng::ui::LoadingBar>("bar_hp");
    if (auto* damage = FindAs<eng::ui::LoadingBar>("bar_damage")) {
        mDamageBar = CUIUpdateLoadingBar::create(damage);
        addChild(mDamageBar);
    }
    mCharacter = Find("image_character");
    mCoin = Find("image_coin");
    mBoxPanel = Find("panel_box");
    for (int i = 0; i < kLabelCount; ++i) {
        mLabels[i] = Find(gpHpLabelName[i]);
        SetTextOf(mLabels[i], "0");
    }
    mElement = FindAs<eng::ui::ImageView>("image_attribute");
    mPercent = Find("text_hp");
    mConditionSlider = FindAs<eng::ui::Slider>("slider_condition");
    mConditionBar = FindAs<eng::ui::LoadingBar>("bar_condition");
    mBullet = FindAs<eng::ui::ImageView>("image_bullet");
    mTurnPicture = Find("image_text_1");
    mTurnLabel = Find("text_1");
    mTreasure = Find("image_treasure");
    mStarSlash = Find("text_star_slash");
    mStarPicture = Find("image_star");
    mBuffPicture = FindAs<eng::ui::ImageView>("image_buff");
    mBuffLabel = Find("text_buff");
    mName = Find("text_name");
    Visible(mBuffPicture, false);
    Visible(mBuffLabel, false);
    Visible(mName, false);
    Visible(mCharacter, false);
    // Hit points read as a percentage with the condition line.
    Visible(mPercent, true);
    Visible(Find("text_hp_percent"), true);
    Visible(mConditionBar, true);
    Visible(mConditionSlider, true);
    Visible(mLabels[kHpMax], false);
    Visible(Find("text_hp_slash"), false);
    Visible(mLabels[kGold], false);
    Visible(mCoin, false);
    Visible(mBoxPanel, false);
    if (mStarPicture) mStarScale = mStarPicture->getScale();
    if (mTreasure) mTreasureScale = mTreasure->getScale();
    return loaded;
}

void CBattleCockpit0::CStatus::SetNumber(nLabel label, long long n) {
    char text[32];
    snprintf(text, sizeof text, "%lld", n);
    SetTextOf(mLabels[label], text);
}

void CBattleCockpit0::CStatus::ShowHpPercent(unsigned hp, float ratio, float line) {
    const unsigned pct = unsigned(std::max(0.0f, ratio * 100.0f));
    const unsigned cond = unsigned(std::max(0.0f, line * 100.0f));
    char text[16];
    snprintf(text, sizeof text, "%u", pct);
    SetTextOf(mPercent, text);
    if (mDamageBar) mDamageBar->DrainTo(int(pct));
    if (mHpBar) mHpBar->setPercent(int(pct));
    const int limit = 100 - int(cond);
    if (int(pct) > limit) {
        if (mLabels[kHp]) mLabels[kHp]->setColor(kWhite);
        if (mConditionBar) mConditionBar->setPercent(limit);
        if (mConditionSlider) {
            mConditionSlider->setPercent(mSide == 0 ? limit : int(cond));
            if (eng::ui::Widget* mark = mConditionSlider->getChildByName("panel_condition")) {
                mark->setPosition(mConditionSlider->getBallPosition());
                snprintf(text, sizeof text, "%d", limit);
                SetTextOf(mark->getChildByName("text_condition"), text);
            }
        }
    } else {
        if (mConditionBar) mConditionBar->setPercent(int(pct));
        if (hp == 0 && mLabels[kHp]) mLabels[kHp]->setColor(kRed);
    }
}

void CBattleCockpit0::CStatus::PutLeader(const char* cardId, unsigned level) {
    if (mLeader) mLeader->removeFromParentAndCleanup(true);
    mLeader = nullptr;
    if (!cardId || !mCharacter) return;
    mLeader = CCard::createFromCardId(cardId, level, false, false, false);
    if (!mLeader) return;  // no such card: the panel goes without its picture
    mLeader->setPosition(mCharacter->getPosition());
    mLeader->setVisibles(true, false, false);
    mLeader->setTouchEnables(false, false, false);
    mLeader->setScale(kLeaderScale);
    if (eng::Node* parent = mCharacter->getParent()) parent->addChild(mLeader);
    mLeader->setVisible(true);
}

void CBattleCockpit0::CStatus::Pulse(eng::ui::Widget* picture, float base) {
    if (!picture) return;
    picture->stopAllActions();  // pulses of quick arrivals restart instead of stacking
    picture->setScale(base);
    CAppSpriteEmphasis pulse;
    pulse.Initialize(kPulseUp, kPulseDown, base);
    picture->runAction(pulse.GetAction()->clone());
}

void CBattleCockpit0::_InitializeCStatus(const tCards& playerCards, const tCards& enemyCards,
                                         const tEnemyParamEx* playerParam, const tEnemyParamEx* enemyParam,
                                         unsigned waves, const tFriendListOne& friendOne) {
    _TerminateCStatus();
    mPlayerCards = playerCards;
    mEnemyCards = enemyCards;
    const char* layouts[2] = {kPlayerStatusLayout, kEnemyStatusLayout};
    const tCards* cards[2] = {&playerCards, &enemyCards};
    const tEnemyParamEx* params[2] = {playerParam, enemyParam};
    for (int side = 0; side < 2; ++side) {
        CStatus* panel = new CStatus();
        panel->InitializeEx(this, layouts[side], side);
        panel->autorelease();
        mStatus[side] = panel;
        const tEnemyParam* row = params[side] ? params[side]->mParam : nullptr;
        if (!row) {
            eng::LogError("cockpit: no record for side %d", side);
            SetupStatus(panel, *cards[side], nullptr, 0, 0.0f, ~0u);
            continue;
        }
        const char* leader = row->LeaderCardId();
        if (!leader && !cards[side]->IsEmpty() && (*cards[side])[0].mParam)
            leader = (*cards[side])[0].mParam->Id();
        SetupStatus(panel, *cards[side], leader, params[side]->mHp, row->ConditionRate() / 100.0f,
                    row->Type());
        LoadElement(panel->mElement, row->Element());
    }
    if (playerCards.Num() == 5 && !friendOne.mUserId.empty() && mStatus[1]->mName) {
        mStatus[1]->mName->setVisible(true);
        CAppUIUtil::SetText(mStatus[1]->mName, friendOne.mName.c_str());
    }
    mStatus[0]->SetNumber(CStatus::kStarMax, waves);
}

void CBattleCockpit0::_ReInitializeEnemyCStatus(const tCards& enemyCards, const tEnemyParamEx* enemyParam) {
    CStatus* panel = mStatus[1];
    const tEnemyParam* row = enemyParam ? enemyParam->mParam : nullptr;
    if (!panel || !row) return;
    SetupStatus(panel, enemyCards, row->LeaderCardId(), enemyParam->mHp, row->ConditionRate() / 100.0f,
                row->Type());
    LoadElement(panel->mElement, row->Element());
}

void CBattleCockpit0::UpdateEnemyParamEx(const tCards& enemyCards, const tEnemyParamEx* enemyParam) {
    mEnemyCards = enemyCards;
    _ReInitializeEnemyCStatus(enemyCards, enemyParam);
}

void CBattleCockpit0::_TerminateCStatus() {
    for (CStatus*& panel : mStatus) {
        if (panel) panel->removeFromParentAndCleanup(true);
        panel = nullptr;
    }
}

void CBattleCockpit0::SetupStatus(CStatus* panel, const tCards& cards, const char* leaderId, unsigned hp,
                                  float line, unsigned type) {
    if (!panel) return;
    if (hp != 0) {
        panel->mHpMax = hp;
        panel->SetNumber(CStatus::kHpMax, hp);
    }
    panel->SetNumber(CStatus::kHp, hp);
    panel->mLine = line;
    panel->ShowHpPercent(hp, 1.0f, line);
    if (panel->mDamageBar) panel->mDamageBar->Set(100);
    panel->PutLeader(panel->mCharacter ? leaderId : nullptr, 1);
    const bool shot = ShowsNextShot(type) && !cards.IsEmpty();
    Visible(panel->mBullet, shot);
    Visible(panel->mTurnPicture, shot);
    Visible(panel->mTurnLabel, shot);
}

void CBattleCockpit0::Hp(int side, unsigned hp, float ratio) {
    CStatus* panel = GetStatus(side);
    if (!panel) return;
    if (panel->mHpMax != 0) panel->SetNumber(CStatus::kHpMax, panel->mHpMax);
    panel->SetNumber(CStatus::kHp, hp);
    panel->ShowHpPercent(hp, ratio, panel->mLine);
}

void CBattleCockpit0::ContinueHP() {
    if (mStatus[0] && mStatus[0]->mDamageBar) mStatus[0]->mDamageBar->Set(100);
}

void CBattleCockpit0::Box(unsigned n) {
    if (!mStatus[0]) return;
    mStatus[0]->mBoxCount = n;
    mStatus[0]->SetNumber(CStatus::kTreasure, n);
}

void CBattleCockpit0::CountUpBox() {
    if (mStatus[0]) Box(mStatus[0]->mBoxCount + 1);
}

void CBattleCockpit0::Star(unsigned n) {
    if (!mStatus[0]) return;
    mStatus[0]->mStarCount = n;
    mStatus[0]->SetNumber(CStatus::kStar, n);
}

void CBattleCockpit0::CountUpStar() {
    if (mStatus[0]) Star(mStatus[0]->mStarCount + 1);
}

void CBattleCockpit0::Money(unsigned n) {
    if (mStatus[0]) mStatus[0]->SetNumber(CStatus::kGold, n);
}

void CBattleCockpit0::Round(unsigned current, unsigned total) {
    if (!mStatus[0]) return;
    mStatus[0]->SetNumber(CStatus::kBattle, std::min(current, total));
    mStatus[0]->SetNumber(CStatus::kBattleMax, total);
}

void CBattleCockpit0::IslandBox(int used, int total) {
    if (mStatus[0]) mStatus[0]->SetNumber(CStatus::kBox, std::max(0LL, (long long)total - used));
}

void CBattleCockpit0::SetElement(int side, int nElement) {
    if (CStatus* panel = GetStatus(side)) LoadElement(panel->mElement, nElement);
}

void CBattleCockpit0::SetTurnText(int side, int turns) {
    CStatus* panel = GetStatus(side);
    if (!panel || !panel->mTurnLabel) return;
    char text[64];
    snprintf(text, sizeof text, gBattleNextAttack, int(int16_t(turns)));
    CAppUIUtil::SetText(panel->mTurnLabel, CAppFontCode::SJis2Utf8(text));
}

void CBattleCockpit0::SetFireBullet(int side, const tCardParamEx& card, bool showCard) {
    CStatus* panel = side == 1 ? mStatus[1] : nullptr;
    if (!panel) return;
    if (panel->mBullet) {
        const char* name = card.mParam ? card.mParam->BulletPicture() : nullptr;
        // Built whole: a name cut to fit a buffer would be another file's name.
        std::string file = kNoBulletPicture;
        if (name && card.mBulletFlag == 0 && IsSafeResourceName(name, "bullet picture")) {
            file = std::string(kBulletFolder) + name + kPictureSuffix;
        }
        panel->mBullet->loadTexture(file, eng::ui::TextureResType::Local);
    }
    if (showCard && card.mParam && panel->mCharacter) panel->PutLeader(card.mParam->Id(), 0);
}

void CBattleCockpit0::CStatus::Buff(float) {
    Visible(mBuffPicture, false);
    Visible(mBuffLabel, false);
    const unsigned count = mBuffs ? mBuffs->BuffCnt() : 0;
    if (count == 0) return;
    mBuffIndex = (mBuffIndex + 1) % count;
    const CBattleBuff::tOne one = mBuffs->GetBuff(mBuffIndex);
    if (!one.mParam) return;
    const char* name = one.mParam->Picture();
    if (mBuffPicture && name && IsSafeResourceName(name, "buff picture")) {
        char file[288];
        snprintf(file, sizeof file, kBuffPicture, name);
        mBuffPicture->loadTexture(file, eng::ui::TextureResType::Local);
        mBuffPicture->setVisible(true);
    }
    if (mBuffLabel) {
        char text[16];
        snprintf(text, sizeof text, "%u", static_cast<unsigned>(std::max(one.mTurn, 0)));
        CAppUIUtil::SetText(mBuffLabel, text);
        mBuffLabel->setVisible(true);
    }
}

void CBattleCockpit0::SetBuff(int side, const CBattleBuff& buffs) {
    CStatus* panel = GetStatus(side);
    if (!panel) return;
    panel->mBuffs = &buffs;
    panel->mBuffIndex = 0;
    const eng::SEL_SCHEDULE step = eng::ScheduleSelector(&CStatus::Buff);
    panel->unschedule(step);
    panel->schedule(step, CStatus::kBuffSeconds);
}

void CBattleCockpit0::scaleBoxAction() {
    if (mStatus[0]) mStatus[0]->Pulse(mStatus[0]->mTreasure, mStatus[0]->mTreasureScale);
}

void CBattleCockpit0::scaleStarAction() {
    if (mStatus[0]) mStatus[0]->Pulse(mStatus[0]->mStarPicture, mStatus[0]->mStarScale);
}

void CBattleCockpit0::scaleMoneyAction() {
    if (mStatus[0]) mStatus[0]->Pulse(mStatus[0]->mCoin, mStatus[0]->mStarScale);
}

eng::Point CBattleCockpit0::UIPosW(int kind) const {
    const CStatus* panel = mStatus[0];
    if (!panel) return eng::Point(0, 0);
    eng::ui::Widget* picture = nullptr;
    if (kind == 5) picture = panel->mStarPicture;
    if (kind == 3 || kind == 6) picture = panel->mTreasure;
    if (kind == 4) picture = panel->mCoin;
    if (!picture || !picture->getParent()) return eng::Point(0, 0);
    return picture->getParent()->convertToWorldSpace(picture->getPosition());
}
