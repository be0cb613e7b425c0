/*
 * Plays the evolution as two effects, one after the other, inside an empty modal dialog. The
 * fusion comes first, with its pictures and particles set up for the number of materials; its end
 * action only raises mSyntheticDone. The next update sees that flag, removes the fusion player and
 * starts the looping result with the evolved card's picture. A tap panel over the whole window is
 * added then, and its first release removes the effect and requests the completion scene. A player
 * that cannot be made does not stop this chain, so the screen can still be left.
 */
#include "menu/card/CMenuCharaEvolveEffect.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "data/tUserCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIPanel.h"

namespace {

constexpr const char* kLogTag = "CMenuCharaEvolveEffect";

// The parts hidden for an empty material slot k: its glow, and its picture's range of parts.
const char* const kSlotNames[CMenuCharaEvolveEffect::kMaterialMax][2] = {{"ptcl_11", nullptr},
                                                                         {"ptcl_12", nullptr},
                                                                         {"ptcl_13", nullptr},
                                                                         {"ptcl_14", nullptr},
                                                                         {"ptcl_15", nullptr}};
// Neighbouring slots share a boundary name: slot 1 runs to part_30, where slot 2 starts. A changed
// name has to be changed in both rows.
const char* const kSlotRange[CMenuCharaEvolveEffect::kMaterialMax][2] = {{"part_10", "part_20"},
                                                                         {"part_20", "part_30"},
                                                                         {"part_30", "part_40"},
                                                                         {"part_40", "part_50"},
                                                                         {"part_50", "part_flash_Light"}};

// The path is built in 64 bytes and snprintf cuts anything longer, so a card id must leave room
// for the rest of kCharaPicture.
std::string CharaPicture(const std::string& cardId) {
    char file[64];
    std::snprintf(file, sizeof file, CMenuCharaEvolveEffect::kCharaPicture, cardId.c_str());
    return file;
}

}  // namespace

// InitializeParticle picks rows by position, so their order matters. The first five and the next
// five hold one row per material: material 0 uses rows 0 and 5, material 4 rows 4 and 9. Within
// both groups the two numbers rise by 4 from row to row, which staggers the materials.
const CEffectParticlePlayer::tParticleParam CMenuCharaEvolveEffect::kParticleParams[kParticleNum] = {
    {"pe30_00", "ptcl_01", 66, 83, false, nullptr}, {"pe30_00", "ptcl_02", 70, 87, false, nullptr},
    {"pe30_00", "ptcl_03", 74, 91, false, nullptr}, {"pe30_00", "ptcl_04", 78, 95, false, nullptr},
    {"pe30_00", "ptcl_05", 82, 99, false, nullptr}, {"pe30_01", "alfa0", 84, 92, false, nullptr},
    {"pe30_01", "alfa0", 88, 96, false, nullptr},   {"pe30_01", "alfa0", 92, 100, false, nullptr},
    {"pe30_01", "alfa0", 96, 104, false, nullptr},  {"pe30_01", "alfa0", 100, 108, false, nullptr},
    {"pe30_02", "alfa1", 100, 210, false, nullptr},
};

// Maps index 0 to 4 onto the numbered fields. The result is a reference, so an index outside that
// range needs a string that outlives the call, hence the static one.
const std::string& CMenuCharaEvolveEffect::CInitializeData::MaterialId(int i) const {
    static const std::string kNone;
    switch (i) {
        case 0:
            return mMaterialId1;
        case 1:
            return mMaterialId2;
        case 2:
            return mMaterialId3;
        case 3:
            return mMaterialId4;
        case 4:
            return mMaterialId5;
        default:
            return kNone;
    }
}

