// Finding a widget by name the way a player sees it: inside a GUI layer of the running scene, shown
// (it and every parent visible), and the topmost of its name. The host's scripts and the battle's test
// harness tap by these names.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace host {

// The topmost shown widget named `name` in the running scene, or null.
eng::ui::Widget* FindShownWidget(const std::string& name);

}  // namespace host
