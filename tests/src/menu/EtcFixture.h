// The base of the Etc menu's screen tests: the home fixture with the label, tap and Etc top helpers
// those tests share.
#pragma once

#include <string>

#include "HomeFixture.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "menu/etc/CMenuEtc.h"
#include "scene/CMenuEtcScene.h"
#include "ui/etc/CUIEtcTop.h"

namespace etc_testing {

class EtcFixture : public home_testing::HomeFixture {
protected:
    static std::string Text(eng::ui::Widget* label) {
        auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label);
        return bm ? bm->getStringValue() : std::string("(not a label)");
    }
    static eng::Point Centre(eng::ui::Widget* widget) {
        const eng::Size size = widget->getContentSize();
        return widget->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
    }
    void TapWidget(eng::ui::Widget* widget, int frames = 2) {
        ASSERT_NE(widget, nullptr);
        mHarness->Tap(Centre(widget));
        mHarness->StepFrames(frames);
    }
    // The Etc top, pushed over what stands.
    CUIEtcTop* OpenEtc() {
        Scenes()->_State(CMenuEtcScene::kSceneKey, nullptr, true);
        mHarness->StepFrames(2);
        auto* scene = Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey);
        return scene && scene->GetController() ? scene->GetController()->GetTop() : nullptr;
    }
};

}  // namespace etc_testing
