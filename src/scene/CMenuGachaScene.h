// The gacha scene file group: the gacha top, the draw request, the scratch screens that follow a draw,
// the request to scratch once more, and the first-run gacha. A scratch screen takes the place of the
// gacha top while it runs: it moves "menugacha" out of view and reach, and the gacha top moves back
// when it is uncovered, before its screen refreshes. The key and class names of the two gem screens
// cross on purpose: what a key opens follows its screen.
#pragma once

#include "menu/gacha/CMenuGacha.h"
#include "menu/gacha/CMenuGachaFirst.h"
#include "menu/gacha/CMenuGachaFree.h"
#include "menu/gacha/CMenuGachaGem.h"
#include "menu/gacha/CMenuGachaGem_Normal.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFade.h"
#include "scene/THostScene.h"

class CMenuGachaScene : public THostScene<CMenuGacha, tPlainController<CMenuGacha>, eKeep::kKept, nullptr,
                                          &CMenuGacha::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menugacha";

    // Back in view and reach first, then the gacha top refreshes.
    void ReInitialize(eng::Ref* param) override;
    // Moves the gacha top, when it is on the stack, out of view and reach.
    static void HideUnderScratch();
};

class CMenuGachaScratchStartNetworkScene : public CNetworkSceneFade {
public:
    static constexpr char kSceneKey[] = "menugachascratchstart_t";
    static constexpr const char* kItemReason = "ガチャ";

    // One "入手" event per drawn evolve item, in reward-list order, then the kind's success.
    void NetworkSuccess() override;
};

class CMenuGachaScratchGemAddOneNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menugachascratchgemaddone_t";
    static constexpr const char* kCategory = "消費詳細";
    static constexpr const char* kEvent = "秘宝石ガチャ";
    static constexpr const char* kFirst = "１回削る";
    static constexpr const char* kSecond = "もう１回";

    // The extra scratch and the gem cohort, then the base's moving on.
    void NetworkSuccess() override;
};

// A scratch screen over the gacha top: after its screen is made, "menugacha" (when on the stack) is
// moved out of view and reach.
template <class C, auto kBack = nullptr>
class TGachaScratchScene : public THostScene<C, tPlainController<C>, eKeep::kKept, nullptr, kBack> {
public:
    bool Initialize(eng::Ref* param) override {
        const bool started =
            THostScene<C, tPlainController<C>, eKeep::kKept, nullptr, kBack>::Initialize(param);
        CMenuGachaScene::HideUnderScratch();
        return started;
    }
};

class CMenuGachaScratchGemNormalScene
    : public TGachaScratchScene<CMenuGachaGem, &CMenuGachaGem::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menugachascratchgem";
};

class CMenuGachaScratchFreeScene : public TGachaScratchScene<CMenuGachaFree> {
public:
    static constexpr char kSceneKey[] = "menugachascratchfree";
};

class CMenuGachaScratchFirstScene
    : public THostScene<CMenuGachaFirst, tPlainController<CMenuGachaFirst>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menugachascratchfirst";
};

class CMenuGachaScratchGemScene : public TGachaScratchScene<CMenuGachaGem_Normal> {
public:
    static constexpr char kSceneKey[] = "menugachascratchgem_normal";
};
