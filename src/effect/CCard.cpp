/*
 * Shows one game card as a group of buttons: the picture, icons stacked on its top left corner and
 * one icon at its bottom right. The create functions narrow down from an owned record to a card id
 * to a master record and end in initFromCardParam, whose BuildButtons makes the children that the
 * other methods use. Icon positions derive from the picture's size and scale, so SetCardPosition
 * runs again after a resize or a change of view. The card switches between a small picture and
 * large detail art, which is loaded on demand and later dropped from the texture cache. Taps go to
 * the delegate, and a long tap it does not handle opens the detail scene.
 */
#include "effect/CCard.h"

#include <cstdio>

#include "app/CSceneManager.h"
#include "data/CResourceData.h"
#include "data/CTextureCacheManager.h"
#include "data/ResourceName.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCardDelegate.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"
#include "menu/card/CMenuCharactorDetail.h"

// Indexed by the card's LineIcon() and appended to "Card/", so 5 gives "Card/Bullet/tm035.png".
// Entry 0 only fills the place of "no line": BuildButtons looks up indexes above 0.
const char* const gBulletLine[6] = {
    "", "tms_000.png", "tms_001.png", "tms_002.png", "tms_003.png", "Bullet/tm035.png"};

const eng::Color3B CCard::kGray(100, 100, 100);
const eng::Color3B CCard::kWhite(255, 255, 255);

