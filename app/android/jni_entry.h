// The native entry points the Android host activity calls: it reports whether its two ad
// services may show, and the game stores the answers in its globals.
#pragma once

#include <jni.h>

// Exported under the JNI naming rule for `static native void NeedToShowAdUnity(boolean)` and
// `static native void NeedToShowAdChartboost(boolean)` of com.biscuit.game.AppActivity (the
// bridge's default host class). Each stores one byte and touches nothing else.
extern "C" {
JNIEXPORT void JNICALL Java_com_biscuit_game_AppActivity_NeedToShowAdUnity(JNIEnv* env, jclass cls,
                                                                           jboolean show);
JNIEXPORT void JNICALL Java_com_biscuit_game_AppActivity_NeedToShowAdChartboost(JNIEnv* env,
                                                                                jclass cls,
                                                                                jboolean show);
}
