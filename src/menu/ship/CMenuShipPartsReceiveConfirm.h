// The ship-part detail screen over its dialog panel: an order's detail with its receive button
// (finished) or finish-now button (still building; the gem price is worked out again at the press), or
// a part alone (the long tap on a part picture) with only its close button. Receiving replaces this
// scene by the receive request; finishing now opens the gem confirm over it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIShipPartsDetail;

class CMenuShipPartsReceiveConfirm : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kSceneKey = "menushippartsreceiveconfirm";
    static constexpr const char* kReceiveScene = "menushippartsreceivenetwork_t";
    static constexpr const char* kShortOfTimeScene = "menushippartsshortoftime";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    class CInitData : public eng::Ref {
    public:
        // Autoreleased. `order` false shows the part's detail; true the player's build order of it.
        static CInitData* create(const std::string& partsId, bool order);

        std::string mPartsId;
        uint8_t mOrder = 0;
    };

    // Autoreleased; null (logged) without its order (when ordered), its part record or its dialog.
    static CMenuShipPartsReceiveConfirm* create(CInitData* data);
    CMenuShipPartsReceiveConfirm() = default;
    ~CMenuShipPartsReceiveConfirm() override;
    bool init(CInitData* data);
    void callbackMenu(const char* command) override;
    // The cancel sound and "CLOSE".
    void KeyBackClicked();
    void Terminate();
    const char* GetClassName() const { return "CMenuShipPartsReceiveConfirm"; }

    // The data it was made from.
    const CInitData* GetInitData() const { return mInitData; }
    CUIShipPartsDetail* GetPanel() const { return mPanel; }
    // The gems finishing the order now cost when the detail opened.
    int32_t GetUseGem() const { return mUseGem; }

private:
    void ShortOfTime();

    CInitData* mInitData = nullptr;
    CUIShipPartsDetail* mPanel = nullptr;
    int32_t mUseGem = 0;
};
