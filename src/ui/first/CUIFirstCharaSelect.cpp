/*
 * Lets the player pick the first captain by tapping a floating picture, while a navigator window
 * speaks. Initialize fills mButtons, then adds the pulsing shadows, the pictures and the
 * navigator; buttons, pictures and character numbers share one index, which the button's tag
 * carries to the touch listener. A touch swaps the picture's float for a bounce, and its end
 * stores the number in the player data and reports to the delegate. The owner has to call Update
 * for the navigator to run, and ReInitialize sets all pictures floating again.
 */
#include "ui/first/CUIFirstCharaSelect.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppSound.h"
#include "data/CUserData.h"
#include "effect/CCExtraAction.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUINavigator.h"

namespace {

constexpr const char* kLogTag = "CUIFirstCharaSelect";

// Forces a tag into the valid character numbers, so -1 becomes 0 and anything too large becomes
// the last one.
unsigned Capped(int chara) {
    return static_cast<unsigned>(std::clamp(chara, 0, CUIFirstCharaSelect::kCharaNum - 1));
}

}  // namespace

// Indexed by nNaviMessage, so the order here must follow that enumeration.
const char* const CUIFirstCharaSelect::kNaviMessages[kNaviMessageNum] = {
    "ブリベル：\n　世界に散らばる不思議な財宝をめぐる\n　大冒険へ旅立ちましょう！\n　さっそく、キャプテンを選ぶのです！",
    "ブリベル：\n　３人の中から\n　いっしょに旅立つキャプテンを\n　タップしてください！",
    "ブリベル：\n　私をタップするのではなく\n　ほかの方をタップしてください！\n",
    "ブリベル：\n　どのキャプテンも\n　たよりになる仲間ですよ！\n　さあ、選んでください！",
};

CUIFirstCharaSelect* CUIFirstCharaSelect::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIFirstCharaSelect();
    if (!panel->Initialize(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIFirstCharaSelect::~CUIFirstCharaSelect() {
    Terminate();
}

bool CUIFirstCharaSelect::Initialize(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mLayer = layer;
    mDelegate = delegate;
    eng::ui::Widget* root = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!root) return false;
    for (int n = 0; n < kCharaNum; ++n) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(kButtonNames[n]));
        if (!button) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no button %s, left out", kLayoutFile, kButtonNames[n]);
            continue;
        }
        button->setEnabled(true);
        button->setTouchEnabled(true);
        // The button's own image is made invisible and serves as the touch area; the picture to be
        // seen is the child that CreateCharaImage adds.
        button->setOpacity(0);
        button->addTouchEventListener(this,
                                      eng::ui::TouchEventSelector(&CUIFirstCharaSelect::CallbackCharaButtonListener));
        mButtons[n] = button;
    }
    CreateShadow();
    // Needs mButtons filled, since each picture takes its size and place from its button.
    CreateCharaImage();
    CreateNavi();
    return true;
}

void CUIFirstCharaSelect::CreateShadow() {
    eng::ui::Widget* root = GetWidget();
    for (int n = 0; n < kCharaNum; ++n) {
        eng::ui::Widget* shadow = root ? root->getChildByName(kShadowNames[n]) : nullptr;
        mShadows[n] = shadow;
        if (!shadow) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no shadow %s, left out", kShadowNames[n]);
            continue;
        }
        // Shrinks or grows to kShadowScaleLow and back to full size for ever; one round takes
        // twice kShadowSeconds.
        shadow->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(kShadowSeconds, kShadowScaleLow),
                                   eng::ScaleTo::create(kShadowSeconds, 1.0f)})));
    }
}

void CUIFirstCharaSelect::CreateCharaImage() {
    for (int n = 0; n < kCharaNum; ++n) {
        eng::ui::Button* button = mButtons[n];
        if (!button) continue;
        char path[64];
        std::snprintf(path, sizeof path, kCharaPictureFormat, kFirstCharaId[n]);
        auto* image = eng::ui::ImageView::create();
        // Makes the picture keep the size set next instead of taking that of its texture, so it
        // fills the button whatever the file's dimensions.
        image->ignoreContentAdaptWithSize(false);
        image->setSize(button->getSize());
        if (!image->loadTexture(path)) eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s cannot be shown", path);
        // Child positions count from the button's lower left corner, so half its size is the
        // middle: a button of 200 by 300 gives (100, 150).
        image->setPosition(eng::Point(button->getSize().width / 2.0f, button->getSize().height / 2.0f));
        button->addChild(image);
        button->setTag(n);
        // Must be stored before CharaStandbyAnime, which finds the picture through mImages.
        mImages[n] = image;
        CharaStandbyAnime(static_cast<unsigned>(n));
    }
}

