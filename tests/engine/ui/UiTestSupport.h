// Shared pieces of the GUI tests: a running scene under the null renderer, a scratch directory holding
// the layout fixtures with generated pictures, a small atlas and a bitmap font, and a listener recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace ui_test {

class UiSceneTest : public render_test::NullSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Copies the fixture `name` from tests/engine/ui/data into the scratch directory.
    std::string Fixture(const std::string& name) const;
    void WritePicture(const std::string& name, int width, int height) const;
    void WriteText(const std::string& name, const std::string& text) const;
    // Steps frames of 1/60 s for `seconds`.
    static void Advance(float seconds);

    testing_support::TempDir mDir;
};

// Records what listeners receive, in order.
class Recorder : public eng::Ref {
public:
    void OnRelease(eng::Ref* sender) { mEvents.push_back("release:" + Name(sender)); }
    void OnPush(eng::Ref* sender) { mEvents.push_back("push:" + Name(sender)); }
    void OnMove(eng::Ref* sender) { mEvents.push_back("move:" + Name(sender)); }
    void OnCancel(eng::Ref* sender) { mEvents.push_back("cancel:" + Name(sender)); }
    void OnLongTap(eng::Ref* sender) { mEvents.push_back("long:" + Name(sender)); }
    void OnTouch(eng::Ref* sender, eng::ui::TouchEventType type) {
        mEvents.push_back("touch" + std::to_string(static_cast<int>(type)) + ":" + Name(sender));
    }
    // Listens to every touch event of `widget`.
    void ListenTo(eng::ui::Widget* widget);
    static std::string Name(eng::Ref* sender) { return static_cast<eng::ui::Widget*>(sender)->getName(); }

    std::vector<std::string> mEvents;
};

}  // namespace ui_test
