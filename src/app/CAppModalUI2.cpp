/*
 * Runs a modal dialog made of a back window, a holder with the loaded widget layer, and a front
 * window. SetModalUI or SetEmptyModalUI builds the layer and sets the touch priorities, then
 * SetScaleEmerge shows it and may scale it in. The front window is on during a scale animation and
 * is switched off by CompleteScaleEmerge. Close only raises a flag, and the next update removes
 * the layer. The remaining methods find widgets by fixed names in the current layer and mostly do
 * nothing when the layer or widget is absent.
 */
#include "app/CAppModalUI2.h"

#include "app/CAppModalUIManager.h"
#include "app/CAppModalWindow.h"
#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "effect/CCExtraAction.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"

namespace {

// Indexed by the dialog type, so the order must follow the enum. If the enum grows without a new
// entry here, the last slots are null and LayoutFile reports them like an unknown type.
const char* const kLayoutFiles[CAppModalUI2::kUITypeCount] = {
    "",
    "UI/back.json",
    "UI/dialog_character.json",
    "UI/dialog_devicecode.json",
    "UI/dialog_devicechange.json",
    "UI/dialog_download.json",
    "UI/dialog_iconbutton1.json",
    "UI/dialog_iconbutton2.json",
    "UI/dialog_iconbutton3.json",
    "UI/dialog_input.json",
    "UI/dialog_noiconbutton1.json",
    "UI/dialog_noiconbutton2.json",
    "UI/dialog_noiconbutton3.json",
    "UI/dialog_scrollnobutton.json",
    "UI/dialog_notify.json",
    "UI/dialog_verify.json",
    "UI/dialog_parts.json",
    "UI/dialog_quest.json",
    "UI/dialog_compose.json",
    "UI/dialog_powerup.json",
    "UI/dialog_evolve.json",
    "UI/dialog_sale.json",
    "UI/dialog_gacha.json",
    "UI/dialog_collect.json",
    "UI/dialog_age.json",
    "UI/dialog_tutorial.json",
    "UI/dialog_list_icontext1.json",
    "UI/dialog_list_icontext2.json",
    "UI/dialog_buildup.json",
    "UI/globalmenu.json",
    "UI/menu_etc.json",
    "UI/menu_gacha.json",
    "UI/menu_option.json",
    "UI/menu_ship.json",
    "UI/status.json",
    "UI/battle_help.json",
    "UI/battle_continue.json",
    "UI/battle_menu.json",
    "UI/battle_reward.json",
    "UI/battle_reward_2.json",
    "UI/battle_rewardlist.json",
    "UI/battle_skill.json",
    "UI/battle_tips.json",
    "UI/dialog_present.json",
    "UI/dialog_scrollbutton1.json",
    "UI/dialog_friend.json",
    "UI/dialog_friend_button2.json",
    "UI/dialog_searchid.json",
    "UI/dialog_friend_request.json",
    "UI/loading.json",
    "UI/dialog_terms.json",
    "UI/dialog_hero.json",
    "UI/dialog_name.json",
    "UI/dialog_intro.json",
    "UI/dialog_saveparts.json",
    "UI/dialog_sns.json",
    "UI/dialog_buyparts.json",
    "UI/webview.json",
    "UI/battle_levelup.json",
    "UI/dialog_bonus_2.json",
    "UI/dialog_bonus_3.json",
    "UI/dialog_shipdeck.json",
    "UI/dialog_quest_2.json",
    "UI/dialog_movie_rec.json",
    "UI/dialog_movie_post.json",
    "UI/dialog_battle_medal.json",
    "UI/dialog_battle_reward.json",
    "UI/dialog_battle_scout.json",
    "UI/dialog_movie_view.json",
    "UI/dialog_battle_result.json",
};

const char* const kButtonNames[CAppModalUI2::kButtonKindCount] = {
    "button_close", "button_1", "button_2", "button_3", "button_all", "button_clear", "button_get"};
// Parallel to kButtonNames; a null entry marks a button without a caption, which SetButtonText
// skips.
const char* const kButtonCaptions[CAppModalUI2::kButtonKindCount] = {
    nullptr, "text_button_1", "text_button_2", "text_button_3", nullptr, nullptr, nullptr};
const char* const kLabelNames[CAppModalUI2::kLabelKindCount] = {"text_title", "text_1", "text_lv_0",
                                                                "text_lv_1",  "text_2", "text_caution"};
const char* const kCommonTextures[CAppModalUI2::kCommonTextureCount] = {"smenu00.png", "smenu02.png",
                                                                        "que02.png", "it020.png"};
constexpr const char* kTutorialTexture = "UI/tutorial/tuto00.png";
constexpr const char* kRootName = "root";
constexpr const char* kIconName = "button_icon";
// The holder scales from its centre.
const eng::Point kCentre(0.5f, 0.5f);

CAppModalUIManager* Manager() {
    // May be null; the callers then show the dialog directly.
    return TSingleton<CAppModalUIManager>::mpInstance;
}

void LoadState(eng::ui::Button* button, const char* normal, const char* pressed, const char* disabled,
               eng::ui::TextureResType type) {
    if (!button) return;
    // A null name leaves the texture of that state as it was.
    if (normal) button->loadTextureNormal(normal, type);
    if (pressed) button->loadTexturePressed(pressed, type);
    if (disabled) button->loadTextureDisabled(disabled, type);
}

}  // namespace

