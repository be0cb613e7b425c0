// Finding a widget by name the way a player sees it: inside a GUI layer of the running scene, shown
// (it and every parent visible), and the topmost of its name. The host's scripts and the battle's test
// harness tap by these names.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace host {

// The topmost shown widget named `name` in the running scene, or null.
eng::ui::Widget* FindShownWidget(const std::string& name);

// Whether a script can type into the widget: a text field or an edit box.
bool IsTypeable(const eng::ui::Widget* widget);
// What a player's keyboard does after tapping the widget: a text field takes `text` as its text; an edit
// box (opened for editing when the tap did not) is emptied, gets `text` typed and its return pressed.
// False for any other widget.
bool TypeInto(eng::ui::Widget* widget, const std::string& text);

}  // namespace host
