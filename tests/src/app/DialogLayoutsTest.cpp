// The built dialog layouts (build/<preset>/content/UI): every numbered dialog opens through the manager
// without a logged error and carries the widgets its users look up, of the kinds they expect; the UI
// atlas holds the frames that code shows by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/CAppModalUIManager.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

using eng::ui::WidgetKind;

// What the users of each dialog look up (captions included).
const std::map<int, std::vector<const char*>> kLookedUp = {
    {1, {"image_back"}},
    {2, {"image_card",    "image_attribute", "image_bullet",   "image_new",       "bar_exp",
         "text_title",    "button_close",    "button_star_on", "button_star_off", "text_lv_0",
         "text_lv_1",     "text_exp_0",      "text_exp_1",     "text_bullet",     "text_bullet_attack",
         "text_bullet_1", "text_skill",      "text_skill_lv",  "text_skill_turn", "text_skill_1",
         "text_passive",  "text_passive_lv", "text_passive_1", "text_exp_slash"}},
    {3, {"button_1", "text_code", "text_id"}},
    {4, {"button_1", "button_close", "text_edit_id", "text_edit_code", "text_caution"}},
    {6, {"button_1", "button_close", "text_title", "text_1", "button_icon", "text_button_1"}},
    {7,
     {"button_1", "button_2", "button_close", "text_title", "text_1", "button_icon", "text_button_1",
      "text_button_2"}},
    {9, {"button_1", "button_close", "text_edit", "text_title", "text_caution", "text_button_1"}},
    {10, {"button_1", "button_close", "text_title", "text_1", "text_button_1"}},
    {11, {"button_1", "button_2", "button_close", "text_title", "text_1", "text_button_1", "text_button_2"}},
    {12,
     {"button_1", "button_2", "button_3", "button_close", "text_title", "text_1", "text_button_1",
      "text_button_2", "text_button_3"}},
    {13, {"button_1", "button_close", "text_1"}},
    {14, {"button_1", "text_title", "text_1", "text_button_1"}},
    {15, {"button_1", "button_2", "text_1", "text_button_1", "text_button_2"}},
    {16,
     {"button_close", "button_1", "text_title", "text_hp", "text_def", "text_skill", "text_skill_1", "text_1",
      "text_button_1", "image_parts", "image_attribute"}},
    {18,
     {"button_1", "button_close", "text_title", "text_lv_0", "text_lv_1", "button_icon_0", "button_icon_1",
      "text_button_1", "text_1", "text_2"}},
    {19,
     {"bar_exp", "button_1", "button_icon", "text_button_1", "text_lv_0", "text_exp_0", "text_exp_1",
      "text_title", "text_1"}},
    {20, {"button_1", "text_title", "text_1", "text_lv_0", "button_icon", "text_button_1"}},
    {21,
     {"button_1", "button_close", "text_1", "text_2", "text_caution_1", "text_caution_2", "panel_item",
      "panel_select", "image_icon"}},
    {22, {"text_title", "button_icon", "text_button_1"}},
    {23,
     {"button_close", "root", "scrollview", "scrollbar", "panel_item", "button_icon", "button_sort",
      "text_sort", "text_number_0", "text_number_1", "panel_noselect", "text_title", "text_1"}},
    {24, {"button_1", "button_2", "button_3"}},
    {25, {"button_close"}},
    {28, {"button_1", "button_close", "text_title", "text_1", "text_2", "text_button_1"}},
    {36,
     {"button_1", "button_2", "text_1", "text_2", "scrollview", "scrollbar", "panel_item", "image_icon",
      "text_button_1", "text_button_2"}},
    {39, {"button_1", "scrollview", "text_button_1"}},
    {40,
     {"button_1", "scrollview", "scrollbar", "panel_item", "button_item", "button_icon", "image_new",
      "text_1", "text_2", "text_attention"}},
    {41, {"button_1", "button_close", "text_title", "text_1", "text_2"}},
    {43,
     {"button_close", "button_all", "button_clear", "button_get", "scrollview", "scrollbar", "panel_item",
      "image_mark", "image_select", "text_1"}},
    {44, {"button_1", "scrollview", "scrollbar", "text_button"}},
    {45,
     {"button_1", "button_close", "button_icon", "text_title", "text_lv_0", "text_login", "text_button_1"}},
    {46,
     {"button_1", "button_2", "button_close", "button_icon", "text_title", "text_lv_0", "text_login",
      "text_button_1", "text_button_2"}},
    {47, {"button_1", "button_close", "text_edit", "text_id", "text_caution", "text_button_1"}},
    {49, {"image_icon"}},
    {50, {"button_1", "button_2", "button_3"}},
    {51,
     {"button_1", "button_2", "image_balloon", "text_balloon", "panel_icon", "text_title", "text_1",
      "text_2"}},
    {52, {"button_1", "button_close", "text_edit", "text_caution", "button_icon"}},
    {53, {"root", "image_character", "text_title", "text_1", "text_button_1", "button_1"}},
    {54,
     {"button_close", "button_1", "button_2", "image_attribute_0", "image_attribute_1", "text_hp_0",
      "text_hp_1", "text_def_0", "text_def_1"}},
    {57, {"button_close", "panel_view"}},
    {58, {"button_1", "text_1", "text_2", "text_button_1", "button_close"}},
    {59, {"text_1", "text_2", "text_3", "text_4", "panel_tap"}},
    {60, {"text_1", "text_2", "text_3", "text_4", "panel_tap"}},
    {61,
     {"root", "button_0", "button_1", "button_2", "button_left", "button_right", "checkbox_page_1",
      "checkbox_page_10", "text_deck", "panel_deck", "panel_shiplayout", "text_main", "image_element",
      "text_param"}},
    {62,
     {"root", "panel_character", "panel_ship", "image_character", "image_ship", "text_character", "text_ship",
      "text_alert"}},
    {63, {"root", "button_1", "checkbox_rec", "checkbox_comment"}},
    {64, {"button_1", "button_2", "button_close"}},
    {65, {"text_medal", "text_term"}},
    {68, {"button_close", "button_1", "button_2"}},
    {69, {"button_1", "button_close", "text_1", "text_2", "text_button_1"}},
};

