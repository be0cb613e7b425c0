// Stand-in scenes of brivel-host's request demo (--demo-scenes): a plain screen and request scenes bound
// to real server actions, under "host_" keys, so that a script can run a server action end to end before
// the game's own screens and scene catalogue exist. Test equipment of the host, never part of the game.
#pragma once

namespace host {

// The stand-in screen that the demo's request scenes go on to; it shows the player and the present list
// the game holds (and logs them).
constexpr const char* kDemoHomeKey = "host_home";

// Registers the demo keys with the game's scene registry (once; keys the game already has are kept).
void RegisterDemoScenes();

}  // namespace host
