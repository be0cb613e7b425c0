// The evolve effect.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"
#include "ui/CUIDelegate.h"

class CMenuCharaEvolveEffect : public CStandInScreen, public CUIDelegate {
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
        std::string mBaseCardId;
        std::string mEvolvedCardId;
        std::string mMaterialId1;
        std::string mMaterialId2;
        std::string mMaterialId3;
        std::string mMaterialId4;
        std::string mMaterialId5;
    };

    CMenuCharaEvolveEffect() : CStandInScreen("CMenuCharaEvolveEffect") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuCharaEvolveEffect* create(CInitializeData* data) {
        return CreateStandIn<CMenuCharaEvolveEffect>(data);
    }
    void callbackMenu(const char* command) override {
        Record("callbackMenu", nullptr, command ? command : "");
    }
    // The data it was made from; null when none.
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }
};