// The kind a name stands for in every layout.
WidgetKind KindOf(const std::string& name) {
    // The order of these tests matters: a name is taken by the first one that fits. Three exact
    // names come before the prefixes that cover whole families of names.
    if (name == "root") return WidgetKind::Panel;
    // This must come before the plain "text_" test, which fits the same names. "text_edit_code"
    // stops here as a TextField, while "text_exp_0" falls through to LabelBMFont. Searching
    // backwards from position 0 can only match at the start, so it works as a prefix test.
    if (name.rfind("text_edit", 0) == 0) return WidgetKind::TextField;
    if (name == "scrollview") return WidgetKind::ScrollView;
    if (name == "scrollbar") return WidgetKind::Slider;
    if (name.rfind("text_", 0) == 0) return WidgetKind::LabelBMFont;
    if (name.rfind("button_", 0) == 0) return WidgetKind::Button;
    if (name.rfind("image_", 0) == 0) return WidgetKind::ImageView;
    if (name.rfind("panel_", 0) == 0) return WidgetKind::Panel;
    if (name.rfind("bar_", 0) == 0) return WidgetKind::LoadingBar;
    // Whatever fits nothing above is taken for a check box; in the table these are the names
    // starting with "checkbox_". A new family of names needs its own line above, or its widgets
    // will be expected to be check boxes.
    return WidgetKind::CheckBox;
}

// Gives each test a modal manager that sits in the running scene and reads only the built content.
// The search paths and the shared caches are global, so TearDown has to put them back for the
// tests that follow.
class DialogLayoutsTest : public engine_testing::SceneTest {
protected:
    // The base class goes first because scene() is used below. The old search paths are read
    // before they are replaced, and the new path is in place before the manager is created, so
    // whatever it loads comes from the built content.
    void SetUp() override {
        SceneTest::SetUp();
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mManager = CAppModalUIManager::create();
        scene()->addChild(mManager, CAppModalUI2::kZorderNormal);
    }
    // Undoes SetUp from the inside out: the manager leaves the scene and drops its last hold while
    // the engine is still up, then the paths and caches are reset, and the base class comes last.
    void TearDown() override {
        mManager->removeFromParentAndCleanup(true);
        mManager->release();  // the hold it takes on itself
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        // The reader and the caches are singletons. Emptying them keeps layouts, frames, textures
        // and shaders loaded here from answering a lookup in a later test, which could then pass
        // without its own files.
        eng::ui::GUIReader::purge();
        eng::SpriteFrameCache::instance().purge();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
        SceneTest::TearDown();
    }

