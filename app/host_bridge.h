// The bridge to the host around the game: the maker's other games, the photo gallery, the photo
// popup and the multi-touch switch.
#pragma once

#include <memory>
#include <string>

// What a host does for the game. The desktop and the Android hosts each provide one.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void openMoreGame() = 0;
  virtual void saveImageToGallery(const std::string& file) = 0;
  virtual void exitGame() = 0;
  virtual void setMultyTouchOn() = 0;
  virtual void setMultyTouchOff() = 0;
};

// Fingers delivered while multi-touch is on; the game starts with one.
constexpr int kMultiTouchFingers = 10;

// The game's calls into the host: static operations that never fail loudly and read no result.
// The multi-touch switch also sets how many fingers the game's input delivers, whatever the host.
class AdCall_Jni {
 public:
  static void MoreGame();
  // Hands "Image_Save.png" in the writable directory to the host's gallery.
  static void SaveImageToJNI();
  static void PhotoCallPopup();
  static void EnableMultyTouch();
  static void DisableMultyToch();

  // The host the calls go to (none: every call is skipped).
  static void setBridge(std::unique_ptr<HostBridge> bridge);
  static HostBridge* bridge();
};
