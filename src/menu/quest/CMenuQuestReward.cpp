/*
 * Builds the result panel on its own layer, counts frame time until the menu tune replaces the
 * victory tune, and forwards re-entry to the panel.
 */
#include "menu/quest/CMenuQuestReward.h"

#include "app/CAppSound.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "ui/quest/CUIQuestReward.h"

CMenuQuestReward::~CMenuQuestReward() = default;

bool CMenuQuestReward::init() {
    if (!eng::Node::init()) return false;
    CAppSound::PlayBgm(kVictoryMusic, true);
    mLayer = eng::ui::TouchGroup::create();
    if (mLayer) addChild(mLayer);
    auto* panel = new CUIQuestReward();
    // The panel starts with one reference from new: autorelease hands it over after a good init,
    // and a failed init releases it here, leaving mPanel null.
    if (panel->init()) {
        panel->autorelease();
        mPanel = panel;
        if (mLayer) mLayer->addChild(panel);
    } else {
        eng::LogError("CMenuQuestReward: the result panel could not be made");
        panel->release();
    }
    scheduleUpdate();
    return true;
}

void CMenuQuestReward::update(float dt) {
    mMusicTimer += dt;
    if (mMusicTimer < kVictorySeconds) return;
    mMusicTimer = kVictorySeconds;
    CAppSound::PlayBgm(kMenuMusic, true);
    unscheduleUpdate();
}

void CMenuQuestReward::ReInitialize() {
    if (mPanel) mPanel->NextState();
}
