/*
 * Forwards the game's requests to one installed host object that this code owns. Each request is
 * first reported as a game event and then passed on only if a host is set, so the event appears
 * even where nothing carries the request out.
 */
#include "app/host_bridge.h"

#include "engine/core/director.h"

namespace {
std::unique_ptr<HostBridge>& current() {
  static std::unique_ptr<HostBridge> b;
  return b;
}
// Every host call also shows up as a game event, so traces and tests see it.
void note(const char* name, const std::string& arg = {}) {
  eng::Director::get().gameEvent("host", arg.empty() ? name : std::string(name) + " " + arg);
}
}  // namespace

// Takes ownership: the assignment destroys the previous host, and a null pointer leaves the calls
// without one.
void AdCall_Jni::setBridge(std::unique_ptr<HostBridge> bridge) { current() = std::move(bridge); }
HostBridge* AdCall_Jni::bridge() { return current().get(); }

void AdCall_Jni::MoreGame() {
  note("OpenMoreGame");
  if (auto* b = bridge()) b->openMoreGame();
}

void AdCall_Jni::SaveImageToJNI() {
  note("saveImageToGallery", "Image_Save.png");
  if (auto* b = bridge()) b->saveImageToGallery("Image_Save.png");
}

void AdCall_Jni::PhotoCallPopup() {
  note("ExitGame");
  if (auto* b = bridge()) b->exitGame();
}

void AdCall_Jni::EnableMultyTouch() {
  note("setMultyTouchOn");
  eng::Director::get().events().setMaxTouches(kMultiTouchFingers);
  if (auto* b = bridge()) b->setMultyTouchOn();
}

void AdCall_Jni::DisableMultyToch() {
  note("setMultyTouchOff");
  eng::Director::get().events().setMaxTouches(1);
  if (auto* b = bridge()) b->setMultyTouchOff();
}
