// Arbitrary bytes as a ship layout ("parts/<name>.json"): the reader must give its tree (or the empty
// one) and its point lists without crashing, whatever widgets, names, scripts and positions it reads.
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "FuzzQuiet.h"
#include "battle/CBattleShipCtrl.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const bool started = eng::Renderer::initialize(eng::RendererKind::Null, 16, 16);
    (void)started;
    FuzzFiles::Install().Set("parts/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    {
        CBattleShipCtrl ship;
        ship.Initialize("parts/fuzz.json");
        for (int type = 0; type < CBattleShipCtrl::ePointTypeNum; ++type)
            (void)ship.Point(static_cast<CBattleShipCtrl::ePointType>(type)).size();
        for (unsigned i = 0; i < ship.NumBullet(); ++i) (void)ship.Bullet(i);
        ship.ChainBattleMode();
        ship.Terminate();
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
