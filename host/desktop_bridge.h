// What the desktop does for the game's host calls: the more-games page, the photo gallery copy,
// the photo message and the multi-touch switch.
#pragma once

#include <string>

#include "app/host_bridge.h"

namespace host {

// The desktop's side of the game's host bridge. Saved photos are copied into galleryDir; the
// photo popup is a toast; the multi-touch switch sets the dispatcher's finger limit.
class DesktopBridge : public HostBridge {
 public:
  explicit DesktopBridge(std::string galleryDir) : gallery_(std::move(galleryDir)) {}
  // The folder photos go to in a window session: $BISCUIT_GALLERY, else Biscuit/ in the user's
  // pictures folder ($XDG_PICTURES_DIR, the user-dirs setting, else ~/Pictures).
  static std::string defaultGalleryDir();

  void openMoreGame() override;
  void saveImageToGallery(const std::string& file) override;
  void exitGame() override;
  void setMultyTouchOn() override;
  void setMultyTouchOff() override;

  const std::string& galleryDir() const { return gallery_; }
  // Full path of the last photo copied, empty if none or the copy failed.
  const std::string& lastCopy() const { return lastCopy_; }

 private:
  std::string gallery_;
  std::string lastCopy_;
  bool lastOk_ = false;
};

}  // namespace host
