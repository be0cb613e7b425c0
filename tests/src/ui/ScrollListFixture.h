// A test scene on the real scene stack that hosts one GUI layer, and a fixture that boots the app with
// the built content, the list sounds and a folder of overriding layouts searched first; a delegate that
// records what the list reports, gestures in design coordinates and the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIScrollView.h"
#include "support/TestApp.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUIScrollButtonList.h"

namespace list_testing {

class CPlainScene : public CSceneBase {};

// Hosts one GUI layer for the list under test.
class CListHostScene : public CSceneBase {
public:
    static constexpr const char* kKey = "u1_list_host";
    bool Initialize(eng::Ref* param) override {
        mLayer = eng::ui::TouchGroup::create();
        addChild(mLayer);
        return true;
    }
    eng::ui::TouchGroup* mLayer = nullptr;
};

// Records every scroll-list report, and the sounds played before it.
class CRecordingDelegate : public CUIDelegate {
public:
    void callbackMenu(const char* command) override { menu.push_back(command); }
    void callbackScrollButtonList(const char* command, int tag) override {
        reports.emplace_back(command, tag);
        soundsBefore.push_back(eng::AudioEngine::instance().getRecord().size());
    }
    std::vector<std::string> menu;
    std::vector<std::pair<std::string, int>> reports;
    std::vector<size_t> soundsBefore;
};

class ScrollListTest : public ::testing::Test {
protected:
    static constexpr int kFinger = 1;

    void SetUp() override {
        using testing_support::TestApp;
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlainScene>);
        TestApp::EnsureScene(CListHostScene::kKey, &CSceneFactory::Make<CListHostScene>);
        for (const char* sound : {CUIScrollButtonList::kSoundSelect, CUIScrollButtonList::kSoundCancel}) {
            std::filesystem::create_directories((mSounds.GetPath() / sound).parent_path());
            std::ofstream(mSounds.File(sound)) << "mp3";
        }
        mApp = std::make_unique<TestApp>(Options());
        eng::FileUtils::instance()->setSearchPaths({mOverrides.GetPath().string(),
                                                    testing_support::BuiltContentDir().string(),
                                                    mSounds.GetPath().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        CSceneManager::mpInstance->_State(CListHostScene::kKey, nullptr, true);
        mApp->StepFrames(1);
        mHost = dynamic_cast<CListHostScene*>(CSceneManager::mpInstance->SearchScene(CListHostScene::kKey));
        ASSERT_NE(mHost, nullptr);
        ASSERT_NE(mHost->mLayer, nullptr);
    }
    void TearDown() override {
        for (CUIScrollButtonList* list : mLists) {
            list->Terminate();
            list->release();
        }
        mLists.clear();
        eng::AutoreleasePool::current().drain();
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
    }
    virtual testing_support::TestApp::Options Options() const { return {}; }

    // A list on the host's layer, kept until the test ends.
    template <class List = CUIScrollButtonList>
    List* Make(CUIScrollButtonList::nListType type, CUIDelegate* delegate) {
        List* list = List::create(mHost->mLayer, delegate, type);
        if (list) {
            list->retain();
            mLists.push_back(list);
        }
        return list;
    }

    // Writes a copy of a built list layout, each `from` name renamed to `to`, where it is found first.
    void OverrideLayout(CUIScrollButtonList::nListType type,
                        const std::vector<std::pair<std::string, std::string>>& renames) {
        const std::string file = CUIScrollButtonList::LayoutFile(type);
        std::ifstream in(testing_support::BuiltContentDir() / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << file;
        for (const auto& [from, to] : renames) {
            const std::string key = "\"name\": \"" + from + "\"";
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, key.size(), "\"name\": \"" + to + "\"");
        }
        std::filesystem::create_directories((mOverrides.GetPath() / file).parent_path());
        std::ofstream(mOverrides.File(file)) << text;
        // Next to the copy, the atlas and pictures the layout names.
        const std::filesystem::path dir = (mOverrides.GetPath() / file).parent_path();
        for (const auto& entry :
             std::filesystem::directory_iterator(testing_support::BuiltContentDir() / "UI")) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".png" || ext == ".plist" || ext == ".fnt") {
                std::error_code exists;  // a second override finds them there already
                std::filesystem::create_symlink(entry.path(), dir / entry.path().filename(), exists);
            }
        }
    }

    // The centre of a widget in design coordinates.
    static eng::Point Centre(const eng::ui::Widget* widget) {
        const eng::Size size = widget->getSize();
        return widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f));
    }
    void Tap(const eng::Point& at) {
        eng::TouchDispatcher::instance().touchBegan(kFinger, at);
        mApp->StepFrames(1);
        eng::TouchDispatcher::instance().touchEnded(kFinger, at);
        mApp->StepFrames(1);
    }
    void LongTap(const eng::Point& at, int frames) {
        eng::TouchDispatcher::instance().touchBegan(kFinger, at);
        mApp->StepFrames(frames);
        eng::TouchDispatcher::instance().touchEnded(kFinger, at);
        mApp->StepFrames(1);
    }
    // Moves one stretch a frame, lifts, and lets the view settle.
    void Drag(const eng::Point& from, const eng::Point& to, int frames, eng::ui::ScrollView* view) {
        eng::TouchDispatcher::instance().touchBegan(kFinger, from);
        for (int i = 1; i <= frames; ++i) {
            mApp->StepFrames(1);
            eng::TouchDispatcher::instance().touchMoved(kFinger, from + (to - from) * (float(i) / frames));
        }
        eng::TouchDispatcher::instance().touchEnded(kFinger, to);
        mApp->StepUntil([view] { return !view->isAutoScrolling() && !view->isBouncing(); }, 600);
        mApp->StepFrames(1);
    }
    // The effects played since the last take.
    static std::vector<std::string> TakeSounds() {
        std::vector<std::string> played;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect) played.push_back(event.file);
        }
        eng::AudioEngine::instance().clearRecord();
        return played;
    }

    testing_support::TempDir mSounds;
    testing_support::TempDir mOverrides;
    std::unique_ptr<testing_support::TestApp> mApp;
    CListHostScene* mHost = nullptr;
    std::vector<CUIScrollButtonList*> mLists;
};

}  // namespace list_testing
