#include "JvmTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/MainThreadQueue.h"
#include "engine/jni/DesktopJavaVM.h"
#include "engine/jni/JavaCall.h"

namespace jvm_tests {

bool StartVM() {
    // The static runs the start once and keeps a failure too, because a process cannot create a
    // second VM.
    static bool started = [] {
        // The build hands the jar's path to the tests' environment.
        const char* fromEnvironment = std::getenv("BRIVEL_JAVA_CLASSPATH");
        std::string classPath = fromEnvironment ? fromEnvironment : "";
        if (classPath.empty() || !std::filesystem::exists(classPath)) return false;
        eng::MainThreadQueue::instance().setMainThread();
        eng::jni::DesktopJavaVMOptions options;
        options.classPath = classPath;
        // The VM checks every JNI use of ours and reports misuse on the console.
        options.options.push_back("-Xcheck:jni");
        return eng::jni::StartDesktopJavaVM(options) != nullptr;
    }();
    return started;
}

void ResetStandIns() {
    for (const char* classPath : {kActivity, kLobiRec, kLobiCore}) {
        eng::jni::CallStaticVoid(classPath, "standInReset", "()V");
    }
}

std::vector<std::string> GetCalls(const char* classPath) {
    std::string text = eng::jni::CallStaticString(classPath, "standInGetCalls", "()Ljava/lang/String;");
    std::vector<std::string> calls;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline: "a()\nb()" gives two entries, and an empty text
        // gives none.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        calls.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return calls;
}

}  // namespace jvm_tests
