// The sale confirm "menucharacardsaleconfirm", pushed over the sale screen after it wrote the composite
// record: the cards, the gold, the rare warning and the parting gift. OK goes on to the sale request,
// CLOSE back to the selection. A card missing from the card box is logged and the scene goes back to a
// rebuilt selection. Lives inside its scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUICharaSaleConfirm;

class CMenuCharaSaleConfirm : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kRequestKey = "menucharacardsalecomplete_t";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuCharaSaleConfirm() = default;
    ~CMenuCharaSaleConfirm() override;

    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaSaleConfirm"; }
    void callbackMenu(const char* command) override;
    void KeyBackClicked();

    CUICharaSaleConfirm* GetPanel() const { return mPanel; }

private:
    void ReleasePanel();

    CUICharaSaleConfirm* mPanel = nullptr;
    bool mLeaving = false;
};
