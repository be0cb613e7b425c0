/*
 * Looks up a widget by name in the running scene and types into it. The search gathers the matches
 * inside GUI layers in tree order and then walks them backwards, so the first one found shown is
 * the topmost.
 */
#include "ShownWidget.h"

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"

namespace host {
namespace {

// Walks up to the root, since a hidden parent hides everything below it.
bool IsShown(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Every widget named `name` below `node` inside GUI layers, in tree order (later ones draw on top).
void CollectWidgets(eng::Node* node, const std::string& name, bool inGuiLayer,
                    std::vector<eng::ui::Widget*>& out) {
    // Once set, the flag passes down to all descendants, so a widget counts at any depth below a
    // GUI layer.
    inGuiLayer = inGuiLayer || dynamic_cast<eng::ui::TouchGroup*>(node) != nullptr;
    if (inGuiLayer) {
        if (auto* widget = dynamic_cast<eng::ui::Widget*>(node); widget && widget->getName() == name) {
            out.push_back(widget);
        }
    }
    for (eng::Node* child : node->getChildren()) CollectWidgets(child, name, inGuiLayer, out);
}

}  // namespace

eng::ui::Widget* FindShownWidget(const std::string& name) {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    std::vector<eng::ui::Widget*> widgets;
    CollectWidgets(scene, name, false, widgets);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        // A hidden widget on top does not block a shown one of the same name beneath it.
        if (IsShown(*it)) return *it;
    }
    return nullptr;
}

bool IsTypeable(const eng::ui::Widget* widget) {
    return dynamic_cast<const eng::ui::TextField*>(widget) || dynamic_cast<const eng::ui::EditBox*>(widget);
}

bool TypeInto(eng::ui::Widget* widget, const std::string& text) {
    if (auto* field = dynamic_cast<eng::ui::TextField*>(widget)) {
        field->setText(text);
        return true;
    }
    auto* box = dynamic_cast<eng::ui::EditBox*>(widget);
    if (!box) return false;
    // The box's delegate may take its screen down on return.
    box->retain();
    // Calling beginEditing is skipped when a tap has already opened the box.
    if (!box->isEditing()) box->beginEditing();
    while (!box->getText().empty()) box->deleteBackward();
    box->insertText(text);
    box->pressReturn();
    // Balances the retain above; the box may be gone after this.
    box->release();
    return true;
}

}  // namespace host
