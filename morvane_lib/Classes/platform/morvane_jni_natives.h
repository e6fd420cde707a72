// The native methods the app's Java side calls, package org.tarvolo.game.
//
// RaVavad, the bridge class:
//   init(RaVavad bridge)   keeps the VM and the bridge object (first, before anything else)
//   pauseGame / resumeGame pause and resume the Director (an ad covers the game)
//   neverRate              the player does not want the rate prompt again
//   getAdmobID / Sign      the ad network's application id and signature
//   cached(int first)      the interstitial network has an ad at "AAAA" (non-zero) or "BBBB"
// TarvoloRenderer, the GL surface's renderer (static methods, on the GL thread, which is the
// engine's main thread; the activity queues touches and its pause and resume onto it):
//   nativeSetPaths(resources, writable)  where the unpacked resources are and where the app
//                          saves (both folders, with a trailing slash); before nativeInit
//   nativeInit(w, h)       the first call makes the GL view, creates the application and
//                          launches it; later calls do nothing
//   nativeRender()         one frame
//   nativeTouch(action, id, x, y)  a touch in surface pixels (y down); action is one of the
//                          kTouch* values below
//   nativeOnPause / nativeOnResume the app goes to the background and comes back
// The symbol names follow JNI's rule for these two classes; a test checks them against the
// Java sources so that the two sides cannot drift apart.
#pragma once

#include <jni.h>

enum ZqTouchAction : jint {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchEnded = 2,
    kTouchCancelled = 3
};

extern "C" {

JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_init(JNIEnv* env, jobject self,
                                                          jobject bridge);
JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_pauseGame(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_resumeGame(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_neverRate(JNIEnv* env, jobject self);
JNIEXPORT jstring JNICALL Java_org_tarvolo_game_RaVavad_getAdmobID(JNIEnv* env, jobject self);
JNIEXPORT jstring JNICALL Java_org_tarvolo_game_RaVavad_getAdmobSign(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_org_tarvolo_game_RaVavad_cached(JNIEnv* env, jobject self, jint first);

JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeSetPaths(JNIEnv* env, jclass cls,
                                                                            jstring resourceDir,
                                                                            jstring writableDir);
JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeInit(JNIEnv* env, jclass cls,
                                                                        jint width, jint height);
JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeRender(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeTouch(JNIEnv* env, jclass cls,
                                                                         jint action, jint id,
                                                                         jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeOnPause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_org_tarvolo_game_TarvoloRenderer_nativeOnResume(JNIEnv* env,
                                                                            jclass cls);

}  // extern "C"