    // The search paths as they were before SetUp, put back by TearDown.
    std::vector<std::string> mSaved;
    // Set anew for each test by SetUp. TearDown uses it without a null check, so it counts on
    // SetUp having got as far as creating it.
    CAppModalUIManager* mManager = nullptr;
};

TEST_F(DialogLayoutsTest, EveryDialogOpensWithTheWidgetsItsUsersLookUp) {
    // Stops here with one clear message when the content has not been built, instead of letting
    // the first dialog fail for a reason that is harder to read.
    ASSERT_TRUE(std::filesystem::exists(testing_support::BuiltContentDir() / "UI" / "dialog_notify.json"))
        << "the content build writes build/<preset>/content/UI";
    // Walks every type number from 0 up to kUITypeCount, so a newly added type is opened here even
    // before it has a row in the table.
    for (int type = 0; type < CAppModalUI2::kUITypeCount; ++type) {
        // A new capture for each dialog, so that an error is reported against the dialog that
        // logged it and does not carry over to the next.
        testing_support::LogCapture log;
        CAppModalUI2* dialog = mManager->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type),
                                                       CAppModalUI2::kZorderNormal, false, nullptr);
        ASSERT_NE(dialog, nullptr) << type;
        StepFrames(1);  // drawn once
        // The message shows the first captured line, which need not be the error itself. The check
        // for an empty list keeps the index valid, because the message is built from whatever was
        // captured.
        EXPECT_FALSE(log.HasErrors())
            << "dialog " << type << ": " << (log.GetLines().empty() ? "" : log.GetLines()[0]);
        // The layer has a root widget of its own, and the loaded layout hangs below it. The
        // children of that root are therefore the layout trees, not the single widgets of the
        // dialog.
        const std::vector<eng::ui::Widget*> trees =
            dialog->GetUILayer()->getRootWidget()->getWidgetChildren();
        // Type 0 opens as a dialog without any layout, so its layer must stay empty. The other
        // types must have exactly one tree.
        if (type == 0) {
            EXPECT_TRUE(trees.empty());
        } else {
            // This has to be an ASSERT, because the next line reads trees[0].
            ASSERT_EQ(trees.size(), 1u) << type;
            EXPECT_EQ(trees[0]->getName(), "root") << type;
        }
        // Types without a row, such as 5 and 8, are still opened, drawn and checked for their
        // root; only the lookup by name is left out.
        auto names = kLookedUp.find(type);
        if (names != kLookedUp.end()) {
            for (const char* name : names->second) {
                eng::ui::Widget* widget = dialog->GetWidgetByName(name);
                // A missing widget ends the whole test, since the kind check below would go
                // through a null pointer. A wrong kind is only noted, so one run can list several
                // of them.
                ASSERT_NE(widget, nullptr) << "dialog " << type << " lacks " << name;
                EXPECT_EQ(widget->getKind(), KindOf(name)) << "dialog " << type << ": " << name;
            }
        }
        // Each dialog is closed before the next one opens, so no two are up together and a widget
        // found by name belongs to the dialog under test. The count after the loop confirms that
        // nothing stayed behind.
        EXPECT_TRUE(mManager->DestroyModalUI(dialog));
    }
    EXPECT_EQ(mManager->Size(), 0u);
}

