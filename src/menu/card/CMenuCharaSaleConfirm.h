// The sale confirm "menucharacardsaleconfirm", pushed over the sale screen after it wrote the composite
// record: the cards, the gold, the rare warning and the parting gift. OK goes on to the sale request,
// CLOSE back to the selection. A card missing from the card box is logged and the scene goes back to a
// rebuilt selection. Lives inside its scene. Main thread only.
#pragma once

#include "menu/card/CMenuCharaConfirmBase.h"

class CUICharaSaleConfirm;

class CMenuCharaSaleConfirm : public CMenuCharaConfirmBase {
public:
    static constexpr const char* kRequestKey = "menucharacardsalecomplete_t";

    CMenuCharaSaleConfirm() : CMenuCharaConfirmBase(kRequestKey) {}
    ~CMenuCharaSaleConfirm() override;

    bool init() override;
    const char* GetClassName() const { return "CMenuCharaSaleConfirm"; }

    CUICharaSaleConfirm* GetPanel() const { return mPanel; }

private:
    void ReleasePanel() override;

    CUICharaSaleConfirm* mPanel = nullptr;
};
