// The dialog that spends a key item to open a locked map: its OK sends the key request (which shows
// the opening message on success and goes back to the map list), its close goes back.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;
class tMapParam;

extern const char* const gMapUseKey_Title;
extern const char* const gMapUseKey_Text;
extern const char* const gMapUseKey_Button;
extern const char* const gMapListData_NewOpen;

class CMenuMapUseKeyConfirm : public eng::Node {
public:
    static constexpr int kDialogType = 6;
    static constexpr const char* kRequestScene = "menumapusekeyconfirm_t";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // The key-locked map.
    class CInitializeData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitializeData* create(const std::string& mapId) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mMapId = mapId;
            return data;
        }
        std::string mMapId;
    };

    // Autoreleased; null without data, a map record or the dialog.
    static CMenuMapUseKeyConfirm* create(CInitializeData* data);
    ~CMenuMapUseKeyConfirm() override;
    bool Initialize(CInitializeData* data);
    virtual const char* GetClassName() const { return "CMenuMapUseKeyConfirm"; }
    virtual void CallbackReleaseButton_OK(eng::Ref* sender);
    virtual void CallbackReleaseButton_Close(eng::Ref* sender);
    void Terminate();
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
    const tMapParam* mMap = nullptr;
};
