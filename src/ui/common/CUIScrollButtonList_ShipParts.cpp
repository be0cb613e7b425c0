#include "effect/CPart.h"
#include "engine/ui/UIPanel.h"
#include "ui/common/CUIScrollButtonList.h"

void CUIScrollButtonList_ShipParts::CullingChangeVisible(eng::ui::Panel* row, bool visible) {
    CUIScrollButtonList::CullingChangeVisible(row, visible);
    if (!row) return;
    // A hidden row gives its part picture back; a shown one loads it again.
    if (auto* part = dynamic_cast<CPart*>(row->getChildByName(CPart::kWidgetName)))
        part->SetLoadingTex(!visible);
}
