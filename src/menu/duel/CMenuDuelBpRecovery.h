// The battle-point refill of the scene "menuduel_bprecovery", opened by the duel deck choice, paid with
// recovery tickets of the item-use record "iu0004" or with gems. A request error plays the OK sound
// before the scene leaves.
#pragma once

#include "menu/common/CMenuItemRecovery.h"

class CMenuDuelBpRecovery : public CMenuItemRecovery {
public:
    static constexpr const char* kSceneKey = "menuduel_bprecovery";
    static constexpr const char* kRequestScene = "menuduel_bprecovery_t";
    static constexpr const char* kItemUseId = "iu0004";
    static constexpr const char* kTicketTitle = "BPがたりません";
    static constexpr const char* kTicketButton = "回復";
    static constexpr const char* kTicketText = "BP回復薬%d個で\nBPを満タンまで回復できます。";
    static constexpr const char* kRecovered = "BPを回復しました";

    CMenuDuelBpRecovery();
    const char* GetClassName() const { return "CMenuDuelBpRecovery"; }
};
