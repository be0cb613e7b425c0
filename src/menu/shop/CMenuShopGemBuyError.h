// The notice of a failed, cancelled or refused gem purchase; its OK goes back to the gem list.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

// By error kind.
extern const std::array<const char*, 3> gShopMenu_GemResult_Error_Text;

class CMenuShopGemBuyError : public eng::Node {
public:
    enum nKind : int32_t { kKindFailed = 0, kKindCancelled = 1, kKindMonthlyLimit = 2 };
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    // What went wrong: 0 the purchase failed, 1 it was cancelled, 2 the monthly limit is reached.
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create(int32_t kind) {
            auto* data = eng::MakeAutoreleased<CInitData>();
            data->mKind = kind;
            return data;
        }
        int32_t mKind = 0;
    };

    ~CMenuShopGemBuyError() override;
    // Autoreleased. Null data shows kind 0; an unknown kind shows kind 0 too (logged).
    static CMenuShopGemBuyError* create(CInitData* data);
    bool Initialize(CInitData* data);
    virtual const char* GetClassName() const { return "CMenuShopGemBuyError"; }
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    int32_t GetKind() const { return mKind; }

private:
    CAppModalUI2* mDialog = nullptr;
    int32_t mKind = kKindFailed;
};
