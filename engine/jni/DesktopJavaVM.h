// Starts a Java VM inside a desktop process (the desktop host with --jvm, the JVM tests), as the Android
// process would have one, and hands it to the JNI helper. Only one VM per process, ever: the JDK cannot start
// a second after the first is gone. Under AddressSanitizer the process needs
// ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0 (the VM handles SIGSEGV itself).
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace eng::jni {

struct DesktopJavaVMOptions {
    // Where the stand-in classes are (a jar or a folder, or several joined with ':').
    std::string classPath;
    // Further VM options as the java launcher takes them ("-Dkey=value", "-Xcheck:jni").
    std::vector<std::string> options;
};

// Starts the VM on the calling thread (it becomes attached; call it on the main thread) and passes it to
// SetJavaVM. Returns the VM already running when there is one; null (logged) when it cannot start.
JavaVM* StartDesktopJavaVM(const DesktopJavaVMOptions& options);

// Forgets the VM and destroys it (waits for its non-daemon threads). No VM can start afterwards.
void StopDesktopJavaVM();

}  // namespace eng::jni
