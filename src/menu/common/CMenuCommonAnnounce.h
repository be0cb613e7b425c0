// The unlock announcement of the scene "menucommonannounce": a one-button dialog telling, by index, that
// the ship menu, the map of player ships or the duel was unlocked; its OK leaves the scene. Lives inside
// its scene; Terminate (also from the destructor) destroys the dialog.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuCommonAnnounce : public eng::Node {
public:
    // "UI/dialog_noiconbutton1.json".
    static constexpr int kDialogType = 10;
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    // The announcement to show, by index (0 ship menu, 1 player ships' map, 2 duel).
    class CInitData : public eng::Ref {
    public:
        // Autoreleased.
        static CInitData* create(int32_t index) {
            auto* data = eng::MakeAutoreleased<CInitData>();
            data->mIndex = index;
            return data;
        }
        int32_t mIndex = 0;
    };

    // Autoreleased; null data or an unknown index is logged and shows the layout's texts.
    static CMenuCommonAnnounce* create(const CInitData* data);
    ~CMenuCommonAnnounce() override;
    bool init(const CInitData* data);
    const char* GetClassName() const { return "CMenuCommonAnnounce"; }
    // Without its dialog nothing could close the scene: it leaves once it is on top.
    void update(float dt) override;
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void CallbackReleaseButton_Ok(eng::Ref* sender);

    CAppModalUI2* mDialog = nullptr;
};
