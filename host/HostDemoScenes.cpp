/*
 * Runs a server action and then shows what it left in the player data. Each request key is bound
 * to its own instance of MakeDemoRequest, which builds a network scene for one action and names
 * kDemoHomeKey as the scene to follow. That screen reads CUserData once, as it is initialised, and
 * sends each summary line to both the log and the display, so data that arrives later does not
 * appear until the screen is made again.
 */
#include "HostDemoScenes.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/CSceneBase.h"
#include "app/CSceneFactory.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"

namespace host {
namespace {

// The summary's place and type, in the game's design units (1136 x 640, y upward).
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
constexpr float kMargin = 48.0f;
constexpr float kTitleFontSize = 34.0f;
constexpr float kFontSize = 26.0f;
// The fullest screen has 14 lines: title, player, bonuses, present count, nine presents and the
// "more" line. The first starts at 640 - 48 = 592 and the last at 592 - 13 * 38 = 98, still above
// the bottom edge. Raising kListedPresents or this height uses up that room.
constexpr float kLineHeight = 38.0f;
// Presents listed by name; the rest are counted (the screen holds about a dozen lines).
constexpr size_t kListedPresents = 9;
constexpr eng::Color4B kBackground(18, 38, 66, 255);
constexpr eng::Color3B kTitleColour(255, 214, 90);

// What the game holds from the server so far, one line each.
std::vector<std::string> DemoSummary() {
    std::vector<std::string> lines;
    const CUserData* data = TSingleton<CUserData>::mpInstance;
    // The container may not exist yet, and an empty id means that no player has been received;
    // either way the caller gets one line to show.
    if (!data || data->mStatus.mId.empty()) {
        lines.push_back("no player yet");
        return lines;
    }
    const tUserStatus& status = data->mStatus;
    lines.push_back("player " + status.mId + " \"" + status.mName + "\", level " +
                    std::to_string(status.mLevel) + ", money " + std::to_string(status.mMoney) + ", cards " +
                    std::to_string(status.mCardNum) + "/" + std::to_string(status.mCardMax));
    const std::vector<tUserLoginBonusOne>& bonuses = data->mLoginBonus.mBonusList;
    if (!bonuses.empty()) {
        // All bonuses share one line, so their number does not push the presents down. Three of
        // item "a" on consecutive day 2 add " a x3 (day 2 in a row)".
        std::string line = "log-in bonus:";
        for (const tUserLoginBonusOne& bonus : bonuses) {
            line += " " + bonus.mBonusId + " x" + std::to_string(bonus.mNum) + " (day " +
                    std::to_string(bonus.mDay) +
                    (bonus.mType == tUserLoginBonusOne::kConsecutive ? " in a row)" : " in all)");
        }
        lines.push_back(line);
    }
    const std::vector<tPresentDataOne>& presents = data->mPresentList;
    lines.push_back(presents.empty() ? std::string("present list: empty")
                                     : "present list: " + std::to_string(presents.size()) +
                                           (presents.size() == 1 ? " present" : " presents"));
    for (size_t i = 0; i < presents.size() && i < kListedPresents; ++i) {
        const tPresentDataOne& present = presents[i];
        lines.push_back("  " + present.mItemId + " x" + std::to_string(present.mNum) +
                        (present.mText.empty() ? std::string() : "  " + present.mText));
    }
    // With 12 presents, nine are listed and this adds "and 3 more". The test also keeps the
    // unsigned subtraction from wrapping.
    if (presents.size() > kListedPresents)
        lines.push_back("  and " + std::to_string(presents.size() - kListedPresents) + " more");
    return lines;
}

// The screen the request scenes go on to: what the game got, as text (and in the log), so that a
// screenshot of the last frame tells how the demo went.
class CHostDemoScreen : public CSceneBase {
public:
    bool Initialize(eng::Ref*) override {
        addChild(eng::LayerColor::create(kBackground, kDesignWidth, kDesignHeight));
        // y is the top edge of the next line; AddLine takes it by reference and moves it down.
        float y = kDesignHeight - kMargin;
        AddLine("brivel-host request demo", kTitleFontSize, kTitleColour, y);
        for (const std::string& line : DemoSummary()) {
            // The line goes in as an argument, not as the format, because names and texts from the
            // server may hold a percent sign.
            eng::LogTagged(eng::LogLevel::Info, "host", "host_home: %s", line.c_str());
            AddLine(line, kFontSize, eng::Color3B(255, 255, 255), y);
        }
        return true;
    }

private:
    void AddLine(const std::string& text, float size, const eng::Color3B& colour, float& y) {
        eng::LabelTTF* label = eng::LabelTTF::create(text, "", size);
        // Anchored at its top left corner, so the text hangs below y whatever its font size.
        label->setAnchorPoint(eng::Point(0.0f, 1.0f));
        label->setPosition(kMargin, y);
        label->setColor(colour);
        addChild(label);
        y -= kLineHeight;
    }
};

// The action is a template parameter because a factory function receives only a key and an object;
// each instance is thus a plain function that fits SceneFactoryFunction.
template <CNetworkManager::nAction kAction>
CSceneBase* MakeDemoRequest(const char* key, eng::Ref*) {
    auto* scene = new CNetworkSceneBase();
    // The action and the next key are set ahead of initEx, so they are already in place while it
    // runs.
    scene->SetAction(kAction);
    scene->SetNextKey(kDemoHomeKey);
    if (!scene->initEx(key)) {
        // On failure the reference from new is dropped at once. On success autorelease passes it
        // to the pool instead, so the caller must retain the scene to keep it.
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// A key that is already registered keeps its factory. The records are static and held by pointer,
// so their addresses stay fixed for the process while the list grows.
void Ensure(const char* key, SceneFactoryFunction factory) {
    static std::deque<std::unique_ptr<CSceneFactoryMethod>> records;
    if (CSceneFactory::Find(key) == nullptr)
        records.push_back(std::make_unique<CSceneFactoryMethod>(key, factory));
}

}  // namespace

void RegisterDemoScenes() {
    Ensure(kDemoHomeKey, &CSceneFactory::Make<CHostDemoScreen>);
    Ensure("host_startup_t", &MakeDemoRequest<CNetworkManager::kStartUp>);
    Ensure("host_login_t", &MakeDemoRequest<CNetworkManager::kUserLogin>);
    Ensure("host_present_t", &MakeDemoRequest<CNetworkManager::kPresent>);
}

}  // namespace host