// A failed Initialize may already hold the data or a dialog; release drops the only reference, and
// the destructor frees them through Terminate. On success the creation reference goes to
// autorelease, so the caller must add the screen to a parent or retain it.
CMenuCharaEvolveEffect* CMenuCharaEvolveEffect::create(CInitializeData* data) {
    auto* screen = new CMenuCharaEvolveEffect();
    if (!screen->Initialize(data)) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CMenuCharaEvolveEffect::~CMenuCharaEvolveEffect() {
    Terminate();
}

bool CMenuCharaEvolveEffect::Initialize(CInitializeData* data) {
    if (!eng::Node::init()) return false;
    if (!data) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no evolve data");
        return false;
    }
    mData = data;
    // The evolved card's id is read only when the result starts, long after this call has
    // returned, so the data is held until Terminate.
    mData->retain();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog = dialogs ? dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal) : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the effect dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    // This setting belongs to the dialog manager, not to this one dialog, so it outlasts the
    // screen unless Terminate turns it off again.
    dialogs->forceZeroOpacity(true);
    CreateSyntheticEffect();
    // If the fusion could not be made, mSyntheticDone is already set here and the first update
    // goes straight to the result.
    scheduleUpdate();
    return true;
}

// Creates a player at the window centre and adds it to the dialog's layer. The returned player
// carries an extra reference that the caller stores in a member and RemoveEffect gives back. Null
// means there is no player whose end could be waited for, so a caller that relies on the end
// action has to carry on by itself.
CEffectParticlePlayer* CMenuCharaEvolveEffect::Play(const char* name, const char* sound,
                                                    eng::FiniteTimeAction* end) {
    eng::ui::TouchGroup* layer = mDialog ? mDialog->GetUILayer() : nullptr;
    if (!layer) return nullptr;
    CEffectParticlePlayer::tEffectParam param;
    param.mName = name;
    param.mPosition = CAppTool::WinCenter();
    param.mScale = 1.0f;
    param.mSound = sound;
    param.mEndAction = end;
    CEffectParticlePlayer* player = CEffectParticlePlayer::create(&param);
    if (!player) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the effect %s cannot be played", name);
        return nullptr;
    }
    layer->addChild(player);
    player->retain();
    return player;
}

void CMenuCharaEvolveEffect::CreateSyntheticEffect() {
    mSynthetic =
        Play(kSyntheticEffect, nullptr, eng::CallFunc::create([this] { CallbackSyntheticFinish(); }));
    if (!mSynthetic) {
        // Nothing to wait for: straight to the result.
        CallbackSyntheticFinish();
        return;
    }
    unsigned n = 0;
    if (const tCompositeData* record = tCompositeData::Instance()) {
        for (int32_t serial : record->mFoodSerial) {
            if (serial != tCompositeData::kEmptySlot) ++n;
        }
    }
    // Both the particle rows and the hidden-slot loop depend on n staying within the number of
    // material slots.
    if (n > kMaterialMax) n = kMaterialMax;
    InitializeCharaTex(n);
    InitializeParticle(n);
}

void CMenuCharaEvolveEffect::InitializeCharaTex(unsigned n) {
    if (!mSynthetic || !mData) return;
    if (!mSynthetic->ExchangeTexture(0u, CharaPicture(mData->mBaseCardId).c_str()))
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no picture for the base card %s",
                       mData->mBaseCardId.c_str());
    for (unsigned i = 0; i < n; ++i) {
        const std::string& id = mData->MaterialId(static_cast<int>(i));
        // Texture 0 is the base card, so material i goes to texture i + 1: three materials use
        // textures 1 to 3. The id can be empty when the confirm found no card for a serial; that
        // is logged and the effect plays on.
        if (id.empty() || !mSynthetic->ExchangeTexture(i + 1, CharaPicture(id).c_str()))
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no picture for material %u (\"%s\")", i + 1,
                           id.c_str());
    }
    // Hides what the unused slots would show. With three materials, k takes 3 and 4, which covers
    // ptcl_14, ptcl_15 and the parts from part_40 on.
    for (unsigned k = n; k < kMaterialMax; ++k) {
        CEffectParticlePlayer::tSpriteShow rule;
        // The rule gets a bare pointer without a count, so each row of kSlotNames closes with
        // nullptr. The tables are static, so the pointers stay valid after this local rule is
        // gone.
        rule.mNames = kSlotNames[k];
        rule.mFirst = kSlotRange[k][0];
        rule.mEnd = kSlotRange[k][1];
        rule.mShow = false;
        mSynthetic->AddSpriteShow(rule);
        ++mHiddenSlots;
    }
}

