/*
 * Shows one ship part either as a small list picture or as large pictures laid under it. init
 * derives the texture paths and creates the list image; the ShowLarge calls then add the large
 * pictures as tagged children, at once when cached or through an asynchronous load. Each
 * completion checks mShowState to decide whether its picture is still wanted. The two loaded flags
 * decide when the list picture, which serves as placeholder, can be hidden.
 */
#include "effect/CPart.h"

#include <cstdio>

#include "app/CSceneManager.h"
#include "data/CFileUtilEx.h"
#include "data/CTextureCacheManager.h"
#include "data/ResourceName.h"
#include "data/tPartsParam.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"

namespace {

// The format must hold exactly one %s. A result longer than 511 characters is cut off.
std::string PartPath(const char* format, const std::string& picture) {
    char path[512];
    std::snprintf(path, sizeof(path), format, picture.c_str());
    return path;
}

void LoadThroughWidgetCache(eng::ui::ImageView* image, const std::string& path) {
    // The cache manager gets the path first when one exists; without it the image view loads the
    // path by itself.
    if (CTextureCacheManager* cache = CTextureCacheManager::mpInstance) cache->LoadTex(path);
    image->loadTexture(path);
}

}  // namespace

CPart* CPart::create(const char* partsId) {
    return eng::MakeInitialized<CPart>([&](CPart* part) { return part->init(partsId); });
}

CPart* CPart::create(const tInitData& data) {
    return eng::MakeInitialized<CPart>([&](CPart* part) { return part->init(data); });
}

CPart::~CPart() {
    removeChildByTag(kTagShave);
    removeChildByTag(kTagNonShave);
    // The path is empty when the part has no usable picture name, and then there is no key to
    // remove.
    if (!mNonShaveTexPath.empty()) eng::TextureCache::instance().removeTextureForKey(mNonShaveTexPath);
}

bool CPart::init(const char* partsId) {
    tInitData data;
    data.mPartsId = partsId;
    return init(data);
}

bool CPart::init(const tInitData& data) {
    if (!eng::ui::Widget::init()) return false;
    // The async flag has to be stored before SetLoadingTex below, which reads it to choose how to
    // load.
    mIsAsync = data.mIsAsync;
    mListSize = data.mListSize;
    mLargeSize = data.mLargeSize;
    mParam = data.mPartsId != nullptr ? tPartsParam::Find(data.mPartsId) : nullptr;
    const char* picture = mParam != nullptr ? mParam->Picture() : nullptr;
    // A missing or rejected name leaves the three paths empty, which the loading methods take as
    // nothing to load. A name such as pt0001 gives parts/pt0001_list.png, parts/pt0001.png and
    // parts/pt0001_r.png.
    if (picture != nullptr && IsSafeResourceName(picture, "CPart")) {
        mListTexPath = PartPath("parts/%s_list.png", picture);
        mShaveTexPath = PartPath("parts/%s.png", picture);
        mNonShaveTexPath = PartPath("parts/%s_r.png", picture);
    }
    mListImage = eng::ui::ImageView::create();
    // An async widget starts with the loading picture, and its list picture is requested by a
    // later SetLoadingTex(false). A synchronous one loads the list picture right here.
    SetLoadingTex(mIsAsync);
    mListImage->setAnchorPoint(eng::Point(0.5f, 0.5f));
    mListImage->setTag(kTagList);
    // Hidden until one of the Show methods turns it on.
    mListImage->setVisible(false);
    addChild(mListImage, -kTagList, kTagList);
    mShowState = kShowList;
    mIsShaveLoaded = false;
    mIsNonShaveLoaded = false;
    setName(kWidgetName);
    return true;
}

