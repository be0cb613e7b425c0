#include "engine/jni/DesktopJavaVM.h"

#include <dlfcn.h>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace eng::jni {
namespace {

constexpr const char* kTag = "jni";
// The JDK's VM library, found by the build. It is opened only when a VM is started, so the programs
// that never start one (most runs, most tests) do not load and relocate it.
constexpr const char* kJvmLibrary = BRIVEL_JVM_LIBRARY;
// The stand-ins need little: a small heap and the serial collector keep start-up quick and the
// process's thread count low.
constexpr const char* kDefaultOptions[] = {"-Xmx128m", "-XX:+UseSerialGC"};
constexpr jint kCreateVersion = JNI_VERSION_1_6;

using CreateJavaVMFunction = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMsFunction = jint (*)(JavaVM**, jsize, jsize*);

// The VM's two entry points, from the library opened once (it is never closed: a VM cannot be unloaded).
struct JvmEntries {
    CreateJavaVMFunction create = nullptr;
    GetCreatedJavaVMsFunction created = nullptr;
};

const JvmEntries* OpenJvm() {
    static const JvmEntries entries = [] {
        JvmEntries found;
        void* library = dlopen(kJvmLibrary, RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            LogTagged(LogLevel::Error, kTag, "the Java VM library cannot be loaded: %s", dlerror());
            return found;
        }
        found.create = reinterpret_cast<CreateJavaVMFunction>(dlsym(library, "JNI_CreateJavaVM"));
        found.created = reinterpret_cast<GetCreatedJavaVMsFunction>(dlsym(library, "JNI_GetCreatedJavaVMs"));
        if (!found.create || !found.created) {
            LogTagged(LogLevel::Error, kTag, "the Java VM library \"%s\" lacks the JNI entry points",
                      kJvmLibrary);
            found = JvmEntries();
        }
        return found;
    }();
    return entries.create ? &entries : nullptr;
}

}  // namespace

JavaVM* StartDesktopJavaVM(const DesktopJavaVMOptions& options) {
    const JvmEntries* jvm = OpenJvm();
    if (!jvm) return nullptr;
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (jvm->created(&existing, 1, &count) == JNI_OK && count > 0) {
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
    jint status = jvm->create(&vm, reinterpret_cast<void**>(&env), &args);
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