const char* CAppModalUI2::LayoutFile(int type) {
    // Null means an invalid type, while "" means a valid type without a layout; CreateLayout logs
    // only the first.
    if (type < 0 || type >= kUITypeCount) return nullptr;
    return kLayoutFiles[type];
}

const char* CAppModalUI2::GetButtonName(eButtonKind kind) {
    return kind >= 0 && kind < kButtonKindCount ? kButtonNames[kind] : nullptr;
}

const char* CAppModalUI2::GetLabelName(eLabelKind kind) {
    return kind >= 0 && kind < kLabelKindCount ? kLabelNames[kind] : nullptr;
}

const char* CAppModalUI2::GetCommonTextureName(eCommonTexture texture) {
    return texture >= 0 && texture < kCommonTextureCount ? kCommonTextures[texture] : nullptr;
}

const char* CAppModalUI2::GetTutorialTexturePath(eTutorialTexture texture) {
    // Each value of the argument gives the same path.
    return kTutorialTexture;
}

CAppModalUI2* CAppModalUI2::create() {
    auto* dialog = new CAppModalUI2;
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool CAppModalUI2::init() {
    // A second init fails here instead of adding another set of windows.
    if (mBackWindow || !eng::Node::init()) return false;
    mHolder = eng::Layer::create();
    mHolder->setAnchorPoint(kCentre);
    mBackWindow = CAppModalWindow::create();
    mFrontWindow = CAppModalWindow::create();
    for (CAppModalWindow* window : {mBackWindow, mFrontWindow}) {
        window->setModalPriority(kPriorityInitial);
        // Both windows start hidden and without touch, so a dialog that has been created but not
        // shown blocks nothing.
        window->IsTouch(false);
        window->setVisible(false);
    }
    // The holder is added between the two windows, which puts the dialog's content in front of one
    // and behind the other.
    addChild(mBackWindow);
    addChild(mHolder);
    addChild(mFrontWindow);
    scheduleUpdate();
    return true;
}

void CAppModalUI2::update(float dt) {
    // The layer is torn down here, in the frame update, and not inside the button handler that
    // called Close, whose widget belongs to that layer.
    if (!mCloseRequest) return;
    RemoveModalUI();
    mCloseRequest = 0;
}

void CAppModalUI2::CreateUI() {
    mUILayer = eng::ui::TouchGroup::create();
    // A provisional priority; SetModalUI and SetEmptyModalUI set the final one once the z order is
    // known.
    mUILayer->setTouchPriority(kPriorityInitial);
}

void CAppModalUI2::CreateLayout(eModalWindowUIType type) {
    if (!mUILayer) CreateUI();
    const char* file = LayoutFile(type);
    if (!file) {
        eng::LogError("CAppModalUI2: no dialog layout %d", static_cast<int>(type));
        return;
    }
    // A type without a layout leaves the layer empty and is not an error.
    if (!*file) return;
    if (eng::ui::Widget* tree = CAppTool::pWidget(file, kLayoutAlignCenter)) mUILayer->addWidget(tree);
}

// Remove an earlier layer with RemoveModalUI before calling this again: CreateUI overwrites
// mUILayer, and removal only reaches the layer stored there.
void CAppModalUI2::SetModalUI(eModalWindowUIType type, eZorderType z, bool emerge,
                              eng::FiniteTimeAction* follow) {
    // At zero speed the scale-in is dropped, so SetScaleEmerge shows the dialog at once.
    mEmerge = emerge && !CAppSpeed::IsSpeedZero();
    CreateUI();
    CreateLayout(type);
    mHolder->addChild(mUILayer);
    setZOrder(z);
    const int priority = z == kZorderTopmost ? kPriorityTopmost : kPriorityNormal;
    mUILayer->setTouchPriority(priority);
    // Both windows get a value one above the layer's, which keeps them apart from the dialog's own
    // widgets.
    mBackWindow->setModalPriority(priority + 1);
    mFrontWindow->setModalPriority(priority + 1);
    mLayoutType = type;
}

void CAppModalUI2::SetEmptyModalUI(eZorderType z) {
    // An empty dialog never scales in through SetScaleEmerge; the caller fills the layer itself.
    mEmerge = 0;
    CreateUI();
    mHolder->addChild(mUILayer);
    setZOrder(z);
    const int priority = z == kZorderTopmost ? kPriorityTopmost : kPriorityNormal;
    mUILayer->setTouchPriority(priority);
    mBackWindow->setModalPriority(priority + 1);
    mFrontWindow->setModalPriority(priority + 1);
    mLayoutType = kUIEmpty;
}

void CAppModalUI2::addTouchPrioriry(unsigned n) {
    mStackValue = n;
    const int shift = static_cast<int>(n);
    // Shifts from the current value, so repeated calls add up. With the layer at p, the back
    // window at p + 1 and n = 10, the results are p - 9 for the back window, p - 10 for the layer
    // and p - 11 for the front window.
    mBackWindow->setModalPriority(mBackWindow->getTouchPriority() - shift);
    // Without a layer only the back window moves, as the front window's value is derived from the
    // layer's.
    if (mUILayer) {
        mUILayer->setTouchPriority(mUILayer->getTouchPriority() - shift);
        mFrontWindow->setModalPriority(mUILayer->getTouchPriority() - 1);
    }
}

void CAppModalUI2::setModalTouch(bool on) {
    mBackWindow->IsTouch(on);
}

void CAppModalUI2::Show(bool visible, bool buttons) {
    if (mUILayer) {
        mUILayer->setVisible(visible);
        mUILayer->setTouchEnabled(visible);
        // With `buttons` false the widgets keep their own touch flags, so a button disabled
        // earlier stays disabled when the dialog is shown again.
        if (buttons) CAppUIUtil::TouchEnableAllChildren(mUILayer->getWidgetByName(kRootName), visible);
    }
    mHolder->setVisible(visible);
    mHolder->setTouchEnabled(visible);
    mBackWindow->setVisible(visible);
    mBackWindow->IsTouch(visible);
}

bool CAppModalUI2::IsShow() const {
    // The back window serves as the visible state because Show and RemoveModalUI always switch it
    // together with the layer.
    return mUILayer && mBackWindow->isVisible();
}

void CAppModalUI2::RemoveModalUI() {
    // Makes a repeated removal harmless, for instance a direct call followed by a pending Close.
    if (!mUILayer) return;
    mUILayer->setVisible(false);
    mUILayer->setTouchEnabled(false);
    mHolder->removeChild(mUILayer, true);
    // The front window is included because a removal during a scale would otherwise leave it on:
    // CompleteScaleEmerge returns early once the layer is gone.
    for (CAppModalWindow* window : {mBackWindow, mFrontWindow}) {
        window->setVisible(false);
        window->IsTouch(false);
    }
    mUILayer = nullptr;
}

void CAppModalUI2::RemoveModalUI(eng::ui::TouchGroup* layer) {
    // Removes only the current layer; a pointer to an earlier one is compared but not used, so it
    // cannot close a newer dialog.
    if (layer && layer == mUILayer) RemoveModalUI();
}

void CAppModalUI2::Close(eng::Ref* sender) {
    mCloseRequest = 1;
}

void CAppModalUI2::CloseAndScenePop(eng::Ref* sender) {
    mCloseRequest = 1;
    // The scene pop is requested at once, while the dialog's layer waits for the next update.
    if (CSceneManager* scenes = TSingleton<CSceneManager>::mpInstance) scenes->_PopStable(nullptr);
}

void CAppModalUI2::SetFrontAnimating(bool on) {
    // Visibility and touch change together, and IsScalingAnime relies on the touch flag to tell
    // whether an animation is running.
    mFrontWindow->setVisible(on);
    mFrontWindow->IsTouch(on);
}

void CAppModalUI2::RunScale(float from, float to, eng::FiniteTimeAction* follow) {
    SetFrontAnimating(true);
    mHolder->setScale(from);
    // Also drops the unfinished completion and `follow` of an earlier animation, so they cannot
    // fire in the middle of this one.
    mHolder->stopAllActions();
    eng::FiniteTimeAction* scale = eng::ScaleTo::create(kScaleSeconds, to);
    // A lambda, not a member call: the dialog must not keep itself alive through its own animation.
    eng::FiniteTimeAction* complete = eng::CallFunc::create([this] { CompleteScaleEmerge(); });
    // `follow` comes last, so the front window is already off and the dialog shown when it starts.
    // A null `follow` is left out of the list.
    eng::Sequence* sequence =
        follow ? eng::Sequence::create({scale, complete, follow}) : eng::Sequence::create({scale, complete});
    mHolder->runAction(sequence);
}

void CAppModalUI2::SetScaleEmerge(eng::FiniteTimeAction* follow) {
    // The dialog is made visible before the scale starts, since the animation itself changes only
    // the holder's size.
    if (CAppModalUIManager* manager = Manager()) {
        manager->show(this, true, false);
    } else {
        Show(true, false);
    }
    // Without a scale-in the holder keeps its current scale and `follow` is not run, so callers
    // must not depend on it here.
    if (!mEmerge) {
        SetFrontAnimating(false);
        return;
    }
    RunScale(0.0f, 1.0f, follow);
}

void CAppModalUI2::CompleteScaleEmerge() {
    // The layer may have been removed while the scale was running; showing the dialog then would
    // bring back a back window with no content.
    if (!mUILayer) return;
    SetFrontAnimating(false);
    if (CAppModalUIManager* manager = Manager()) {
        manager->show(this, true, false);
    } else {
        Show(true, false);
    }
    // The scale-in is used up: another SetScaleEmerge shows the dialog directly until SetModalUI
    // asks for it again.
    mEmerge = 0;
}

void CAppModalUI2::Anime_In(eng::FiniteTimeAction* follow) {
    RunScale(0.0f, 1.0f, follow);
}

void CAppModalUI2::Anime_Out(eng::FiniteTimeAction* follow) {
    // Ends through CompleteScaleEmerge as well, so the layer still exists at scale 0 afterwards.
    // Removing it is left to `follow` or the caller.
    RunScale(1.0f, 0.0f, follow);
}

void CAppModalUI2::Anime_Shake(eng::FiniteTimeAction* follow) {
    // Unlike RunScale, this does not turn on the front window, so a shake alone does not count as
    // scaling for IsScalingAnime.
    mHolder->stopAllActions();
    eng::FiniteTimeAction* shake =
        CCShakeRandTo::create(kShakeSeconds, eng::Point(kShakeAmplitude, kShakeAmplitude));
    mHolder->runAction(follow ? eng::Sequence::create({shake, follow}) : static_cast<eng::Action*>(shake));
}

bool CAppModalUI2::IsScalingAnime() const {
    return mFrontWindow->isTouchEnabled();
}

eng::ui::Widget* CAppModalUI2::GetWidgetByName(const char* name) const {
    // Accepts a null name because GetButtonName and GetLabelName return null for a kind out of
    // range; the lookup then yields null instead of failing.
    return mUILayer && name ? mUILayer->getWidgetByName(name) : nullptr;
}

eng::ui::Button* CAppModalUI2::GetButtonInstance(eButtonKind kind) const {
    return eng::ui::WidgetAs<eng::ui::Button>(GetWidgetByName(GetButtonName(kind)));
}

eng::ui::LabelBMFont* CAppModalUI2::GetLabelInstance(eLabelKind kind) const {
    return eng::ui::WidgetAs<eng::ui::LabelBMFont>(GetWidgetByName(GetLabelName(kind)));
}

void CAppModalUI2::SetReleaseDelegate(eButtonKind kind, eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (eng::ui::Button* button = GetButtonInstance(kind)) button->addReleaseEvent(target, handler);
}

void CAppModalUI2::SetReleaseDelegate(const char* name, eng::Ref* target, eng::SEL_CallFuncO handler) {
    // Works for any named widget, whereas the overload taking a kind needs a button.
    if (eng::ui::Widget* widget = GetWidgetByName(name)) widget->addReleaseEvent(target, handler);
}

void CAppModalUI2::SetReleaseDelegate(eButtonKind kind, eng::SEL_CallFuncO handler) {
    CAppUIUtil::SetReleaseDelegate(mUILayer, GetButtonName(kind), handler);
}

void CAppModalUI2::SetButtonEnable(eButtonKind kind, bool enabled) {
    if (eng::ui::Button* button = GetButtonInstance(kind)) button->setEnabled(enabled);
}

void CAppModalUI2::SetButtonTouchEnable(eButtonKind kind, bool enabled) {
    if (eng::ui::Button* button = GetButtonInstance(kind)) button->setTouchEnabled(enabled);
}

bool CAppModalUI2::IsButtonActive(eButtonKind kind) const {
    eng::ui::Button* button = GetButtonInstance(kind);
    // Active refers to the bright look, which is separate from the touch flag that
    // IsButtonTouchEnable reads.
    return button && button->isBright();
}

bool CAppModalUI2::IsButtonTouchEnable(eButtonKind kind) const {
    eng::ui::Button* button = GetButtonInstance(kind);
    return button && button->isTouchEnabled();
}

void CAppModalUI2::SetButtonBright(eButtonKind kind, bool bright) {
    CAppUIUtil::SetButtonBright(GetButtonInstance(kind), bright);
}

void CAppModalUI2::SetLabelText(eLabelKind kind, const char* text) {
    CAppUIUtil::SetText(GetLabelInstance(kind), text);
}

void CAppModalUI2::SetLabelText(eLabelKind kind, const char* text, unsigned n) {
    CAppUIUtil::SetText(GetLabelInstance(kind), text, n);
}

void CAppModalUI2::SetLabelVisible(eLabelKind kind, bool visible) {
    if (eng::ui::LabelBMFont* label = GetLabelInstance(kind)) label->setVisible(visible);
}

void CAppModalUI2::SetLabelScale(eLabelKind kind, float scale) {
    if (eng::ui::LabelBMFont* label = GetLabelInstance(kind)) label->setScale(scale);
}

void CAppModalUI2::SetButtonText(eButtonKind kind, const char* text) {
    // The kind indexes the caption table directly, so it must be range-checked first.
    if (kind < 0 || kind >= kButtonKindCount || !kButtonCaptions[kind]) return;
    CAppUIUtil::SetText(mUILayer, kButtonCaptions[kind], text);
}

void CAppModalUI2::SetButtonTextrue(eButtonKind kind, const char* normal, const char* pressed,
                                    const char* disabled) {
    // The names are loaded as local texture files; the PList variant passes them as sprite-sheet
    // frames.
    LoadState(GetButtonInstance(kind), normal, pressed, disabled, eng::ui::TextureResType::Local);
}

void CAppModalUI2::SetButtonTextrueWithPList(eButtonKind kind, const char* normal, const char* pressed,
                                             const char* disabled) {
    LoadState(GetButtonInstance(kind), normal, pressed, disabled, eng::ui::TextureResType::Plist);
}

void CAppModalUI2::SetIconTextrue(const char* frame) {
    // A common texture out of range arrives here as null and leaves the icon unchanged.
    if (!frame) return;
    eng::ui::Button* icon = eng::ui::WidgetAs<eng::ui::Button>(GetWidgetByName(kIconName));
    // One frame serves all three states, so the icon looks the same when pressed or disabled.
    LoadState(icon, frame, frame, frame, eng::ui::TextureResType::Plist);
}

void CAppModalUI2::SetIconTextrue(eCommonTexture texture) {
    SetIconTextrue(GetCommonTextureName(texture));
}

void CAppModalUI2::SetImageViewTextrue(const char* name, eTutorialTexture texture) {
    if (auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(GetWidgetByName(name))) {
        image->loadTexture(GetTutorialTexturePath(texture), eng::ui::TextureResType::Local);
    }
}
