// The Android host bridge: each game call becomes one call of a Java method of the host
// activity class, looked up by name and signature through the Java native interface.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "app/host_bridge.h"

// Calls the host activity's Java methods; a call that cannot be made is skipped silently.
//
// The host class must provide, with exactly these signatures:
//   static void OpenMoreGame()                      (openMoreGame)
//   static <HostClass> getInstance()                (saveImageToGallery, then on the instance:)
//   void saveImageToGallery(String file)
//   static void ExitGame()                          (exitGame)
//   static void setMultyTouchOn()                   (setMultyTouchOn)
//   static void setMultyTouchOff()                  (setMultyTouchOff)
//
// Every call looks the class and the method up afresh, checks for and clears a pending Java
// exception after each lookup and call, treats a null instance like a failed lookup, and
// releases every local reference it made, so a failure never reaches the next call.
// Calls must come from the game's main thread, which the host has attached to the Java VM.
class JniHostBridge : public HostBridge {
 public:
  // Gives the main thread's environment, or null when there is none (the call is skipped).
  using EnvSource = std::function<JNIEnv*()>;

  // The host activity class in JNI form (slashes). The native entry points are exported for
  // this class, so the host activity must carry this name unless both are changed together.
  static constexpr const char* kDefaultHostClass = "com/biscuit/game/AppActivity";

  // Takes the calling thread's environment from the VM; a thread not attached is skipped.
  explicit JniHostBridge(JavaVM* vm, std::string hostClass = kDefaultHostClass);
  explicit JniHostBridge(EnvSource env, std::string hostClass = kDefaultHostClass);

  void openMoreGame() override;
  void saveImageToGallery(const std::string& file) override;
  void exitGame() override;
  void setMultyTouchOn() override;
  void setMultyTouchOff() override;

  const std::string& hostClass() const { return hostClass_; }
  // Calls that were skipped: no environment, a failed lookup, a null instance or an exception.
  int skippedCalls() const { return skipped_; }

 private:
  // Calls the host's static void method `name` "()V"; false when skipped.
  bool callStaticVoid(const char* name);
  bool callSaveImage(const std::string& file);
  void count(bool done) {
    if (!done) ++skipped_;
  }

  EnvSource env_;
  std::string hostClass_;
  int skipped_ = 0;
};

// Converts UTF-8 text to UTF-16 for a Java string; malformed bytes become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
