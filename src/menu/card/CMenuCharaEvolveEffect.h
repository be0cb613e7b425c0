// The evolve effect "menucharacardevolveeffect", reached from the evolve request with the data the
// confirm built: the fusion of the base card's picture with exactly as many material pictures (and their
// particles) as the evolve used, then the result effect with the evolved card's picture, looping until a
// tap anywhere leads to the completion. Taps during the fusion do nothing. Lives inside its scene; the
// effects play on an empty dialog above the menus. Main thread only.
#pragma once

#include <string>

#include "effect/CEffectParticlePlayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
namespace eng::ui {
class Panel;
}

class CMenuCharaEvolveEffect : public eng::Node, public CUIDelegate {
public:
    // The base card, the card it evolves into and up to five material cards ("" when absent).
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(const std::string& baseCardId, const std::string& evolvedCardId,
                                       const std::string& materialId1, const std::string& materialId2,
                                       const std::string& materialId3, const std::string& materialId4,
                                       const std::string& materialId5) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mBaseCardId = baseCardId;
            data->mEvolvedCardId = evolvedCardId;
            data->mMaterialId1 = materialId1;
            data->mMaterialId2 = materialId2;
            data->mMaterialId3 = materialId3;
            data->mMaterialId4 = materialId4;
            data->mMaterialId5 = materialId5;
            return data;
        }
        // Material i (0 to 4); "" outside.
        const std::string& MaterialId(int i) const;

        std::string mBaseCardId;
        std::string mEvolvedCardId;
        std::string mMaterialId1;
        std::string mMaterialId2;
        std::string mMaterialId3;
        std::string mMaterialId4;
        std::string mMaterialId5;
    };

    static constexpr int kMaterialMax = 5;
    static constexpr int kParticleNum = 11;
    static constexpr int kFinaleRow = 10;
    static const CEffectParticlePlayer::tParticleParam kParticleParams[kParticleNum];
    static constexpr const char* kSyntheticEffect = "ef970_00";
    static constexpr const char* kResultEffect = "ef960_02";
    static constexpr const char* kCharaPicture = "Chara/%s_C.png";
    static constexpr const char* kResultSound = "Sound/se/SE_GET_NEWCARD.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kCompleteKey = "menucharacardevolvecomplete";
    static constexpr int kLoopJump = 75;
    static constexpr int kLoopTrigger = 115;

    // Null (logged) for null data or when the dialog cannot be made.
    static CMenuCharaEvolveEffect* create(CInitializeData* data);
    CMenuCharaEvolveEffect() = default;
    ~CMenuCharaEvolveEffect() override;
    bool Initialize(CInitializeData* data);
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaEvolveEffect"; }
    void callbackMenu(const char*) override {}

    void CreateSyntheticEffect();
    void InitializeCharaTex(unsigned n);
    void InitializeParticle(unsigned n);
    void CallbackSyntheticFinish();
    void CreateResultEffect();
    void SetEnableSkip();
    void CallbackReleaseLayer(eng::Ref* sender);
    void RemoveEffect();
    void Terminate();

    CInitializeData* GetInitData() const { return mData; }
    CEffectParticlePlayer* GetSyntheticEffect() const { return mSynthetic; }
    CEffectParticlePlayer* GetResultEffect() const { return mResult; }
    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Panel* GetTapPanel() const { return mTapPanel; }
    // The hiding rules added for the empty material slots.
    unsigned GetHiddenSlotCount() const { return mHiddenSlots; }

private:
    CEffectParticlePlayer* Play(const char* name, const char* sound, eng::FiniteTimeAction* end);

    CInitializeData* mData = nullptr;
    CEffectParticlePlayer* mSynthetic = nullptr;
    CEffectParticlePlayer* mResult = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Panel* mTapPanel = nullptr;
    unsigned mHiddenSlots = 0;
    bool mSyntheticDone = false;
    bool mLeaving = false;
};