void CPart::SetLoadingTex(bool loading) {
    if (mListImage == nullptr) return;
    // Recorded before any load starts, because CompleteLoadSmallTexture drops a result that
    // arrives while this is false.
    mIsListWanted = !loading;
    if (loading) {
        LoadThroughWidgetCache(mListImage, kLoadingPicture);
        return;
    }
    if (mListTexPath.empty()) return;
    CTextureCacheManager* cache = CTextureCacheManager::mpInstance;
    // Without a cache manager even an async widget falls back to the synchronous load.
    if (mIsAsync && cache != nullptr) {
        cache->LoadTexAsync(mListTexPath, this,
                            static_cast<eng::SEL_CallFuncO>(&CPart::CompleteLoadSmallTexture));
    } else {
        LoadThroughWidgetCache(mListImage, mListTexPath);
    }
}

void CPart::CompleteLoadSmallTexture(eng::Ref* texture) {
    // A load that arrives after the loading picture was asked for again (a list row scrolled back out of
    // view) must not replace it.
    if (texture == nullptr || mListImage == nullptr || !mIsListWanted) return;
    // The texture argument serves as the sign of success; the picture itself is set by path. It
    // can differ in size from the loading picture, hence the new fitting.
    mListImage->loadTexture(mListTexPath);
    FittingScale(mListSize, kTagList);
}

// The side that sticks out of the box by more pixels sets the scale. A 200x100 picture in a 100x80
// box exceeds it by 100 and 20, so the width decides: 100 / 200 = 0.5, shown as 100x50. When
// neither side sticks out, the scale is left as it was.
void CPart::FittingScale(const eng::Size& size, int tag) {
    auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(dynamic_cast<eng::ui::Widget*>(getChildByTag(tag)));
    if (image == nullptr) return;
    const eng::Size picture = image->getSize();
    const float dw = picture.width - size.width;
    const float dh = picture.height - size.height;
    if (dw > 0.0f && dh <= dw) {
        image->setScale(size.width / picture.width);
    } else if (dh > 0.0f && dw <= dh) {
        image->setScale(size.height / picture.height);
    }
}

void CPart::CreateSprite(const std::string& path, int tag) {
    eng::ui::ImageView* image = eng::ui::ImageView::create();
    image->loadTexture(path);
    addChild(image, -tag, tag);
    // Relies on the caller having set mShowState and mLargeSize before the picture is created.
    if (mShowState == kShowLargeFitted) FittingScale(mLargeSize, tag);
}

void CPart::RemoveSprite(const std::string& path, int tag) {
    removeChildByTag(tag);
    if (!path.empty()) eng::TextureCache::instance().removeTextureForKey(path);
}

void CPart::ShaveCreate(eng::Texture2D* texture, int tag) {
    // A null texture means that the load failed, and no child is added.
    if (texture == nullptr) return;
    CreateSprite(tag == kTagShave ? mShaveTexPath : mNonShaveTexPath, tag);
}

// Waits for both flags, so the placeholder does not vanish while one large picture is still on its
// way.
void CPart::HideListWhenLoaded() {
    if (mIsShaveLoaded && mIsNonShaveLoaded) mListImage->setVisible(false);
}

void CPart::setLoadingTexture(bool withNonShave) {
    eng::TextureCache& textures = eng::TextureCache::instance();
    // Each flag starts as true and drops just when a load has to be waited for. A picture that is
    // missing or not requested thus counts as done and does not hold up the placeholder.
    mIsShaveLoaded = true;
    if (!mShaveTexPath.empty()) {
        if (textures.textureForKey(mShaveTexPath) != nullptr) {
            CreateSprite(mShaveTexPath, kTagShave);
        } else {
            // Lowered before the request, so that a completion running inside the call would not
            // have its result overwritten.
            mIsShaveLoaded = false;
            textures.addImageAsync(mShaveTexPath, this,
                                   static_cast<eng::SEL_CallFuncO>(&CPart::CompleteLoadShaveTexture));
        }
    }
    mIsNonShaveLoaded = true;
    if (withNonShave && !mNonShaveTexPath.empty() && CFileUtilEx::IsFileExist(mNonShaveTexPath.c_str())) {
        if (textures.textureForKey(mNonShaveTexPath) != nullptr) {
            CreateSprite(mNonShaveTexPath, kTagNonShave);
        } else {
            mIsNonShaveLoaded = false;
            textures.addImageAsync(mNonShaveTexPath, this,
                                   static_cast<eng::SEL_CallFuncO>(&CPart::CompleteLoadNonShaveTexture));
        }
    }
    // Covers the case where no load was started, since no completion will come to hide the list
    // picture.
    HideListWhenLoaded();
}

