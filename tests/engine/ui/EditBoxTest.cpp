// The native text input stand-in: delegate calls in order, the maximum length, input modes and flags,
// the password mask, and editing opened by a tap through a GUI layer.
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/TouchGroup.h"

namespace {

using namespace eng::ui;

// Writes every call into one list together with its text, so a single comparison checks order,
// number and content of the calls.
class Delegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { mCalls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { mCalls.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        mCalls.push_back("changed:" + text);
    }
    // Asks the box for its text instead of taking an argument, which shows that the final text is
    // already in place when return is reported.
    void editBoxReturn(EditBox* box) override { mCalls.push_back("return:" + box->getText()); }
    std::vector<std::string> mCalls;
};

using Calls = std::vector<std::string>;

class EditBoxTest : public ui_test::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        mBox = EditBox::create(eng::Size(200, 40));
        mBox->setDelegate(&mDelegate);
    }
    EditBox* mBox = nullptr;
    Delegate mDelegate;
};

TEST_F(EditBoxTest, TypingCallsTheDelegateAndReturnEndsEditing) {
    mBox->setPlaceHolder("Your name");
    mBox->setReturnType(KeyboardReturnType::Done);
    // With no text entered, the label shows the placeholder; once there is text, the same label
    // shows that instead.
    EXPECT_EQ(mBox->getLabelRenderer()->getString(), "Your name");
    mBox->beginEditing();
    mBox->insertText("Ann");
    mBox->deleteBackward();
    mBox->pressReturn();
    // Each edit reports the whole new text, not the part that changed, and editing ends before the
    // return is reported.
    EXPECT_EQ(mDelegate.mCalls, (Calls{"began", "changed:Ann", "changed:An", "ended", "return:An"}));
    EXPECT_FALSE(mBox->isEditing());
    EXPECT_EQ(mBox->getLabelRenderer()->getString(), "An");
    // setText is silent.
    mDelegate.mCalls.clear();
    mBox->setText("Bo");
    EXPECT_TRUE(mDelegate.mCalls.empty());
    EXPECT_EQ(mBox->getText(), "Bo");
}

TEST_F(EditBoxTest, LengthModesAndFlagsFilterWhatIsTyped) {
    // A maxLength of 0 sets no limit. The length counts characters, not bytes: three of the five
    // Japanese characters stay, though each takes three bytes in UTF-8. Decimal keeps only the
    // first point, so "1.5.x2" loses the second point and the x and becomes "1.52".
    const struct {
        const char* name;
        int maxLength;
        EditBoxInputMode mode;
        EditBoxInputFlag flag;
        const char* typed;
        const char* text;
    } cases[] = {
        {"length in characters", 3, EditBoxInputMode::SingleLine, EditBoxInputFlag::Sensitive, "日本語です",
         "日本語"},
        {"single line", 0, EditBoxInputMode::SingleLine, EditBoxInputFlag::Sensitive, "a\nb", "ab"},
        {"decimal", 0, EditBoxInputMode::Decimal, EditBoxInputFlag::Sensitive, "1.5.x2", "1.52"},
        {"numeric", 0, EditBoxInputMode::Numeric, EditBoxInputFlag::Sensitive, "4a2日", "42"},
        {"sentence caps", 0, EditBoxInputMode::Any, EditBoxInputFlag::InitialCapsSentence, "hi. yo",
         "Hi. Yo"},
        {"word caps", 0, EditBoxInputMode::Any, EditBoxInputFlag::InitialCapsWord, "red sea", "Red Sea"},
        {"all caps", 0, EditBoxInputMode::Any, EditBoxInputFlag::InitialCapsAllCharacters, "ab", "AB"},
    };
    // Every row gets a new box, so no mode, flag or text carries over. The settings come before
    // the typing because they are applied to text as it is inserted.
    for (const auto& c : cases) {
        EditBox* box = EditBox::create(eng::Size(100, 30));
        box->setMaxLength(c.maxLength);
        box->setInputMode(c.mode);
        box->setInputFlag(c.flag);
        box->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.text) << c.name;
    }
    // A password shows marks; a full box ignores more typing without a change call.
    mBox->setInputFlag(EditBoxInputFlag::Password);
    mBox->setMaxLength(2);
    // Only "xy" fits into the two characters allowed, hence two marks. The next insert leaves the
    // text unchanged, so the delegate hears nothing.
    mBox->insertText("xyz");
    EXPECT_EQ(mBox->getLabelRenderer()->getString(), "**");
    mDelegate.mCalls.clear();
    mBox->insertText("w");
    EXPECT_TRUE(mDelegate.mCalls.empty());
}

TEST_F(EditBoxTest, TapThroughAGuiLayerOpensEditing) {
    TouchGroup* layer = TouchGroup::create();
    scene()->addChild(layer);
    mBox->setPosition(eng::Point(200, 100));
    layer->addWidget(mBox);
    // The tap lands 10 points to the right of the box's position, inside its 200 x 40 area, and
    // lifts at the same point so that it counts as a tap and not a drag.
    eng::TouchDispatcher::instance().touchBegan(1, eng::Point(210, 100));
    eng::TouchDispatcher::instance().touchEnded(1, eng::Point(210, 100));
    EXPECT_TRUE(mBox->isEditing());
    EXPECT_EQ(mDelegate.mCalls, (Calls{"began"}));
}

}  // namespace
