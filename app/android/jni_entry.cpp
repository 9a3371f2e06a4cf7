/*
 * Turns the host's answers about its two ad services into game flags; comparing with JNI_FALSE
 * makes any nonzero byte count as true, and neither function uses the environment, so no Java code
 * is called back.
 */
#include "app/android/jni_entry.h"

#include "app/globals.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_biscuit_game_AppActivity_NeedToShowAdUnity(JNIEnv* /*env*/,
                                                                           jclass /*cls*/,
                                                                           jboolean show) {
  canShowUnityAdsIOS = show != JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_biscuit_game_AppActivity_NeedToShowAdChartboost(JNIEnv* /*env*/,
                                                                                jclass /*cls*/,
                                                                                jboolean show) {
  canShowCBAdsIOS = show != JNI_FALSE;
}

}  // extern "C"
