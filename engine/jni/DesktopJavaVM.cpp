#include "engine/jni/DesktopJavaVM.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace eng::jni {
namespace {

constexpr const char* kTag = "jni";
// The stand-ins need little: a small heap and the serial collector keep start-up quick and the
// process's thread count low.
constexpr const char* kDefaultOptions[] = {"-Xmx128m", "-XX:+UseSerialGC"};
constexpr jint kCreateVersion = JNI_VERSION_1_6;

}  // namespace

JavaVM* StartDesktopJavaVM(const DesktopJavaVMOptions& options) {
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        SetJavaVM(existing);
        return existing;
    }
    std::vector<std::string> texts;
    for (const char* option : kDefaultOptions) texts.emplace_back(option);
    if (!options.classPath.empty()) texts.push_back("-Djava.class.path=" + options.classPath);
    for (const std::string& option : options.options) texts.push_back(option);
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = texts[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = kCreateVersion;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK || !vm) {
        LogTagged(LogLevel::Error, kTag, "the Java VM did not start (%d)", status);
        return nullptr;
    }
    LogTagged(LogLevel::Info, kTag, "Java VM started, class path \"%s\"", options.classPath.c_str());
    SetJavaVM(vm);
    return vm;
}

void StopDesktopJavaVM() {
    JavaVM* vm = GetJavaVM();
    if (!vm) return;
    SetJavaVM(nullptr);
    vm->DestroyJavaVM();
}

}  // namespace eng::jni
