// A running scene with the search path on the built content, for the battle display's panels.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <algorithm>

#include "data/CResourceData.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIText.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace battle_testing {

// The text of a bitmap-font label, or "" when it is missing.
inline std::string TextOf(eng::ui::Widget* widget) {
    auto* label = dynamic_cast<eng::ui::LabelBMFont*>(widget);
    return label ? label->getStringValue() : std::string();
}

// Replaces a master table of `data` by the rows of a JSON array.
inline void LoadRows(CResourceData& data, eMasterTable table, const std::string& rows) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table), "{\"sorted\": false, \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(data.LoadTable(table, std::move(bytes), image.size()));
}

class BattleDisplayTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    }
    void TearDown() override {
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
        eng::SpriteFrameCache::instance().purge();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
        SceneTest::TearDown();
    }
    // Runs frames for `seconds`.
    static void Run(float seconds) { StepFrames(int(seconds * 60.0f + 0.5f)); }

    std::vector<std::string> mSaved;
};

}  // namespace battle_testing
