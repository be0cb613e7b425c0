#include "HostJava.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/jni/DesktopJavaVM.h"
#include "engine/jni/JavaCall.h"

namespace host {
namespace {

constexpr const char* kActivity = "jp/co/vantel/sp/rulk/brivel/brivel";
constexpr const char* kStandInClasses[] = {kActivity, "com/kayac/lobi/libnakamap/rec/LobiRec",
                                           "com/kayac/lobi/sdk/LobiCore"};
// The stand-ins whose answers can be changed (the kit core answers nothing).
constexpr const char* kConfigurableClasses[] = {kActivity, "com/kayac/lobi/libnakamap/rec/LobiRec"};
// Put before each Java setting to make it a system property: "a=b" becomes "-Dbrivel.standin.a=b".
constexpr const char* kSettingPrefix = "-Dbrivel.standin.";
// Without a VM the recorder answers the device's identity as the stand-ins do (their defaults), so that
// the requests that send it work alike; every other call gets its type's default.
constexpr std::pair<const char*, const char*> kRecorderIdentity[] = {
    {"getDeviceID", "standin-device-0001"}, {"getRegistID", "standin-push-0001"}, {"getBrandName", "brivel"},
    {"getDeviceName", "desktop"},           {"getModelName", "brivel-host"},      {"getOSVersion", "4.4.2"},
};

// The stand-ins' jar as the build made it, unless $BRIVEL_JAVA_CLASSPATH names another.
std::string StandInClassPath(const std::string& builtIn) {
    const char* fromEnvironment = std::getenv("BRIVEL_JAVA_CLASSPATH");
    // A variable that is set but empty counts as not set.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : builtIn;
}

// Keeps what follows the last slash, to shorten the printed lines: "a/b/C" gives "C", and a name
// with no slash comes back whole.
std::string ShortName(const std::string& classPath) {
    size_t slash = classPath.rfind('/');
    return slash == std::string::npos ? classPath : classPath.substr(slash + 1);
}

}  // namespace

bool HostJava::Begin(const HostOptions& options, const std::string& builtInClassPath, std::string& error) {
    if (!options.jvm) {
        mRecorder = std::make_unique<eng::jni::JavaRecorder>();
        for (const auto& [method, answer] : kRecorderIdentity)
            mRecorder->setAnswer(kActivity, method, std::string(answer));
        return true;
    }
    eng::jni::DesktopJavaVMOptions vmOptions;
    // A path given in the options wins over the environment variable, which wins over the built-in
    // one.
    vmOptions.classPath = options.classPath.empty() ? StandInClassPath(builtInClassPath) : options.classPath;
    // The class path is tested as one file system path, so it must name a single jar or folder,
    // not a joined list. Testing before the start lets the message name the path that is missing.
    if (vmOptions.classPath.empty() || !std::filesystem::exists(vmOptions.classPath)) {
        error =
            "no stand-in classes at \"" + vmOptions.classPath + "\" (build the java/ folder, or --classpath)";
        return false;
    }
    for (const std::string& setting : options.javaSettings)
        vmOptions.options.push_back(kSettingPrefix + setting);
    // These go to the VM as given, without the prefix, after the settings.
    for (const std::string& option : options.jvmOptions) vmOptions.options.push_back(option);
    if (!eng::jni::StartDesktopJavaVM(vmOptions)) {
        error = "the Java VM did not start";
        return false;
    }
    // Set only after a successful start, since the other methods take it as leave to call into the
    // VM.
    mVm = true;
    return true;
}

void HostJava::PrintNewCalls(int frame) {
    if (mRecorder) {
        for (const eng::jni::StaticCall& call : mRecorder->getCalls()) {
            printf("frame %d: java %s.%s\n", frame, ShortName(call.classPath).c_str(),
                   call.toRecordText().c_str());
        }
        // Without this the same calls would be printed again at the next frame.
        mRecorder->clearCalls();
        return;
    }
    if (!mVm) return;
    for (const char* classPath : kStandInClasses) {
        std::string calls = eng::jni::CallStaticString(classPath, "standInTakeCalls", "()Ljava/lang/String;");
        size_t start = 0;
        // Splits the text at line ends. For "a\nb" it prints "a" from 0 to 1, moves start to 2,
        // takes the end of the text as the end of "b", and stops with start at 4. An empty text
        // prints nothing, and a closing line end adds no blank entry.
        while (start < calls.size()) {
            size_t end = calls.find('\n', start);
            if (end == std::string::npos) end = calls.size();
            printf("frame %d: java %s.%s\n", frame, ShortName(classPath).c_str(),
                   calls.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
}

bool HostJava::WebCall(const std::string& text, std::string& error) {
    if (!mVm) {
        error = "webcall needs --jvm";
        return false;
    }
    if (!eng::jni::CallStaticBoolean(kActivity, "standInWebViewCallFromJS", "(Ljava/lang/String;)Z",
                                     {text})) {
        error = "no web view with an open JavaScript channel";
        return false;
    }
    return true;
}

bool HostJava::JavaSet(const std::string& key, const std::string& value, std::string& error) {
    if (!mVm) {
        error = "java-set needs --jvm";
        return false;
    }
    // Both classes get the pair, as nothing here knows which of them uses the key. The calls
    // return no answer, so a key that neither knows still ends in true.
    for (const char* classPath : kConfigurableClasses) {
        eng::jni::CallStaticVoid(classPath, "standInSetString", "(Ljava/lang/String;Ljava/lang/String;)V",
                                 {key, value});
    }
    return true;
}

}  // namespace host