void CMenuCharaEvolveEffect::InitializeParticle(unsigned n) {
    if (!mSynthetic) return;
    for (unsigned i = 0; i < n && i < kMaterialMax; ++i) {
        mSynthetic->AddParticle(kParticleParams[i]);
        mSynthetic->AddParticle(kParticleParams[kMaterialMax + i]);
    }
    // Added whatever the number of materials, even for none.
    mSynthetic->AddParticle(kParticleParams[kFinaleRow]);
}

void CMenuCharaEvolveEffect::CallbackSyntheticFinish() {
    // The switch waits for the next frame: this runs inside the fusion player's own end.
    mSyntheticDone = true;
}

void CMenuCharaEvolveEffect::update(float) {
    if (!mSyntheticDone) return;
    // update stays scheduled after the switch, so without this reset it would remove and restart
    // the result on every frame.
    mSyntheticDone = false;
    RemoveEffect();
    CreateResultEffect();
}

void CMenuCharaEvolveEffect::CreateResultEffect() {
    mResult = Play(kResultEffect, kResultSound, nullptr);
    if (mResult) {
        CEffectParticlePlayer::tLoopPlayParam loop;
        loop.mCount = -1;
        loop.mJump = static_cast<float>(kLoopJump);
        loop.mTrigger = static_cast<float>(kLoopTrigger);
        mResult->AddLoopPlayParam(loop);
        if (!mData || !mResult->ExchangeTexture(0u, CharaPicture(mData->mEvolvedCardId).c_str()))
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no picture for the evolved card");
    }
    // Runs even when the result player is missing, because the tap is the way out of this screen.
    SetEnableSkip();
}

// The panel exists only from the result stage on, so a tap during the fusion does not leave the
// screen. The mTapPanel test prevents a second panel, whose release would call the handler too.
void CMenuCharaEvolveEffect::SetEnableSkip() {
    eng::ui::TouchGroup* layer = mDialog ? mDialog->GetUILayer() : nullptr;
    if (!layer || mTapPanel) return;
    mTapPanel = eng::ui::Panel::create();
    if (!mTapPanel) return;
    mTapPanel->setSize(CAppTool::WinSize());
    mTapPanel->setPosition(0.0f, 0.0f);
    mTapPanel->setTouchEnabled(true);
    mTapPanel->addReleaseEvent(this, eng::CallFuncOSelector(&CMenuCharaEvolveEffect::CallbackReleaseLayer));
    layer->addWidget(mTapPanel);
}

void CMenuCharaEvolveEffect::CallbackReleaseLayer(eng::Ref*) {
    // More releases can arrive before the scene changes; only the first may play the sound and
    // request the next scene.
    if (mLeaving) return;
    mLeaving = true;
    CAppSound::PlaySE(kSoundOk, false);
    RemoveEffect();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kCompleteKey, nullptr, false);
}

// Ends whichever player exists. The reference taken in Play keeps it alive while it is removed
// from its parent, so release has to come last. The null tests let update, the tap and Terminate
// all call this, in any order.
void CMenuCharaEvolveEffect::RemoveEffect() {
    if (mSynthetic) {
        mSynthetic->Terminate();
        mSynthetic->removeFromParent();
        mSynthetic->release();
        mSynthetic = nullptr;
    }
    if (mResult) {
        mResult->RemoveEffect();
        mResult->Terminate();
        mResult->removeFromParent();
        mResult->release();
        mResult = nullptr;
    }
}

void CMenuCharaEvolveEffect::Terminate() {
    if (mData) {
        mData->release();
        mData = nullptr;
    }
    // The players are children of the dialog's layer, so they are detached while that layer still
    // exists.
    RemoveEffect();
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
            dialogs->forceZeroOpacity(false);
            dialogs->DestroyModalUI(mDialog);
        }
        mDialog = nullptr;
        // The layer held the panel and this pointer was never retained, so it is dropped together
        // with the dialog.
        mTapPanel = nullptr;
    }
}
