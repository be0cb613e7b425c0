// Damage, heal and combo numbers: panels made once per battle, re-labelled and shown per hit.
#include "battle/CBattleDamage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "battle/CBattleSetting.h"
#include "effect/CCExtraAction.h"
#include "engine/ui/TouchGroup.h"

namespace {

// Below one percent the share gets two decimals.
constexpr const char* gBattleDamagePrc = "%5.2f%%";
// A damage number shakes for the tuning's damage-shake time and amplitude (both axes).
const CBattleSetting::tEtc& kShake = CBattleSetting::gEtc;

// Builds a hidden-layout panel of either number type and hands the caller one reference, which the
// Terminate methods give back with release after taking the panel off its parent.
template <class T>
T* MakePanel(eng::Node* parent, const char* layout, int z) {
    T* panel = new T();
    panel->Initialize(parent, layout, CAppTool::kResolutionCenter, z);
    panel->autorelease();
    // Held by the pool too, so that a parent that goes first leaves no dangling panel.
    panel->retain();
    return panel;
}

}  // namespace

// Starting with Terminate lets a second call replace the old pair without leaking it. Index 0 is
// the damage panel and 1 the heal panel, both hidden until Set.
void CBattleDamage::Initialize(eng::Node* parent, int z) {
    Terminate();
    const char* layouts[2] = {kDamageLayout, kHealLayout};
    for (int i = 0; i < 2; ++i) {
        COne* panel = MakePanel<COne>(parent, layouts[i], z);
        panel->mNumber = panel->Find("text_1");
        panel->mPercent = panel->Find("text_2");
        panel->mShown = false;
        panel->setVisible(false);
        mPanels[i] = panel;
    }
}

// The signs of value and ratio are dropped, and ratio is a fraction: -0.257 shows as "25%" because
// the cast truncates, while 0.004 falls under one percent and shows two decimals, " 0.40%".
void CBattleDamage::Set(const eng::Point& point, int value, float ratio, bool heal) {
    COne* panel = mPanels[heal ? 1 : 0];
    if (!panel) return;
    panel->setPosition(point);
    if (panel->mNumber) {
        char text[32];
        snprintf(text, sizeof text, "%d", std::abs(value));
        CAppUIUtil::SetText(panel->mNumber, text);
        const float percent = std::fabs(ratio) * 100.0f;
        if (percent < 1.0f) {
            snprintf(text, sizeof text, gBattleDamagePrc, double(percent));
        } else {
            snprintf(text, sizeof text, "%d%%", int(percent));
        }
        if (panel->mPercent) CAppUIUtil::SetText(panel->mPercent, text);
        if (eng::ui::TouchGroup* layer = panel->GetLayer()) {
            layer->stopAllActions();
            // A shake cut short leaves the layer off its place; the next one starts from home.
            layer->setPosition(eng::Point(0.0f, 0.0f));
            if (!heal) {
                layer->runAction(CCShakeRandTo::create(
                    kShake.mDamageShakeTime,
                    eng::Point(kShake.mDamageShakeAmplitude, kShake.mDamageShakeAmplitude)));
            }
        }
    }
    panel->setVisible(true);
    panel->mShown = true;
    // Only the flag changes here; the other panel's visibility follows at the next Show.
    if (COne* other = mPanels[heal ? 0 : 1]) other->mShown = false;
}

// Showing again brings back only the panel that Set filled last, because each Set clears the other
// panel's flag.
void CBattleDamage::Show(bool show) {
    for (COne* panel : mPanels) {
        if (panel) panel->setVisible(show && panel->mShown);
    }
}

void CBattleDamage::Terminate() {
    for (COne*& panel : mPanels) {
        if (panel) {
            panel->removeFromParentAndCleanup(true);
            panel->release();
        }
        panel = nullptr;
    }
}

void CBattleCombo::Initialize(eng::Node* parent, int z, unsigned count) {
    Terminate();
    for (unsigned i = 0; i < count; ++i) {
        // The rising z draws a later number over the earlier ones where hits lie close together.
        COne* panel = MakePanel<COne>(parent, kLayout, z + int(i));
        panel->mNumber = panel->Find("text_1");
        panel->setScale(kScale);
        panel->setVisible(false);
        mPanels.push_back(panel);
    }
    mRing = count;
    mNext = 0;
}

// mNext counts on without wrapping and at() takes the modulo, so with a ring of 8 the ninth number
// reuses panel 0. An empty ring shows nothing.
void CBattleCombo::Set(const eng::Point& point, unsigned n) {
    COne* panel = at(mNext);
    if (!panel) return;
    panel->setPosition(eng::Point(point.x, point.y + kRaise));
    char text[16];
    snprintf(text, sizeof text, "%u", n);
    if (panel->mNumber) CAppUIUtil::SetText(panel->mNumber, text);
    panel->setVisible(true);
    ++mNext;
}

void CBattleCombo::Clear() {
    // Once the ring has wrapped, mNext exceeds the panel count, so the second bound stops the loop
    // after the last panel.
    for (unsigned i = 0; i < mNext && i < mPanels.size(); ++i) mPanels[i]->setVisible(false);
    mNext = 0;
}

void CBattleCombo::Terminate() {
    for (COne* panel : mPanels) {
        panel->removeFromParentAndCleanup(true);
        panel->release();
    }
    mPanels.clear();
    mNext = 0;
    // A zero ring makes at() return null, which turns later Set calls into no-ops until the next
    // Initialize.
    mRing = 0;
}
