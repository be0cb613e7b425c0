// The engine's hold on the Java side: the Java VM handed over at library load, the main thread's JNI
// environment, static-method lookup (nothing cached), pending-exception handling and text conversion.
// It owns no Java object beyond one call; the typed calls of JavaCall.h are built on it.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace eng::jni {

// Keeps the VM handed over at library load (the game's JNI_OnLoad calls it); null forgets it.
void SetJavaVM(JavaVM* vm);
JavaVM* GetJavaVM();

// JNI environment of the calling thread; attaches the main thread to the VM on first use. Null without a
// VM, when attaching fails, or on any other thread (only the main thread talks to Java).
JNIEnv* GetEnv();

// What one static-method lookup yields: the environment, a local class reference and the method id.
struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID methodId = nullptr;
};

// Looks the static method up by class path ("a/b/C"), name and JNI signature. False when there is no
// VM, or the class or method is missing (the lookup's exception is cleared; logged once per method).
// On success the caller must call ReleaseStaticMethodInfo.
bool GetStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* method,
                         const char* signature);
// Deletes the class reference of a successful lookup and empties `info`.
void ReleaseStaticMethodInfo(StaticMethodInfo& info);

// Logs and clears a pending Java exception, naming `context` (for example "Activity.getDeviceID"). True when
// there was one. Call it after every call into Java.
bool CheckAndClearException(JNIEnv* env, const char* context);

// A Java string of UTF-8 `text`; null (and logged) when it is not valid UTF-8 or the VM cannot make it.
// The caller deletes the local reference.
jstring NewJavaString(JNIEnv* env, std::string_view text);
// UTF-8 copy of a Java string; empty for null. The reference stays the caller's.
std::string ToUtf8(JNIEnv* env, jstring text);

// UTF-8 to UTF-16; false for malformed UTF-8 (overlong forms, surrogates, values above U+10FFFF).
bool Utf8ToUtf16(std::string_view text, std::u16string& out);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace eng::jni
