// The construction scene file: the ship construction editor, the ship choice before and after it, and
// the two requests that save the edited layout and the chosen ship. The editor hands re-entry to its
// root layer (which tells a re-entry that keeps the editor from one that may reload it).
#pragma once

#include "constract/CConstractRoot.h"
#include "menu/ship/CMenuShipDeckSelect.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneGiveUpError.h"
#include "scene/THostScene.h"

class CConstractNeoScene : public THostScene<CConstractRoot, tPlainController<CConstractRoot>, eKeep::kKept,
                                             &CConstractRoot::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "constract";
};

class CConstractSaveNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "constractsave_t";
};

class CConstractDeckSelectScene : public THostScene<CMenuShipDeckSelect> {
public:
    static constexpr char kSceneKey[] = "constract_deckselect";
};

class CConstractMainSaveNetworkScene : public CNetworkSceneGiveUpError {
public:
    static constexpr char kSceneKey[] = "constractmainsave_t";
};