void CPart::CompleteLoadShaveTexture(eng::Ref* texture) {
    CompleteLarge(texture, kTagShave);
}

void CPart::CompleteLoadNonShaveTexture(eng::Ref* texture) {
    CompleteLarge(texture, kTagNonShave);
}

void CPart::CompleteLarge(eng::Ref* texture, int tag) {
    const std::string& path = tag == kTagShave ? mShaveTexPath : mNonShaveTexPath;
    // Back in the list view, or out of its list: the picture is not wanted any more.
    if (mShowState == kShowList || getParent() == nullptr) {
        // Also takes the texture that has just arrived out of the cache, where it would otherwise
        // stay for a picture nobody shows.
        RemoveSprite(path, tag);
        return;
    }
    (tag == kTagShave ? mIsShaveLoaded : mIsNonShaveLoaded) = true;
    // Switching to large, back and to large again can request the same picture twice; the second
    // completion finds the child and adds no duplicate.
    if (getChildByTag(tag) == nullptr) ShaveCreate(static_cast<eng::Texture2D*>(texture), tag);
    HideListWhenLoaded();
}

void CPart::ShowLarge(bool withNonShave) {
    setVisible(true);
    mShowState = kShowLarge;
    setLoadingTexture(withNonShave);
    // The flags are read after setLoadingTexture has settled them: with cached pictures the list
    // picture is already hidden and stays so.
    if (!(mIsShaveLoaded && mIsNonShaveLoaded)) {
        mListImage->setScale(kPlaceholderScale);
        mListImage->setVisible(true);
    }
}

void CPart::ShowLarge(bool withNonShave, const eng::Size& size) {
    setVisible(true);
    mLargeSize = size;
    // The large pictures are already requested or present, so existing ones are just refitted.
    // Those still loading are fitted by CreateSprite when they arrive, thanks to the new state and
    // size.
    if (mShowState == kShowLarge) {
        mShowState = kShowLargeFitted;
        FittingScale(size, kTagShave);
        FittingScale(size, kTagNonShave);
        return;
    }
    mShowState = kShowLargeFitted;
    FittingScale(size, kTagList);
    // Must come before setLoadingTexture, which hides the list picture again when everything is
    // cached. In the reverse order it would stay on top of the large pictures.
    mListImage->setVisible(true);
    setLoadingTexture(withNonShave);
}

void CPart::BackToList() {
    setVisible(true);
    // Tests the old state and flags, so it has to run before they are reset below.
    if (mShowState == kShowLarge || (mShowState == kShowLargeFitted && mIsShaveLoaded && mIsNonShaveLoaded)) {
        RemoveSprite(mShaveTexPath, kTagShave);
        RemoveSprite(mNonShaveTexPath, kTagNonShave);
    }
    // From here on CompleteLarge discards large pictures that finish loading late.
    mShowState = kShowList;
    mIsShaveLoaded = false;
    mIsNonShaveLoaded = false;
}

void CPart::ShowSmall() {
    BackToList();
    mListImage->setScale(1.0f);
    mListImage->setVisible(true);
}

void CPart::ShowSize(const eng::Size& size) {
    BackToList();
    FittingScale(size, kTagList);
    // Remembered so that a list picture still loading is fitted to this same box on arrival.
    mListSize = size;
    mListImage->setVisible(true);
}

void CPart::setOpacity(uint8_t opacity) {
    eng::ui::Widget::setOpacity(opacity);
    // The list image does not exist until init has created it.
    if (mListImage != nullptr) mListImage->setOpacity(opacity);
}

void CPart::longTapEvent(eng::Ref*) {
    if (mParam == nullptr || mParam->Id() == nullptr) return;
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(CMenuShipPartsReceiveConfirm::kSceneKey,
                       CMenuShipPartsReceiveConfirm::CInitData::create(mParam->Id(), false), true);
}
