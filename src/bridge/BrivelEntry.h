// The library's native entry points, called by the Java side (and by brivel-host in its place): the
// library load with the Java VM, the renderer's initialisation with the surface size in pixels, and
// the renderer's pause and resume, which reach the application delegate's background and foreground.
// Order: JNI_OnLoad once, then nativeInit once per GL context, then frames, pauses and resumes.
#pragma once

#include <jni.h>

// JNI version the library asks for.
constexpr jint kBrivelJniVersion = 0x00010004;

extern "C" {

// Keeps the Java VM for the engine's Java calls and the analytics kit; returns JNI 1.4.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
// First call: the frame size becomes width x height and the application launches (design resolution,
// start-up, scene "startup"). Later calls (the GL context was lost and remade): GL state, shaders, the
// drawing primitives and textures are rebuilt, "event_come_to_foreground" is posted and the director's
// GL defaults are set again; the scenes stay as they were.
JNIEXPORT void JNICALL Java_eng_lib_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint width,
                                                              jint height);
// The app goes to the background / comes back (no-ops before nativeInit).
JNIEXPORT void JNICALL Java_eng_lib_EngineRenderer_nativeOnPause(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL Java_eng_lib_EngineRenderer_nativeOnResume(JNIEnv* env, jobject thiz);

}  // extern "C"

class AppDelegate;
// The delegate made by the first nativeInit; null before.
AppDelegate* BrivelAppDelegate();
// Forgets the delegate so that the next nativeInit launches again. For tests and a restarted host only.
void BrivelResetEntry();
