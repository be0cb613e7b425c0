#include "ShownWidget.h"

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TouchGroup.h"

namespace host {
namespace {

bool IsShown(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Every widget named `name` below `node` inside GUI layers, in tree order (later ones draw on top).
void CollectWidgets(eng::Node* node, const std::string& name, bool inGuiLayer,
                    std::vector<eng::ui::Widget*>& out) {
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
        if (IsShown(*it)) return *it;
    }
    return nullptr;
}

}  // namespace host