TEST_F(DialogLayoutsTest, LabelsDrawTheGamesJapaneseTexts) {
    CAppModalUI2* dialog =
        mManager->CreateModalUI(CAppModalUI2::kUINotify, CAppModalUI2::kZorderNormal, false, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The capture starts after the dialog is open, so only errors from setting the texts count
    // here. The second text also has a line break and a number passed along with it.
    testing_support::LogCapture log;
    dialog->SetLabelText(CAppModalUI2::kLabelTitle, "通信エラー");
    dialog->SetLabelText(CAppModalUI2::kLabel1, "秘宝石が足りません\n秘宝石所持数：", 3u);
    EXPECT_FALSE(log.HasErrors()) << (log.GetLines().empty() ? "" : log.GetLines()[0]);
    // A clean log alone would not show that the text was laid out. A width above zero does.
    EXPECT_GT(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->getContentSize().width, 0.0f);
}

TEST_F(DialogLayoutsTest, TheAtlasHoldsTheFramesCodeShowsByName) {
    // The atlas has to be loaded before the loop, because hasSpriteFrame asks the cache and not
    // the disk. Without it the frame checks would say nothing about single frames, hence the
    // ASSERT.
    ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile("UI/pack.plist"));
    for (const char* frame :
         {"smenu00.png", "smenu02.png", "que02.png", "it020.png", "it002.png", "cdura.png", "box00.png",
          "gch_scr_02.png", "res_rank04.png", "partnum_off.png", "zk10_part.png"}) {
        // A missing frame does not stop the loop, so one run names all that are absent.
        EXPECT_TRUE(eng::SpriteFrameCache::instance().hasSpriteFrame(frame)) << frame;
    }
    // These are looked up as files of their own and not as frames of the atlas, so they are
    // checked through the search path.
    EXPECT_TRUE(eng::FileUtils::instance()->isFileExist("UI/w4.png"));
    EXPECT_TRUE(eng::FileUtils::instance()->isFileExist("UI/font/font.fnt"));
    EXPECT_TRUE(eng::FileUtils::instance()->isFileExist(
        CAppModalUI2::GetTutorialTexturePath(CAppModalUI2::kTutorial00)));
}

// A button set dark (not bright) must look dark: every pictured button of every built layout, the ship
// layouts too, carries a disabled picture that loads and shows once it is dark.
TEST_F(DialogLayoutsTest, EveryPicturedButtonShowsItsDarkPictureWhenDark) {
    const std::filesystem::path root = testing_support::BuiltContentDir();
    std::vector<std::string> layouts;
    for (const char* dir : {"UI", "parts"}) {
        // The iterator does not go down into subfolders; only layouts lying directly in the two
        // folders are tested. The names are stored relative to the content folder, as in
        // "UI/dialog_notify.json", because the reader resolves them through the search path.
        for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
            if (entry.path().extension() == ".json")
                layouts.push_back(std::string(dir) + "/" + entry.path().filename().string());
        }
    }
    ASSERT_FALSE(layouts.empty());
    int buttons = 0;
    for (const std::string& layout : layouts) {
        testing_support::LogCapture log;
        eng::ui::Widget* tree = eng::ui::GUIReader::instance().widgetFromJsonFile(layout);
        ASSERT_NE(tree, nullptr) << layout;
        // Walks the tree with a list of widgets still to visit instead of recursion. It starts
        // with the root and ends when the list runs dry.
        std::vector<eng::ui::Widget*> open = {tree};
        while (!open.empty()) {
            eng::ui::Widget* widget = open.back();
            open.pop_back();
            // The children are queued before the widget itself is judged. If this came after the
            // `continue` below, everything under a widget that is not a pictured button would be
            // skipped.
            for (eng::ui::Widget* child : widget->getWidgetChildren()) open.push_back(child);
            auto* button = eng::ui::WidgetAs<eng::ui::Button>(widget);
            // Passes over other kinds of widget, and buttons without a normal picture, which have
            // nothing to swap when they go dark.
            if (!button || button->getNormalSource().path.empty()) continue;
            ++buttons;
            EXPECT_FALSE(button->getDisabledSource().path.empty()) << layout << ": " << button->getName();
            button->setBright(false);
            // Compares which renderer is on show, not just the stored path: a button that has a
            // disabled picture but keeps showing the normal one fails here. Setting it bright
            // again must bring the normal one back.
            EXPECT_EQ(button->getShownRenderer(), button->getDisabledRenderer())
                << layout << ": " << button->getName();
            button->setBright(true);
            EXPECT_EQ(button->getShownRenderer(), button->getNormalRenderer()) << layout;
        }
        EXPECT_FALSE(log.HasErrors()) << layout << ": " << (log.GetLines().empty() ? "" : log.GetLines()[0]);
    }
    // Without this count the test would also pass if no layout held a pictured button.
    EXPECT_GT(buttons, 0);
    // The trees were never added to the scene. Draining the pool lets go of what they left there
    // now, before TearDown empties the caches.
    eng::AutoreleasePool::current().drain();
}

}  // namespace
