// The texture preloader: the per-frame loads, the count of arrivals and the loading dialog.
#include "data/CTextureLoader.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppUIUtil.h"
#include "data/CFileUtilEx.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kLogTag = "CTextureLoader";
// Colour of the loading dialog's icon.
constexpr CAppUIUtil::nColorType kSpinColour = CAppUIUtil::kColorGreen;

}  // namespace

// Initialize failing leaves the loader with only the reference from new, so it is released by
// hand. The autorelease comes last, once nothing can fail any more.
CTextureLoader* CTextureLoader::create(const char** layoutFiles, unsigned count, bool asynchronous,
                                       eng::CallFunc* done) {
    if (layoutFiles == nullptr) return nullptr;
    auto* loader = new CTextureLoader;
    if (!loader->init() || !loader->Initialize(layoutFiles, count, asynchronous, done)) {
        loader->release();
        return nullptr;
    }
    loader->autorelease();
    return loader;
}

CTextureLoader::~CTextureLoader() {
    Terminate();
}

// The first done action wins and holds one reference from here until CallbackFinishAsync runs it
// or Terminate drops it. Later ones are ignored, so several AddTexture calls may pass the same
// action.
void CTextureLoader::KeepDone(eng::CallFunc* done) {
    if (done == nullptr || mDoneAction != nullptr) return;
    done->retain();
    mDoneAction = done;
}

bool CTextureLoader::Initialize(const char** layoutFiles, unsigned count, bool asynchronous,
                                eng::CallFunc* done) {
    if (layoutFiles == nullptr) return false;
    // With no files the loader is still valid, but mAsync keeps its value and no update is
    // scheduled.
    if (count == 0) return true;
    mAsync = asynchronous;
    KeepDone(done);
    mScanner.Initialize(CAppUIJsonParser::kParseAll);
    for (unsigned i = 0; i < count; ++i) mScanner.AddJson(layoutFiles[i]);
    // The whole list is counted before its first load. Counting entries as they start would let a
    // first synchronous load reach 1 of 1 and run the done action at once.
    mTotal = static_cast<unsigned>(mScanner.GetTextreArray().size());
    mDone = 0;
    mNext = 0;
    // No load starts here; update works through the list in the frames that follow.
    scheduleUpdate();
    if (mAsync && mTotal > mDone) CreateLoadingModal();
    return true;
}

void CTextureLoader::AddTexture(const char* picture, eng::CallFunc* done) {
    if (picture == nullptr) return;
    KeepDone(done);
    // The total grows before the arrival can be counted, because a missing file or a synchronous
    // load reports back within this call. With 3 of 3 arrived, it becomes 3 of 4 and then 4 of 4.
    ++mTotal;
    if (!CFileUtilEx::IsFileExist(picture)) {
        CallbackFinishAsync(nullptr);
        return;
    }
    LoadPicture(picture);
}

void CTextureLoader::LoadPicture(const std::string& path) {
    if (mAsync) {
        // The engine keeps this loader alive until the completion has run.
        eng::TextureCache::instance().addImageAsync(path, this,
                                                    eng::CallFuncOSelector(&CTextureLoader::OnLoaded));
        return;
    }
    // A synchronous load counts as arrived before this returns, so the done action may run inside
    // the caller.
    CallbackFinishAsync(eng::TextureCache::instance().addImage(path));
}

void CTextureLoader::OnLoaded(eng::Ref* texture) {
    CallbackFinishAsync(static_cast<eng::Texture2D*>(texture));
}

void CTextureLoader::CallbackFinishAsync(eng::Texture2D*) {
    ++mDone;
    // With a total of 7, arrivals one to six return here and the seventh goes on.
    if (mDone < mTotal || mDoneAction == nullptr) return;
    eng::CallFunc* done = mDoneAction;
    // Cleared before it runs, so an action that adds pictures or terminates this loader cannot
    // have it run or released twice. Afterwards only the local pointer is used.
    mDoneAction = nullptr;
    done->execute();
    done->release();
}

void CTextureLoader::update(float) {
    CallbackUpdateOnce();
}

void CTextureLoader::cleanup() {
    Node::cleanup();
    Terminate();
}

void CTextureLoader::CallbackUpdateOnce() {
    const std::vector<CAppUIJsonParser::tTextureOne>& list = mScanner.GetTextreArray();
    // Twelve entries take three updates: 5, 5 and 2. Entries given up use a place in the frame
    // too.
    for (unsigned started = 0; started < kLoadsPerFrame && mNext < list.size(); ++started) {
        // Copied: a done action run below may add to or end this loader.
        const CAppUIJsonParser::tTextureOne entry = list[mNext];
        ++mNext;
        switch (entry.mResourceType) {
            case CAppUIJsonParser::tTextureOne::kTypeAtlas:
            case CAppUIJsonParser::tTextureOne::kTypeWidget:
                if (!CFileUtilEx::IsFileExist(entry.mPath.c_str())) {
                    CallbackFinishAsync(nullptr);
                } else {
                    LoadPicture(entry.mPath);
                }
                break;
            case CAppUIJsonParser::tTextureOne::kTypeFont: {
                eng::BMFontConfiguration* font = eng::BMFontConfiguration::loadFile(entry.mPath);
                if (font == nullptr) {
                    CallbackFinishAsync(nullptr);
                } else {
                    // A font entry names a configuration file; the picture to cache is the atlas
                    // named inside it.
                    LoadPicture(font->getAtlasName());
                }
                break;
            }
            default:
                // Counted in the total, so it must count as arrived or done would never run.
                eng::LogTagged(eng::LogLevel::Warning, kLogTag, "entry kind %d of \"%s\" not loaded",
                               entry.mResourceType, entry.mPath.c_str());
                CallbackFinishAsync(nullptr);
                break;
        }
    }
}

void CTextureLoader::CreateLoadingModal() {
    if (mLoadingModal != nullptr) return;
    CAppModalUIManager* manager = CAppModalUIManager::mpInstance;
    if (manager == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no dialog manager: loading without a dialog");
        return;
    }
    mLoadingModal =
        manager->CreateModalUI(CAppModalUI2::kUILoading, CAppModalUI2::kZorderTopmost, false, nullptr);
    // Loading does not depend on the dialog, so a refused one only leaves the pointer null.
    if (mLoadingModal == nullptr) return;
    if (eng::ui::Widget* icon = mLoadingModal->GetWidgetByName(kSpinWidget)) {
        icon->runAction(eng::RepeatForever::create(eng::RotateBy::create(kSpinSeconds, kSpinDegrees)));
        CAppUIUtil::SetWidgetColor(icon, kSpinColour);
    }
}

void CTextureLoader::RemoveLoadingModal() {
    if (mLoadingModal == nullptr) return;
    // The manager may already be gone when the loader ends; the pointer is dropped either way.
    if (CAppModalUIManager* manager = CAppModalUIManager::mpInstance) manager->DestroyModalUI(mLoadingModal);
    mLoadingModal = nullptr;
}

// Both pointers are null afterwards, so running this from cleanup and again from the destructor
// releases nothing twice.
void CTextureLoader::Terminate() {
    if (mDoneAction != nullptr) mDoneAction->release();
    mDoneAction = nullptr;
    RemoveLoadingModal();
}
