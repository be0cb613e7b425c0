#include "bridge/BrivelEntry.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/CAppObserver.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/FiveRocksBridge.h"
#include "effect/CCCustomSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/WebView.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "ssplayer/SSSprite.h"

namespace {

std::unique_ptr<AppDelegate> gDelegate;
// Off the device, the writable folder that nobody sets is this folder of the user's data.
constexpr const char* kDataFolderName = "brivel";

}  // namespace

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    eng::jni::SetJavaVM(vm);
    fiverocks::FiveRocksBridge::setJavaVM(vm);
    // The engine's web-view plug-in calls the web-view methods of the game's activity class.
    eng::WebView::setJavaClass(CJavaAccessor::kActivityClass);
    eng::FileUtils::setDataFolderName(kDataFolderName);
    return kBrivelJniVersion;
}

JNIEXPORT void JNICALL Java_eng_lib_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint width,
                                                              jint height) {
    if (gDelegate) {
        // The process survived and only the GL context went: rebuild what lived in it.
        eng::GLStateCache::instance().invalidate();
        eng::ShaderCache::instance().reloadDefaultShaders();
        eng::DrawPrimitives::init();
        eng::TextureCache::instance().reloadAllTextures();
        // The system's own programs died with the context too; their sprites move to the rebuilt ones.
        CCCustomSprite::resetShader();
        SSSprite::resetShaderST();
        CAppObserver::Notification(CAppObserver::kComeToForeground);
        eng::Director::instance().setGLDefaultValues();
        return;
    }
    eng::Director::instance().setFrameSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    gDelegate = std::make_unique<AppDelegate>();
    gDelegate->applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_eng_lib_EngineRenderer_nativeOnPause(JNIEnv* env, jobject thiz) {
    if (gDelegate) gDelegate->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_eng_lib_EngineRenderer_nativeOnResume(JNIEnv* env, jobject thiz) {
    if (gDelegate) gDelegate->applicationWillEnterForeground();
}

AppDelegate* BrivelAppDelegate() {
    return gDelegate.get();
}

void BrivelResetEntry() {
    gDelegate.reset();
}