void CUIFirstCharaSelect::CreateNavi() {
    eng::ui::Widget* root = GetWidget();
    eng::ui::Widget* window = root ? root->getChildByName(kWindowName) : nullptr;
    // The window gets this panel as its listener and reports back through callbackNavi. Without a
    // window mNavi may stay null, and the panel then works without messages.
    mNavi = CUINavigatorWindow::createWithWidget(window, this);
    if (mNavi) mNavi->retain();
}

void CUIFirstCharaSelect::Update(float dt) {
    CWidgetBase::Update(dt);
    if (mNavi) mNavi->Update(dt);
}

void CUIFirstCharaSelect::ReInitialize() {
    // A finished choice leaves its picture without the float, so coming back to the page starts
    // all of them afresh.
    for (int n = 0; n < kCharaNum; ++n) CharaStandbyAnime(static_cast<unsigned>(n));
}

void CUIFirstCharaSelect::StartNavi(nNaviMessage message) {
    if (mNavi && message >= 0 && message < kNaviMessageNum) mNavi->SetMessage(kNaviMessages[message], true);
}

// Steps to the next message and from the last back to the first, whatever `command` says. The
// counter is separate from StartNavi: a message started from outside does not move it.
void CUIFirstCharaSelect::callbackNavi(const char* command) {
    mNaviCounter = (mNaviCounter + 1) % kNaviMessageNum;
    StartNavi(static_cast<nNaviMessage>(mNaviCounter));
}

void CUIFirstCharaSelect::CharaStandbyAnime(unsigned chara) {
    eng::ui::ImageView* image = mImages[std::min<unsigned>(chara, kCharaNum - 1)];
    eng::ui::Button* button = mButtons[std::min<unsigned>(chara, kCharaNum - 1)];
    if (!image || !button) return;
    // A bounce may have been cut off halfway, so scale and position are both put back before the
    // float begins.
    image->stopAllActions();
    image->setScale(1.0f);
    // The float is around the picture's place in the middle of its button.
    const eng::Point home(button->getSize().width / 2.0f, button->getSize().height / 2.0f);
    image->setPosition(home);
    // Both targets are absolute, so the float does not drift. The first leg covers kFloatHeight
    // from the middle, each later one twice that in the same time, so the first rise is at half
    // speed.
    image->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveTo::create(kFloatSeconds, home + eng::Point(0.0f, kFloatHeight)),
                               eng::MoveTo::create(kFloatSeconds, home + eng::Point(0.0f, -kFloatHeight))})));
}

void CUIFirstCharaSelect::CharaPushAnime(unsigned chara) {
    eng::ui::ImageView* image = mImages[std::min<unsigned>(chara, kCharaNum - 1)];
    if (!image) return;
    // The float is stopped first, so that it does not run against the bounce.
    image->stopAllActions();
    image->runAction(CCBoundTo::create(kPushSeconds, kPushCount, kPushAmplitude));
}

void CUIFirstCharaSelect::CallbackCharaButtonListener(eng::Ref* sender, eng::ui::TouchEventType type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return;
    const unsigned chara = Capped(button->getTag());
    switch (type) {
        case eng::ui::TouchEventType::Began:
            CAppSound::PlaySE(kSoundSelect, false);
            CharaPushAnime(chara);
            break;
        case eng::ui::TouchEventType::Ended:
            // Stored before the delegate is told, so that whatever it starts can already read the
            // choice.
            if (CUserData* user = TSingleton<CUserData>::mpInstance) user->mStatus.mFirstCharaNo = static_cast<int32_t>(chara);
            if (mDelegate) mDelegate->callbackMenu(kWordOK);
            break;
        case eng::ui::TouchEventType::Canceled:
            // A touch that is called off chooses nothing; the picture just goes back to floating.
            CharaStandbyAnime(chara);
            break;
        case eng::ui::TouchEventType::Moved:
            break;
    }
}

void CUIFirstCharaSelect::Terminate() {
    if (mNavi) {
        mNavi->Terminate();
        mNavi->release();
        // Cleared so that the destructor's own call finds nothing left to release.
        mNavi = nullptr;
    }
}