namespace {

constexpr const char* kCardFolder = "Card/";
constexpr const char* kLargeSuffix = "_L.png";
// Anchor of the corner icons. Placed on the card's top left corner, a 40 by 40 icon sticks out 10
// to the left and 10 above and covers the card with the rest.
const eng::Point kCornerAnchor(0.25f, 0.75f);
const eng::Point kCentre(0.5f, 0.5f);
const eng::Color3B kBlack(0, 0, 0);

std::string Format(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

void SetButtonOpacity(eng::ui::Button* button, uint8_t opacity) {
    if (button != nullptr) button->setOpacity(opacity);
}

}  // namespace

CCard* CCard::create(tUserCardOne* userCard, bool isBullet, bool isAsync) {
    return eng::MakeInitialized<CCard>([&](CCard* card) { return card->init(userCard, isBullet, isAsync); });
}

CCard* CCard::createFromCardId(const char* cardId, unsigned level, bool isNew, bool isBullet, bool isAsync) {
    return eng::MakeInitialized<CCard>(
        [&](CCard* card) { return card->initFromCardId(cardId, level, isNew, isBullet, isAsync); });
}

CCard* CCard::createFromCardParam(const tCardParam* param, unsigned level, bool isNew, bool isBullet,
                                  bool isAsync) {
    return eng::MakeInitialized<CCard>(
        [&](CCard* card) { return card->initFromCardParam(param, level, isNew, isBullet, isAsync); });
}

CCard::~CCard() {
    ReleaseCache();
}

bool CCard::init(tUserCardOne* userCard, bool isBullet, bool isAsync) {
    if (userCard == nullptr) return false;
    // Set before the shared initialisation and read again later: GetLevel and IsNew ask the record
    // itself, so a level gained after creation shows without rebuilding the card.
    mUserCard = userCard;
    return initFromCardId(userCard->mCardId.c_str(), static_cast<unsigned>(userCard->mLevel),
                          userCard->mIsNew, isBullet, isAsync);
}

bool CCard::initFromCardId(const char* cardId, unsigned level, bool isNew, bool isBullet, bool isAsync) {
    const tCardParam* param = cardId != nullptr ? tCardParam::Find(cardId) : nullptr;
    if (param == nullptr) {
        eng::LogError("CCard: no card record \"%s\"", cardId != nullptr ? cardId : "");
        return false;
    }
    return initFromCardParam(param, level, isNew, isBullet, isAsync);
}

bool CCard::initFromCardParam(const tCardParam* param, unsigned level, bool isNew, bool isBullet,
                              bool isAsync) {
    if (!eng::ui::Widget::init() || param == nullptr) return false;
    // These three must be set before BuildButtons, which reads them to choose the pictures and the
    // loading path.
    mParam = param;
    mIsBullet = isBullet;
    mIsAsync = isAsync;
    BuildButtons();
    mIsDetails = 0;
    setVisibles(true, true, true);
    setTouchEnabled(false);
    // Has to follow setVisibles, which switches touch on for whatever it shows. A new card
    // therefore starts visible but deaf to taps until its owner enables them.
    setTouchEnables(false, false, false);
    setName(kWidgetName);
    SetCardPosition(eng::Point(0.0f, 0.0f));
    mLevel = level;
    mIsNew = isNew;
    return true;
}

// Element 3 gives "Card/zk03_L.png"; RarePath follows the same two-digit pattern.
std::string CCard::ElementPath() const {
    return Format("Card/zk%02d_L.png", static_cast<int>(mParam->Element()));
}

// The name comes from data, so it is checked before it becomes part of a path. A missing or
// rejected name gives an empty path.
std::string CCard::BulletPath() const {
    const char* name = mParam->BulletPicture();
    return name != nullptr && IsSafeResourceName(name, "CCard bullet")
               ? std::string(kCardFolder) + "Bullet/" + name + ".png"
               : std::string();
}

std::string CCard::RarePath() const {
    return Format("Card/ra%02d_L.png", static_cast<int>(mParam->Rare()));
}

// Carries the button's tint over the change of picture, so a greyed card stays grey when its art
// arrives or its view changes.
void CCard::LoadPicture(eng::ui::Button* button, const std::string& path) {
    if (button == nullptr) return;
    const eng::Color3B tint = button->getColor();
    button->loadTextures(path, path, "");
    button->setColor(tint);
}

// Stretches the picture to the given size, each axis on its own, so proportions may change: a 200
// by 300 picture fitted to 100 by 100 gets scales 0.5 and 0.33. An axis without a size, as before
// a picture is loaded, keeps its scale instead of dividing by zero.
void CCard::SetScales(eng::ui::Button* button, float width, float height) {
    if (button == nullptr) return;
    const eng::Size picture = button->getSize();
    if (picture.width > 0.0f) button->setScaleX(width / picture.width);
    if (picture.height > 0.0f) button->setScaleY(height / picture.height);
}

// The picture is loaded before scaling because SetScales needs its size. The caller adds the
// button to the card.
eng::ui::Button* CCard::MakeIcon(const std::string& path, float width, float height) {
    eng::ui::Button* button = eng::ui::Button::create();
    LoadPicture(button, path);
    button->setAnchorPoint(kCornerAnchor);
    SetScales(button, width * mIconScale, height * mIconScale);
    return button;
}

void CCard::BuildButtons() {
    const char* picture = mParam->Picture();
    const std::string name = picture != nullptr ? picture : "";
    // The name is master data: a name that would leave the card folder loads nothing.
    mTexPath = IsSafeResourceName(name, "CCard") ? kCardFolder + name : std::string();
    // Builds the detail art's path by replacing the extension: "Card/abc.png" becomes
    // "Card/abc_L.png". Only a dot after the last slash counts as the start of an extension;
    // without one the suffix is simply appended. An empty path stays empty, which ToDetails and
    // ReleaseCache take as "no detail art".
    const size_t dot = mTexPath.rfind('.');
    const size_t slash = mTexPath.rfind('/');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    mLargeTexPath =
        mTexPath.empty() ? std::string() : (hasDot ? mTexPath.substr(0, dot) : mTexPath) + kLargeSuffix;

    mCardButton = eng::ui::Button::create();
    // An asynchronous card shows just the loading picture here. Its own art is requested when
    // someone calls setLoadingTex(false).
    if (mIsAsync) {
        setLoadingTex(true);
    } else if (!mTexPath.empty()) {
        if (CTextureCacheManager* cache = CTextureCacheManager::mpInstance) cache->LoadTex(mTexPath);
        LoadPicture(mCardButton, mTexPath);
    }
    addChild(mCardButton);

    // In bullet mode the bullet picture takes this corner, and the element icon moves to the rare
    // button's place below.
    mAttrButton = MakeIcon(mIsBullet ? BulletPath() : ElementPath(), kIconSide, kIconSide);
    addChild(mAttrButton);

    const int line = mParam->LineIcon();
    if (line > 0 && line < static_cast<int>(sizeof(gBulletLine) / sizeof(gBulletLine[0]))) {
        mPathButton = MakeIcon(std::string(kCardFolder) + gBulletLine[line], kIconSide, kIconSide);
        mPathButton->setVisible(false);
        addChild(mPathButton);
    }
    if (mIsBullet) {
        if (mPathButton != nullptr) {
            mPathButton->setVisible(true);
            mPathButton->runAction(eng::Repeat::create(eng::Blink::create(kBlinkSeconds, 1), kBlinkRepeats));
        }
        // Exists in bullet mode only and stays hidden until SetUse(false).
        mCrossButton = MakeIcon(kCrossPicture, kIconSide, kIconSide);
        mCrossButton->setVisible(false);
        addChild(mCrossButton);
        mRareButton = MakeIcon(ElementPath(), kIconSide, kIconSide);
    } else {
        mRareButton = MakeIcon(RarePath(), kRareWidth, kRareHeight);
    }
    addChild(mRareButton);
    mRareParam =
        CResourceData::Instance() != nullptr ? CResourceData::Instance()->pRare(mParam->Rare()) : nullptr;
}

unsigned CCard::GetLevel() const {
    return mUserCard != nullptr ? static_cast<unsigned>(mUserCard->mLevel) : mLevel;
}

bool CCard::IsNew() const {
    return mUserCard != nullptr ? mUserCard->mIsNew : mIsNew;
}

unsigned CCard::GetMaxLevel() const {
    return mRareParam != nullptr ? mRareParam->MaxLevel() : 0;
}

// The null test matters: without rarity data GetMaxLevel returns 0, and any level would then count
// as the maximum.
bool CCard::IsLevelMax() const {
    return mRareParam != nullptr && GetLevel() >= GetMaxLevel();
}

// Puts the card's anchor at p and hangs the icons on its corners. The half sizes run from the
// anchor to the right and top edges and are mirrored to the other two, which fits a centred
// anchor. A 200 by 300 picture at scale 0.5, centred on (0, 0), has half sizes 50 and 75: corner
// icons go to (-50, 75), the rare icon to (50, -75). Call it again after changing the picture,
// scale or anchor, since nothing updates the icons by itself.
void CCard::SetCardPosition(const eng::Point& p) {
    if (mCardButton == nullptr) return;
    mCardButton->setPosition(p);
    const eng::Size picture = mCardButton->getSize();
    const eng::Point anchor = mCardButton->getAnchorPoint();
    const float halfW = picture.width * (1.0f - anchor.x) * mCardButton->getScaleX();
    const float halfH = picture.height * (1.0f - anchor.y) * mCardButton->getScaleY();
    const eng::Point topLeft(p.x - halfW, p.y + halfH);
    for (eng::ui::Button* icon : {mAttrButton, mPathButton, mIsBullet ? mCrossButton : nullptr}) {
        if (icon != nullptr) icon->setPosition(topLeft);
    }
    if (mRareButton != nullptr) {
        // Replaces the anchor given by MakeIcon, so that the icon's bottom right corner meets the
        // card's and it stays inside.
        mRareButton->setAnchorPoint(eng::Point(1.0f, 0.0f));
        mRareButton->setPosition(eng::Point(p.x + halfW, p.y - halfH));
    }
}

void CCard::SetReductionCardSize(const eng::Size& size) {
    SetScales(mCardButton, size.width, size.height);
    // Read after the card was scaled. Icons follow the X scale alone, so they keep their
    // proportions even when the card is stretched: a 200 wide picture fitted to 100 gives icons at
    // half size. The value is kept for later icon changes.
    mIconScale = mCardButton->getScaleX();
    SetScales(mAttrButton, kIconSide * mIconScale, kIconSide * mIconScale);
    SetScales(mPathButton, kIconSide * mIconScale, kIconSide * mIconScale);
    if (mIsBullet) {
        SetScales(mRareButton, kIconSide * mIconScale, kIconSide * mIconScale);
    } else {
        SetScales(mRareButton, kRareWidth * mIconScale, kRareHeight * mIconScale);
    }
    SetCardPosition(mCardButton->getPosition());
}

void CCard::ChangeToDetails() {
    if (mIsDetails != 0) return;
    mIsDetails = 1;
    ToDetails();
}

void CCard::ToDetails() {
    if (mLargeTexPath.empty()) return;
    eng::TextureCache& textures = eng::TextureCache::instance();
    if (textures.textureForKey(mLargeTexPath) != nullptr) {
        ShowDetails();
        return;
    }
    ShowDetailsPlaceholder();
    if (mDetailsLoading) return;
    mDetailsLoading = true;
    textures.addImageAsync(mLargeTexPath, this, static_cast<eng::SEL_CallFuncO>(&CCard::OnDetailsLoaded));
}

void CCard::OnDetailsLoaded(eng::Ref* texture) {
    // ToReduction clears the flag to cancel. Its own ReleaseCache ran before this texture arrived,
    // so the texture must be released here.
    if (!mDetailsLoading) {
        // Back in the list view meanwhile: the picture is not wanted any more.
        ReleaseCache();
        return;
    }
    // Cleared before the failure test, so a later ToDetails can try again; after a failure the
    // stretched picture stays.
    mDetailsLoading = false;
    if (texture == nullptr) {
        eng::LogError("CCard: detail art \"%s\" did not load", mLargeTexPath.c_str());
        return;
    }
    ShowDetails();
}

void CCard::ShowDetails() {
    // Uniform scales replace the separate X and Y scales that the placeholder may have left on the
    // card.
    for (eng::ui::Button* button : {mCardButton, mAttrButton, mPathButton, mRareButton}) {
        if (button != nullptr) button->setScale(mDetailsScale);
    }
    LoadPicture(mCardButton, mLargeTexPath);
    mCardButton->setAnchorPoint(kCentre);
    mDetailsShown = true;
    SetCardPosition(mCardButton->getPosition());
}

void CCard::ShowDetailsPlaceholder() {
    SetScales(mCardButton, kDetailsSide * mDetailsScale, kDetailsSide * mDetailsScale);
    for (eng::ui::Button* button : {mAttrButton, mPathButton, mRareButton}) {
        if (button != nullptr) button->setScale(mIconScale);
    }
    SetCardPosition(mCardButton->getPosition());
}

void CCard::ToReduction() {
    // Tells a load still under way that its result is no longer wanted; see OnDetailsLoaded.
    mDetailsLoading = false;
    if (!mTexPath.empty()) eng::TextureCache::instance().addImage(mTexPath);
    // Returns the picture to its natural size, not to a size set earlier with
    // SetReductionCardSize.
    mCardButton->setScale(1.0f);
    LoadPicture(mCardButton, mTexPath);
    mCardButton->setAnchorPoint(kCentre);
    mDetailsShown = false;
    SetCardPosition(mCardButton->getPosition());
    SetScales(mAttrButton, kIconSide * mIconScale, kIconSide * mIconScale);
    if (mIsBullet) {
        SetScales(mRareButton, kIconSide * mIconScale, kIconSide * mIconScale);
    } else {
        SetScales(mRareButton, kRareWidth * mIconScale, kRareHeight * mIconScale);
    }
    // Comes last, once the button has gone back to the small picture.
    ReleaseCache();
}

// The texture cache is shared and keyed by path, so this also drops the entry for another card
// with the same art; the next ToDetails then loads it afresh.
void CCard::ReleaseCache() {
    if (!mLargeTexPath.empty()) eng::TextureCache::instance().removeTextureForKey(mLargeTexPath);
}

// Does nothing on a card created without isAsync. True shows the loading picture; false requests
// the real art, or loads it directly when there is no cache manager.
void CCard::setLoadingTex(bool loading) {
    if (!mIsAsync || mCardButton == nullptr) return;
    if (loading) {
        LoadPicture(mCardButton, kLoadingPicture);
        return;
    }
    if (mTexPath.empty()) return;
    if (CTextureCacheManager* cache = CTextureCacheManager::mpInstance) {
        cache->LoadTexAsync(mTexPath, this, static_cast<eng::SEL_CallFuncO>(&CCard::OnArtLoaded));
    } else {
        LoadPicture(mCardButton, mTexPath);
    }
}

void CCard::OnArtLoaded(eng::Ref* texture) {
    // A failed picture leaves the loading picture in place.
    if (texture == nullptr || mCardButton == nullptr) return;
    LoadPicture(mCardButton, mTexPath);
}

// Element and bullet share one button, so its picture is swapped and fitted again, as the new one
// may differ in size. The line has its own button; a card without one shows an empty corner in
// that mode. The mode is remembered for setVisibles.
void CCard::SetLeftTopIcon(int mode) {
    mLeftTopIcon = mode;
    if (mode == kLeftTopElement || mode == kLeftTopBullet) {
        LoadPicture(mAttrButton, mode == kLeftTopElement ? ElementPath() : BulletPath());
        SetScales(mAttrButton, kIconSide * mIconScale, kIconSide * mIconScale);
        mAttrButton->setVisible(true);
        if (mPathButton != nullptr) mPathButton->setVisible(false);
    } else if (mode == kLeftTopLine) {
        mAttrButton->setVisible(false);
        if (mPathButton != nullptr) mPathButton->setVisible(true);
    }
}

void CCard::SetUse(bool usable) {
    const eng::Color3B& tint = usable ? kWhite : kBlack;
    mAttrButton->setColor(tint);
    if (mPathButton != nullptr) mPathButton->setColor(tint);
    if (mCrossButton != nullptr) mCrossButton->setVisible(!usable);
}

// Also overwrites the tint SetUse gave the corner icons, so the later of the two calls wins.
void CCard::setColor(const eng::Color3B& color) {
    eng::ui::Widget::setColor(color);
    // The card draws nothing itself and our widgets pass no colour down: its buttons take it, so that a
    // greyed card looks grey.
    for (eng::ui::Button* button : {mCardButton, mAttrButton, mPathButton, mCrossButton, mRareButton}) {
        if (button != nullptr) button->setColor(color);
    }
}

void CCard::setOpacity(uint8_t opacity) {
    eng::ui::Widget::setOpacity(opacity);
    SetButtonOpacity(mCardButton, opacity);
    SetButtonOpacity(mAttrButton, opacity);
    if (mIsBullet) SetButtonOpacity(mPathButton, opacity);
    SetButtonOpacity(mRareButton, opacity);
}

void CCard::setTags(int card, int attr, int rare, int path) {
    mCardButton->setTag(card);
    mAttrButton->setTag(attr);
    mRareButton->setTag(rare);
    if (mPathButton != nullptr) mPathButton->setTag(path);
}

// Bullet cards show both corner icons together; others change only the icon chosen by
// SetLeftTopIcon, so the hidden one does not reappear. Touch follows visibility through
// setTouchEnables, so a caller that wants a visible card without touch must switch it off
// afterwards.
void CCard::setVisibles(bool card, bool icons, bool rare) {
    mCardButton->setVisible(card);
    if (mIsBullet) {
        mAttrButton->setVisible(icons);
        if (mPathButton != nullptr) mPathButton->setVisible(icons);
    } else if (mLeftTopIcon == kLeftTopElement) {
        mAttrButton->setVisible(icons);
    } else if (mLeftTopIcon == kLeftTopLine) {
        if (mPathButton != nullptr) mPathButton->setVisible(icons);
    }
    mRareButton->setVisible(rare);
    setTouchEnables(card, icons, rare);
}

// Passes the card's own handlers each time, even when switching off. Callers with other handlers
// should use the single setters after this call.
void CCard::setTouchEnables(bool card, bool icons, bool rare) {
    const auto release = static_cast<eng::SEL_CallFuncO>(&CCard::touchEvent);
    const auto longTap = static_cast<eng::SEL_CallFuncO>(&CCard::longTapEvent);
    setCardTouchEnables(card, release);
    setCardLongTapEnable(card, longTap);
    setAttrTouchEnables(icons, release);
    setAttrLongTapEnable(icons, longTap);
    setPathTouchEnables(icons, release);
    setPathLongTapEnable(icons, longTap);
    setRareTouchEnables(rare, release);
    setRareLongTapEnable(rare, longTap);
}

// A null button is accepted because a card may lack the line icon.
void CCard::SetTouch(eng::ui::Button* button, bool on, eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (button == nullptr) return;
    button->setTouchEnabled(on);
    button->addReleaseEvent(target, handler);
}

void CCard::SetLongTap(eng::ui::Button* button, bool on, eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (button == nullptr) return;
    button->setLongTapEnabled(on);
    button->setLongTapThreshold(kLongTapSeconds);
    button->addLongTapEvent(target, handler);
}

void CCard::setCardTouchEnables(bool on, eng::SEL_CallFuncO handler) {
    SetTouch(mCardButton, on, this, handler);
}

void CCard::setAttrTouchEnables(bool on, eng::SEL_CallFuncO handler) {
    SetTouch(mAttrButton, on, this, handler);
}

void CCard::setRareTouchEnables(bool on, eng::SEL_CallFuncO handler) {
    SetTouch(mRareButton, on, this, handler);
}

void CCard::setPathTouchEnables(bool on, eng::SEL_CallFuncO handler) {
    SetTouch(mPathButton, on, this, handler);
}

// The handler is called on the receiver, so it must be a method of the receiver's class; a null
// receiver means the card itself.
void CCard::setCardLongTapEnable(bool on, eng::SEL_CallFuncO handler, eng::Ref* receiver) {
    SetLongTap(mCardButton, on, receiver != nullptr ? receiver : this, handler);
}

void CCard::setAttrLongTapEnable(bool on, eng::SEL_CallFuncO handler) {
    SetLongTap(mAttrButton, on, this, handler);
}

void CCard::setRareLongTapEnable(bool on, eng::SEL_CallFuncO handler) {
    SetLongTap(mRareButton, on, this, handler);
}

void CCard::setPathLongTapEnable(bool on, eng::SEL_CallFuncO handler) {
    SetLongTap(mPathButton, on, this, handler);
}

// Shared by the buttons: the delegate learns which card was tapped, not which part of it.
void CCard::touchEvent(eng::Ref*) {
    if (mDelegate != nullptr) mDelegate->callbackReleaseCCard(this);
}

void CCard::longTapEvent(eng::Ref*) {
    // A delegate that returns true has dealt with the tap. With false, or with no delegate, the
    // detail scene opens: an owned card hands over its record and current level, another card the
    // levels stored in the card itself.
    if (mDelegate != nullptr && mDelegate->callbackLongTapCCard(this)) return;
    CMenuCharactorDetail::CDetailData* data =
        mUserCard != nullptr
            ? CMenuCharactorDetail::CDetailData::create(
                  mUserCard->mCardId, static_cast<uint32_t>(mUserCard->mLevel), mUserCard, true, mIsNew, 1, 1)
            : CMenuCharactorDetail::CDetailData::create(mParam->Id() != nullptr ? mParam->Id() : "", mLevel,
                                                        nullptr, true, mIsNew, mSkillLevel, mPassiveLevel);
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(CMenuCharactorDetail::kSceneKey, data, true);
}
