// brivel-host's debug menu (--debug-menu): the game's debug overlay opened over the running game with a
// root menu whose buttons open the debug notice screen, a text menu and a child menu, so that a developer
// can see and screenshot them. Developer equipment of the host; no release screen reaches it.
#pragma once

namespace host {

// The key of the scene that hosts the debug notice screen.
constexpr const char* kDebugNoticeKey = "host_debug_notice";

// Registers the notice scene (once).
void RegisterDebugMenuScenes();
// Opens the overlay and its root menu on the game's stable node; false while the game has none yet.
bool OpenDebugMenu();

}  // namespace host
